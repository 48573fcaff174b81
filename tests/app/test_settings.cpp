// The settings window and store: defaults, typed read-back, the load rules, the encrypted keys,
// the change signals and the return of an unsaved exchange-optimisation value.

#include "app/settings_wgt.h"
#include "common/private_files.h"
#include "common/scripted_prompt.h"
#include "connection/device_connector_wgt.h"
#include "display/meter_key_store.h"
#include "tests/app/screenshot.h"
#include "tests/app/settings_store.h"

#include <QCheckBox>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QtTest>

namespace {
// Finds a checkbox by its object name. An unknown name gives null, and the callers use the result
// unchecked, so renaming a box in the window means renaming it here.
QCheckBox *box(SettingsWgt &s, const char *name)
{
    return s.findChild<QCheckBox *>(QString::fromLatin1(name));
}

// Stores cloud credentials with auto-login and both meter passwords, as a window would.
void store_secrets(const QString &login, const QString &password, const QString &meter,
                   const QString &service)
{
    // The order matters: passwords are kept only while the save box is ticked, and credentials
    // only while auto-login is on, so both switches come before the values. The setters write to
    // the store themselves, and the window is gone on return, leaving the caller nothing but the
    // stored data.
    SettingsWgt s;
    box(s, "save_passwords_box")->setChecked(true);
    s.set_auto_login(true);
    s.set_authorization_params(login, password);
    // Starting from the current parameters leaves the fields that are not secrets as they were
    // loaded.
    ConnectionMeterParams p = s.connection_meter_parameters();
    p.password = meter;
    p.service_password = service;
    s.set_connection_meter_parameters(p);
}

// The permission bits as stat(1) prints them.
QString mode_of(const QString &path)
{
    QProcess stat;
    // The -c %a form is that of GNU stat and prints octal digits such as 600. If the program fails
    // or times out, the result is an empty or incomplete string that matches no expected mode.
    stat.start(QStringLiteral("stat"), {QStringLiteral("-c"), QStringLiteral("%a"), path});
    stat.waitForFinished(5000);
    return QString::fromLatin1(stat.readAllStandardOutput()).trimmed();
}

QByteArray file_bytes(const QString &path)
{
    // A file that cannot be opened gives the same empty array as an empty file.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A value the coder made under the user's key: a version byte before whole blocks.
bool under_user_key(const QByteArray &stored)
{
    // One block makes 1 + 16 = 17 bytes and two make 33, both with remainder 1. An empty value has
    // remainder 0, so at(0) is never reached on it.
    return stored.size() % 16 == 1 && stored.at(0) == '\x02';
}
} // namespace

// Each test makes its ScopedSettingsStore before the first window, so the window loads from that
// store and is destroyed before it. Settings are checked at three levels: the live window, the raw
// QSettings value, and a second window that has to load everything again.
class TestSettings : public QObject
{
    Q_OBJECT
private slots:
    void empty_store_gives_defaults();
    void every_key_reads_back_typed();
    void secrets_are_not_plain_text();
    void attempts_are_brought_into_range_data();
    void attempts_are_brought_into_range();
    void no_address_clears_the_server_address();
    void unticking_save_passwords_removes_them();
    void auto_login_off_removes_only_the_password();
    void credentials_need_auto_login();
    void attempts_field_is_not_what_is_saved();
    void signals_of_load_and_ok();
    void leaving_without_ok_restores_optimisation_data();
    void leaving_without_ok_restores_optimisation();
    void service_passwords_and_coder_texts();
    void bootloader_constant_has_no_default_data();
    void bootloader_constant_has_no_default();
    void secrets_readable_by_their_user_alone();
    void old_key_values_load_and_move_to_the_user_key();
    void password_that_cannot_be_kept_is_refused();
};

void TestSettings::empty_store_gives_defaults()
{
    ScopedSettingsStore store;
    SettingsWgt s;
    QVERIFY(s.is_show_authorization_window());
    QVERIFY(s.is_auto_update_enabled());
    QVERIFY(s.is_suggest_firmware());
    QVERIFY(!s.is_save_passwords_for_meter());
    QVERIFY(s.is_optimize_exchange());
    QVERIFY(!s.is_log_to_file());
    QVERIFY(!s.is_auto_login());
    QVERIFY(s.login().isEmpty());
    QVERIFY(s.password().isEmpty());
    QVERIFY(s.last_path_to_fw_files().isEmpty());
    const ConnectionMeterParams p = s.connection_meter_parameters();
    QCOMPARE(p.device_type, 0);
    QCOMPARE(p.connection_type, 4);
    QCOMPARE(p.client_addr, 32u);
    QCOMPARE(p.modem_id, 8018622u);
    // No address goes together with a physical address of 0, the pair that
    // no_address_clears_the_server_address() checks for a stored address.
    QVERIFY(p.is_no_address);
    QCOMPARE(int(p.server_addr_physical), 0);
    QCOMPARE(int(p.port), 10022);
    QCOMPARE(p.rs485_baudrate, 9600u);
    QCOMPARE(int(p.stop_bits), 1);
    QCOMPARE(int(p.parity), 0);
    QCOMPARE(int(p.connect_attempts_number), 2);
    QVERIFY(p.ip.isEmpty());
    QVERIFY(p.password.isEmpty());
    QVERIFY(p.service_password.isEmpty());
    // With no service passwords stored, the window offers the connector's built-in list instead of
    // empty strings.
    QCOMPARE(s.service_passwords(), DeviceConnectorWgt::default_service_passwords());
    QCOMPARE(s.windowTitle(), QStringLiteral("Настройки"));
    QCOMPARE(s.size(), QSize(550, 510));
    QVERIFY(!QFile::exists(store.file())); // loading writes nothing
}

void TestSettings::every_key_reads_back_typed()
{
    ScopedSettingsStore store;
    {
        // This window is destroyed at the end of the block, so the later checks can only see what
        // reached the store. The boxes are set against their defaults, since a value that was not
        // saved would otherwise still compare equal.
        SettingsWgt s;
        box(s, "show_auth_box")->setChecked(false);
        box(s, "auto_update_box")->setChecked(false);
        box(s, "suggest_firmware_box")->setChecked(false);
        box(s, "save_passwords_box")->setChecked(true);
        box(s, "optimize_box")->setChecked(false);
        box(s, "log_to_file_box")->setChecked(true);
        // The number of attempts goes in through the spin box because the field of the same
        // meaning in ConnectionMeterParams is not what gets saved.
        s.findChild<QSpinBox *>("attempts_box")->setValue(4);
        s.set_auto_login(true);
        s.set_authorization_params(QStringLiteral("инженер"), QStringLiteral("секрет-1"));
        s.set_last_path_to_fw_files(QStringLiteral("/srv/прошивки"));
        ConnectionMeterParams p;
        p.device_type = 2;
        p.connection_type = 11;
        // Above 2147483647, the largest signed 32-bit value, so reading it back through a signed
        // int would show.
        p.modem_id = 4000000001u;
        p.client_addr = 48;
        // Has to be false for the next value to survive: with no address set, loading turns the
        // physical address into 0. The 300 also does not fit in one byte.
        p.is_no_address = false;
        p.server_addr_physical = 300;
        p.password = QStringLiteral("1234567812345678");
        p.service_password = QStringLiteral("сервис");
        p.ip = QStringLiteral("10.1.2.3");
        p.port = 65535;
        p.rs485_baudrate = 115200;
        p.stop_bits = 2;
        p.parity = 3;
        s.set_connection_meter_parameters(p);
    }
    QSettings raw;
    QCOMPARE(raw.value("settings_connection_params_to_meter/port").toInt(), 65535);
    // The 4 comes from the spin box, although p was stored without setting its own attempts field.
    QCOMPARE(raw.value("settings_connection_group_meters/connect_attempts_number").toInt(), 4);

    SettingsWgt s;
    QVERIFY(!s.is_show_authorization_window());
    QVERIFY(!s.is_auto_update_enabled());
    QVERIFY(!s.is_suggest_firmware());
    QVERIFY(s.is_save_passwords_for_meter());
    QVERIFY(!s.is_optimize_exchange());
    QVERIFY(s.is_log_to_file());
    QVERIFY(s.is_auto_login());
    QCOMPARE(s.login(), QStringLiteral("инженер"));
    QCOMPARE(s.password(), QStringLiteral("секрет-1"));
    QCOMPARE(s.last_path_to_fw_files(), QStringLiteral("/srv/прошивки"));
    const ConnectionMeterParams p = s.connection_meter_parameters();
    QCOMPARE(p.device_type, 2);
    QCOMPARE(p.connection_type, 11);
    QCOMPARE(p.modem_id, 4000000001u);
    QCOMPARE(p.client_addr, 48u);
    QVERIFY(!p.is_no_address);
    QCOMPARE(int(p.server_addr_physical), 300);
    QCOMPARE(p.password, QStringLiteral("1234567812345678"));
    QCOMPARE(p.service_password, QStringLiteral("сервис"));
    QCOMPARE(p.ip, QStringLiteral("10.1.2.3"));
    QCOMPARE(int(p.port), 65535);
    QCOMPARE(p.rs485_baudrate, 115200u);
    QCOMPARE(int(p.stop_bits), 2);
    QCOMPARE(int(p.parity), 3);
    // The loaded parameters do carry the number of attempts, filled from the stored spin box
    // value.
    QCOMPARE(int(p.connect_attempts_number), 4);
}

void TestSettings::secrets_are_not_plain_text()
{
    ScopedSettingsStore store;
    store_secrets(QStringLiteral("login-XYZZY"), QStringLiteral("cloud-PLUGH"), QStringLiteral("meter-QUUX"),
                  QStringLiteral("service-FROB"));
    QFile f(store.file());
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    // Each secret has a distinctive part in capitals, so the search finds it even if only that
    // part were left readable.
    for (const char *secret : {"XYZZY", "PLUGH", "QUUX", "FROB"})
        QVERIFY2(!text.contains(secret), secret);
    for (const QString &p : DeviceConnectorWgt::default_service_passwords())
        QVERIFY2(!text.contains(p.toUtf8()), qPrintable(p));
    // Shows that the service passwords really were written. Without it the search above would also
    // pass on a file that simply lacks them.
    QVERIFY(text.contains("ServicePassword1"));
    // The secrets must also be recoverable: a fresh window decodes them to the same text.
    SettingsWgt back;
    QCOMPARE(back.connection_meter_parameters().password, QStringLiteral("meter-QUUX"));
    QCOMPARE(back.service_passwords(), DeviceConnectorWgt::default_service_passwords());
}

void TestSettings::attempts_are_brought_into_range_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::newRow("0") << QVariant(0) << 1;
    QTest::newRow("9") << QVariant(9) << 5;
    // Text that is no number ends at the lower bound of 1, as 0 does, and not at 2, the default
    // for an absent key.
    QTest::newRow("text") << QVariant(QStringLiteral("many")) << 1;
}

void TestSettings::attempts_are_brought_into_range()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    ScopedSettingsStore store;
    store.set("settings_connection_group_meters/connect_attempts_number", stored);
    SettingsWgt s;
    QCOMPARE(s.findChild<QSpinBox *>("attempts_box")->value(), shown);
    QCOMPARE(int(s.connection_meter_parameters().connect_attempts_number), shown);
    // Loading corrects only what the window holds; saving then replaces the stored value, so a 9
    // in the store becomes 5.
    s.save_settings();
    QCOMPARE(QSettings().value("settings_connection_group_meters/connect_attempts_number").toInt(), shown);
}

void TestSettings::no_address_clears_the_server_address()
{
    ScopedSettingsStore store;
    store.set("settings_connection_params_to_meter/IsNoAddress", true);
    store.set("settings_connection_params_to_meter/ServerAddrPhysical", 300);
    SettingsWgt s;
    QCOMPARE(int(s.connection_meter_parameters().server_addr_physical), 0);
    // Loading has cleared the address in memory only. The store keeps 300 until the save below
    // writes 0 over it.
    QCOMPARE(QSettings().value("settings_connection_params_to_meter/ServerAddrPhysical").toInt(), 300);
    s.save_settings();
    QCOMPARE(QSettings().value("settings_connection_params_to_meter/ServerAddrPhysical").toInt(), 0);
}

void TestSettings::unticking_save_passwords_removes_them()
{
    ScopedSettingsStore store;
    SettingsWgt s;
    box(s, "save_passwords_box")->setChecked(true);
    ConnectionMeterParams p = s.connection_meter_parameters();
    p.password = QStringLiteral("12345678");
    p.service_password = QStringLiteral("svc");
    s.set_connection_meter_parameters(p);
    // The setter has already written the password. This makes sure there is something to remove,
    // or its absence later would prove nothing.
    QVERIFY(QSettings().contains("settings_connection_params_to_meter/Password"));

    s.show_widget();
    box(s, "save_passwords_box")->setChecked(false);
    // OK is what applies the unticked box: it removes both stored passwords, clears them in the
    // window's parameters and hides the window.
    s.findChild<QPushButton *>("btnOK")->click();
    QSettings raw;
    QVERIFY(!raw.contains("settings_connection_params_to_meter/Password"));
    QVERIFY(!raw.contains("settings_connection_params_to_meter/ServicePassword"));
    QVERIFY(s.connection_meter_parameters().password.isEmpty());
    QVERIFY(s.connection_meter_parameters().service_password.isEmpty());
    QVERIFY(!s.isVisible());
}

void TestSettings::auto_login_off_removes_only_the_password()
{
    ScopedSettingsStore store;
    SettingsWgt s;
    s.set_auto_login(true);
    s.set_authorization_params(QStringLiteral("user"), QStringLiteral("pass"));
    // Turning auto-login off acts at once on both the store and the window, without a save. Only
    // the password goes; the login written while it was on stays.
    s.set_auto_login(false);
    QSettings raw;
    QVERIFY(raw.contains("settings_auth/login"));
    QVERIFY(!raw.contains("settings_auth/password"));
    QVERIFY(s.password().isEmpty());
    QCOMPARE(s.login(), QStringLiteral("user"));
}

void TestSettings::credentials_need_auto_login()
{
    ScopedSettingsStore store;
    SettingsWgt s;
    // Auto-login is off by default, so nothing may be written, not even the login. This differs
    // from switching it off later, which leaves a login already stored.
    s.set_authorization_params(QStringLiteral("user"), QStringLiteral("pass"));
    QSettings raw;
    QVERIFY(!raw.contains("settings_auth/login"));
    QVERIFY(!raw.contains("settings_auth/password"));
}

void TestSettings::attempts_field_is_not_what_is_saved()
{
    ScopedSettingsStore store;
    SettingsWgt s;
    ConnectionMeterParams p = s.connection_meter_parameters();
    p.connect_attempts_number = 4;
    s.set_connection_meter_parameters(p);
    // The setter stores the spin box's value, here the default 2, and not the 4 from the
    // structure.
    QCOMPARE(QSettings().value("settings_connection_group_meters/connect_attempts_number").toInt(), 2);
    // The given 4 still holds for the running window, until load_settings() below brings back the
    // stored 2.
    QCOMPARE(int(s.connection_meter_parameters().connect_attempts_number), 4);
    s.load_settings();
    QCOMPARE(int(s.connection_meter_parameters().connect_attempts_number), 2);
}

void TestSettings::signals_of_load_and_ok()
{
    ScopedSettingsStore store;
    // Both stored values are the opposite of their defaults, so the arguments of the signals show
    // that the store was read.
    store.set("settings_connection_params_to_meter/OptimizeExchange", false);
    store.set("logs_settings/LogToFile", true);
    SettingsWgt s;
    // The spies are attached after the constructor, so its own loading is not counted. The counts
    // below begin with show_widget().
    QSignalSpy auto_login(&s, &SettingsWgt::is_auto_login_changed);
    QSignalSpy log(&s, &SettingsWgt::log_to_file_changed);
    QSignalSpy optimize(&s, &SettingsWgt::is_optimize_exchange_changed);
    QSignalSpy suggest(&s, &SettingsWgt::is_suggest_firmware_changed);

    s.show_widget();
    save_shot(s, "settings.png");
    // Showing the window announces these three settings once each, changed or not. The firmware
    // suggestion is not among them and is announced only by OK.
    QCOMPARE(auto_login.count(), 1);
    QCOMPARE(log.count(), 1);
    QCOMPARE(log.last().at(0).toBool(), true);
    QCOMPARE(optimize.count(), 1);
    QCOMPARE(optimize.last().at(0).toBool(), false);
    QCOMPARE(suggest.count(), 0);

    // Ticking the box signals before anything is saved, which is why leaving without OK has to
    // signal the old value again.
    box(s, "optimize_box")->setChecked(true); // at once
    QCOMPARE(optimize.count(), 2);
    QCOMPARE(optimize.last().at(0).toBool(), true);

    s.findChild<QPushButton *>("btnOK")->click();
    QCOMPARE(suggest.count(), 1); // even unchanged
    QCOMPARE(suggest.last().at(0).toBool(), true);
    QCOMPARE(QSettings().value("settings_connection_params_to_meter/OptimizeExchange").toBool(), true);
}

void TestSettings::leaving_without_ok_restores_optimisation_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("cancel") << "cancel";
    QTest::newRow("escape") << "escape";
    QTest::newRow("close") << "close";
}

// Cancel, Escape and the close button hide the window without saving; a receiver of the box's
// change signal must not keep the unsaved value.
void TestSettings::leaving_without_ok_restores_optimisation()
{
    QFETCH(QString, how);
    ScopedSettingsStore store;
    SettingsWgt s;
    s.show_widget();
    QSignalSpy optimize(&s, &SettingsWgt::is_optimize_exchange_changed);
    box(s, "optimize_box")->setChecked(false);
    QCOMPARE(optimize.last().at(0).toBool(), false);

    if (how == "cancel")
        s.findChild<QPushButton *>("btnCancel")->click();
    else if (how == "escape")
        QTest::keyClick(&s, Qt::Key_Escape);
    else
        s.close();
    QVERIFY(!s.isVisible());
    // One signal came from unticking the box and one from the return to the old value. A receiver
    // that follows the signal therefore ends on true.
    QCOMPARE(optimize.count(), 2);
    QCOMPARE(optimize.last().at(0).toBool(), true);
    QVERIFY(s.is_optimize_exchange());
    // The key was absent before and stays absent: the value is restored without being written to
    // the store.
    QVERIFY(!QSettings().contains("settings_connection_params_to_meter/OptimizeExchange"));

    // Unchanged: nothing more is said.
    s.show_widget();
    // Taken after show_widget(), which sends this signal itself; the comparison is meant to cover
    // the cancel alone.
    const int before = optimize.count();
    s.findChild<QPushButton *>("btnCancel")->click();
    QCOMPARE(optimize.count(), before);
}

void TestSettings::service_passwords_and_coder_texts()
{
    ScopedSettingsStore store;
    {
        SettingsWgt s;
        s.set_service_passwords({"one", "two", "three", "four"});
    }
    {
        SettingsWgt s;
        // Read by a second window, so the four passwords and their order come from the store.
        QCOMPARE(s.service_passwords(), QStringList({"one", "two", "three", "four"}));
        QVERIFY(!QSettings().contains("settings_security/CoderKeyText")); // never written
    }
    // Other coder texts from the store: what the old texts encrypted no longer decodes to the
    // same text, and new values round-trip under the new texts.
    store.set("settings_security/CoderKeyText", QStringLiteral("another-key-txt"));
    store.set("settings_security/CoderIvText", QStringLiteral("another-iv-txt"));
    // The coder texts are picked up when a window is made, so a new one is needed after they
    // change in the store.
    SettingsWgt s;
    QVERIFY(s.service_passwords() != QStringList({"one", "two", "three", "four"}));
    s.set_service_passwords({"a", "b", "c", "d"});
    SettingsWgt back;
    QCOMPARE(back.service_passwords(), QStringList({"a", "b", "c", "d"}));
    UserLoginParamsCoder other(QStringLiteral("another-key-txt"), QStringLiteral("another-iv-txt"));
    // The texts alone are not enough, because new values are written under the user's key as well.
    // With both, a separately built coder has to read "a" from what the window stored.
    other.set_user_key(user_secret_key());
    QCOMPARE(other.decode(QSettings().value("settings_security/ServicePassword1").toByteArray()),
             QStringLiteral("a"));
}

void TestSettings::bootloader_constant_has_no_default_data()
{
    QTest::addColumn<QVariant>("stored"); // invalid: the key is absent
    QTest::addColumn<int>("constant"); // -1: unset
    QTest::newRow("absent") << QVariant() << -1;
    // The 0x prefix selects base 16. The next row has no prefix and is read as decimal: 4660 =
    // 4096 + 512 + 48 + 4 = 0x1234.
    QTest::newRow("hexadecimal") << QVariant(QStringLiteral("0x5AA5")) << 0x5AA5;
    QTest::newRow("decimal") << QVariant(QStringLiteral("4660")) << 0x1234;
    // 65536 is one above the largest 16-bit value. It counts as unset and is not cut down to 0.
    QTest::newRow("above 16 bits") << QVariant(QStringLiteral("0x10000")) << -1;
    // These letters would be valid hexadecimal digits, but without the prefix they are not taken
    // as such.
    QTest::newRow("not a number") << QVariant(QStringLiteral("abc")) << -1;
}
void TestSettings::bootloader_constant_has_no_default()
{
    QFETCH(QVariant, stored);
    QFETCH(int, constant);
    ScopedSettingsStore store;
    if (stored.isValid())
        store.set("settings_update_soft/BootloaderCheckConstant", stored);
    SettingsWgt s;
    // Presence is compared first, so the optional is dereferenced only in rows that expect a
    // value.
    QCOMPARE(s.bootloader_constant().has_value(), constant >= 0);
    if (constant >= 0)
        QCOMPARE(int(*s.bootloader_constant()), constant);
    // Saving the other settings never invents it.
    s.set_last_path_to_fw_files(QStringLiteral("/x"));
    // Setting the path has written to the store. The key must still be there exactly when the row
    // put it there, including rows whose value was rejected, and must not appear in the absent
    // row.
    QCOMPARE(QSettings().contains("settings_update_soft/BootloaderCheckConstant"), stored.isValid());
}

// The tests defined below this line run as well: Qt Test finds them through the class's
// meta-object, in the order of their declaration, wherever their bodies stand.
QTEST_MAIN(TestSettings)
#include "test_settings.moc"

void TestSettings::secrets_readable_by_their_user_alone()
{
    ScopedSettingsStore store;
    store.set("settings_auth/ShowAuthorzationWindow", true); // a store an earlier version made
    QFile::setPermissions(store.file(),
                          QFile::permissions(store.file()) | QFile::ReadOther | QFile::ReadGroup);
    // Confirms that the file really starts out readable by others, so the 600 below is the result
    // of the write.
    QCOMPARE(mode_of(store.file()), QStringLiteral("644"));
    {
        SettingsWgt s;
        s.set_auto_login(true);
        s.set_authorization_params(QStringLiteral("user"), QStringLiteral("cloud-pw"));
        // Writing credentials narrows the existing store file, and the file with the user's key
        // gets the same mode.
        QCOMPARE(mode_of(store.file()), QStringLiteral("600"));
        QCOMPARE(mode_of(store.key_file()), QStringLiteral("600"));
        QCOMPARE(file_bytes(store.key_file()).size(), 32);
        QVERIFY(under_user_key(QSettings().value("settings_auth/password").toByteArray()));
    }
    // The key store lives in the same file; a new store file is owner-only from its first key.
    QFile::remove(store.file());
    MeterKeyStore keys;
    UserLoginParamsCoder coder;
    coder.set_user_key(user_secret_key());
    // The key store is given the coder by address, so the coder has to exist for as long as keys
    // are written or read through it.
    keys.set_coder(&coder);
    // The store file was removed just before, so this write creates it anew, without any settings
    // window taking part.
    QVERIFY(keys.set_key(123456, QStringLiteral("KEY-0123")));
    QCOMPARE(mode_of(store.file()), QStringLiteral("600"));
    QVERIFY(!file_bytes(store.file()).contains("KEY-0123"));
    QCOMPARE(keys.key(123456), QStringLiteral("KEY-0123"));
    // Each user has a key of their own: another key file reads none of it.
    QTemporaryDir other;
    // From here user_secret_key() works with this other file. The path has to change before the
    // call below, or the second coder would get the first one's key.
    set_user_key_file_path(other.filePath("credentials.key"));
    UserLoginParamsCoder other_coder;
    other_coder.set_user_key(user_secret_key());
    QVERIFY(other_coder.decode(QSettings().value("display_meter_keys/123456").toByteArray()) != "KEY-0123");
}

void TestSettings::old_key_values_load_and_move_to_the_user_key()
{
    ScopedSettingsStore store;
    // No user key is set on this coder, so what it encodes depends on the built-in texts alone.
    const UserLoginParamsCoder built_in; // what earlier versions wrote with
    const QString conn = QStringLiteral("settings_connection_params_to_meter/");
    store.set("settings_auth/IsAutoLogin", false); // so the save does not write the credentials itself
    store.set("settings_auth/login", built_in.encode(QStringLiteral("old-user")));
    store.set("settings_auth/password", built_in.encode(QStringLiteral("old-pw")));
    store.set(conn + "SavePasswordsForMeter", true);
    store.set(conn + "Password", built_in.encode(QStringLiteral("meter-pw")));
    store.set("settings_security/ServicePassword1", built_in.encode(QStringLiteral("svc-1")));
    store.set("display_meter_keys/777", built_in.encode(QStringLiteral("OLDKEY77")));
    // No user key exists yet, so the values above cannot have been written under one.
    QVERIFY(!QFile::exists(store.key_file()));

    SettingsWgt s;
    // Values in the old form load without any conversion step; they change form only when written
    // again.
    QCOMPARE(s.login(), QStringLiteral("old-user"));
    QCOMPARE(s.password(), QStringLiteral("old-pw"));
    QCOMPARE(s.connection_meter_parameters().password, QStringLiteral("meter-pw"));
    QCOMPARE(s.service_passwords().first(), QStringLiteral("svc-1"));
    MeterKeyStore keys;
    // Sharing the window's coder makes the key store work with the same user key as the settings.
    // It is borrowed by address, so s has to outlive the use of keys.
    keys.set_coder(&s.coder());
    QCOMPARE(keys.key(777), QStringLiteral("OLDKEY77"));

    s.save_settings();
    // Only meter 888 is set here, yet the loop below expects 777 under the user's key too: the
    // save and this call together must also move keys that nobody entered again.
    QVERIFY(keys.set_key(888, QStringLiteral("NEWKEY88")));
    QSettings raw;
    for (const QString &key :
         {QStringLiteral("settings_auth/login"), QStringLiteral("settings_auth/password"), conn + "Password",
          QStringLiteral("settings_security/ServicePassword1"), QStringLiteral("display_meter_keys/777"),
          QStringLiteral("display_meter_keys/888")}) {
        const QByteArray stored = raw.value(key).toByteArray();
        QVERIFY2(under_user_key(stored), qPrintable(key));
        // Starts as true, so the check below passes only if decode() itself reports failure.
        bool ok = true;
        built_in.decode(stored, &ok);
        QVERIFY2(!ok, qPrintable(key)); // the built-in key alone no longer reads it
    }
    // Moving must not lose anything: a new window reads the same texts from the rewritten values.
    SettingsWgt back;
    QCOMPARE(back.login(), QStringLiteral("old-user"));
    QCOMPARE(back.password(), QStringLiteral("old-pw"));
    QCOMPARE(back.connection_meter_parameters().password, QStringLiteral("meter-pw"));
    QCOMPARE(back.service_passwords().first(), QStringLiteral("svc-1"));
    QCOMPARE(keys.key(777), QStringLiteral("OLDKEY77"));
}

void TestSettings::password_that_cannot_be_kept_is_refused()
{
    ScopedSettingsStore store;
    // Created before the first secrets are stored, so the message counts below also show that
    // those were accepted without a box.
    ScriptedPrompt prompts;
    store_secrets(QStringLiteral("user"), QStringLiteral("old-pw"), QStringLiteral("meter-old"), QString());
    // The whole file is kept for comparison, as a refused password must leave everything in it
    // untouched, including the login passed along with it.
    const QByteArray before = file_bytes(store.file());
    SettingsWgt s;
    s.set_authorization_params(QStringLiteral("user"), QStringLiteral("Grüße1"));
    QCOMPARE(prompts.messages().size(), 1);
    // The box names the character that cannot be kept, so the user can tell what to change without
    // seeing the password written out.
    QVERIFY2(prompts.messages().first().contains("«ü»"), qPrintable(prompts.messages().first()));
    QVERIFY(!prompts.messages().first().contains("Grüße1")); // the secret itself is not shown
    QCOMPARE(file_bytes(store.file()), before);
    // The window too falls back on the earlier password, so memory and store still agree.
    QCOMPARE(s.password(), QStringLiteral("old-pw"));

    // A meter password is refused on its own; the other values are still saved.
    ConnectionMeterParams p = s.connection_meter_parameters();
    // Cyrillic letters are no obstacle, as the password in every_key_reads_back_typed() shows; the
    // character the box is expected to name is the ß at the end.
    p.password = QStringLiteral("счётчик€ß");
    p.ip = QStringLiteral("10.0.0.9");
    s.set_connection_meter_parameters(p);
    QCOMPARE(prompts.messages().size(), 2);
    QVERIFY2(prompts.messages().last().contains("«ß»"), qPrintable(prompts.messages().last()));
    SettingsWgt back;
    QCOMPARE(back.password(), QStringLiteral("old-pw"));
    QCOMPARE(back.connection_meter_parameters().password, QStringLiteral("meter-old"));
    // The address from the same call has been saved although its password was refused, unlike the
    // credentials above, where nothing at all was written.
    QCOMPARE(back.connection_meter_parameters().ip, QStringLiteral("10.0.0.9"));
}
