/*
 * Drives two settings forms through their widgets: the page that edits encryption keys and the
 * page that holds the RS-485 address, speed and lock limits. A test builds a page, finds its
 * widgets by object name, changes them by setters or clicks, and reads the result back from
 * getters, widget text and signal spies. ScriptedPrompt takes the place of message boxes and file
 * choosers, so it is set up before the page can ask anything. A slot ending in _data fills the
 * rows that the slot of the same name fetches. The access-level test runs the key page inside the
 * whole settings page through SettingsPageRig.
 */
#include "common/scripted_prompt.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_meter_settings.h"
#include "tests/pages/settings/form_access.h"
#include "tests/pages/settings/settings_page_rig.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

namespace {
// Sixteen bytes written as 32 hex digits. The last digits mix lower and upper case, so a check
// that took one case alone would fail the tests that expect this text to pass.
const QString KEY32 = QStringLiteral("000102030405060708090a0b0c0d0E0F");

// Creates a file in the temporary directory and returns its full path. The QFile closes when the
// function returns, so the content is flushed before a page opens the file.
QString write_file(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too. The run aborts here, because a partly written key
    // file would look like a fault of the page that loads it.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}
} // namespace

class TestKeysRs485 : public QObject
{
    Q_OBJECT
private slots:
    void key_fields_are_masked();
    void key_check_data();
    void key_check();
    void check_order_is_kek_authentication_cipher();
    void key_file_data();
    void key_file();
    void server_name();
    void keys_enabled();
    void key_write_follows_the_access_level_data();
    void key_write_follows_the_access_level();

    void automatic_address_data();
    void automatic_address();
    void read_back_address_data();
    void read_back_address();
    void speed_codes();
    void other_values_and_rows();
    void enabling_keeps_the_address_rule();
};

void TestKeysRs485::key_fields_are_masked()
{
    // The four key fields hide what is typed. The server name stays readable but cannot be edited,
    // since it comes from set_server_name().
    SecuritySetupSettingsWgt page;
    for (const char *name :
         {"line_block_cipher_key", "line_authenticate_key", "line_kek", "line_kek_for_encrypt"})
        QCOMPARE(child<QLineEdit>(&page, name)->echoMode(), QLineEdit::Password);
    QVERIFY(child<QLineEdit>(&page, "line_server_name")->isReadOnly());
}

void TestKeysRs485::key_check_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("after"); // the field's text after the check
    // An empty field name tells key_check() to leave the form untouched. A write with no key typed
    // still passes and emits its signal.
    QTest::newRow("all empty") << QString() << QString() << true << QString();
    for (const char *field : {"line_kek", "line_authenticate_key", "line_block_cipher_key"}) {
        const QString f = QString::fromLatin1(field);
        const bool kek = f == "line_kek";
        // An odd number of digits leaves half a byte, so the check fails. The text must stay as
        // typed so that the user can correct it.
        QTest::addRow("%s: 31 digits", field) << f << KEY32.left(31) << false << KEY32.left(31);
        QTest::addRow("%s: 32 mixed case", field) << f << KEY32 << true << KEY32;
        // Only the KEK field loses the line feed; the others pass with it.
        QTest::addRow("%s: 32 digits and LF", field) << f << KEY32 + "\n"
                                                     << true << (kek ? KEY32 : KEY32 + "\n");
        QTest::addRow("%s: not hex", field) << f << QStringLiteral("zz") << false << "zz";
    }
    // The line end goes before the check, whatever the length (the page checks the size).
    QTest::newRow("short key and LF") << "line_kek"
                                      << "0A\n"
                                      << true << "0A";
    // Both characters of a Windows line end go, leaving the same 32 digits as the plain row.
    QTest::newRow("32 digits and CR LF") << "line_kek" << KEY32 + "\r\n" << true << KEY32;
    // Without the line feed 33 digits remain, an odd count, so the write is refused. The expected
    // text has no line feed, which shows that the field is trimmed even when the check then fails.
    QTest::newRow("33 digits and LF") << "line_kek" << KEY32 + "1\n" << false << KEY32 + "1";
}

void TestKeysRs485::key_check()
{
    QFETCH(QString, field);
    QFETCH(QString, text);
    QFETCH(bool, passes);
    QFETCH(QString, after);
    // Declared before the page so that the error box of a refused write is recorded instead of
    // blocking the test.
    ScriptedPrompt prompt;
    SecuritySetupSettingsWgt page;
    if (!field.isEmpty())
        child<QLineEdit>(&page, qPrintable(field))->setText(text);
    QSignalSpy spy(&page, &SecuritySetupSettingsWgt::sgnWriteKeysClicked);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write"), Qt::LeftButton);
    // A click ends in exactly one of two ways: the write signal and no box, or one box and no
    // signal.
    QCOMPARE(spy.count(), passes ? 1 : 0);
    QCOMPARE(prompt.count(ScriptedPrompt::Kind::Message), passes ? 0 : 1);
    if (!passes) {
        QCOMPARE(prompt.shown.at(0).icon, Prompt::Icon::Critical);
        QCOMPARE(prompt.shown.at(0).title, QStringLiteral("Ошибка"));
    }
    if (!field.isEmpty())
        QCOMPARE(child<QLineEdit>(&page, qPrintable(field))->text(), after);
}

// Finds the order of the checks by spoiling fields one after another and reading which field the
// box names. The KEK is empty at first and passes, so the authentication key is reported ahead of
// the cipher key. Once the KEK is spoilt as well, it is reported ahead of both. Two writes give
// two boxes in all, so a write stops at its first bad field.
void TestKeysRs485::check_order_is_kek_authentication_cipher()
{
    ScriptedPrompt prompt;
    SecuritySetupSettingsWgt page;
    child<QLineEdit>(&page, "line_block_cipher_key")->setText("x");
    child<QLineEdit>(&page, "line_authenticate_key")->setText("x");
    page.btnWriteKekClicked();
    child<QLineEdit>(&page, "line_kek")->setText("x");
    page.btnWriteKekClicked();
    QCOMPARE(prompt.messages(), (QStringList{"Строка в Authenticate Key не соответствует строке байт.",
                                             "Строка в KEK не соответствует строке байт."}));
    // The current KEK is not checked here.
    prompt.clear();
    // A fresh page is needed, because the first one still holds three bad fields that would refuse
    // the write.
    SecuritySetupSettingsWgt other;
    child<QLineEdit>(&other, "line_kek_for_encrypt")->setText("not hex");
    QSignalSpy spy(&other, &SecuritySetupSettingsWgt::sgnWriteKeysClicked);
    other.btnWriteKekClicked();
    QCOMPARE(spy.count(), 1);
    QCOMPARE(other.kek_for_encrypt(), QByteArray("not hex"));
}

void TestKeysRs485::key_file_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("fields"); // cipher, authentication, kek, current kek
    // The same starting texts that key_file() types into the fields. An expected value taken from
    // this list means that the file must leave that field alone.
    const QStringList before{"c0", "a0", "k0", "q0"};
    // The names in the file stand in another order than the fields, so values must be matched by
    // name: current_kek 11 lands in the last field. The unknown entry "other" is passed over.
    QTest::newRow("all four") << QByteArray(R"({"current_kek":"11","new_block_cipher_key":"22",)"
                                            R"("new_authenticate_key":"33","new_kek":"44","other":"55"})")
                              << QStringList{"22", "33", "44", "11"};
    QTest::newRow("new_kek only") << QByteArray(R"({"new_kek":"ABCD"})")
                                  << QStringList{"c0", "a0", "ABCD", "q0"};
    // The closing brace is missing, so the JSON does not parse and no field changes.
    QTest::newRow("malformed") << QByteArray(R"({"new_kek":"ABCD")") << before;
    // This is valid JSON, but an array has no named values, so the fields keep their texts.
    QTest::newRow("an array") << QByteArray(R"(["new_kek","ABCD"])") << before;
    QTest::newRow("cut at a zero") << QByteArray(R"({"new_kek":"AB\u0000CD"})")
                                   << QStringList{"c0", "a0", "AB", "q0"};
}

void TestKeysRs485::key_file()
{
    QFETCH(QByteArray, content);
    QFETCH(QStringList, fields);
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    // The file name must be queued before the click, because the page asks for it while the click
    // is being handled.
    prompt.answer_file_name(write_file(dir, "keys.key", content));
    SecuritySetupSettingsWgt page;
    const char *names[]
        = {"line_block_cipher_key", "line_authenticate_key", "line_kek", "line_kek_for_encrypt"};
    const QStringList before{"c0", "a0", "k0", "q0"};
    for (int i = 0; i < 4; ++i)
        child<QLineEdit>(&page, names[i])->setText(before.at(i));
    QTest::mouseClick(child<QPushButton>(&page, "btn_load"), Qt::LeftButton);
    QCOMPARE(prompt.count(ScriptedPrompt::Kind::OpenFile), 1);
    QCOMPARE(prompt.shown.at(0).title, QStringLiteral("KEK для шифрования"));
    QCOMPARE(prompt.count(ScriptedPrompt::Kind::Message), 0);
    // The getters are listed in the order of the fields column (cipher, authentication, new KEK,
    // current KEK), so one index serves both.
    const QByteArray got[]
        = {page.block_cipher_key(), page.authenticate_key(), page.new_kek(), page.kek_for_encrypt()};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(QString::fromLatin1(got[i]), fields.at(i));

    // A cancelled chooser and a missing file change nothing.
    page.load_kek_for_encrypt_from_file();
    // The chooser now returns a path inside the directory where no file was written. This takes
    // the load past the cancel case and into the failing open.
    prompt.answer_file_name(dir.filePath("missing.key"));
    page.load_kek_for_encrypt_from_file();
    QCOMPARE(QString::fromLatin1(page.new_kek()), fields.at(2));
}

void TestKeysRs485::server_name()
{
    SecuritySetupSettingsWgt page;
    auto *line = child<QLineEdit>(&page, "line_server_name");
    // The text holds the bytes of the name in hex: 41 42 43 give ABC, the zero byte ends the name,
    // and the 44 after it is not shown.
    page.set_server_name("41 42 43 00 44");
    QCOMPARE(line->text(), QStringLiteral("ABC"));
    page.set_server_name("4142zz43");
    QCOMPARE(line->text(), QStringLiteral("ABC"));
    // A later name replaces the earlier one: 54 4C 4D give TLM.
    page.set_server_name("54 4C 4D");
    QCOMPARE(line->text(), QStringLiteral("TLM"));
}

void TestKeysRs485::keys_enabled()
{
    SecuritySetupSettingsWgt page;
    // This switch covers the new keys. The current KEK and the write button stay enabled, so they
    // need a separate rule where the access level forbids the write.
    page.set_keys_enabled(false);
    QVERIFY(!child<QLineEdit>(&page, "line_kek")->isEnabled());
    QVERIFY(!child<QLineEdit>(&page, "line_block_cipher_key")->isEnabled());
    QVERIFY(child<QLineEdit>(&page, "line_kek_for_encrypt")->isEnabled());
    QVERIFY(child<QPushButton>(&page, "btn_write")->isEnabled());
}

void TestKeysRs485::key_write_follows_the_access_level_data()
{
    QTest::addColumn<uint>("client");
    QTest::newRow("LOW") << 32u;
    QTest::newRow("HIGH") << 48u;
}

// Below the high access level the key fields stay off, so the write could send no key: it is off
// too, and its tooltip says why; at HIGH it is on once the page's exchange has ended.
void TestKeysRs485::key_write_follows_the_access_level()
{
    QFETCH(uint, client);
    SettingsPageRig rig;
    // Version 8.0 has the encryption group, so the client address is the one thing that differs
    // between the two rows.
    rig.identify({8, 0}, true, {METER_TYPE_3PH, 2}, 0, client);
    rig.page.disable_inputs();
    auto *write = child<QPushButton>(rig.page.encryption_page(), "btn_write");
    QVERIFY(!write->isEnabled());
    rig.page.finish_exchange();
    QCOMPARE(write->isEnabled(), client == 48);
    QCOMPARE(write->toolTip().isEmpty(), client == 48);
    QCOMPARE(child<QLineEdit>(rig.page.encryption_page(), "line_kek")->isEnabled(), client == 48);
}

void TestKeysRs485::automatic_address_data()
{
    QTest::addColumn<int>("meter_number");
    QTest::addColumn<int>("address");
    // The automatic address is the meter number plus 16 until the range runs out: 16364 gives
    // 16380, while 16365 starts over at 16, the same as number 0.
    QTest::newRow("16365") << 16365 << 16;
    QTest::newRow("16364") << 16364 << 16380;
    QTest::newRow("0") << 0 << 16;
}

void TestKeysRs485::automatic_address()
{
    QFETCH(int, meter_number);
    QFETCH(int, address);
    SPODES_Params_Settings page;
    auto *spin = child<QSpinBox>(&page, "spin_address");
    // No row expects 500, so a matching value afterwards can come only from ticking the box.
    spin->setValue(500);
    page.set_meter_number(meter_number);
    child<QCheckBox>(&page, "chk_auto_address")->click();
    QCOMPARE(spin->value(), address);
    QVERIFY(!spin->isEnabled());
    QCOMPARE(page.address(), 1); // on the wire, whatever the box shows
    // Unticking keeps the shown number and makes it editable. The getter then stops returning 1
    // and returns what the box shows.
    child<QCheckBox>(&page, "chk_auto_address")->click();
    QVERIFY(spin->isEnabled());
    QCOMPARE(page.address(), address);
}

void TestKeysRs485::read_back_address_data()
{
    QTest::addColumn<int>("read");
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<int>("shown");
    // The test uses meter number 1000, so an automatic row shows 1000 + 16 = 1016. Read values 0
    // and 1 both mean automatic. Other values are fixed addresses forced into 16 to 16381, and
    // 65537 keeps its low 16 bits, which are 1.
    QTest::newRow("0") << 0 << true << 1016;
    QTest::newRow("1") << 1 << true << 1016;
    QTest::newRow("2 clamped") << 2 << false << 16;
    QTest::newRow("300") << 300 << false << 300;
    QTest::newRow("65535 clamped") << 65535 << false << 16381;
    QTest::newRow("65537 taken as 16 bits") << 65537 << true << 1016;
}

void TestKeysRs485::read_back_address()
{
    QFETCH(int, read);
    QFETCH(bool, automatic);
    QFETCH(int, shown);
    SPODES_Params_Settings page;
    page.set_meter_number(1000);
    // A fixed address comes first so that the box is known to be unticked. The automatic rows must
    // then tick it themselves.
    page.set_address(700);
    page.set_address(read);
    QCOMPARE(child<QCheckBox>(&page, "chk_auto_address")->isChecked(), automatic);
    QCOMPARE(child<QSpinBox>(&page, "spin_address")->value(), shown);
    QCOMPARE(page.address(), automatic ? 1 : shown);
    // Read twice: an already checked box still shows the automatic address.
    page.set_meter_number(2000);
    // The number changed from 1000 to 2000 between the two reads, so an automatic row must move
    // from 1016 to 2016, while a fixed address must not follow the number.
    page.set_address(read);
    QCOMPARE(child<QSpinBox>(&page, "spin_address")->value(), automatic ? 2016 : shown);
}

void TestKeysRs485::speed_codes()
{
    SPODES_Params_Settings page;
    auto *combo = child<QComboBox>(&page, "cmb_speed");
    QCOMPARE(combo->count(), 8);
    QCOMPARE(page.speed(), 0);
    page.set_speed(5);
    QCOMPARE(combo->currentText(), QStringLiteral("9600"));
    // Codes run from 0 to 7 for the eight entries. A code outside them is ignored, so the earlier
    // 5 survives both 8 and -1.
    page.set_speed(8);
    QCOMPARE(page.speed(), 5);
    page.set_speed(-1);
    QCOMPARE(page.speed(), 5);
    page.set_speed(7);
    QCOMPARE(combo->currentText(), QStringLiteral("38400"));
}

void TestKeysRs485::other_values_and_rows()
{
    SPODES_Params_Settings page;
    QCOMPARE(page.wrong_password_attempts(), 1);
    QCOMPARE(page.lock_duration(), 1);
    QCOMPARE(page.answer_delay(), 0);
    // Values above the limit are cut to it: 300 becomes 255 here, and 40000 becomes 32400 for the
    // lock duration below.
    page.set_wrong_password_attempts(300);
    QCOMPARE(page.wrong_password_attempts(), 255);
    page.set_lock_duration(40000);
    QCOMPARE(page.lock_duration(), 32400);
    page.set_answer_delay(0x1FF); // its low byte
    QCOMPARE(page.answer_delay(), 255);
    // Unlike the limits above, the delay is not clamped: 0x10A keeps its low byte 0x0A, which is
    // 10, rather than becoming 255.
    page.set_answer_delay(0x10A);
    QCOMPARE(page.answer_delay(), 10);
    QCOMPARE(child<QSpinBox>(&page, "spin_answer_delay")->suffix(), QStringLiteral(" мс"));

    page.set_password_lock_visible(false);
    // isHidden() reads the widget's own flag, so it works although the page is never shown.
    // isVisible() would be false for all of these fields.
    QVERIFY(child<QSpinBox>(&page, "spin_attempts")->isHidden());
    QVERIFY(child<QSpinBox>(&page, "spin_lock_duration")->isHidden());
    QVERIFY(!child<QSpinBox>(&page, "spin_answer_delay")->isHidden());
    page.set_answer_delay_visible(false);
    QVERIFY(child<QSpinBox>(&page, "spin_answer_delay")->isHidden());

    QSignalSpy spy(&page, &SPODES_Params_Settings::write_SPODES_params);
    QTest::mouseClick(child<QPushButton>(&page, "btn_write"), Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
}

void TestKeysRs485::enabling_keeps_the_address_rule()
{
    SPODES_Params_Settings page;
    auto *spin = child<QSpinBox>(&page, "spin_address");
    page.set_params_enabled(false);
    QVERIFY(!spin->isEnabled());
    QVERIFY(!child<QPushButton>(&page, "btn_write")->isEnabled());
    page.set_params_enabled(true);
    QVERIFY(spin->isEnabled());

    // Address 1 switches to the automatic address for meter 5, so the spin box must be off from
    // here on for a reason other than the disabled form.
    page.set_meter_number(5);
    page.set_address(1);
    page.set_params_enabled(false);
    page.set_meter_number(6); // learnt while disabled
    page.set_params_enabled(true);
    QVERIFY(!spin->isEnabled());
    // The number learnt while the form was off counts: 6 + 16 = 22, not the 21 of meter 5.
    // Enabling the form gives back the other inputs but leaves the automatic address locked.
    QCOMPARE(spin->value(), 22);
    QVERIFY(child<QComboBox>(&page, "cmb_speed")->isEnabled());
}

// The macro supplies a main() with an application object, which widgets need. The moc file is
// included below because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestKeysRs485)
#include "test_keys_rs485.moc"
