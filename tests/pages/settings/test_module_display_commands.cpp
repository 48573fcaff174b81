// The plug-in module commands (EF 56, EF 48, EF 46) and the display lists (EF 1B, EF 1C):
// exact bytes of what the settings page queues, the checks that stop a write, and the
// parsers that read the meter's texts and lists back.

#include "common/cp1251.h"
#include "common/scripted_prompt.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/settings/display_payloads.h"
#include "pages/settings/module_payloads.h"
#include "tests/pages/settings/module_record_page.h"
#include "tests/pages/settings/settings_page_rig.h"
#include "tests/support/log_capture.h"
#include "tests/support/obis_texts.h"

#include <QtTest>

using namespace module_payloads;
using Answer = ScriptedLink::Answer;

namespace {

// The per-version vectors in module_queue_data are matched to this list by position: index 0 is
// 6.1, index 4 is 6.9, index 12 is 7.7. A version inserted here shifts those columns and the
// hard-coded indexes 12 and 13, so they must change together.
const QList<Version_Communication_Soft> versions = {ver(6, 1), ver(6, 2), ver(6, 7), ver(6, 8), ver(6, 9),
                                                    ver(6, 11), ver(7, 0), ver(7, 1), ver(7, 2), ver(7, 3),
                                                    ver(7, 4), ver(7, 6), ver(7, 7), ver(8, 0)};

// Makes the version readable in a row name, so a failure shows as "module 7 at 7.7".
QString version_text(Version_Communication_Soft v)
{
    return QStringLiteral("%1.%2").arg(v.major).arg(v.minor);
}

// Every field filled as a user would; the heartbeat 15 minutes.
ExternalModuleSettings ordinary()
{
    // The values are picked so that each can be told apart in the bytes. Local port 0x0A0B has two
    // different halves and shows up as 2571, 0a0b or a0b depending on the module, while server
    // port 80 shows whether hex is padded: 0050 or 50. Tests that need another case change one or
    // two fields of this record.
    ExternalModuleSettings s;
    s.apn = QStringLiteral("internet");
    s.login = QStringLiteral("user");
    s.password = QStringLiteral("pw");
    s.host = QStringLiteral("10.0.0.5");
    s.port = 5000;
    s.lumo_mode = 3;
    s.used_sim = 1;
    s.antenna_type = 0;
    s.auth_type = 1;
    s.connection_type = 1;
    s.heartbeat_period = 15;
    s.nb_iot_network = 0x08;
    s.network_type = 0x10;
    s.exchange_mode = 0x40;
    s.mask = QStringLiteral("255.255.255.0");
    s.gateway = QStringLiteral("192.168.1.1");
    s.local_ip = QStringLiteral("192.168.1.10");
    s.server_port = 80;
    s.server_address = QStringLiteral("192.168.1.2");
    s.local_port = 0x0A0B;
    s.ethernet_exchange_mode = 8;
    s.wifi_exchange_mode = 0x40;
    s.ssid = QStringLiteral("net");
    return s;
}

// The wrapper around the body comes from settings_command itself, so the expected rows pin the
// body bytes and the command order. Upper case matches what ModuleRig::queued returns; the
// comparison is on text.
QString settings_hex(int module, const QByteArray &body)
{
    return QString::fromLatin1(settings_command(module, body).toHex().toUpper());
}

// The page with the module page holding the record, the relay group checked.
struct ModuleRig : SettingsPageRig
{
    // Records the message boxes for as long as the rig lives, so a test can tell a silent write
    // from a refused one through prompts.shown.
    ScriptedPrompt prompts;

    // The relay group values end up in the EF 56 command: speed 3 and frequency 0x01020304 give EF
    // 56 03 01 02 03 04. The group is checked for each module and version; whether the command is
    // really queued is for the page to decide, and that is what the gate column tests.
    ModuleRig(Version_Communication_Soft v, int module, const ExternalModuleSettings &s)
    {
        identify(v, true);
        RecordPage *shown = show_record_page(page.modules_page(), module, s);
        shown->gate = true;
        shown->speed = 3;
        shown->frequency = 0x01020304;
    }

    // Reads the queue without taking anything from it. The const_cast is there because
    // makers_write_queue is not callable on a const page. Call it right after the write, before
    // the event loop runs, to see the whole sequence.
    QStringList queued() const
    {
        QStringList out;
        for (const auto &item : const_cast<widget_meter_settings &>(page).makers_write_queue())
            out << QString::fromLatin1(item.data.toHex().toUpper());
        return out;
    }
};

// Keeps the order and the duplicates of the texts; the payload tests depend on both.
std::vector<OBIS> codes(std::initializer_list<const char *> texts)
{
    std::vector<OBIS> out;
    for (const char *t : texts)
        out.push_back(obis_from_string(QString::fromLatin1(t)));
    return out;
}

} // namespace

// QtTest runs the private slots as tests, and a slot ending in _data fills the table for the slot
// of the same name. The class has no fields: each test builds its own page or rig, so no test
// depends on what an earlier one left behind.
class TestModuleDisplayCommands : public QObject
{
    Q_OBJECT
private slots:
    void module_queue_data();
    void module_queue();
    void lan_texts();
    void radio_mode_lines();
    void checks_data();
    void checks();
    void parsers_read_back_the_bodies_data();
    void parsers_read_back_the_bodies();
    void parser_edges();
    void passwords_stay_out_of_the_debug_lines();
    void module_write_goes_out_one_command_per_answer();

    void display_payloads();
    void display_answers();
    void display_list_round_trip();
    void display_writes_through_the_page();
    void display_refusals();
};

// Crosses 11 modules with 14 versions into 154 rows. The bodies are spelled out by hand instead of
// being built with settings_body, so a change in the layout of a text fails here even if writer
// and parser change together.
void TestModuleDisplayCommands::module_queue_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<QStringList>("expected");

    // The bytes follow from what ModuleRig puts in the relay group: 03 is the speed, 01020304 the
    // frequency.
    const QString gate = QStringLiteral("EF560301020304");
    // Only the last byte of EF 48 varies. 0x4D becomes EF488000004D; padding to two digits turns 1
    // into 01, which keeps the command at six bytes.
    const auto flags = [](int f) { return f < 0 ? QString() : QStringLiteral("EF48800000%1").arg(f, 2, 16, QLatin1Char('0')).toUpper(); };
    // The APN has a line to itself and the password comes before the login. The 2G bodies below
    // put the login first, so the two layouts cannot share one constant.
    const QByteArray creds_4g = "\"internet\"\n\"pw\",\"user\"\n";
    const QByteArray ethernet = "msk=00ffffff;gt=0101a8c0;li=0a01a8c0;di=0201a8c0;lp=0a0b;dp=0050;hbp=900;";
    struct Row
    {
        int module;
        // A value of -1 means that no EF 48 is expected at all, which differs from an EF 48 whose
        // flags byte is 0.
        QVector<int> flags; // per version; -1 none
        QVector<bool> gate;
        // Takes the version because the texts of modules 5, 6 and 9 change layout between
        // versions; the other rows ignore the argument.
        std::function<QByteArray(Version_Communication_Soft)> body;
    };
    const QVector<bool> no_gate(versions.size(), false);
    // Positions 12 and 13 are versions 7.7 and 8.0, the two in the list from which these modules
    // expect the relay command.
    QVector<bool> from_77 = no_gate;
    from_77[12] = from_77[13] = true;
    const QVector<bool> always(versions.size(), true);
    // At 6.1 no flags command is expected; from 6.2 on the byte is 1, since the record has
    // used_sim 1.
    const QVector<int> sim_only = {-1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    // The flags do not simply grow with the version: for modules 5, 6 and 10 bit 4 is set at 6.11,
    // absent at 7.0 and 7.1, and back from 7.2. The length 23 in module 2's body is 22 characters
    // plus the zero byte, which a plain string constructor would cut off. Modules 0 and 1 carry no
    // text, just two zero bytes.
    const QList<Row> rows = {
        {0, QVector<int>(versions.size(), -1), no_gate, [](auto) { return QByteArray(2, '\0'); }},
        {1, QVector<int>(versions.size(), -1), no_gate, [](auto) { return QByteArray(2, '\0'); }},
        {2, sim_only, no_gate, [](auto) { return QByteArray("\"internet\",\"user\",\"pw\"\0", 23); }},
        {3, sim_only, no_gate,
         [](auto) { return QByteArray("\"internet\",\"user\",\"pw\"\n\"10.0.0.5\",5000\n\"lumo_mode=3\"") + '\0'; }},
        {4, sim_only, no_gate, [](auto) { return QByteArray("5000,\"10.0.0.5\"\nlumo_mode=3") + '\0'; }},
        {5, {-1, 0x01, 0x05, 0x05, 0x0D, 0x1D, 0x0D, 0x0D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D, 0x1D}, no_gate,
         [=](Version_Communication_Soft v) {
             // Below 6.9 the text ends after the credentials. From 6.9 it also has the server line
             // and the heartbeat in minutes, each closed by a line feed, and then the zero byte.
             return creds_4g + (v.is_at_least(6, 9) ? QByteArray("\"10.0.0.5\",5000\n15\n") : QByteArray()) + '\0';
         }},
        {6, {-1, 0x01, 0x05, 0x05, 0x05, 0x15, 0x05, 0x05, 0x15, 0x15, 0x15, 0x15, 0x15, 0x15}, from_77,
         [=](Version_Communication_Soft v) {
             // Here the server and lumo_mode lines are present in each version and 6.9 adds just
             // the heartbeat. The lumo_mode line has no line feed of its own, so the heartbeat
             // part begins with one.
             return creds_4g + "\"10.0.0.5\",5000\nlumo_mode=3"
                    + (v.is_at_least(6, 9) ? QByteArray("\n15\n") : QByteArray()) + '\0';
         }},
        {7, {-1, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D, 0x4D}, from_77,
         [=](auto) { return creds_4g + "\"10.0.0.5\",5000\n15\n" + '\0'; }},
        {8, QVector<int>(versions.size(), 0x08), from_77, [=](auto) { return ethernet; }},
        {9, QVector<int>(versions.size(), 0x40), from_77,
         [=](Version_Communication_Soft v) {
             return (v.is_at_least(7, 4) ? QByteArray("c0a8010a;c0a80101;ffffff00;net;pw;192.168.1.2;50;a0b;f")
                                         : ethernet + "sd=net;ps=pw;")
                    + '\0';
         }},
        {10, {-1, 0x41, 0x45, 0x45, 0x45, 0x55, 0x45, 0x45, 0x55, 0x55, 0x55, 0x55, 0x55, 0x55}, always,
         [](auto) { return QByteArray("2571,internet,user,pw,10.0.0.5,5000,15,3") + '\0'; }},
    };
    for (const Row &row : rows) {
        for (int i = 0; i < versions.size(); ++i) {
            // The order matters, since the queue is compared as a list: relay command, flags, then
            // settings. Module 7 at 7.7 expects three commands, at 7.3 two because the relay
            // command is missing, and at 6.1 just the settings.
            QStringList expected;
            if (row.gate[i])
                expected << gate;
            if (row.flags[i] >= 0)
                expected << flags(row.flags[i]);
            expected << settings_hex(row.module, row.body(versions[i]));
            QTest::addRow("module %d at %s", row.module, qPrintable(version_text(versions[i])))
                << row.module << versions[i] << expected;
        }
    }
}

// Compares the queue before the event loop gets a chance to send, then waits for the first command
// to reach the link.
void TestModuleDisplayCommands::module_queue()
{
    QFETCH(int, module);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(QStringList, expected);
    ModuleRig rig(version, module, ordinary());
    // Starts from the module page's signal, not from the settings page's method, so the connection
    // between the two pages is tested as well.
    rig.page.modules_page()->sgn_write_external_module_settings(EXTERNAL_MODULES(module));
    QCOMPARE(rig.queued(), expected);
    QVERIFY(rig.prompts.shown.isEmpty());
    QVERIFY(rig.page.is_modem_module_writing());
    // Progress starts at 30 whether the queue holds one, two or three commands.
    QCOMPARE(rig.page.progress(), 30);
    // The head goes through the tunnel.
    QTRY_COMPARE(rig.sent(), QStringList{QStringLiteral("T ") + expected.first()});
    QCOMPARE(int(rig.link.requests().first().info), int(request_tavro4));
}

void TestModuleDisplayCommands::lan_texts()
{
    // The octets in hex are c0 a8 01 0a; reversed they give 0a01a8c0. Each octet keeps two digits,
    // so 1 is written 01.
    QCOMPARE(reversed_octets(QStringLiteral("192.168.1.10")), QStringLiteral("0a01a8c0"));
    QCOMPARE(reversed_octets(QStringLiteral("255.255.255.0")), QStringLiteral("00ffffff"));
    // An empty address still fills its eight digits, so the key never stands without a value.
    QCOMPARE(reversed_octets(QString()), QStringLiteral("00000000"));

    ExternalModuleSettings s = ordinary();
    // The two port values are swapped against the ordinary record. A mix-up of lp and dp would
    // show: 80 must now appear as lp=0050 and 0x0A0B as dp=0a0b.
    s.local_port = 80;
    s.server_port = 0x0A0B;
    // A host name has no octets to reverse and goes into di unchanged, while a dotted address
    // there is reversed.
    s.server_address = QStringLiteral("meter.example.org");
    const QString text = ethernet_key_text(s);
    QVERIFY(text.contains(QLatin1String(";lp=0050;dp=0a0b;")));
    QVERIFY(text.contains(QLatin1String(";di=meter.example.org;")));
    s.server_address.clear();
    QVERIFY(ethernet_key_text(s).contains(QLatin1String(";di=00000000;")));

    // From 7.4: no keys; an empty local address leaves the first field empty, and the
    // heartbeat in hex ends the text before the zero byte.
    s = ordinary();
    s.local_ip.clear();
    s.gateway = QStringLiteral("10.0.0.1");
    s.heartbeat_period = 30;
    QCOMPARE(wifi_positional_text(s), QStringLiteral(";a000001;ffffff00;net;pw;192.168.1.2;50;a0b;1e"));
    QCOMPARE(settings_body(s, MODULE_WIFI, ver(7, 4))->right(3), QByteArray("1e\0", 3));
    // Ethernet's body has no zero byte; with DHCP its flags byte carries bit 4, Wi-Fi's bit 0.
    QCOMPARE(settings_body(s, MODULE_ETHERNET, ver(7, 4))->right(1), QByteArray(";"));
    s.dhcp = true;
    // The exchange mode is the rest of the byte: 0x08 with 0x10 gives 18 for Ethernet, and 0x40
    // with 0x01 gives 41 for Wi-Fi.
    QCOMPARE(lan_flags_command(s, MODULE_ETHERNET), QByteArray::fromHex("EF4880000018"));
    QCOMPARE(lan_flags_command(s, MODULE_WIFI), QByteArray::fromHex("EF4880000041"));
}

void TestModuleDisplayCommands::radio_mode_lines()
{
    ExternalModuleSettings s = ordinary();
    // Mode 0 is treated differently by the two modules: the 2G text leaves the lumo_mode line out,
    // the NB-IoT text writes lumo_mode=0. The 2G parser must therefore read a missing line as 0,
    // or a written 0 would not come back.
    s.lumo_mode = 0;
    QCOMPARE(*settings_body(s, MODULE_2G_LUMO, ver(7, 0)),
             QByteArray("\"internet\",\"user\",\"pw\"\n\"10.0.0.5\",5000") + '\0');
    QCOMPARE(*settings_body(s, MODULE_NB_IOT_LUMO, ver(7, 0)),
             QByteArray("5000,\"10.0.0.5\"\nlumo_mode=0") + '\0');
    QCOMPARE(parse_2g_lumo_settings(QStringLiteral("\"internet\",\"user\",\"pw\"\n\"10.0.0.5\",5000")).lumo_mode,
             uint8_t(0));
    // The 2G4G module's flags bit 6 follows the connection type: cleared by 0, kept by others.
    s.used_sim = 0;
    // The other fields are zeroed so that the last byte shows bit 6 alone. Network type stays 0x40
    // in both cases, yet the byte is 00 with connection type 0 and 40 with connection type 2.
    s.antenna_type = 0;
    s.auth_type = 0;
    s.network_type = 0x40;
    s.connection_type = 0;
    QCOMPARE(sim_flags_command(s, MODULE_TALMIR_KEV_2G4G, ver(7, 2)), QByteArray::fromHex("EF4880000000"));
    s.connection_type = 2;
    QCOMPARE(sim_flags_command(s, MODULE_TALMIR_KEV_2G4G, ver(7, 2)), QByteArray::fromHex("EF4880000040"));
}

// Each row spoils one thing in an otherwise valid record, so the expected box can come from one
// check alone.
void TestModuleDisplayCommands::checks_data()
{
    QTest::addColumn<int>("module");
    QTest::addColumn<Version_Communication_Soft>("version");
    // Selects the branch in checks() that spoils the record. Most names are record fields, but
    // server_mode stands for a combination of modes and a zero local port.
    QTest::addColumn<QString>("field");
    // Used by the branches that store a text. The branches for numbers, the heartbeat, the mask,
    // the mode and the SSID set their own value and ignore it.
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("critical");

    // The texts are compared to the last character. Several modules show the same sentence with or
    // without a final full stop, which is why some rows append one to the constant.
    const QString empty_field = QStringLiteral("Пустое поле");
    const QString write_error = QStringLiteral("Ошибка записи");
    const QString address = QStringLiteral("Адрес и порт не должны быть пустыми, порт не может быть нулевым");
    const QString heartbeat = QStringLiteral("Введите значение периода отправки хартбита");
    const QString refused = QStringLiteral("Недопустимый символ в настройках модуля.");
    const auto v = ver(7, 7);
    const auto row = [&](const char *name, int module, Version_Communication_Soft version, const char *field,
                         const QString &value, const QString &text, const QString &title, bool critical) {
        QTest::newRow(name) << module << version << QString::fromLatin1(field) << value << text << title
                            << critical;
    };
    row("2 apn", 2, v, "apn", QString(), QStringLiteral("APN не должен быть пустым"), empty_field, false);
    row("3 apn", 3, v, "apn", QString(), QStringLiteral("APN не должен быть пустым"), empty_field, false);
    row("3 host", 3, v, "host", QString(), address, empty_field, false);
    row("4 port", 4, v, "port", QStringLiteral("0"), address, empty_field, false);
    // Module 5 is tested at 6.9 because its text has no server or heartbeat below that version.
    // Module 6 sends the server in each version, so its host row can use 6.8.
    row("5 host at 6.9", 5, ver(6, 9), "host", QString(), address, empty_field, false);
    row("5 heartbeat at 6.9", 5, ver(6, 9), "heartbeat", QString(), heartbeat, write_error, true);
    row("6 host", 6, ver(6, 8), "host", QString(), address + QLatin1Char('.'), empty_field, false);
    row("6 heartbeat at 6.9", 6, ver(6, 9), "heartbeat", QString(), heartbeat + QLatin1Char('.'), write_error,
        false);
    row("7 port", 7, v, "port", QStringLiteral("0"), address, empty_field, false);
    row("7 heartbeat", 7, v, "heartbeat", QString(), heartbeat, write_error, true);
    row("10 local port", 10, v, "local_port", QStringLiteral("0"),
        QStringLiteral("Адрес, порт, локальный порт не должны быть пустыми, порт и локальный порт не могут быть "
                       "нулевым."),
        empty_field, false);
    row("10 heartbeat", 10, v, "heartbeat", QString(), heartbeat + QLatin1Char('.'), write_error, false);
    // Both LAN modules share these checks. Their heartbeat messages differ by the final full stop,
    // present for 9 and absent for 8.
    for (int module : {8, 9}) {
        const QByteArray n = QByteArray::number(module);
        row(n + " mask", module, v, "mask", QString(), QStringLiteral("Введите маску, шлюз и локальный IP."),
            write_error, true);
        row(n + " local port", module, v, "server_mode", QString(),
            QStringLiteral("Введите номер локального порта модуля."), write_error, true);
        row(n + " server", module, v, "server_address", QString(),
            QStringLiteral("Введите адрес сервера и порт сервера."), write_error, true);
        row(n + " heartbeat", module, v, "heartbeat", QString(),
            module == 8 ? heartbeat : heartbeat + QLatin1Char('.'), write_error, true);
    }
    row("9 ssid", 9, v, "ssid", QString(), QStringLiteral("Введите SSID сети."), write_error, true);
    // Characters that would move the fields, and texts Windows-1251 cannot hold.
    row("2 quote", 2, v, "password", QStringLiteral("p\"w"), refused, write_error, true);
    row("5 line feed", 5, v, "login", QStringLiteral("u\nser"), refused, write_error, true);
    row("7 tab", 7, v, "host", QStringLiteral("a\tb"), refused, write_error, true);
    // Module 10's body separates unquoted fields with commas, so "p,w" would become two fields and
    // push the host and port along. The modules that quote their texts accept a comma, as the
    // round-trip data below shows with "a,b c".
    row("10 comma", 10, v, "password", QStringLiteral("p,w"), refused, write_error, true);
    // In the LAN texts the semicolon ends a field, so "host;x" would cut the address short and
    // leave x as a field of its own.
    row("8 semicolon", 8, v, "server_address", QStringLiteral("host;x"), refused, write_error, true);
    row("9 semicolon", 9, v, "password", QStringLiteral("p;w"), refused, write_error, true);
    row("3 not in 1251", 3, v, "apn", QStringLiteral("apn\u4e2d"), refused, write_error, true);
}

// A field name that matches no branch leaves the record valid; the row then fails on the number of
// boxes instead of passing unnoticed.
void TestModuleDisplayCommands::checks()
{
    QFETCH(int, module);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, title);
    QFETCH(bool, critical);
    ExternalModuleSettings s = ordinary();
    if (field == QLatin1String("apn"))
        s.apn = value;
    else if (field == QLatin1String("host"))
        s.host = value;
    else if (field == QLatin1String("port"))
        s.port = 0;
    else if (field == QLatin1String("heartbeat"))
        s.heartbeat_period.reset();
    else if (field == QLatin1String("local_port"))
        s.local_port = 0;
    else if (field == QLatin1String("mask"))
        s.mask.clear();
    else if (field == QLatin1String("server_mode")) {
        // Both exchange modes are changed so that one branch serves Ethernet and Wi-Fi; each
        // module's own mode is the one that counts for it.
        s.local_port = 0;
        s.ethernet_exchange_mode = 1;
        s.wifi_exchange_mode = 0x10;
    } else if (field == QLatin1String("server_address"))
        s.server_address = value;
    else if (field == QLatin1String("ssid"))
        s.ssid.clear();
    else if (field == QLatin1String("password"))
        s.password = value;
    else if (field == QLatin1String("login"))
        s.login = value;
    ModuleRig rig(version, module, s);
    rig.page.write_external_module_settings(EXTERNAL_MODULES(module));
    // One box exactly: a refused write reports the first problem and stops, without a second
    // message on top.
    QCOMPARE(rig.prompts.shown.size(), 1);
    QCOMPARE(rig.prompts.shown.first().text, text);
    QCOMPARE(rig.prompts.shown.first().title, title);
    QCOMPARE(rig.prompts.shown.first().icon, critical ? Prompt::Icon::Critical : Prompt::Icon::Information);
    QVERIFY(rig.queued().isEmpty());
    QVERIFY(!rig.page.is_modem_module_writing());
    // Nothing should be sent, so there is no event to wait for. The 20 ms let the event loop run,
    // so that a request sent with a delay would still be caught.
    QTest::qWait(20);
    QVERIFY(rig.link.requests().isEmpty());
}

void TestModuleDisplayCommands::parsers_read_back_the_bodies_data()
{
    QTest::addColumn<ExternalModuleSettings>("record");
    ExternalModuleSettings s = ordinary();
    QTest::newRow("ordinary") << s;
    // 65535 and 255 are the limits of the 16-bit port and the 8-bit lumo mode, so narrowing on the
    // way back would show. The Cyrillic login checks that writer and parser agree on Windows-1251.
    s.apn = QStringLiteral("internet.mts.ru");
    s.login = QStringLiteral("мтс");
    s.password = QStringLiteral("a,b c");
    s.host = QStringLiteral("server.example.org");
    s.port = 65535;
    s.lumo_mode = 255;
    s.heartbeat_period = 1440;
    QTest::newRow("cyrillic, comma inside quotes, largest numbers") << s;
    // Starts again from the ordinary record so the large values of the previous row do not carry
    // over.
    s = ordinary();
    s.login.clear();
    s.password.clear();
    // Zero is a heartbeat that was set, not one that is missing. It must come back as 0 and not as
    // the empty optional.
    s.heartbeat_period = 0;
    QTest::newRow("empty credentials") << s;
}

// Writes the record with settings_body, reads the text with the matching parser and compares field
// by field. Version 7.7 is used so that the 4G texts include the server and heartbeat.
void TestModuleDisplayCommands::parsers_read_back_the_bodies()
{
    QFETCH(ExternalModuleSettings, record);
    const Version_Communication_Soft v = ver(7, 7);
    const ExternalModuleSettings defaults;
    const auto text_of = [&](int module) {
        QByteArray body = *settings_body(record, module, v);
        // The parsers take text without the closing zero byte, so the body is cut at the first one
        // before decoding.
        return from_cp1251(body.left(body.indexOf('\0')));
    };
    struct Expect
    {
        int module;
        ExternalModuleSettings parsed;
        // Tells which groups of fields the module's text carries. A group marked false must equal
        // the defaults, so a parser that fills a field its text does not have fails too: module 4
        // has no credentials, module 2 nothing but credentials.
        bool credentials, server, lumo, heartbeat;
    };
    const QList<Expect> cases = {
        {2, parse_2g_settings(text_of(2)), true, false, false, false},
        {3, parse_2g_lumo_settings(text_of(3)), true, true, true, false},
        {4, parse_nb_iot_lumo_settings(text_of(4)), false, true, true, false},
        {5, parse_4g_2g_settings(text_of(5)), true, true, false, true},
        {6, parse_4g_2g_lumo_settings(text_of(6), v), true, true, true, true},
        {7, parse_2g_nb_iot_settings(text_of(7)), true, true, false, true},
    };
    for (const Expect &e : cases) {
        const ExternalModuleSettings &p = e.parsed;
        // Names the module in a failure, since the loop checks six parsers in one test row.
        const QByteArray where = "module " + QByteArray::number(e.module);
        QVERIFY2(p.apn == (e.credentials ? record.apn : defaults.apn), where);
        QVERIFY2(p.login == (e.credentials ? record.login : defaults.login), where);
        QVERIFY2(p.password == (e.credentials ? record.password : defaults.password), where);
        QVERIFY2(p.host == (e.server ? record.host : defaults.host), where);
        QVERIFY2(p.port == (e.server ? record.port : defaults.port), where);
        QVERIFY2(p.lumo_mode == (e.lumo ? record.lumo_mode : defaults.lumo_mode), where);
        QVERIFY2(p.heartbeat_period == (e.heartbeat ? record.heartbeat_period : defaults.heartbeat_period), where);
        // Fields no body carries keep their defaults.
        QVERIFY2(p.used_sim == defaults.used_sim && p.connection_type == defaults.connection_type
                     && p.ssid.isEmpty() && p.local_port == 0,
                 where);
    }
}

void TestModuleDisplayCommands::parser_edges()
{
    // A 4G/2G_Lumo text is no 4G/2G text, and the other way round.
    const QString lumo_text = QStringLiteral("\"a\"\n\"p\",\"l\"\n\"h\",1\nlumo_mode=2\n5\n");
    QCOMPARE(parse_4g_2g_settings(lumo_text).apn, QString());
    QCOMPARE(parse_4g_2g_lumo_settings(QStringLiteral("\"a\"\n\"p\",\"l\"\n"), ver(7, 7)).apn, QString());
    // Before 6.9 the lumo parser reads no heartbeat.
    QVERIFY(!parse_4g_2g_lumo_settings(lumo_text, ver(6, 8)).heartbeat_period);
    QCOMPARE(parse_4g_2g_lumo_settings(lumo_text, ver(6, 8)).lumo_mode, uint8_t(2));
    // Too short: what is missing stays at the default.
    QCOMPARE(parse_2g_settings(QString()).apn, QString());
    // A lone APN is enough for the 2G parser, but the 2G lumo parser takes nothing from the same
    // text.
    QCOMPARE(parse_2g_settings(QStringLiteral("\"apn\"")).apn, QStringLiteral("apn"));
    QCOMPARE(parse_2g_lumo_settings(QStringLiteral("\"apn\"")).apn, QString());
    // The fields are not taken all together: from this one line the port is read as 5000 while the
    // host stays at its default.
    QCOMPARE(parse_nb_iot_lumo_settings(QStringLiteral("5000,\"host\"")).port, uint16_t(5000));
    QCOMPARE(parse_nb_iot_lumo_settings(QStringLiteral("5000,\"host\"")).host, QString());
    QCOMPARE(parse_4g_2g_settings(QStringLiteral("\"apn\"")).apn, QString());
    // Lines are read as far as they go: the APN is taken, while the incomplete credentials line
    // gives no login and the missing last line no heartbeat.
    const ExternalModuleSettings nb = parse_2g_nb_iot_settings(QStringLiteral("\"apn\"\n\"pw\""));
    QCOMPARE(nb.apn, QStringLiteral("apn"));
    QCOMPARE(nb.login, QString());
    QVERIFY(!nb.heartbeat_period);
    // A 4G/2G text before 6.9 carries no server; its empty line is no host.
    const ExternalModuleSettings short4g = parse_4g_2g_settings(QStringLiteral("\"apn\"\n\"pw\",\"login\"\n"));
    QCOMPARE(short4g.login, QStringLiteral("login"));
    QCOMPARE(short4g.host, QString());
    QCOMPARE(short4g.port, uint16_t(0));
}

void TestModuleDisplayCommands::passwords_stay_out_of_the_debug_lines()
{
    // Must exist before the rigs are built, so that lines written during the whole write are
    // captured.
    LogCapture log;
    ExternalModuleSettings s = ordinary();
    s.password = QStringLiteral("Secret77");
    // At 7.3 both modules queue flags and settings but no relay command, hence two. Wi-Fi still
    // uses the text with keys here.
    for (int module : {7, 9}) {
        ModuleRig rig(ver(7, 3), module, s);
        rig.page.write_external_module_settings(EXTERNAL_MODULES(module));
        QCOMPARE(rig.queued().size(), 2);
    }
    {
        // At 7.4 Wi-Fi switches to the positional text, a different way for the password to reach
        // a debug line.
        ModuleRig rig(ver(7, 4), 9, s);
        rig.page.write_external_module_settings(MODULE_WIFI);
    }
    parse_2g_nb_iot_settings(QStringLiteral("\"apn\"\n\"Secret77\",\"login\"\n\"h\",1\n5\n"));
    // These counts prove that the lines were written at all. Without them the search for the
    // password would also pass on an empty log. The two Wi-Fi lines match the writes at 7.3 and
    // 7.4.
    QCOMPARE(log.count(QStringLiteral("arr:")), 1);
    QCOMPARE(log.count(QStringLiteral("Wi-Fi params:")), 2);
    QCOMPARE(log.count(QStringLiteral("2g nb-iot params:")), 1);
    // Catches the password inside a hex dump as well. Its bytes are 5365637265743737, digits
    // alone, so upper or lower case in the dump makes no difference.
    const QString secret_hex = QString::fromLatin1(QByteArray("Secret77").toHex());
    for (const QString &line : log.lines()) {
        QVERIFY2(!line.contains(QLatin1String("Secret77")), qPrintable(line));
        QVERIFY2(!line.contains(secret_hex), qPrintable(line));
    }
    // The lines must show a mask in place of the password, not just lack it.
    QVERIFY(log.count(QStringLiteral("***")) >= 3);
}

// At 7.7 the queue is relay command, flags, settings. If two commands went out at once, the count
// would pass the expected value and the wait would run out.
void TestModuleDisplayCommands::module_write_goes_out_one_command_per_answer()
{
    ModuleRig rig(ver(7, 7), MODULE_TALMIR_KEV_2G4G, ordinary());
    rig.page.write_external_module_settings(MODULE_TALMIR_KEV_2G4G);
    // Copied before anything is sent, so it holds the whole sequence to compare with the link at
    // the end.
    const QStringList expected = rig.queued();
    QCOMPARE(expected.size(), 3);
    QTRY_COMPARE(rig.sent().size(), 1);
    // The test calls this itself, in place of the meter's answer that would ask for the next
    // command.
    rig.page.write_next_data();
    QTRY_COMPARE(rig.sent().size(), 2);
    rig.page.write_next_data();
    QTRY_COMPARE(rig.sent().size(), 3);
    QStringList tunnel;
    for (const QString &e : expected)
        tunnel << QStringLiteral("T ") + e;
    QCOMPARE(rig.sent(), tunnel);
    for (const ScriptedLink::Request &r : rig.link.requests())
        QCOMPARE(int(r.info), int(request_tavro4));
}

void TestModuleDisplayCommands::display_payloads()
{
    using namespace display_payloads;
    // Two automatic codes: EF 1B and two swapped pairs.
    QCOMPARE(auto_list_command(codes({"1.0.1.8.0.255", "0.0.96.1.0.255"})), QByteArray::fromHex("EF1B888110E0"));
    // One code is fewer than the two a list needs, so the result is an empty array instead of a
    // short command.
    QCOMPARE(auto_list_command(codes({"1.0.1.8.0.255"})), QByteArray());
    // The manual list in natural order; billing codes in the 4-byte form.
    QCOMPARE(manual_list_command({codes({"1.0.1.8.0.255", "0.0.96.1.0.255"}), {}, {}, {}, {}, {}}),
             QByteArray::fromHex("EF1C028188E010"));
    // The seventh group holds the billing codes. The count byte 02 counts codes, not bytes: two
    // codes of four bytes follow.
    QCOMPARE(manual_list_command({{}, {}, {}, {}, {}, {}, codes({"1.0.1.18.0.255", "1.0.2.18.0.255"})}),
             QByteArray::fromHex("EF1C024801120048021200"));
    // Empty groups send nothing, not even a count.
    QCOMPARE(manual_list_command({codes({"1.0.1.8.0.255"}), {}, {}, {}, codes({"0.0.96.1.0.255"}), {}}),
             QByteArray::fromHex("EF1C01818801E010"));
    // A code without its group's short form is left out and not counted.
    QCOMPARE(manual_list_command({codes({"1.0.1.8.0.255", "1.0.1.8.0.1", "0.0.96.1.0.255"}), {}}),
             QByteArray::fromHex("EF1C028188E010"));
    // The billing code has no 2-byte form and drops out. One code is left, below the minimum of
    // two, so the whole command is empty. The minimum applies after the filtering.
    QCOMPARE(auto_list_command(codes({"1.0.1.8.0.255", "1.0.1.18.0.255"})), QByteArray());
    // The payload stays inside its buffer: counts match the codes that fit.
    std::vector<OBIS> many(60, obis_from_string(QStringLiteral("1.0.1.8.0.255")));
    const QByteArray capped = manual_list_command({many, {}});
    // 109 bytes are the two command bytes, one count and 53 codes of two bytes: 2 + 1 + 106. The
    // other seven of the 60 are left out, and the count must say 53 or the reader would run past
    // the end.
    QCOMPARE(capped.size(), 109);
    QCOMPARE(int(uint8_t(capped[2])), 53);

    // Through the page: the single-phase list has six groups, its date-time the fourth.
    widget_meter_settings page;
    MainWidgetDisplayDataWgt *d = page.display_page();
    // The editors put each code into its own group, whatever the markers say.
    d->set_checked_obises_manual_1f(texts({"1.0.1.18.0.255", "0.0.0.0.0.0", "0.0.0.9.1.255",
                                           "0.0.96.1.0.255", "1.0.2.18.0.255"}));
    // E010 comes out first although it was given fourth, then the date-time code 8091, then the
    // billing code, each group with count 01. The second billing code, 1.0.2.18.0.255, does not
    // appear in the single-phase list.
    QCOMPARE(page.configure_data_display_manual_1f(), QByteArray::fromHex("EF1C01E010018091" "0148011200"));
    d->set_checked_obises_manual_3f(texts({"0.0.0.9.1.255", "0.0.0.0.0.0", "1.0.32.7.0.255"}));
    // The three-phase list orders by group as well: A078 leaves before 8091 although it was given
    // after it.
    QCOMPARE(page.configure_data_display_manual_3f(), QByteArray::fromHex("EF1C01A078018091"));
}

void TestModuleDisplayCommands::display_answers()
{
    using namespace display_payloads;
    // After EF 1B come three bytes, so the last pair is incomplete and the result is no list at
    // all. With one more zero the pair is complete and ends the list after one code.
    QVERIFY(!parse_display_auto_answer(QByteArray::fromHex("EF1B0181 00")));
    QCOMPARE(*parse_display_auto_answer(QByteArray::fromHex("EF1B01810000")), texts({"0.0.1.0.1.255"}));
    // A pair that is no 2-byte code stops the list as a zero pair does.
    QCOMPARE(*parse_display_auto_answer(QByteArray::fromHex("EF1B888140018881")), texts({"1.0.1.8.0.255"}));
    // Count 2, a 2-byte code, a 4-byte code, count 1, a 2-byte code, end.
    QCOMPARE(*parse_display_manual_answer(QByteArray::fromHex("EF1C02818848011200 01E010 00")),
             texts({"1.0.1.8.0.255", "1.0.1.18.0.255", "0.0.0.0.0.0", "0.0.96.1.0.255"}));
    // Six zero bytes end it; a code running past the end is dropped.
    QCOMPARE(*parse_display_manual_answer(QByteArray::fromHex("EF1C038188000000000000E010")),
             texts({"1.0.1.8.0.255"}));
    // 48 begins a 4-byte code but two bytes are left, so the first code is kept and the cut one
    // dropped.
    QCOMPARE(*parse_display_manual_answer(QByteArray::fromHex("EF1C0281884801")), texts({"1.0.1.8.0.255"}));
    // A zero count is a valid, empty list and must stay distinct from the missing count tested
    // next.
    QCOMPARE(*parse_display_manual_answer(QByteArray::fromHex("EF1C00")), QVariantList());
    // No count at all is no list: the list stays not read.
    QVERIFY(!parse_display_manual_answer(QByteArray::fromHex("EF1C")));

    // Handed to the page of the meter's phase type; odd lengths change nothing.
    widget_meter_settings page;
    page.type_phase_meter_determined(METER_TYPE_1PH);
    MainWidgetDisplayDataWgt *d = page.display_page();
    // A refused answer returns false and leaves the lists as they were, here empty.
    QVERIFY(!page.show_display_auto_answer(QByteArray::fromHex("EF1B888100")));
    QCOMPARE(d->get_checked_obises_auto_1f().size(), size_t(0));
    QVERIFY(page.show_display_auto_answer(QByteArray::fromHex("EF1B888110E0")));
    QCOMPARE(d->get_checked_obises_auto_1f().size(), size_t(2));
    // The answer goes to the list of the current phase type; the three-phase list must not change.
    QCOMPARE(d->get_checked_obises_auto_3f().size(), size_t(0));
    page.type_phase_meter_determined(METER_TYPE_3PH);
    QVERIFY(!page.show_display_manual_answer(QByteArray::fromHex("EF1C")));
    QVERIFY(page.show_display_manual_answer(QByteArray::fromHex("EF1C018188")));
    QCOMPARE(d->get_checked_obises_manual_3f_energy().size(), size_t(1));
}

void TestModuleDisplayCommands::display_list_round_trip()
{
    using namespace display_payloads;
    const std::vector<OBIS> automatic = codes({"1.0.1.8.0.255", "1.0.2.8.0.255", "0.0.96.1.0.255", "1.0.32.7.0.255"});
    QVariantList automatic_texts;
    for (const OBIS &o : automatic)
        automatic_texts << obis_to_string(o);
    // The writer swaps the bytes of each pair and the parser swaps them back, so the codes return
    // in the same order.
    QCOMPARE(*parse_display_auto_answer(auto_list_command(automatic)), automatic_texts);

    // The manual list comes back with its group markers, as the display page takes it.
    widget_meter_settings page;
    MainWidgetDisplayDataWgt *d = page.display_page();
    // Six zero codes separate seven groups, three of them empty. What is read back has three
    // separators, because an empty group leaves no trace in the command and so cannot be restored.
    const QVariantList manual = texts({"0.0.96.1.0.255", "0.0.0.0.0.0", "1.0.1.8.0.255", "1.0.1.8.1.255",
                                       "0.0.0.0.0.0", "1.0.32.7.0.255", "0.0.0.0.0.0", "0.0.0.0.0.0",
                                       "0.0.0.0.0.0", "0.0.0.0.0.0", "1.0.1.18.0.255"});
    d->set_checked_obises_manual_3f(manual);
    const std::optional<QVariantList> read = parse_display_manual_answer(page.configure_data_display_manual_3f());
    // Checked first because dereferencing an empty optional below would be undefined behaviour.
    QVERIFY(read);
    QCOMPARE(*read, texts({"0.0.96.1.0.255", "0.0.0.0.0.0", "1.0.1.8.0.255", "1.0.1.8.1.255", "0.0.0.0.0.0",
                          "1.0.32.7.0.255", "0.0.0.0.0.0", "1.0.1.18.0.255"}));
}

void TestModuleDisplayCommands::display_writes_through_the_page()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true, {METER_TYPE_3PH, 2});
    MainWidgetDisplayDataWgt *d = rig.page.display_page();
    d->set_checked_obises_auto_3f(texts({"1.0.1.8.0.255", "0.0.96.1.0.255"}));
    d->set_checked_obises_manual_3f(texts({"1.0.1.8.0.255", "0.0.96.1.0.255"}));
    LogCapture log;
    // Raised as the display page's own signal, so the connection to the settings page is covered
    // too.
    emit d->write_display_manual_3f();
    QCOMPARE(rig.page.makers_write_queue().size(), size_t(1));
    QVERIFY(rig.page.is_display_writing());
    QCOMPARE(rig.page.progress(), 30);
    QTRY_COMPARE(rig.sent(), QStringList{"T EF1C01E010018188"});
    QCOMPARE(int(rig.link.requests().first().info), int(request_tavro4));
    QVERIFY(log.contains(QStringLiteral("MANUAL DISPLAY DATA 3f:")));

    // Clears the link's record so the next comparison sees what the second write sends and nothing
    // earlier.
    rig.link.clear_requests();
    emit d->write_all_3f();
    // Exactly two commands, so nothing from the manual write before is left in the queue. Progress
    // starts at 10 with steps of 50, against 30 for a single list.
    QCOMPARE(rig.page.makers_write_queue().size(), size_t(2));
    QCOMPARE(rig.page.progress(), 10);
    QCOMPARE(rig.page.current_progress_step(), 50);
    // The automatic list goes first, the manual one after the next call. The editor puts E010
    // ahead of 8188 although they were set the other way round, and the pairs are swapped here:
    // 10E0, 8881.
    QTRY_COMPARE(rig.sent(), QStringList{"T EF1B10E08881"});
    rig.page.write_next_data();
    QTRY_COMPARE(rig.sent(), (QStringList{"T EF1B10E08881", "T EF1C01E010018188"}));
}

void TestModuleDisplayCommands::display_refusals()
{
    const QString title = QStringLiteral("Ошибка числа параметров");
    SettingsPageRig rig;
    ScriptedPrompt prompts;
    rig.identify(ver(7, 7), true, {METER_TYPE_1PH, 2});
    MainWidgetDisplayDataWgt *d = rig.page.display_page();
    // The automatic list has its two codes and the manual list just one, so writing both must be
    // refused as a whole instead of sending the list that is complete.
    d->set_checked_obises_auto_1f(texts({"1.0.1.8.0.255", "0.0.96.1.0.255"}));
    d->set_checked_obises_manual_1f(texts({"1.0.1.8.0.255"}));
    rig.page.write_display_manual_1f();
    rig.page.write_display_all();
    QCOMPARE(prompts.messages(), (QStringList{QStringLiteral("Должно быть не менее 2 параметров"),
                                              QStringLiteral("Должно быть не менее 2 параметров для дисплея авто и вручную")}));
    for (const ScriptedPrompt::Shown &box : prompts.shown) {
        QCOMPARE(box.title, title);
        QCOMPARE(box.icon, Prompt::Icon::Information);
    }
    QVERIFY(rig.page.makers_write_queue().empty());
    QVERIFY(!rig.page.is_display_writing());

    // A meter of another maker: nothing sent, even with both lists full, and one box says why.
    prompts.clear();
    // With two codes in each list the count check would pass, so the box that follows can come
    // from the meter's maker alone.
    d->set_checked_obises_manual_1f(texts({"1.0.1.8.0.255", "0.0.96.1.0.255"}));
    rig.page.set_meter_detected(false);
    rig.page.write_display_all();
    QCOMPARE(prompts.messages().size(), 1);
    QVERIFY2(prompts.messages()[0].contains(QStringLiteral("изготовителя")),
             qPrintable(prompts.messages()[0]));
    QVERIFY(rig.page.makers_write_queue().empty());
    prompts.clear();
    // An unknown phase type counts as two empty lists.
    rig.page.set_meter_detected(true);
    // The lists still hold enough codes; it is the unknown phase type that leaves the page with no
    // list to take them from.
    rig.page.type_phase_meter_determined(METER_TYPE_UNKNOWN);
    rig.page.write_display_all();
    // The display page reports the unknown type itself.
    QCOMPARE(prompts.messages(), (QStringList{QStringLiteral("Неизвестный тип ПУ"),
                                              QStringLiteral("Должно быть не менее 2 параметров для дисплея авто и вручную")}));
    // One wait covers the whole test: none of the refused writes above may have reached the link,
    // even with a delay.
    QTest::qWait(20);
    QVERIFY(rig.link.requests().isEmpty());
}

// The pages are widgets, so the tests need the application object that this macro creates. The moc
// file is included after the class because Q_OBJECT is used inside a .cpp file.
QTEST_MAIN(TestModuleDisplayCommands)
#include "test_module_display_commands.moc"
