// The plug-in module answers of the settings page (EF 46 settings, EF 48 option word) as the
// modules page receives them, a whole module read replayed per module kind, and the module
// write's commands with the wait before its state read.

#include "common/scripted_prompt.h"
#include "modules/external_modules_wgt.h"
#include "modules/module_ethernet_wgt.h"
#include "modules/module_info.h"
#include "modules/module_talmir_2g4g_wgt.h"
#include "tests/modules/module_page_text.h"
#include "tests/pages/settings/module_record_page.h"
#include "tests/pages/settings/settings_page_rig.h"
#include "tests/support/log_capture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using Answer = ScriptedLink::Answer;

namespace {

// Turns hex digits into raw bytes, so "EF46" becomes the two bytes EF 46. Zero bytes in the
// middle, as in "EF48800000", are kept because the result carries its own length.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// A module page that records the option values it is given.
struct RecordingPage : RecordPage
{
    // One entry per setter call, in call order. Comparing the whole list therefore checks the
    // values, their order, and that no other recorded setter was called.
    QStringList calls;
    void set_used_sim(int v) override { calls << QStringLiteral("sim %1").arg(v); }
    void set_antenna_type(int v) override { calls << QStringLiteral("antenna %1").arg(v); }
    void set_auth_type(int v) override { calls << QStringLiteral("auth %1").arg(v); }
    void set_network_type(int v) override { calls << QStringLiteral("network %1").arg(v); }
    void set_connection_type(int v) override { calls << QStringLiteral("connection %1").arg(v); }
    void set_exchange_mode(int v) override { calls << QStringLiteral("exchange %1").arg(v); }
    void set_nb_iot_network_type(int v) override { calls << QStringLiteral("nb-iot %1").arg(v); }
    void set_ethernet_exchange_mode(int v) override { calls << QStringLiteral("ethernet %1").arg(v); }
    void set_wifi_exchange_mode(int v) override { calls << QStringLiteral("wifi %1").arg(v); }
};

// The meter's module answers for one read.
struct ModuleAnswers
{
    // Sent as one raw byte right after EF46.
    int kind = 0;
    QByteArray settings; // the module's settings text
    QByteArray state;    // code byte and text
    // The last byte of the EF48 answer; script() puts the fixed bytes 80 00 00 before it.
    uint8_t flags = 0;
    QByteArray firmware; // B7 answer
};

// Gives the link one answer for each command of a module read. Kind, settings, state, flags and
// firmware come from the fixture; the EF4C and EF56 answers are the same for every module.
void script(SettingsPageRig &rig, const ModuleAnswers &a)
{
    // Dropping the earlier answers lets a test script the same rig again before a second read.
    rig.link.forget_answers();
    // The bytes after the command run from 02 to 0A, the same nine numbers that replay uses as
    // module kinds.
    rig.link.answer_tunnel(hex("EF4C"), Answer::value(hex("EF4C0203040506070809") + "\x0A"));
    // The kind goes in as a raw byte and the text ends with a zero byte: kind 5 with text "x"
    // gives EF 46 05 78 00.
    rig.link.answer_tunnel(hex("EF46"), Answer::value(hex("EF46") + char(a.kind) + a.settings + '\0'));
    rig.link.answer_tunnel(hex("EF47"), Answer::value(hex("EF47") + a.state + '\0'));
    // Flags 0x45 give EF 48 80 00 00 45.
    rig.link.answer_tunnel(hex("EF48"), Answer::value(hex("EF48800000") + char(a.flags)));
    // 0B is the speed and 33CA5CA0 the frequency, high byte first: 0x33CA5CA0 is 868900000, the
    // number replay compares with.
    rig.link.answer_tunnel(hex("EF56"), Answer::value(hex("EF560B33CA5CA0")));
    rig.link.answer_tunnel(hex("B7"), Answer::value(a.firmware));
}

// Runs one read through the page's own button and keeps the event loop turning until the rig has
// finished and progress is 100. Returns false after 5 seconds, so callers wrap it in QVERIFY.
bool read_modules(SettingsPageRig &rig)
{
    // Forgetting earlier requests makes rig.sent() list this read alone.
    rig.link.clear_requests();
    rig.page.modules_page()->read_button->click();
    return QTest::qWaitFor([&] { return rig.finished() && rig.page.progress() == 100; }, 5000);
}

// The first byte, 08, is the state code and the rest is text. The literal is split after it
// because a hex escape takes in all hex digits that follow, so "\x0810" would be read as a single
// character.
const char at_state[] = "\x08"
                        "10.1.2.3\n+CCID: 8970101234567890123\n+CNUM: ,\"+79001234567\"\n+CSQ: 18,99\n"
                        "+SIMEI: 861234567890123\n+COPS: 0,0,\"Net One\",7";

} // namespace

// Qt Test runs each private slot as a test, except init() and the _data slots, which supply rows.
// Each test builds its own rig, so no page state passes from one test or row to the next.
class TestModuleAnswers : public QObject
{
    Q_OBJECT
private slots:
    // Runs before every test and every data row. Without the debug categories on, the password
    // check in replay could pass merely because the debug lines were never written.
    void init() { QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true")); }

    void option_word_data();
    void option_word();
    void settings_answer_queues_the_firmware_read();
    void replay_data();
    void replay();
    void ethernet_tcp_server_after_a_radio_mode();
    void wifi_fixed_addresses_right_after_start();
    void settings_answer_without_its_kind();
    void short_state_and_option_word_set_nothing();

    void write_sends_each_command_after_the_answer_before();
    void ethernet_write_ends_without_a_state_read();
    void interruption_during_the_wait_sends_nothing_data();
    void interruption_during_the_wait_sends_nothing();
};

// Each row gives a kind, a version, the option byte and the exact setter calls expected. The
// network and exchange values keep their place in the byte (0x30 arrives as 48, not 3), while SIM,
// antenna, authorisation and connection arrive as 0 or 1.
void TestModuleAnswers::option_word_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QStringList>("calls");
    // 0x3B is 0011 1011: bit 0 gives sim 1, bit 1 antenna 1, bit 2 auth 0 and bit 3 connection 1.
    // Bits 4 and 5 are set as well, but at 7.1 they must cause no network call.
    QTest::newRow("4G/2G at 7.1, no network") << 5 << ver(7, 1) << 0x3B
                                              << QStringList{"sim 1", "antenna 1", "auth 0", "connection 1"};
    // The same byte as in the row before; at 7.2 its bits 0x30 do arrive, as network 48.
    QTest::newRow("4G/2G at 7.2") << 5 << ver(7, 2) << 0x3B
                                  << QStringList{"sim 1", "antenna 1", "auth 0", "network 48", "connection 1"};
    // Bit 3 is set in 0x0F, yet at 6.8 no connection call may follow.
    QTest::newRow("4G/2G at 6.8, no connection type") << 5 << ver(6, 8) << 0x0F
                                                      << QStringList{"sim 1", "antenna 1", "auth 1"};
    QTest::newRow("4G/2G_Lumo at 6.10, no network") << 6 << ver(6, 10) << 0x30
                                                    << QStringList{"sim 0", "antenna 0", "auth 0"};
    QTest::newRow("2G, no authorisation") << 2 << ver(7, 7) << 0x07 << QStringList{"sim 1", "antenna 1"};
    // With every bit set, the masks show in the results: 224 is 0xE0 for the exchange mode and 24
    // is 0x18 for NB-IoT.
    QTest::newRow("2G/NB-IoT") << 7 << ver(7, 7) << 0xFF
                               << QStringList{"sim 1", "antenna 1", "auth 1", "exchange 224", "nb-iot 24"};
    // 0x19 gives mode 9, its low four bits, so bit 0 counts both for the SIM and for the mode.
    QTest::newRow("Ethernet") << 8 << ver(7, 7) << 0x19 << QStringList{"sim 1", "antenna 0", "auth 0", "ethernet 9"};
    QTest::newRow("Wi-Fi") << 9 << ver(7, 7) << 0x21 << QStringList{"sim 1", "antenna 0", "auth 0", "wifi 32"};
    // For kind 10 the connection type comes from bit 6, not bit 3: 0x70 has bit 3 clear and still
    // gives connection 1.
    QTest::newRow("2G/4G at 6.11") << 10 << ver(6, 11) << 0x70
                                   << QStringList{"sim 0", "antenna 0", "auth 0", "network 48", "connection 1"};
}

// Only the low byte of the word counts; the receivers come in the table's order.
void TestModuleAnswers::option_word()
{
    QFETCH(int, kind);
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, flags);
    QFETCH(QStringList, calls);
    SettingsPageRig rig;
    rig.identify(version, true);
    ExternalModulesWgt *m = rig.page.modules_page();
    m->select_module(kind);
    auto *page = new RecordingPage;
    // The page has to be in the stack before the answer is fed in, or the calls would not reach
    // its list.
    m->page_stack->add_page(page);
    // The answer goes straight into the page, past the link. The three bytes before the flags are
    // FF, so a bit taken from them would change the calls.
    rig.page.read_data_tavro4(hex("EF48FFFFFF") + char(flags));
    QCOMPARE(page->calls, calls);
}

// The settings answer is fed in by hand, so the read queue holds only what handling it adds. At
// 8.2 that is the firmware read; at 8.1 it is not queued, while the module type and APN are filled
// in at both versions.
void TestModuleAnswers::settings_answer_queues_the_firmware_read()
{
    for (const auto &[v, queued] : {std::pair{ver(8, 2), true}, std::pair{ver(8, 1), false}}) {
        SettingsPageRig rig;
        rig.identify(v, true);
        // 37 is 3 bytes of command and kind plus 34 characters of text, so this answer has no
        // closing zero byte, unlike those from script().
        rig.page.read_data_tavro4(QByteArray("\xEF\x46\x0A" "5000,internet,,,10.0.0.5,9000,15,1", 37));
        QCOMPARE(rig.page.read_queue().size() == 1, queued);
        if (queued)
            QCOMPARE(int(rig.page.read_queue().back().info), int(request_ext_module_talmir4g2g_firmware_version));
        QCOMPARE(rig.page.modules_page()->module_type(), int(MODULE_TALMIR_KEV_2G4G));
        QCOMPARE(rig.page.modules_page()->page_2g4g->apn->text(), QStringLiteral("internet"));
    }
    // Kinds 0 and 1 clear the operator panel; a kind above 10 fills nothing.
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true);
    ExternalModulesWgt *m = rig.page.modules_page();
    // An address is put in first so that the clearing can be seen.
    m->operator_info->set_ip("1.2.3.4");
    rig.page.read_data_tavro4(hex("EF4601"));
    QCOMPARE(m->operator_info->row(MobileOperatorInfo::IP)->text(), QStringLiteral("IP: "));
    QCOMPARE(m->module_type(), int(MODULE_RS485));
    // Kind 0B is 11, followed by the text "li=1". The module type must stay at the RS485 set by
    // the answer before.
    rig.page.read_data_tavro4(hex("EF460B6C693D31"));
    QCOMPARE(m->module_type(), int(MODULE_RS485));
}

// One read per module kind, the answers in the page's order: the module page and the panel
// show what the fixture says; no debug line holds an APN or Wi-Fi password.
void TestModuleAnswers::replay_data()
{
    QTest::addColumn<Version_Communication_Soft>("version");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QByteArray>("settings");
    QTest::addColumn<QByteArray>("state");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("panel");
    // The panel expected for at_state: the last COPS field, 7, shows as LTE-M, and the operator
    // name "Net One" appears in capitals.
    const QString at_panel = "Статус соединения: TCP соединение установлено.|IP: 10.1.2.3|ICCID: "
                             "8970101234567890123|Телефон: +79001234567|RSSI: -78 dBm|IMEI: 861234567890123|"
                             "Текущая сеть: LTE-M|Оператор: NET ONE";
    // Kind 7 gets the same state bytes, but code 08 has a different status text there.
    const QString at_panel_nb = QString(at_panel).replace("TCP соединение установлено",
                                                          "Lumo, подключение установлено");
    // The page text starts with APN, user, password, host and port, then the options. After
    // "fixed" come mask, gateway, local address, server address, server port and local port.
    QTest::newRow("2G") << ver(7, 7) << 2 << QByteArray("\"internet\",\"user\",\"Apn5ecret\"") << QByteArray(at_state)
                        << 0x01 << "internet|user|Apn5ecret||0|sim 1|ant 2|auth 0|conn 2|hb -|net 0|nb 0|mode 0|lumo 0|fixed|||||0|0|eth 1|wifi 16|"
                        << at_panel;
    QTest::newRow("2G_Lumo") << ver(7, 7) << 3
                             << QByteArray("\"internet\",\"user\",\"Apn5ecret\"\n\"10.0.0.5\",5000\n\"lumo_mode=1\"")
                             << QByteArray(at_state) << 0x00
                             << "internet|user|Apn5ecret|10.0.0.5|5000|sim 0|ant 2|auth 0|conn 2|hb -|net 0|nb 0|mode 0|lumo 1|fixed|||||0|0|eth 1|wifi 16|" << at_panel;
    // This kind sends the port before the host and has no APN fields, so the first three columns
    // stay empty.
    QTest::newRow("NB_IoT_Lumo") << ver(7, 7) << 4 << QByteArray("5000,\"10.0.0.5\"\nlumo_mode=1")
                                 << QByteArray(at_state) << 0x01
                                 << "|||10.0.0.5|5000|sim 1|ant 0|auth 0|conn 2|hb -|net 0|nb 0|mode 0|lumo 1|fixed|||||0|0|eth 1|wifi 16|" << at_panel;
    // Here the password comes before the user, the reverse of the 2G row. 0x1D is 0001 1101: sim
    // 1, ant 0, auth 1, conn 1 and net 16.
    QTest::newRow("4G/2G") << ver(7, 7) << 5
                           << QByteArray("\"internet\"\n\"Apn5ecret\",\"user\"\n\"10.0.0.5\",5000\n15\n")
                           << QByteArray(at_state) << 0x1D
                           << "internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|conn 1|hb 15|net 16|nb 0|mode 0|lumo 0|fixed|||||0|0|eth 1|wifi 16|" << at_panel;
    // 0x15 differs from the row above only in bit 3, which is clear, and the page then reports
    // conn 2 instead of conn 1.
    QTest::newRow("4G/2G_Lumo") << ver(7, 7) << 6
                                << QByteArray("\"internet\"\n\"Apn5ecret\",\"user\"\n\"10.0.0.5\",5000\nlumo_mode=1\n15\n")
                                << QByteArray(at_state) << 0x15
                                << "internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|conn 2|hb 15|net 16|nb 0|mode 0|lumo 1|fixed|||||0|0|eth 1|wifi 16|" << at_panel;
    // 0x4D splits into nb 8 (0x4D & 0x18) and mode 64 (0x4D & 0xE0), with sim 1, ant 0 and auth 1
    // from the low three bits.
    QTest::newRow("2G_NB_IoT") << ver(7, 7) << 7
                               << QByteArray("\"internet\"\n\"Apn5ecret\",\"user\"\n\"10.0.0.5\",5000\n15\n")
                               << QByteArray(at_state) << 0x4D
                               << "internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|conn 2|hb 15|net 0|nb 8|mode 64|lumo 0|fixed|||||0|0|eth 1|wifi 16|" << at_panel_nb;
    // Addresses are hex with the last octet first: 0a01a8c0 is 192.168.1.10. Ports are hex with
    // the high byte first, so 1f90 is 8080 and 0050 is 80. The heartbeat is decimal and shown
    // divided by 60: 900 becomes 15.
    QTest::newRow("Ethernet") << ver(7, 7) << 8
                              << QByteArray("dhcp=0;msk=00ffffff;gt=0101a8c0;li=0a01a8c0;di=0201a8c0;lp=1f90;dp=0050;hbp=900;cs=1")
                              << QByteArray("\x09" "cf=00000001;li=0a01a8c0;msk=00ffffff;gt=0101a8c0") << 0x01
                              << "||||0|sim 2|ant 2|auth 0|conn 2|hb 15|net 0|nb 0|mode 0|lumo 0|fixed|255.255.255.0|192.168.1.1|192.168.1.10|192.168.1.2|80|8080|eth 1|wifi 16|"
                              << "TCP-сервер, соединение установлено|192.168.1.10|192.168.1.1|255.255.255.0";
    // Fields go by position here and the addresses are in reading order: c0a8010a is 192.168.1.10.
    // The numbers are hex without padding: 50 is port 80, 1f90 is 8080 and f is heartbeat 15.
    QTest::newRow("Wi-Fi") << ver(7, 7) << 9
                           << QByteArray("c0a8010a;c0a80101;ffffff00;net;WiFi5ecret;192.168.1.2;50;1f90;f")
                           << QByteArray("\x0A" "msk=255.255.255.0;gt=192.168.1.1;li=192.168.1.10") << 0x20
                           << "||WiFi5ecret||0|sim 2|ant 2|auth 0|conn 2|hb 15|net 0|nb 0|mode 0|lumo 0|fixed|255.255.255.0|192.168.1.1|192.168.1.10|192.168.1.2|80|8080|eth 32|wifi 32|net"
                           << "TCP-клиент, соединение установлено|192.168.1.10|192.168.1.1|255.255.255.0";
    // One comma-separated line that opens with the local port, 2571, and closes with the lumo
    // flag. 0x45 is 0100 0101: sim 1, auth 1, and conn 1 from bit 6. The operator name keeps its
    // case, unlike in the AT rows.
    QTest::newRow("2G/4G module") << ver(7, 7) << 10 << QByteArray("2571,internet,user,Apn5ecret,10.0.0.5,5000,15,1")
                                  << QByteArray("\x07" "0,1,2,7,MegaNet,-70 dBm,10.2.3.4,86123,8970") << 0x45
                                  << "internet|user|Apn5ecret|10.0.0.5|5000|sim 1|ant 0|auth 1|conn 1|hb 15|net 0|nb 0|mode 0|lumo 1|fixed|||||0|2571|eth 1|wifi 16|"
                                  << "Статус соединения: в работе.|IP: 10.2.3.4|ICCID: 8970|RSSI: -70 dBm|IMEI: 86123|"
                                     "Текущая сеть: LTE-M|Оператор: MegaNet";
}

void TestModuleAnswers::replay()
{
    QFETCH(Version_Communication_Soft, version);
    QFETCH(int, kind);
    QFETCH(QByteArray, settings);
    QFETCH(QByteArray, state);
    QFETCH(int, flags);
    QFETCH(QString, page);
    QFETCH(QString, panel);
    // Created before the rig, so lines logged while the page is built are searched too.
    LogCapture log;
    SettingsPageRig rig;
    rig.identify(version, true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    script(rig, {kind, settings, state, uint8_t(flags), QByteArray()});
    QVERIFY(read_modules(rig));
    // The order matters: the settings arrive before the option word, so a page is filled before it
    // learns its mode. At 7.7 no B7 firmware read is sent.
    QCOMPARE(rig.sent(), (QStringList{"T EF4C", "T EF46", "T EF47", "T EF48", "T EF56"}));
    ExternalModulesWgt *m = rig.page.modules_page();
    QCOMPARE(m->module_type(), kind);
    QCOMPARE(m->reported_module(), kind);
    QCOMPARE(m->module_combo->count(), 10);
    QCOMPARE(record_text(m->get_module_settings()), page);
    QCOMPARE(panel_text(*m), panel);
    // The condition holds for kinds 6 to 10; kinds 2 to 5 must not show the frequency from the
    // EF56 answer.
    QCOMPARE(m->gate_frequency() == 868900000, kind == 6 || kind >= 7);
    QVERIFY(m->read_button_enabled() && m->write_button_enabled() && m->module_combo->isEnabled());
    for (const char *secret : {"Apn5ecret", "WiFi5ecret"})
        QVERIFY2(!log.contains(QString::fromLatin1(secret)), secret);
}

// A module in TCP-server mode read after one in a radio mode shows its local port.
void TestModuleAnswers::ethernet_tcp_server_after_a_radio_mode()
{
    // Both reads carry the same settings text with lp=1f90; only the option word differs. In mode
    // 8 the port field must be empty, and in mode 1 it must show 8080, although the port arrives
    // before the mode does.
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    const QByteArray text = "dhcp=0;msk=00ffffff;gt=0101a8c0;li=0a01a8c0;di=0201a8c0;lp=1f90;dp=0050;hbp=900";
    script(rig, {8, text, QByteArray("\x07"), 0x08, QByteArray()});
    QVERIFY(read_modules(rig));
    ExternalModuleEthernetWgt *e = rig.page.modules_page()->page_ethernet;
    QCOMPARE(e->exchange_mode(), 8u);
    QVERIFY(e->local_port->text().isEmpty());
    script(rig, {8, text, QByteArray("\x07"), 0x01, QByteArray()});
    QVERIFY(read_modules(rig));
    QCOMPARE(e->exchange_mode(), 1u);
    QCOMPARE(e->local_port->text(), QStringLiteral("8080"));
    QCOMPARE(rig.page.modules_page()->get_module_settings().local_port, uint16_t(8080));
}

// The DHCP box is checked at start; a fixed-address module at 7.3 still shows its addresses.
void TestModuleAnswers::wifi_fixed_addresses_right_after_start()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 3), true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    // The addresses arrive in the settings answer while the box is still checked; the option word
    // that unchecks it comes later in the read. They must not be lost in between.
    ExternalModuleWiFiWgt *w = rig.page.modules_page()->page_wifi;
    QVERIFY(w->dhcp_checked());
    // Neither settings text in this test has a dhcp key. The option words differ in bit 0: 0x20
    // goes with fixed addresses and 0x21 with DHCP.
    script(rig, {9, "msk=00ffffff;gt=0101a8c0;li=0a01a8c0;di=0201a8c0;lp=1f90;dp=0050;hbp=900;sd=net;ps=WiFi5ecret",
                 QByteArray("\x07"), 0x20, QByteArray()});
    QVERIFY(read_modules(rig));
    QVERIFY(!w->dhcp_checked());
    QCOMPARE(w->mask->text(), QStringLiteral("255.255.255.0"));
    QCOMPARE(w->gateway->text(), QStringLiteral("192.168.1.1"));
    QCOMPARE(w->local_ip->text(), QStringLiteral("192.168.1.10"));
    QCOMPARE(w->wifi_password->text(), QStringLiteral("WiFi5ecret"));
    // A DHCP module empties them again, though the box was checked before.
    script(rig, {9, "msk=00ffffff;gt=0101a8c0;li=0a01a8c0;sd=net", QByteArray("\x07"), 0x21, QByteArray()});
    QVERIFY(read_modules(rig));
    QVERIFY(w->dhcp_checked());
    QVERIFY(w->mask->text().isEmpty() && w->gateway->text().isEmpty() && w->local_ip->text().isEmpty());
}

// A settings answer cut before its kind byte names no kind: after a 4G/2G meter's read the
// page shows none, and its write stays off.
void TestModuleAnswers::settings_answer_without_its_kind()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true, {METER_TYPE_3PH, 2}, 0, 48, true);
    rig.choose_quietly(widget_meter_settings::PAGE_MODULES);
    // A normal read first, so that the second one has a chosen module, an APN and an enabled write
    // button to take away.
    script(rig, {5, "\"internet\"\n\"pw\",\"user\"\n", QByteArray(at_state), 0x01, QByteArray()});
    QVERIFY(read_modules(rig));
    ExternalModulesWgt *m = rig.page.modules_page();
    QCOMPARE(m->module_type(), 5);
    QVERIFY(m->write_button_enabled());
    script(rig, {5, QByteArray(), QByteArray(at_state), 0x01, QByteArray()});
    // Replaces the EF46 answer with the two command bytes alone. It has to follow script(), which
    // drops earlier answers and sets its own.
    rig.link.answer_tunnel(hex("EF46"), Answer::value(hex("EF46")));
    QVERIFY(read_modules(rig));
    QCOMPARE(m->module_combo->currentIndex(), -1);
    QCOMPARE(m->page_4g_2g->apn->text(), QString());
    QVERIFY(!m->write_button_enabled());
}

// A state answer without its code and an option word cut short reach no page.
void TestModuleAnswers::short_state_and_option_word_set_nothing()
{
    SettingsPageRig rig;
    rig.identify(ver(7, 7), true);
    ExternalModulesWgt *m = rig.page.modules_page();
    m->select_module(MODULE_4G_2G);
    auto *page = new RecordingPage;
    m->page_stack->add_page(page);
    // Five bytes instead of six: the missing one is the byte that holds the options.
    rig.page.read_data_tavro4(hex("EF48800000"));
    QCOMPARE(page->calls, QStringList());
    // Only the command comes back, so the status row shows its label with nothing after it.
    rig.page.read_data_tavro4(hex("EF47"));
    QCOMPARE(m->operator_info->row(MobileOperatorInfo::STATUS)->text(),
             QStringLiteral("Статус соединения: "));
}

namespace {

// The page with a 2G/4G module record whose relay group is on, every tunnel command left
// unanswered: the test answers by hand.
struct WriteRig : SettingsPageRig
{
    // Fills both the radio and the Ethernet fields, so one record serves every module kind the
    // write tests use. The wait is set here, before a test can start a write.
    explicit WriteRig(int module, Version_Communication_Soft v = ver(7, 7))
    {
        identify(v, true);
        // The times in the tests below depend on this value: the 150 ms lower bound, the
        // interruption at 50 ms and the 400 ms watch.
        page.set_module_write_wait_ms(200);
        ExternalModuleSettings s;
        s.apn = "internet";
        s.password = "Apn5ecret";
        s.host = "10.0.0.5";
        s.port = 5000;
        s.connection_type = 2;
        s.heartbeat_period = 15;
        s.mask = "255.255.255.0";
        s.gateway = "192.168.1.1";
        s.local_ip = "192.168.1.10";
        s.server_address = "192.168.1.2";
        s.server_port = 80;
        // Mode 2 is the TCP client and becomes the last byte of EF4880000002.
        s.ethernet_exchange_mode = 2;
        RecordPage *shown = show_record_page(page.modules_page(), module, s);
        // With the group on, these values make up the relay command: 0B, then 868900000 as
        // 33CA5CA0, giving EF560B33CA5CA0.
        shown->gate = true;
        shown->speed = 0x0B;
        shown->frequency = 868900000;
    }
    // Emits the link's own signal, so the bytes reach the page as a device answer would.
    void answer(const QByteArray &bytes) { emit link.signal_data_from_device(QVariant(bytes)); }
    // The commands sent stay `n` for a while.
    bool stays(int n)
    {
        // qWait runs the event loop, so a command that is ready to go would be sent and counted
        // within these 60 ms.
        QTest::qWait(60);
        return link.requests().size() == n;
    }
};

} // namespace

void TestModuleAnswers::write_sends_each_command_after_the_answer_before()
{
    // This kind sends three commands, relay group, option word and settings, then reads the state.
    // After each command the test checks that nothing more goes out until the answer is given.
    WriteRig rig(MODULE_TALMIR_KEV_2G4G);
    rig.page.modules_page()->btnWriteClicked();
    QTRY_COMPARE(rig.sent().size(), 1);
    QCOMPARE(rig.sent().last(), QStringLiteral("T EF560B33CA5CA0"));
    QVERIFY(rig.stays(1));
    rig.answer(hex("EF560B33CA5CA0"));
    QTRY_COMPARE(rig.sent().size(), 2);
    QVERIFY(rig.sent().last().startsWith("T EF48800000"));
    QVERIFY(rig.stays(2));
    // Echoes the option byte the page itself sent, so the test need not know its value.
    rig.answer(hex("EF48800000") + char(rig.link.requests().last().command.back()));
    QTRY_COMPARE(rig.sent().size(), 3);
    QVERIFY(rig.sent().last().startsWith("T EF460A"));
    QVERIFY(rig.stays(3));
    // The settings answer: the module's state is read after the wait, not before.
    QElapsedTimer clock;
    clock.start();
    rig.answer(rig.link.requests().last().command);
    QTRY_COMPARE(rig.sent().size(), 4);
    // The bound is below the 200 ms wait to allow for timer inaccuracy, yet high enough to catch a
    // read sent straight away.
    QVERIFY(clock.elapsed() >= 150);
    QCOMPARE(rig.sent().last(), QStringLiteral("T EF47"));
    // The write flag is already off while the page is still busy with the state read.
    QVERIFY(rig.page.is_requesting());
    QVERIFY(!rig.page.is_modem_module_writing());
    // 46 is 3 bytes of command and code plus 43 characters of text. The literal is split after
    // \x07 so that the digit 0 is not taken into the escape.
    rig.answer(QByteArray("\xEF\x47\x07" "0,1,2,7,MegaNet,-70 dBm,10.2.3.4,86123,8970", 46));
    QTRY_VERIFY(rig.finished());
    QCOMPARE(rig.page.progress(), 100);
    QVERIFY(rig.stays(4));
    QCOMPARE(rig.page.modules_page()->operator_info->row(MobileOperatorInfo::OPERATOR)->text(),
             QStringLiteral("Оператор: MegaNet"));
}

void TestModuleAnswers::ethernet_write_ends_without_a_state_read()
{
    // A TCP client: no relay command.
    WriteRig rig(MODULE_ETHERNET);
    // The record has the relay group on, yet the first command is already the option word.
    rig.page.modules_page()->btnWriteClicked();
    QTRY_COMPARE(rig.sent().size(), 1);
    QCOMPARE(rig.sent().last(), QStringLiteral("T EF4880000002"));
    rig.answer(hex("EF4880000002"));
    QTRY_COMPARE(rig.sent().size(), 2);
    QVERIFY(rig.sent().last().startsWith("T EF4608"));
    rig.answer(rig.link.requests().last().command);
    // The rig finishes right after the settings answer, with two commands sent and no EF47.
    QTRY_VERIFY(rig.finished());
    QVERIFY(rig.stays(2));
    QVERIFY(!rig.page.is_modem_module_writing());
}

void TestModuleAnswers::interruption_during_the_wait_sends_nothing_data()
{
    QTest::addColumn<bool>("disconnect");
    QTest::newRow("disconnect") << true;
    QTest::newRow("stop") << false;
}

void TestModuleAnswers::interruption_during_the_wait_sends_nothing()
{
    QFETCH(bool, disconnect);
    // Collects the messages shown to the user, so the test can count them and read their titles.
    ScriptedPrompt prompts;
    WriteRig rig(MODULE_4G_2G);
    rig.page.modules_page()->btnWriteClicked();
    QTRY_COMPARE(rig.sent().size(), 1);
    QVERIFY(rig.sent().last().startsWith("T EF48"));
    rig.answer(hex("EF4880000001"));
    QTRY_COMPARE(rig.sent().size(), 2);
    QVERIFY(rig.sent().last().startsWith("T EF4605"));
    // Starts only now, so the line looked for below can come only from the settings answer.
    LogCapture log;
    bool waiting = false;
    // 50 ms falls inside the 200 ms wait. The timer is set before the answer is given and fires
    // during the qWait below; the log is checked first, to show that the write had already reached
    // the wait.
    QTimer::singleShot(50, &rig.page, [&] {
        waiting = log.contains("Modem modules data written");
        if (disconnect)
            rig.page.slot_disconnect();
        else
            rig.page.slot_stop_reading();
    });
    rig.answer(rig.link.requests().last().command);
    // Twice the write wait, so a state read that was still pending would have been sent by now.
    QTest::qWait(400);
    QVERIFY(waiting); // the interruption came during the wait
    QCOMPARE(rig.sent().size(), 2);
    QVERIFY(!rig.page.is_requesting());
    QVERIFY(rig.page.read_queue().empty());
    QVERIFY(!rig.page.is_modem_module_writing());
    // Checked for a stop only: the progress goes back to 0 and the rig records a last tab change.
    if (!disconnect) {
        QCOMPARE(rig.page.progress(), 0);
        QVERIFY(rig.tabs.last() == (QList<QVariant>{false, 1}));
    }
    // The cut write says so once.
    QCOMPARE(prompts.shown.size(), 1);
    QCOMPARE(prompts.shown.first().title, QStringLiteral("Запись прервана"));
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the Q_OBJECT class is defined in this .cpp, and moc's code needs to see that definition.
QTEST_MAIN(TestModuleAnswers)
#include "test_module_answers.moc"
