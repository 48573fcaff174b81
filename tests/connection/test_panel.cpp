/*
 * Exercises the connection panel from outside: widgets are clicked or filled in, stored parameters
 * are applied, and the getters, signals, captions and prompts that follow are compared with
 * expected values. Panel is the shared fixture, and a test builds a fresh one, so no panel state
 * passes between tests or table rows. Setup runs in a fixed order: login, device and chooser
 * first, then the signal spies, then the action, so that the spies count the action alone. The
 * small helpers turn enabled states and flag signals into short strings, which lets one comparison
 * cover a whole rule. The last tests show real windows and need a screen with room for the panel.
 */
#include "common/scripted_prompt.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/connection_choosers.h"
#include "connection/device_connector_wgt.h"
#include "tests/support/fake_serial_ports.h"

#include <QButtonGroup>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QtTest>

namespace {

// Comparisons with this are exact, including the CR LF between the two lines.
const QString waiting_caption =
    QString::fromUtf8("Ожидание соединения с счётчиком\r\n(это может занять несколько минут)");

// One panel with scripted ports and prompts, and handles to its parts.
struct Panel
{
    // The two fakes are members declared beside the raw panel pointer so that they live longer
    // than the panel: the destructor body deletes the panel before any member is destroyed.
    FakeSerialPorts ports;
    ScriptedPrompt prompts;
    DeviceConnectorWgt *w;

    Panel()
    {
        // The port list is filled before the panel exists, because a new panel already offers both
        // ports in its lists.
        ports.ports = {FakeSerialPorts::port("ttyUSB0"), FakeSerialPorts::port("ttyUSB1")};
        w = new DeviceConnectorWgt;
    }
    ~Panel() { delete w; }
    // A copy would hold the same raw pointer, and the panel would be deleted twice.
    Panel(const Panel &) = delete;
    Panel &operator=(const Panel &) = delete;

    // Searches the whole child tree by object name and type. A wrong name or type gives null,
    // which the tests use without checking, so renaming a widget in the panel must be matched
    // here.
    template <class T> T *part(const char *name) const { return w->findChild<T *>(name); }
    QComboBox *device() const { return part<QComboBox>("device_combo"); }
    QComboBox *client() const { return part<QComboBox>("client_combo"); }
    QPushButton *button() const { return part<QPushButton>("connect_button"); }
    QLineEdit *pw() const { return part<QLineEdit>("password_field"); }
    QLineEdit *service() const { return part<QLineEdit>("service_password_field"); }
    QCheckBox *no_address() const { return part<QCheckBox>("no_address_box"); }
    QSpinBox *address() const { return part<QSpinBox>("server_address_box"); }
    // The choosers are found by class instead of by object name, and findChild returns the first
    // match. That works while the panel holds one chooser of each class.
    RadioBtnSerial *serial() const { return w->findChild<RadioBtnSerial *>(); }
    RadioBtn_TCP *tcp() const { return w->findChild<RadioBtn_TCP *>(); }
    RadioBtnUSB_Modem *usb() const { return w->findChild<RadioBtnUSB_Modem *>(); }
    RadioBtnServerLumo *server() const { return w->findChild<RadioBtnServerLumo *>(); }
    // An unknown name gives null, which radio() would dereference. The word "none" is not known
    // here, so choose() handles it before asking for a chooser.
    RadioBtnSpoiler *chooser(const QString &name) const
    {
        if (name == "serial") return serial();
        if (name == "tcp") return tcp();
        if (name == "usb") return usb();
        if (name == "server") return server();
        return nullptr;
    }
    static QRadioButton *radio(RadioBtnSpoiler *c) { return c->findChild<QRadioButton *>(); }

    // Checks a chooser the way the user does; "none" leaves every chooser unchecked.
    void choose(const QString &name)
    {
        if (name == "none") {
            QRadioButton *r = radio(serial());
            // An exclusive group refuses to uncheck its checked button, so exclusivity has to go
            // first. It is not restored: a later click on this panel would no longer uncheck the
            // other choosers.
            r->group()->setExclusive(false);
            for (auto *b : r->group()->buttons())
                b->setChecked(false);
            return;
        }
        // click() does nothing on a disabled button, so tests that choose the network server log
        // the user in first. On a button that is already checked it still emits clicked, which is
        // why choosing "serial" on a new panel gives a signal.
        radio(chooser(name))->click();
    }
};

// Enabled state of the panel's parts as a string of T/F.
QString enabled_parts(const Panel &p)
{
    // The order of this list is the order of letters in the expected strings. For example
    // "TTTFTTFTF" means that the network server (4th), the address (7th) and the service password
    // (9th) are disabled. A part also reads F when a parent of it is disabled.
    QString s;
    for (QWidget *w : std::initializer_list<QWidget *>{
             p.serial(), p.tcp(), p.usb(), p.server(), p.client(), p.no_address(), p.address(),
             p.pw(), p.service()})
        s += w->isEnabled() ? 'T' : 'F';
    return s;
}

// Which service-flag signals came, in order 1..4: '-' none, '1' true, '0' false (last value).
QString flag_signals(const QList<QSignalSpy *> &spies)
{
    // A flag signalled as false differs from a flag not signalled: "0---" means that the first
    // came with false and the others stayed silent. Several signals of one flag collapse into the
    // last, so true followed by false reads '0'.
    QString s;
    for (QSignalSpy *spy : spies)
        s += spy->isEmpty() ? '-' : (spy->last().at(0).toBool() ? '1' : '0');
    return s;
}

// Returns the spies in the order flag_signals() prints them, so the two must change together.
// Signals sent before this call are not recorded; call it after the setup and before the action
// under test.
QList<QSignalSpy *> flag_spies(DeviceConnectorWgt *w, QObject *owner)
{
    QList<QSignalSpy *> spies;
    spies << new QSignalSpy(w, &DeviceConnectorWgt::signal_using_service_password_changed);
    spies << new QSignalSpy(w, &DeviceConnectorWgt::signal_using_service_password2_changed);
    spies << new QSignalSpy(w, &DeviceConnectorWgt::signal_using_service_password_update_fw_changed);
    spies << new QSignalSpy(
        w, &DeviceConnectorWgt::signal_using_service_password_update_fw_rarer_measurer_changed);
    // The owner deletes the spies when it goes out of scope, so the callers never free the list's
    // contents.
    for (QSignalSpy *s : spies)
        s->setParent(owner);
    return spies;
}

} // namespace

// Qt Test runs the private slots one after another. A slot with a matching _data slot runs once
// for each row of that table; the pairing goes by name, so both must be renamed together, and
// QFETCH must use the column's exact name and type.
class TestPanel : public QObject
{
    Q_OBJECT

private slots:
    void initial_state();

    void connection_type_by_device_and_chooser_data();
    void connection_type_by_device_and_chooser();

    void enable_rules_by_device_data();
    void enable_rules_by_device();

    void getters_pick_the_right_chooser();
    void port_lists_follow_device_changes();

    void server_address_rules_data();
    void server_address_rules();
    void no_address_box();
    void client_level_change();

    void password_checks_data();
    void password_checks();
    void configured_service_passwords_data();
    void configured_service_passwords();
    void service_flag_setters();

    void connect_button_pages_and_captions_data();
    void connect_button_pages_and_captions();
    void disconnect_and_connection_state();

    void apply_connection_params_data();
    void apply_connection_params();
    void apply_wrong_client_address();
    void apply_unknown_connection_type();

    void authorization_and_module_item();
    void errors_and_ip_error();
    void keys();
    void password_line_ends_filtered();

    void opens_in_place_data();
    void opens_in_place();
    void waits_for_an_open_notice_data();
    void waits_for_an_open_notice();
};

// Pins the state that other tests take as their starting point: optical serial connection, low
// client level, no server address, logged out.
void TestPanel::initial_state()
{
    Panel p;
    QCOMPARE(p.w->windowTitle(), QString("Соединение"));
    QCOMPARE(p.w->size(), QSize(630, 520));
    QCOMPARE(p.w->windowModality(), Qt::ApplicationModal);
    QCOMPARE(p.button()->text(), QString("Соединение"));
    QVERIFY(p.button()->isCheckable());
    QCOMPARE(p.button()->minimumHeight(), 50);
    QVERIFY(p.serial()->is_checked());
    QCOMPARE(p.w->device_type(), 0);
    QCOMPARE(p.w->connection_type(), CONNECTION_OPTICAL);
    QCOMPARE(p.w->client_address(), 32);
    // The no-address box starts ticked, so the server address reads 0 and its spin box is
    // disabled.
    QVERIFY(p.w->is_no_address());
    QCOMPARE(p.w->server_address(), 0);
    QCOMPARE(p.address()->maximum(), 2147459999);
    QCOMPARE(p.pw()->echoMode(), QLineEdit::Password);
    QCOMPARE(p.service()->echoMode(), QLineEdit::Password);
    QCOMPARE(p.w->tcp_ip(), QString("127.0.0.1"));
    QCOMPARE(p.w->tcp_port(), quint16(10022));
    QCOMPARE(Panel::radio(p.server())->text(), QString("Сервер Lumo (требуется авторизация)"));
    QCOMPARE(enabled_parts(p), QString("TTTFTTFTF"));
    // Joins text and data of each item, so that one comparison covers the captions, the order and
    // the device numbers. Index and data are equal for all four items, which is why the tables can
    // use the device number as a combo box index.
    QStringList devices;
    for (int i = 0; i < p.device()->count(); ++i)
        devices << p.device()->itemText(i) + "=" + p.device()->itemData(i).toString();
    QCOMPARE(devices, (QStringList{"ПУ Талмир=0", "Выносной дисплей ПТ-2/ПТ-3=1", "Модем ЗУЛ-1=2",
                                   "MC Lumo=3"}));
    QCOMPARE(p.client()->itemText(1), QString("Высокий уровень доступа"));
    // Item data holds the client address, not the index: 48 for the high level, against the 32
    // that the panel starts with.
    QCOMPARE(p.client()->itemData(1).toInt(), 48);
}

// The type read from the panel and the type signalled by the click are separate columns because
// they can differ. The getter combines device and chooser: a modem board on serial reads 7 while
// the click signals adapter 4, and the radio module reads 9 while the click signals 12. TCP on the
// modem board gives 8 both ways.
void TestPanel::connection_type_by_device_and_chooser_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<int>("subtype"); // adapter or modem type set before the click; 0 none
    QTest::addColumn<int>("type");    // connection_type()
    QTest::addColumn<int>("clicked"); // signalled by the click; -1 no click
    QTest::newRow("meter optical") << 0 << "serial" << 4 << 4 << 4;
    QTest::newRow("meter other serial") << 0 << "serial" << 5 << 5 << 5;
    QTest::newRow("meter TCP") << 0 << "tcp" << 0 << 11 << 11;
    QTest::newRow("meter Lumov5") << 0 << "usb" << 13 << 13 << 13;
    QTest::newRow("meter Vavoz4 type1") << 0 << "usb" << 10 << 10 << 10;
    QTest::newRow("meter Vavoz4 type2") << 0 << "usb" << 1 << 1 << 1;
    QTest::newRow("meter Vavoz4 group") << 0 << "usb" << 2 << 2 << 2;
    QTest::newRow("meter network server") << 0 << "server" << 0 << 12 << 12;
    QTest::newRow("meter, nothing checked") << 0 << "none" << 0 << 0 << -1;
    QTest::newRow("remote display: click signals the adapter") << 1 << "serial" << 5 << 6 << 5;
    QTest::newRow("modem board serial") << 2 << "serial" << 4 << 7 << 4;
    QTest::newRow("modem board TCP") << 2 << "tcp" << 0 << 8 << 8;
    QTest::newRow("radio module") << 3 << "server" << 0 << 9 << 12;
}

void TestPanel::connection_type_by_device_and_chooser()
{
    QFETCH(int, device);
    QFETCH(QString, chooser);
    QFETCH(int, subtype);
    QFETCH(int, type);
    QFETCH(int, clicked);
    Panel p;
    // The network-server rows need this login: for a logged-out meter that chooser is disabled,
    // and the click would be lost.
    p.w->user_authorized(true);
    p.w->set_module_device_enabled(true);
    p.device()->setCurrentIndex(device);
    // The adapter or modem type is set before the spy exists, so whatever setting it may signal
    // stays out of the count.
    if (chooser == "serial" && subtype)
        p.serial()->set_type(subtype);
    if (chooser == "usb")
        p.usb()->set_type(subtype);
    QSignalSpy spy(p.w, &DeviceConnectorWgt::signal_connection_type_changed);
    p.choose(chooser);
    QCOMPARE(int(p.w->connection_type()), type);
    if (clicked < 0) {
        QCOMPARE(spy.count(), 0);
    } else {
        QCOMPARE(spy.count(), 1);
        QCOMPARE(int(spy.at(0).at(0).value<CONNECTION_TYPE>()), clicked);
    }
    QCOMPARE(p.w->device_type(), device);
}

// Rows combine device, login and client level, since the parts depend on different ones of these.
// For a meter, login enables the network server and the high level enables the service password;
// the address stays off in both meter rows because the no-address box is still ticked.
void TestPanel::enable_rules_by_device_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<bool>("authorized");
    QTest::addColumn<int>("client");
    // serial, TCP, USB modem, network server, client, no address, address, password, service
    QTest::addColumn<QString>("enabled");
    QTest::newRow("meter, logged out, low") << 0 << false << 0 << "TTTFTTFTF";
    QTest::newRow("meter, logged in, high") << 0 << true << 1 << "TTTTTTFTT";
    QTest::newRow("remote display") << 1 << true << 1 << "TFFFFFFFF";
    QTest::newRow("modem board") << 2 << true << 1 << "TTFFFFFFF";
    // The radio module keeps the network server enabled even when logged out, unlike the meter in
    // the first row.
    QTest::newRow("radio module, logged out") << 3 << false << 0 << "FFFTFFFFF";
}

// Goes from the meter to the row's device and back, so it checks both what a device switches off
// and what returns with the meter.
void TestPanel::enable_rules_by_device()
{
    QFETCH(int, device);
    QFETCH(bool, authorized);
    QFETCH(int, client);
    QFETCH(QString, enabled);
    Panel p;
    p.w->user_authorized(authorized);
    p.client()->setCurrentIndex(client);
    p.device()->setCurrentIndex(device);
    QCOMPARE(enabled_parts(p), enabled);
    // A device that leaves few choosers enabled must also have a usable one checked: serial for
    // devices 1 and 2, the network server for device 3.
    if (device == 1 || device == 2)
        QVERIFY(p.serial()->is_checked());
    if (device == 3)
        QVERIFY(p.server()->is_checked());
    // Back to the meter: everything a meter needs comes back.
    p.device()->setCurrentIndex(0);
    // Just the first three letters are the same for every row. The network server depends on the
    // login and the service password on the client level, so they are compared with the row's own
    // values.
    QCOMPARE(enabled_parts(p).left(3), QString("TTT"));
    QCOMPARE(p.server()->isEnabled(), authorized);
    QCOMPARE(p.service()->isEnabled(), client == 1);
}

// Gives the two port lists and the two meter numbers different values, so that a result shows
// which chooser it was read from: ttyUSB0 and 222 are the usual sources, ttyUSB1 and 111 the
// exceptions.
void TestPanel::getters_pick_the_right_chooser()
{
    Panel p;
    auto *serial_ports = p.serial()->findChild<ComPortViewerWgt *>()->findChild<QComboBox *>();
    auto *usb_ports = p.usb()->findChild<ComPortViewerWgt *>()->findChild<QComboBox *>();
    serial_ports->setCurrentIndex(0);
    usb_ports->setCurrentIndex(1);
    p.usb()->set_meter_number(111);
    p.server()->set_meter_number(222);
    p.w->user_authorized(true);

    // A usb_type of 0 leaves the modem type as the case before set it.
    struct Case { int usb_type; const char *chooser; const char *port; uint32_t modem; };
    const Case cases[] = {
        {13, "usb", "ttyUSB1", 222}, // only the v5 modem uses its own port list
        {1, "usb", "ttyUSB0", 111},  // and only v4 type 2 takes the modem's number
        {2, "usb", "ttyUSB0", 222},
        {10, "usb", "ttyUSB0", 222},
        {0, "server", "ttyUSB0", 222},
        {0, "serial", "ttyUSB0", 222},
    };
    // The cases share one panel and depend on their order. The last two run with modem type 10
    // still set, which shows that the modem's own values are not used while another chooser is
    // checked.
    for (const Case &c : cases) {
        if (c.usb_type)
            p.usb()->set_type(c.usb_type);
        p.choose(c.chooser);
        QCOMPARE(p.w->port_name(), QString(c.port));
        QCOMPARE(p.w->modem_id(), c.modem);
    }
    // One call writes the number to both choosers that have one, replacing the 111 and 222 set
    // above.
    p.w->set_meter_number(4000000);
    QCOMPARE(p.usb()->meter_number(), 4000000);
    QCOMPARE(p.server()->meter_number(), 4000000);
}

// Follows one change of ports, with ttyUSB0 gone and ttyACM0 new, through both update calls.
void TestPanel::port_lists_follow_device_changes()
{
    Panel p;
    auto *serial_ports = p.serial()->findChild<ComPortViewerWgt *>()->findChild<QComboBox *>();
    auto *usb_ports = p.usb()->findChild<ComPortViewerWgt *>()->findChild<QComboBox *>();
    p.ports.ports = {FakeSerialPorts::port("ttyUSB1"), FakeSerialPorts::port("ttyACM0")};
    p.w->add_new_com_ports();
    // Adding keeps what is listed: ttyUSB0 and ttyUSB1 stay and ttyACM0 joins them, which makes 3
    // although the system now reports 2.
    QCOMPARE(serial_ports->count(), 3);
    QCOMPARE(usb_ports->count(), 3);
    // A removed device rebuilds only the serial chooser's list.
    p.w->update_com_ports();
    QCOMPARE(serial_ports->count(), 2);
    QCOMPARE(usb_ports->count(), 3);
    QCOMPARE(usb_ports->itemData(0).toString(), QString("ttyUSB0"));
}

// A value above 16364 is taken as a meter number and becomes value % 16365 + 16; a smaller one
// stays as typed. For 12345678 the remainder is 6468, so the address is 6484.
void TestPanel::server_address_rules_data()
{
    QTest::addColumn<int>("typed");
    QTest::addColumn<int>("first");  // after editing finishes once
    QTest::addColumn<int>("second"); // after it finishes again
    QTest::newRow("meter number") << 12345678 << 6484 << 6484;
    QTest::newRow("largest address stays") << 16364 << 16364 << 16364;
    QTest::newRow("smallest meter number") << 16365 << 16 << 16;
    // Remainders from 16349 up give a result that is itself above 16364. Here 32714 % 16365 is
    // 16349, and adding 16 makes 16365; when editing finishes again, 16365 % 16365 + 16 gives 16.
    QTest::newRow("remainder 16349 converts twice") << 32714 << 16365 << 16;
    QTest::newRow("zero") << 0 << 0 << 0;
    // The largest value the spin box accepts: its remainder is 11969, so the address is 11985 and
    // a second pass leaves it alone.
    QTest::newRow("top of range") << 2147459999 << 2147459999 % 16365 + 16
                                  << 2147459999 % 16365 + 16;
}

void TestPanel::server_address_rules()
{
    QFETCH(int, typed);
    QFETCH(int, first);
    QFETCH(int, second);
    Panel p;
    // With the box ticked the getter would return 0 whatever was typed.
    p.no_address()->setChecked(false);
    QVERIFY(p.address()->isEnabled());
    p.address()->setValue(typed);
    // setValue() does not emit editingFinished, so the signal is raised by name. This runs the
    // conversion without needing keyboard focus.
    QMetaObject::invokeMethod(p.address(), "editingFinished");
    QCOMPARE(p.w->server_address(), first);
    QMetaObject::invokeMethod(p.address(), "editingFinished");
    QCOMPARE(p.w->server_address(), second);
}

// Checks that the box overrides the number: with 500 entered, ticking it makes the server address
// 0 and disables the field.
void TestPanel::no_address_box()
{
    Panel p;
    p.no_address()->setChecked(false);
    p.address()->setValue(500);
    // The slot is called directly with the third check state, which must count as not ticked: the
    // field stays enabled and 500 is kept.
    p.w->chkServerNoAddressChanged(Qt::PartiallyChecked);
    QVERIFY(p.address()->isEnabled());
    QCOMPARE(p.w->server_address(), 500);
    p.no_address()->setChecked(true);
    QVERIFY(!p.address()->isEnabled());
    QCOMPARE(p.w->server_address(), 0);
    QVERIFY(p.w->is_no_address());
}

// Going back to the low level both disables the service password and clears it, so no text stays
// behind in a field the user can no longer edit.
void TestPanel::client_level_change()
{
    Panel p;
    QSignalSpy spy(p.w, &DeviceConnectorWgt::signal_current_client_addr_changed);
    p.client()->setCurrentIndex(1);
    QVERIFY(p.service()->isEnabled());
    p.service()->setText("secret");
    p.client()->setCurrentIndex(0);
    QCOMPARE(p.service()->text(), QString());
    QVERIFY(!p.service()->isEnabled());
    // One signal for each change of level, carrying the client address (48, then 32) and not the
    // combo box index.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).toUInt(), 48u);
    QCOMPARE(spy.at(1).at(0).toUInt(), 32u);
}

// Error 1 is about the password and error 2 about the service password. The password is checked
// first, so a bad one gives error 1 even beside a valid service password, and no flag is
// signalled.
void TestPanel::password_checks_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("error");     // -1 none
    QTest::addColumn<QString>("flags"); // service-flag signals 1..4
    const QString p16 = "abcdefghijklmnop";
    // Sixteen characters is the longest password accepted; one more fails in the next row. Without
    // a service password all four flags are signalled as false, while a matching one signals its
    // own flag alone.
    QTest::newRow("16 characters, no service") << p16 << "" << -1 << "0000";
    QTest::newRow("17 characters") << p16 + "q" << "" << 1 << "----";
    QTest::newRow("empty password") << "" << "gardWinch" << 1 << "----";
    QTest::newRow("service 1") << "1" << "gardWinch" << -1 << "1---";
    QTest::newRow("service 2") << "1" << "plumeTracker" << -1 << "-1--";
    QTest::newRow("service 3") << "1" << "cloudyRiver" << -1 << "--1-";
    QTest::newRow("service 4") << "1" << "frostlineGlade" << -1 << "---1";
    QTest::newRow("service, other case") << "1" << "gardwinch" << 2 << "----";
    QTest::newRow("service, prefix") << "1" << "gardWinc" << 2 << "----";
    // Service passwords are compared whole and as typed: a trailing space is not trimmed, and
    // neither a prefix nor another letter case matches.
    QTest::newRow("service, longer") << "1" << "gardWinch " << 2 << "----";
}

void TestPanel::password_checks()
{
    QFETCH(QString, password);
    QFETCH(QString, service);
    QFETCH(int, error);
    QFETCH(QString, flags);
    Panel p;
    // The service field is enabled at the high level only, and a return to the low level would
    // clear it, so the level is chosen before the text is set.
    p.client()->setCurrentIndex(1);
    p.pw()->setText(password);
    p.service()->setText(service);
    QObject owner;
    const auto spies = flag_spies(p.w, &owner);
    QSignalSpy errors(p.w, &DeviceConnectorWgt::signal_error_password);
    QSignalSpy connects(p.w, &DeviceConnectorWgt::connect_to_device);

    p.button()->click();
    QCOMPARE(flag_signals(spies), flags);
    // The button stays checked after a refusal too. The outcomes differ in the signals and in the
    // caption, which changes to the waiting text only when connect_to_device is sent.
    QVERIFY(p.button()->isChecked());
    if (error < 0) {
        QCOMPARE(errors.count(), 0);
        QCOMPARE(connects.count(), 1);
        QCOMPARE(connects.at(0).at(0).toBool(), true);
        QCOMPARE(p.button()->text(), waiting_caption);
    } else {
        QCOMPARE(errors.count(), 1);
        QCOMPARE(int(errors.at(0).at(0).value<ErrorPasswordTypes>()), error);
        QCOMPARE(connects.count(), 0);
        QCOMPARE(p.button()->text(), QString("Соединение"));
    }
}

// The rows run against the list alpha, an empty slot, alpha, del?ta. The position in that list
// decides which flag is signalled, and the search stops at the first match, so alpha gives flag 1
// and not flag 3.
void TestPanel::configured_service_passwords_data()
{
    QTest::addColumn<QString>("service");
    QTest::addColumn<int>("error");
    QTest::addColumn<QString>("flags");
    QTest::newRow("old default no longer accepted") << "gardWinch" << 2 << "----";
    QTest::newRow("first of two equal wins") << "alpha" << -1 << "1---";
    QTest::newRow("fourth") << "del?ta" << -1 << "---1";
    QTest::newRow("empty slot never matches") << "beta" << 2 << "----";
    // Guards against comparing converted text: a conversion that writes '?' for a character it
    // cannot encode would turn this input into del?ta and make it match the fourth slot.
    QTest::newRow("a lone surrogate is not '?'")
        << QString("del") + QChar(0xD800) + QString("ta") << 2 << "----";
}

void TestPanel::configured_service_passwords()
{
    QFETCH(QString, service);
    QFETCH(int, error);
    QFETCH(QString, flags);
    Panel p;
    // The order of the defaults matters as much as their text, since the first belongs to flag 1
    // and the fourth to flag 4.
    QCOMPARE(DeviceConnectorWgt::default_service_passwords(),
             (QStringList{"gardWinch", "plumeTracker", "cloudyRiver", "frostlineGlade"}));
    // The new list replaces the defaults instead of extending them, so gardWinch is refused from
    // here on.
    p.w->set_service_passwords({"alpha", "", "alpha", "del?ta"});
    p.client()->setCurrentIndex(1);
    p.pw()->setText("pw");
    p.service()->setText(service);
    QObject owner;
    const auto spies = flag_spies(p.w, &owner);
    QSignalSpy errors(p.w, &DeviceConnectorWgt::signal_error_password);
    p.button()->click();
    QCOMPARE(flag_signals(spies), flags);
    // A negative error stands for no error signal; otherwise exactly one is expected.
    QCOMPARE(errors.count(), error < 0 ? 0 : 1);
}

void TestPanel::service_flag_setters()
{
    Panel p;
    QObject owner;
    const auto spies = flag_spies(p.w, &owner);
    p.w->set_using_service_password(true);
    p.w->set_using_service_password2(false);
    p.w->set_using_service_password_update_fw(true);
    // Setting false is signalled as well, hence '0' for the second flag. The fourth setter is not
    // called, hence '-'.
    QCOMPARE(flag_signals(spies), QString("101-"));
}

// Both page and caption depend on the device, and for a meter the page also depends on the modem
// type: group reading (type 2) opens page 3, the other meter rows page 0.
void TestPanel::connect_button_pages_and_captions_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<QString>("chooser");
    QTest::addColumn<int>("usb_type");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("caption");
    QTest::newRow("meter optical") << 0 << "serial" << 0 << 0 << waiting_caption;
    QTest::newRow("meter group reading") << 0 << "usb" << 2 << 3 << waiting_caption;
    QTest::newRow("meter v4 single") << 0 << "usb" << 1 << 0 << waiting_caption;
    QTest::newRow("remote display") << 1 << "serial" << 0 << 0 << "Отключить дисплей";
    QTest::newRow("modem board serial") << 2 << "serial" << 0 << 4 << "Отключить роутер";
    QTest::newRow("modem board TCP") << 2 << "tcp" << 0 << 4 << "Отключить роутер";
    QTest::newRow("radio module") << 3 << "server" << 0 << 5 << "Отключить МС Lumo";
}

void TestPanel::connect_button_pages_and_captions()
{
    QFETCH(int, device);
    QFETCH(QString, chooser);
    QFETCH(int, usb_type);
    QFETCH(int, page);
    QFETCH(QString, caption);
    Panel p;
    p.w->user_authorized(true);
    p.w->set_module_device_enabled(true);
    p.device()->setCurrentIndex(device);
    // Zero keeps the modem type that the panel starts with.
    if (usb_type)
        p.usb()->set_type(usb_type);
    p.choose(chooser);
    // A password the length check accepts, so that the press goes on to connect_to_device.
    p.pw()->setText("pw");
    QSignalSpy pages(p.w, &DeviceConnectorWgt::change_main_window);
    QSignalSpy connects(p.w, &DeviceConnectorWgt::connect_to_device);
    p.button()->click();
    QCOMPARE(pages.count(), 1);
    QCOMPARE(pages.at(0).at(0).toInt(), page);
    QCOMPARE(p.button()->text(), caption);
    QCOMPARE(connects.count(), 1);
}

// Walks one panel through connect, disconnect and connect again. The state changes in two steps,
// as the tests drive it: set_connected() tells the panel the new state, and
// refresh_connection_state() brings caption, enabled parts and visibility in line with it.
void TestPanel::disconnect_and_connection_state()
{
    Panel p;
    p.pw()->setText("pw");
    p.w->show();
    QSignalSpy connects(p.w, &DeviceConnectorWgt::connect_to_device);
    p.button()->click();
    p.w->set_connected(true);
    p.w->refresh_connection_state();
    QVERIFY(p.w->isHidden());
    QCOMPARE(p.button()->text(), QString("Связь установлена/Отключить соединение"));
    // Nothing that defines the connection may be edited while it is up, so all nine parts and the
    // device list are disabled.
    QCOMPARE(enabled_parts(p), QString("FFFFFFFFF"));
    QVERIFY(!p.device()->isEnabled());

    // Later frames do not hide the panel again.
    p.w->show();
    // The panel hides once per connection. Without that rule a user who reopened it would see it
    // vanish at the next refresh.
    p.w->refresh_connection_state();
    QVERIFY(!p.w->isHidden());

    // Disconnecting works by unchecking the button, which sends connect_to_device once more, now
    // with false.
    p.w->slot_disconnect();
    QVERIFY(!p.button()->isChecked());
    QCOMPARE(connects.count(), 2);
    QCOMPARE(connects.at(1).at(0).toBool(), false);
    QCOMPARE(p.button()->text(), waiting_caption); // until the controller's refresh
    p.w->set_connected(false);
    p.w->refresh_connection_state();
    QCOMPARE(p.button()->text(), QString("Соединение"));
    // The same string as for a new panel: the rules for device, login and level apply again after
    // the connection ends.
    QCOMPARE(enabled_parts(p), QString("TTTFTTFTF"));
    QVERIFY(p.device()->isEnabled());

    // A new connection hides the panel once more.
    p.button()->click();
    p.w->set_connected(true);
    p.w->refresh_connection_state();
    QVERIFY(p.w->isHidden());
    // slot_disconnect does nothing on an unchecked button.
    p.w->slot_disconnect();
    p.w->slot_disconnect();
    // Press, release, press, release make four. The second slot_disconnect() found the button
    // unchecked and added nothing.
    QCOMPARE(connects.count(), 4);
}

// The signalled type can differ from the stored one because it comes from the chooser. Stored type
// 7 reads back as 7 but signals adapter 5, and stored type 9 signals 12.
void TestPanel::apply_connection_params_data()
{
    QTest::addColumn<int>("device");
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("signalled"); // the type the apply signals
    QTest::newRow("optical") << 0 << 4 << 4;
    QTest::newRow("other serial") << 0 << 5 << 5;
    // No adapter item for 3 and 7: the adapter chosen before ("Прочие") stays.
    QTest::newRow("RS-485 (no adapter item)") << 0 << 3 << 5;
    QTest::newRow("TCP") << 0 << 11 << 11;
    QTest::newRow("Lumov5") << 0 << 13 << 13;
    QTest::newRow("Vavoz4 type1") << 0 << 10 << 10;
    QTest::newRow("Vavoz4 type2") << 0 << 1 << 1;
    QTest::newRow("network server") << 0 << 12 << 12;
    QTest::newRow("modem board serial") << 2 << 7 << 5;
    QTest::newRow("modem board TCP") << 2 << 8 << 8;
    QTest::newRow("radio module") << 3 << 9 << 12;
}

void TestPanel::apply_connection_params()
{
    QFETCH(int, device);
    QFETCH(int, type);
    QFETCH(int, signalled);
    Panel p;
    p.w->user_authorized(true);
    p.w->set_module_device_enabled(true);
    // Chooses the adapter beforehand, so that stored types without an adapter item of their own
    // have a known one to fall back on.
    p.serial()->set_type(5);
    ConnectionMeterParams r;
    r.device_type = device;
    r.connection_type = type;
    r.modem_id = 123456;
    r.client_addr = 48;
    // Must be false for the stored server address to show; with the box ticked the getter would
    // give 0.
    r.is_no_address = false;
    r.server_addr_physical = 6484;
    r.password = "meterpw";
    r.service_password = "plumeTracker";
    // Leading zeros must be dropped and the parts read as decimal: 010 becomes 10, not the octal
    // 8.
    r.ip = "010.001.002.003";
    r.port = 4059;
    r.rs485_baudrate = 19200;
    r.stop_bits = 2;
    r.parity = 2;
    QSignalSpy spy(p.w, &DeviceConnectorWgt::signal_connection_type_changed);
    p.w->apply_connection_params(r);

    const int expected = type == 3 ? 5 : type; // type 3 keeps the adapter chosen before
    QCOMPARE(int(p.w->connection_type()), expected);
    QVERIFY(!spy.isEmpty());
    // Applying may signal more than once on the way, so the last value is the one compared.
    QCOMPARE(int(spy.last().at(0).value<CONNECTION_TYPE>()), signalled);
    QCOMPARE(p.w->device_type(), device);
    // The optical adapter forces 9600 8N1 over the stored line settings.
    const bool optical = type == 4;
    // The record asks for 2 stop bits and parity 2. With the optical adapter they read back as 1
    // and 0, and the stored 19200 baud becomes 9600.
    QCOMPARE(p.w->stop_bits(), quint16(optical ? 1 : 2));
    QCOMPARE(p.w->parity(), quint16(optical ? 0 : 2));
    if (type == 3 || type == 5 || type == 7)
        QCOMPARE(p.w->baudrate(), 19200u);
    if (optical)
        QCOMPARE(p.w->baudrate(), 9600u);
    QCOMPARE(p.w->client_address(), 48);
    // The stored modem number goes to both choosers, whichever connection type is applied.
    QCOMPARE(p.usb()->meter_number(), 123456);
    QCOMPARE(p.server()->meter_number(), 123456);
    QVERIFY(!p.w->is_no_address());
    QCOMPARE(p.w->server_address(), 6484);
    QCOMPARE(p.w->password(), QString("meterpw"));
    QCOMPARE(p.w->service_password(), QString("plumeTracker"));
    QCOMPARE(p.w->tcp_ip(), QString("10.1.2.3"));
    QCOMPARE(p.w->tcp_port(), quint16(4059));
    // Client address 48 is one the panel knows, so no prompt may appear.
    QCOMPARE(p.prompts.shown.size(), 0);
}

// Address 33 belongs to neither level (32 or 48). The panel falls back to the low level and tells
// the user once.
void TestPanel::apply_wrong_client_address()
{
    Panel p;
    // Starting from the high level makes the fallback visible; a new panel would read 32 even if
    // nothing had been done.
    p.client()->setCurrentIndex(1);
    ConnectionMeterParams r;
    r.client_addr = 33;
    p.w->apply_connection_params(r);
    QCOMPARE(p.w->client_address(), 32);
    QCOMPARE(p.prompts.shown.size(), 1);
    QCOMPARE(p.prompts.shown.at(0).icon, Prompt::Icon::Information);
    QCOMPARE(p.prompts.shown.at(0).title, QString("Информация"));
    QCOMPARE(p.prompts.shown.at(0).text,
             QString("Установлен неверный тип пароля. Будет установлен вариант пароля низкого "
                     "уровня."));
}

// Type 2 is a valid result of the panel's own choosers (group reading), yet applying it from a
// stored record is refused. The modem type and the checked chooser then stay as they were.
void TestPanel::apply_unknown_connection_type()
{
    Panel p;
    p.usb()->set_type(10);
    p.choose("tcp");
    ConnectionMeterParams r;
    r.connection_type = 2;
    // Besides keeping the log quiet, this makes the test fail if the message does not come.
    QTest::ignoreMessage(QtDebugMsg, "Unknown connection type: 2");
    QSignalSpy spy(p.w, &DeviceConnectorWgt::signal_connection_type_changed);
    p.w->apply_connection_params(r);
    QCOMPARE(p.usb()->type(), 10u);
    QVERIFY(p.tcp()->is_checked());
    // A refused type still ends in one signal, which repeats the connection that remains in force.
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CONNECTION_TYPE>(), CONNECTION_TCP);
}

// Covers two separate switches: the fourth device item follows set_module_device_enabled(), while
// the network-server chooser and its caption follow the login.
void TestPanel::authorization_and_module_item()
{
    Panel p;
    // A combo box uses a QStandardItemModel unless it is given another model. The cast would
    // return null for a different one, and the next line would crash.
    auto *model = qobject_cast<QStandardItemModel *>(p.device()->model());
    QVERIFY(!model->item(3)->isEnabled());
    p.w->set_module_device_enabled(true);
    QVERIFY(model->item(3)->isEnabled());
    p.w->set_module_device_enabled(false);
    QVERIFY(!model->item(3)->isEnabled());

    p.w->user_authorized(true);
    QVERIFY(p.server()->isEnabled());
    QCOMPARE(Panel::radio(p.server())->text(), QString("Сервер Lumo"));
    // The modem board keeps the network-server chooser off whatever the login state.
    p.device()->setCurrentIndex(2);
    p.w->user_authorized(true);
    QVERIFY(!p.server()->isEnabled());
    // Returns to the meter before logging out, so that the disabled chooser below results from the
    // logout and not from the modem board.
    p.device()->setCurrentIndex(0);
    p.w->user_authorized(false);
    QVERIFY(!p.server()->isEnabled());
    QCOMPARE(Panel::radio(p.server())->text(), QString("Сервер Lumo (требуется авторизация)"));
}

// Two ways of reporting trouble: a connector error goes to the status bar in red and brings up the
// hidden panel, while a bad IP address opens a prompt and takes back the press.
void TestPanel::errors_and_ip_error()
{
    Panel p;
    auto *bar = p.part<QStatusBar>("status_bar");
    p.w->connector_errors_occured("Порт занят");
    QCOMPARE(bar->currentMessage(), QString("Порт занят"));
    QCOMPARE(bar->styleSheet(), QString("QStatusBar {color : red}"));
    QVERIFY(p.w->isVisible());

    p.pw()->setText("pw");
    p.choose("tcp");
    QSignalSpy connects(p.w, &DeviceConnectorWgt::connect_to_device);
    p.button()->click();
    QCOMPARE(bar->currentMessage(), QString()); // a toggle clears the message
    p.w->show_ip_error();
    QCOMPARE(p.prompts.shown.size(), 1);
    QCOMPARE(p.prompts.shown.at(0).icon, Prompt::Icon::Critical);
    QCOMPARE(p.prompts.shown.at(0).title, QString("Ошибка"));
    QCOMPARE(p.prompts.shown.at(0).text, QString("Неправильный IP-адрес."));
    QVERIFY(!p.button()->isChecked());
    QCOMPARE(connects.count(), 2);
    // The IP error releases the button, and that sends connect_to_device with false after the true
    // of the press.
    QCOMPARE(connects.at(1).at(0).toBool(), false);
}

void TestPanel::keys()
{
    Panel p;
    p.pw()->setText("pw");
    p.w->show();
    QSignalSpy connects(p.w, &DeviceConnectorWgt::connect_to_device);
    QTest::keyClick(p.w, Qt::Key_Return);
    QVERIFY(p.button()->isChecked());
    QCOMPARE(connects.count(), 1);
    p.w->set_connected(true);
    // Once connected, Enter must leave the button alone; toggling it here would drop the
    // connection by accident.
    QTest::keyClick(p.w, Qt::Key_Enter);
    QVERIFY(p.button()->isChecked());
    QCOMPARE(connects.count(), 1);
    QTest::keyClick(p.w, Qt::Key_Escape);
    QVERIFY(p.w->isHidden());

    // A panel inside another widget is not hidden by Escape.
    FakeSerialPorts ports;
    QWidget host;
    auto *inner = new DeviceConnectorWgt(&host);
    host.show();
    QTest::keyClick(inner, Qt::Key_Escape);
    QVERIFY(!inner->isHidden());
}

void TestPanel::password_line_ends_filtered()
{
    Panel p;
    p.pw()->setText("ab\r\ncd\n");
    QCOMPARE(p.w->password(), QString("abcd"));
    // The filter applies to the meter password only; the service password keeps its line ends.
    p.service()->setText("x\r\ny");
    QCOMPARE(p.w->service_password(), QString("x\r\ny"));
    p.w->filter_for_r_n("a\nb"); // not from a line edit: nothing to write back
    QCOMPARE(p.w->password(), QString("abcd"));
}

// In the dragged_to column QPoint(-1, -1) is a marker for "not dragged" and not a position, so
// that exact offset cannot be used as a test value.
void TestPanel::opens_in_place_data()
{
    // Offsets from the screen's free area: where the panel stood before it opened first, and
    // where it was dragged before it was hidden.
    QTest::addColumn<bool>("placed_first");
    QTest::addColumn<QPoint>("first_at"); // from the free area's bottom right
    QTest::addColumn<QPoint>("dragged_to"); // from the free area's top left
    QTest::newRow("centred, hidden and shown") << false << QPoint() << QPoint(-1, -1);
    QTest::newRow("centred, dragged past the top left") << false << QPoint() << QPoint(-200, -150);
    // With a panel 630 by 520 in size, these offsets leave it 530 pixels past the right edge and
    // 440 past the bottom. The next row leaves 70 and 40 pixels to spare, which the window frame
    // must fit into.
    QTest::newRow("placed past the bottom right") << true << QPoint(-100, -80) << QPoint(-1, -1);
    QTest::newRow("placed inside, dragged past the bottom right") << true << QPoint(-700, -560) << QPoint(600, 500);
}

// As a window of its own the panel first opens wholly on the screen, and every later opening
// puts it back there, however it was moved in between.
void TestPanel::opens_in_place()
{
    QFETCH(bool, placed_first);
    QFETCH(QPoint, first_at);
    QFETCH(QPoint, dragged_to);
    Panel p;
    const QRect free = p.w->screen()->availableGeometry();
    // A free area smaller than the panel could not contain it, and the checks below would fail for
    // a reason unrelated to placement.
    QVERIFY(free.width() >= p.w->width() && free.height() >= p.w->height());
    // QRect::bottomRight() is the last pixel inside. For an area 1024 wide starting at 0 it gives
    // x = 1023, so 1 is added to get the true edge.
    const QPoint corner = free.bottomRight() + QPoint(1, 1);
    if (placed_first)
        p.w->move(corner + first_at);
    p.w->show();
    // The frame's size is known for certain only once the window system shows the window, so its
    // geometry is read after this.
    QVERIFY(QTest::qWaitForWindowExposed(p.w));
    QVERIFY(free.contains(p.w->frameGeometry()));
    const QPoint first = p.w->pos();
    const QSize outer = p.w->frameGeometry().size();
    // Example with a free area of 1024 by 768 at the origin and no frame: placed at (924, 688) the
    // panel must move to (394, 248), since 1024 - 630 = 394 and 768 - 520 = 248. Placed at (324,
    // 208) it already fits and stays, because the smaller value wins on each axis.
    if (placed_first) {
        // Moved in only as far as it must.
        QCOMPARE(first, QPoint(qMin(corner.x() + first_at.x(), corner.x() - outer.width()),
                               qMin(corner.y() + first_at.y(), corner.y() - outer.height())));
    } else {
        const QPoint off_centre = p.w->frameGeometry().center() - free.center();
        // A few pixels are allowed, as centres are rounded to whole pixels and the frame may not
        // be even on all sides.
        QVERIFY2(qAbs(off_centre.x()) <= 4 && qAbs(off_centre.y()) <= 4,
                 qPrintable(QStringLiteral("%1, %2").arg(off_centre.x()).arg(off_centre.y())));
    }
    if (dragged_to != QPoint(-1, -1))
        p.w->move(free.topLeft() + dragged_to);
    p.w->hide();
    p.w->show();
    // pos() includes the frame, like the value saved after the first opening, so the two can be
    // compared exactly.
    QCOMPARE(p.w->pos(), first);
    QVERIFY(free.contains(p.w->frameGeometry()));
}

void TestPanel::waits_for_an_open_notice_data()
{
    QTest::addColumn<bool>("pressed"); // a connection is pressed while the notice is open
    QTest::newRow("disconnected") << false;
    QTest::newRow("connection pressed meanwhile") << true;
}

// A connection error while a notice is open shows its text, and the panel once the notice has
// closed: it never comes up over the notice's buttons, nor over the window of a connection.
void TestPanel::waits_for_an_open_notice()
{
    QFETCH(bool, pressed);
    Panel p;
    QDialog notice;
    notice.setModal(true);
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    // Confirms the precondition: unless the notice is the active modal window, the panel would
    // have nothing to wait for.
    QCOMPARE(QApplication::activeModalWidget(), &notice);
    p.w->connector_errors_occured("Ошибка: удалённый узел закрыл соединение");
    QCOMPARE(p.part<QStatusBar>("status_bar")->currentMessage(), QString("Ошибка: удалённый узел закрыл соединение"));
    // Runs the event loop for a while, so that a panel shown too early by a queued call or timer
    // would be caught by the next check.
    QTest::qWait(50);
    QVERIFY(!p.w->isVisible());
    p.w->connector_errors_occured("again"); // still one wait
    if (pressed) {
        QPushButton *button = p.button();
        // Blocking the signals sets the pressed state alone, without starting the password check
        // and the connection that a click would start.
        const QSignalBlocker quiet(button);
        button->setChecked(true);
    }
    notice.accept();
    if (pressed) {
        // That something does not happen cannot be polled for, so this branch waits a fixed time;
        // the other branch polls until the panel appears.
        QTest::qWait(50);
        QVERIFY(!p.w->isVisible());
        return;
    }
    QTRY_VERIFY(p.w->isVisible());
    // The panel is application modal, so once shown it takes the place the notice had.
    QCOMPARE(QApplication::activeModalWidget(), p.w);
}

// Supplies main() with an application object and runs the slots. The moc include after it is
// needed because a class with Q_OBJECT is defined in a source file.
QTEST_MAIN(TestPanel)
#include "test_panel.moc"
