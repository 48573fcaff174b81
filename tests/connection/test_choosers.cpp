/*
 * Drives the real chooser widgets of the connection panel through setters, clicks and key strokes,
 * then reads the outcome from getters, signals, child widgets and the dynamic property
 * type_connection. Children are looked up by widget class, caption or item text, so changing those
 * in a chooser affects these tests. FakeSerialPorts stands in for the system's port enumerator as
 * long as it lives, so it is created before any widget that lists ports. Changes to the port list
 * then reach a widget only when it is asked to reload or to add new ports. Heights of the folding
 * choosers are polled, since they settle only while the event loop runs.
 */
#include "connection/baudrate_chooser_wgt.h"
#include "connection/com_port_viewer_wgt.h"
#include "connection/connection_choosers.h"
#include "connection/ip_params_connection_wgt.h"
#include "connection/meter_number_wgt.h"
#include "tests/support/fake_serial_ports.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStackedWidget>
#include <QtTest>

namespace {

// Keeps index order and duplicates, so comparing the result with a list also checks the order and
// number of items.
QStringList item_texts(const QComboBox *combo)
{
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts << combo->itemText(i);
    return texts;
}

// Two choosers in one exclusive group, as the panel holds them.
template <class First, class Second> struct GroupedChoosers
{
    // Declared first so that the fake is already in place when the choosers are constructed below,
    // and is destroyed last, after the host has deleted them.
    FakeSerialPorts ports;
    QWidget host;
    // Both choosers are children of the host, which deletes them; nothing here may delete them as
    // well.
    First *first = new First(&host);
    Second *second = new Second(&host);
    QButtonGroup group;
    GroupedChoosers()
    {
        first->add_to_group(&group, 1);
        second->add_to_group(&group, 2);
    }
};

} // namespace

// Each test creates its own widgets and its own fake ports, so nothing carries over from one test
// to the next.
class TestChoosers : public QObject
{
    Q_OBJECT

private slots:
    void spoiler_opens_and_closes_with_the_group();

    void serial_defaults();
    void serial_adapter_locks_line_settings();
    void serial_setters_ignore_values_not_offered();

    void baudrate_fallback_data();
    void baudrate_fallback();

    void port_item_text_data();
    void port_item_text();
    void port_list_reload_and_add();
    void port_list_takes_a_typed_path();
    void system_enumerator_in_use_by_default();
    void port_list_signals_only_after_load();

    void tcp_ip_leading_zeros_data();
    void tcp_ip_leading_zeros();
    void tcp_port_editor_range();

    void usb_modem_starts_on_scan_page();
    void usb_modem_type_selects_page_data();
    void usb_modem_type_selects_page();
    void usb_modem_unknown_type_changes_nothing();
    void usb_modem_buttons_forward();
    void usb_modem_type_combo_follows_check();

    void server_and_meter_number_editor();
};

void TestChoosers::spoiler_opens_and_closes_with_the_group()
{
    GroupedChoosers<RadioBtnSerial, RadioBtn_TCP> choosers;
    RadioBtnSerial *serial = choosers.first;
    RadioBtn_TCP *tcp = choosers.second;
    // A null group must be ignored: the chooser stays in the group it already has, which still
    // counts two buttons.
    serial->add_to_group(nullptr, 3);
    QCOMPARE(choosers.group.buttons().size(), 2);

    auto *area = serial->findChild<QScrollArea *>();
    QCOMPARE(area->maximumHeight(), 0);
    // The closed height is taken while the scroll area is folded to 0; it is the base for the sum
    // checked below and for the height after closing.
    const int closed = serial->sizeHint().height();

    serial->set_checked(true);
    QVERIFY(serial->is_checked());
    QTRY_VERIFY(area->maximumHeight() > 0 && serial->maximumHeight() > closed);
    // Opening is over once the minimum height has caught up with the maximum. Reading the height
    // before that could catch a value on the way.
    QTRY_COMPARE(serial->minimumHeight(), serial->maximumHeight());
    const int open = serial->maximumHeight();
    // The open chooser is exactly its closed height plus the unfolded area: 40 closed and 150 of
    // area would have to give 190.
    QCOMPARE(open, closed + area->maximumHeight());

    // Checking the other chooser closes the first through its own toggled signal.
    tcp->findChild<QRadioButton *>()->click();
    // The exclusive group unchecks the button within the click itself, so this needs no polling,
    // unlike the heights that follow.
    QVERIFY(!serial->is_checked());
    QTRY_COMPARE(area->maximumHeight(), 0);
    QTRY_COMPARE(serial->maximumHeight(), closed);
    QTRY_VERIFY(tcp->findChild<QScrollArea *>()->maximumHeight() > 0);
}

void TestChoosers::serial_defaults()
{
    FakeSerialPorts ports;
    RadioBtnSerial serial;
    // Type 4 is the optical port and 5 the other adapters; the property and type() have to report
    // the same number.
    QCOMPARE(serial.property("type_connection").toInt(), 4);
    QCOMPARE(serial.findChild<QRadioButton *>()->text(), QString("Последовательный порт"));
    QCOMPARE(serial.type(), 4);
    QCOMPARE(serial.baudrate(), 9600u);
    QCOMPARE(serial.stop_bits(), quint16(1));
    QCOMPARE(serial.parity(), quint16(0));
    // The fake was given no ports, so there is no selection and the name is empty.
    QCOMPARE(serial.port_name(), QString());

    // The texts of all combo boxes are pooled: the check is that each entry is offered somewhere
    // in the chooser, whichever box holds it.
    const auto combos = serial.findChildren<QComboBox *>();
    QStringList all;
    for (auto *c : combos)
        all << item_texts(c);
    for (const char *t : {"Оптический порт", "Прочие", "1", "1.5", "2", "NoParity", "EvenParity",
                          "OddParity", "SpaceParity", "MarkParity"})
        QVERIFY2(all.contains(QString::fromUtf8(t)), t);
}

void TestChoosers::serial_adapter_locks_line_settings()
{
    FakeSerialPorts ports;
    RadioBtnSerial serial;
    auto *baud = serial.findChild<BaudrateChooserWgt *>();
    // The optical adapter works with fixed line settings, so its rate cannot be edited.
    QVERIFY(!baud->isEnabled());

    serial.set_type(5);
    QCOMPARE(serial.type(), 5);
    QVERIFY(baud->isEnabled());
    // Values of the optical adapter stay, now editable.
    QCOMPARE(serial.baudrate(), 9600u);
    QCOMPARE(serial.stop_bits(), quint16(1));
    QCOMPARE(serial.parity(), quint16(0));

    // Stop bits and parity are passed as QSerialPort's enum values: 2 is TwoStop and 3 is
    // OddParity. All three values differ from the optical ones, so the reset below is visible.
    serial.set_baudrate(57600);
    serial.set_stop_bits(2);
    serial.set_parity(3);
    QCOMPARE(serial.baudrate(), 57600u);
    QCOMPARE(serial.stop_bits(), quint16(2));
    QCOMPARE(serial.parity(), quint16(3));

    // Going back to the optical adapter overwrites the user's values: 57600, 2 and 3 become 9600,
    // 1 and 0, and the fields are locked again.
    serial.set_type(4);
    QCOMPARE(serial.baudrate(), 9600u);
    QCOMPARE(serial.stop_bits(), quint16(1));
    QCOMPARE(serial.parity(), quint16(0));
    QVERIFY(!baud->isEnabled());
    // The stop bits and parity boxes are recognised by an entry that belongs to them, 1.5 or
    // OddParity. The adapter type box has neither and is left out, as it must stay usable.
    for (auto *c : serial.findChildren<QComboBox *>()) {
        if (item_texts(c).contains("1.5") || item_texts(c).contains("OddParity"))
            QVERIFY(!c->isEnabled());
    }
}

void TestChoosers::serial_setters_ignore_values_not_offered()
{
    FakeSerialPorts ports;
    RadioBtnSerial serial;
    // The optical type pins the line settings, so the setters are tried under type 5.
    serial.set_type(5);
    // In QSerialPort's numbering 3 is one and a half stop bits and the parity 4 is SpaceParity.
    // Neither is a default, so a setter that fell back to a default instead of ignoring a bad
    // value would be noticed.
    serial.set_stop_bits(3);
    serial.set_parity(4);
    // None of these three values is in its list: parity, for instance, goes from 0 straight to 2
    // in QSerialPort. An unknown value must leave the selection alone.
    serial.set_type(7);
    serial.set_stop_bits(9);
    serial.set_parity(1);
    QCOMPARE(serial.type(), 5);
    QCOMPARE(serial.stop_bits(), quint16(3));
    QCOMPARE(serial.parity(), quint16(4));
}

void TestChoosers::baudrate_fallback_data()
{
    QTest::addColumn<uint>("rate");
    QTest::addColumn<uint>("selected");
    // A rate that is not in the list selects 9600, neither the previous choice nor the initial
    // 115200. This differs from the stop bits and parity setters, which keep what they had.
    QTest::newRow("600 not offered") << 600u << 9600u;
    QTest::newRow("0 not offered") << 0u << 9600u;
    QTest::newRow("14400") << 14400u << 14400u;
    QTest::newRow("57600") << 57600u << 57600u;
    QTest::newRow("115200") << 115200u << 115200u;
}

void TestChoosers::baudrate_fallback()
{
    QFETCH(uint, rate);
    QFETCH(uint, selected);
    BaudrateChooserWgt chooser;
    QCOMPARE(chooser.baudrate(), 115200u);
    // Moves the chooser off its initial 115200; otherwise the 115200 row would pass even if
    // set_baudrate() did nothing.
    chooser.set_baudrate(38400);
    chooser.set_baudrate(rate);
    QCOMPARE(chooser.baudrate(), selected);
}

void TestChoosers::port_item_text_data()
{
    QTest::addColumn<bool>("has_pid");
    QTest::addColumn<int>("pid");
    QTest::addColumn<bool>("has_vid");
    QTest::addColumn<int>("vid");
    QTest::addColumn<QString>("text");
    QTest::newRow("no identifiers") << false << 0 << false << 0 << "ttyUSB0 FTDI A1";
    // The product identifier comes before the vendor identifier, both in hexadecimal without
    // padding, so 0x0403 is shown as 403.
    QTest::newRow("both, hex upper, no leading zeros")
        << true << 0x6001 << true << 0x0403 << "ttyUSB0 FTDI A1 6001 403";
    // The letters of the number are upper case: 0xea60 becomes EA60. With one identifier missing,
    // no gap or placeholder is left in the text.
    QTest::newRow("product only") << true << 0xea60 << false << 0 << "ttyUSB0 FTDI A1 EA60";
    QTest::newRow("vendor only") << false << 0 << true << 0x10c4 << "ttyUSB0 FTDI A1 10C4";
}

void TestChoosers::port_item_text()
{
    QFETCH(bool, has_pid);
    QFETCH(int, pid);
    QFETCH(bool, has_vid);
    QFETCH(int, vid);
    QFETCH(QString, text);
    FakeSerialPorts ports;
    SerialPortDescription p = FakeSerialPorts::port("ttyUSB0", "FTDI", "A1");
    // The flags decide whether an identifier is shown. In the first row both are off, and the
    // zeros do not appear in the text.
    p.has_product_identifier = has_pid;
    p.product_identifier = quint16(pid);
    p.has_vendor_identifier = has_vid;
    p.vendor_identifier = quint16(vid);
    // Has to be filled before the viewer is created, because the viewer loads the list while it is
    // constructed.
    ports.ports = {p};
    ComPortViewerWgt viewer;
    auto *combo = viewer.findChild<QComboBox *>();
    QCOMPARE(item_texts(combo), QStringList{text});
    // The port name is returned without the description, since it is what gets opened; the longer
    // text is for display only.
    QCOMPARE(viewer.current_port_name(), QString("ttyUSB0"));
}

void TestChoosers::port_list_reload_and_add()
{
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port("/dev/pts/3"), FakeSerialPorts::port("/dev/pts/4")};
    ComPortViewerWgt viewer;
    auto *combo = viewer.findChild<QComboBox *>();
    QCOMPARE(combo->count(), 2);

    // A gone port stays; a new one and a same-named port with another description are added.
    ports.ports = {FakeSerialPorts::port("/dev/pts/4"), FakeSerialPorts::port("/dev/pts/5"),
                   FakeSerialPorts::port("/dev/pts/4", "Other")};
    // Adding only appends. Of the three ports now reported, /dev/pts/4 with the FTDI text is
    // already listed, so two items become four, the new ones in the order reported.
    viewer.add_new_ports();
    QCOMPARE(item_texts(combo), (QStringList{"/dev/pts/3 FTDI S1", "/dev/pts/4 FTDI S1",
                                             "/dev/pts/5 FTDI S1", "/dev/pts/4 Other S1"}));

    // The button rebuilds the list from the current ports, so /dev/pts/3, which adding had kept,
    // goes and four items become three.
    viewer.findChild<QPushButton *>()->click();
    QCOMPARE(item_texts(combo), (QStringList{"/dev/pts/4 FTDI S1", "/dev/pts/5 FTDI S1",
                                             "/dev/pts/4 Other S1"}));
    QCOMPARE(viewer.findChild<QPushButton *>()->toolTip(), QString("Обновить COM-порт"));

    // With no ports left, a reload also clears the current name, so a port that is gone cannot be
    // connected to by mistake.
    ports.ports.clear();
    viewer.reload_ports();
    QCOMPARE(combo->count(), 0);
    QCOMPARE(viewer.current_port_name(), QString());
}

// Besides the listed ports, a typed device path is the port; a stored one comes back typed.
void TestChoosers::port_list_takes_a_typed_path()
{
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port("ttyUSB0")};
    ComPortViewerWgt viewer;
    auto *combo = viewer.findChild<QComboBox *>();
    QVERIFY(combo->isEditable());
    QCOMPARE(viewer.current_port_name(), QString("ttyUSB0"));
    // The field shows the text of the selected port, and typing would be mixed into it without
    // this.
    combo->lineEdit()->clear();
    // The spaces around the path are intended: the name must come back trimmed.
    QTest::keyClicks(combo->lineEdit(), " /dev/serial/by-id/usb-FTDI_A1-if00-port0 ");
    QCOMPARE(viewer.current_port_name(), QString("/dev/serial/by-id/usb-FTDI_A1-if00-port0"));
    QCOMPARE(combo->count(), 1); // typing adds no item

    // A name that belongs to a listed port finds its item although the item text also carries the
    // description.
    viewer.set_current_port_name("ttyUSB0");
    QCOMPARE(viewer.current_port_name(), QString("ttyUSB0"));
    viewer.set_current_port_name("/dev/pts/7");
    QCOMPARE(viewer.current_port_name(), QString("/dev/pts/7"));
    viewer.set_current_port_name(QString()); // nothing stored: the choice stays
    QCOMPARE(viewer.current_port_name(), QString("/dev/pts/7"));
}

void TestChoosers::system_enumerator_in_use_by_default()
{
    // The enumerator is handed out by reference, so comparing addresses tells which object is in
    // use.
    const SerialPortEnumerator *system = &serial_port_enumerator();
    QVERIFY(dynamic_cast<const SystemSerialPortEnumerator *>(system));
    {
        // Constructing the fake installs it and leaving the scope puts the system enumerator back,
        // which is what keeps tests from influencing one another.
        FakeSerialPorts ports;
        QCOMPARE(&serial_port_enumerator(), static_cast<const SerialPortEnumerator *>(&ports));
    }
    QCOMPARE(&serial_port_enumerator(), system);
    // The machine may have no serial ports at all; the loop then checks nothing and the test still
    // passes.
    for (const SerialPortDescription &port : system->available_ports())
        QVERIFY(!port.port_name.isEmpty());
}

void TestChoosers::port_list_signals_only_after_load()
{
    FakeSerialPorts ports;
    ports.ports = {FakeSerialPorts::port("ttyS0"), FakeSerialPorts::port("ttyS1")};
    ComPortViewerWgt viewer;
    QSignalSpy spy(&viewer, &ComPortViewerWgt::port_name_changed);
    QCOMPARE(spy.count(), 0);
    // The first port is selected after loading, so this is one real change and gives one signal.
    // It carries the bare port name, not the item text.
    viewer.findChild<QComboBox *>()->setCurrentIndex(1);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QString("ttyS1"));
    QCOMPARE(viewer.current_port_name(), QString("ttyS1"));
}

void TestChoosers::tcp_ip_leading_zeros_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("ip");
    // Each part is read as a decimal number: 010 gives 10, 000 gives 0, 001 gives 1 and 005 gives
    // 5. The zeros have to go because address parsers commonly take a leading zero as octal, which
    // would turn 010 into 8.
    QTest::newRow("mask padded") << "010.000.001.005" << "10.0.1.5";
    QTest::newRow("partly padded") << "192.168.001.020" << "192.168.1.20";
    QTest::newRow("plain") << "127.0.0.1" << "127.0.0.1";
    QTest::newRow("untouched editor") << "" << "0.0.0.0";
    QTest::newRow("all zeros") << "000.000.000.000" << "0.0.0.0";
}

void TestChoosers::tcp_ip_leading_zeros()
{
    QFETCH(QString, typed);
    QFETCH(QString, ip);
    RadioBtn_TCP tcp;
    QCOMPARE(tcp.ip(), QString("127.0.0.1"));
    QCOMPARE(tcp.port(), quint16(10022));
    QCOMPARE(tcp.property("type_connection").toInt(), 11);
    tcp.set_ip(typed);
    QCOMPARE(tcp.ip(), ip);
}

void TestChoosers::tcp_port_editor_range()
{
    IP_ParamsConnectionWgt editor;
    QCOMPARE(editor.port(), quint16(10022));
    auto *box = editor.findChild<QSpinBox *>();
    QCOMPARE(box->maximum(), 65535);
    QCOMPARE(box->minimum(), 0);
    for (const char *typed : {"65535", "65536"}) {
        // Selecting everything makes the first key replace the old number instead of adding to it.
        box->selectAll();
        QTest::keyClicks(box, typed);
        // Makes the spin box take over the typed text now; normally that may wait until the field
        // loses focus.
        box->interpretText();
        // The last digit of 65536 is refused while typing.
        QCOMPARE(box->value(), QString(typed) == "65535" ? 65535 : 6553);
    }
    editor.set_port(65535);
    QCOMPARE(editor.port(), quint16(65535));
    // In a Qt input mask 0 stands for an optional digit, so each part takes up to three digits and
    // may stay shorter.
    QCOMPARE(editor.findChild<QLineEdit *>()->inputMask(), QString("000.000.000.000"));
}

void TestChoosers::usb_modem_starts_on_scan_page()
{
    FakeSerialPorts ports;
    RadioBtnUSB_Modem usb;
    // At the start type() gives 13 while the property holds 1. After set_type() both carry the
    // same number, as the page test checks.
    QCOMPARE(usb.type(), 13u);
    QCOMPARE(usb.property("type_connection").toInt(), 1);
    // The scan page is the push button itself, not a container around it, so the cast of the
    // current page succeeds.
    auto *page = qobject_cast<QPushButton *>(usb.findChild<QStackedWidget *>()->currentWidget());
    QVERIFY(page);
    QCOMPARE(page->text(), QString("Поиск счетчиков"));
}

void TestChoosers::usb_modem_type_selects_page_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("page"); // class name or button caption of the page
    QTest::newRow("Vavoz4 тип1") << 10 << "BaudrateChooserWgt";
    QTest::newRow("Vavoz4 тип2") << 1 << "MeterNumberWgt";
    QTest::newRow("Vavoz4 тип2 группа") << 2 << "Конфигратор списка счетчиков";
    QTest::newRow("Lumov5 from another type") << 13 << "Поиск счетчиков";
}

void TestChoosers::usb_modem_type_selects_page()
{
    QFETCH(int, type);
    QFETCH(QString, page);
    FakeSerialPorts ports;
    RadioBtnUSB_Modem usb;
    // Type 13 is selected from the start, so this row first moves away to have a page change to
    // check. The spy is attached afterwards so that this extra step is not counted.
    if (type == 13)
        usb.set_type(2);
    QSignalSpy spy(&usb, &RadioBtnUSB_Modem::signal_connection_type_changed);
    usb.set_type(type);
    QCOMPARE(usb.type(), uint(type));
    QCOMPARE(usb.property("type_connection").toInt(), type);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).value<CONNECTION_TYPE>(), CONNECTION_TYPE(type));
    QWidget *current = usb.findChild<QStackedWidget *>()->currentWidget();
    // Two of the pages are plain push buttons and can be told apart only by caption, so 13 and 2
    // compare the text, while 10 and 1 compare the class name.
    auto *button = qobject_cast<QPushButton *>(current);
    QCOMPARE(button ? button->text() : QString(current->metaObject()->className()), page);

    // Selecting the already selected type still signals it once.
    usb.set_type(type);
    QCOMPARE(spy.count(), 2);
}

void TestChoosers::usb_modem_unknown_type_changes_nothing()
{
    FakeSerialPorts ports;
    RadioBtnUSB_Modem usb;
    // Starts from a type other than the initial 13, so that an unknown type falling back to the
    // initial one would be seen.
    usb.set_type(10);
    QSignalSpy spy(&usb, &RadioBtnUSB_Modem::signal_connection_type_changed);
    // 11 is the number the TCP chooser carries: valid in the panel, but not offered here. It must
    // change neither the type nor the property, and must not signal.
    usb.set_type(11);
    QCOMPARE(spy.count(), 0);
    QCOMPARE(usb.type(), 10u);
    QCOMPARE(usb.property("type_connection").toInt(), 10);
}

void TestChoosers::usb_modem_buttons_forward()
{
    FakeSerialPorts ports;
    RadioBtnUSB_Modem usb;
    QSignalSpy scan(&usb, &RadioBtnUSB_Modem::show_scan_meter);
    QSignalSpy list(&usb, &RadioBtnUSB_Modem::show_meter_configurator);
    // The search also returns buttons on pages that are not showing; click() works on them as long
    // as they are enabled, so the type need not be switched first.
    for (auto *b : usb.findChildren<QPushButton *>()) {
        if (b->text() == "Поиск счетчиков" || b->text() == "Конфигратор списка счетчиков")
            b->click();
    }
    QCOMPARE(scan.count(), 1);
    QCOMPARE(list.count(), 1);
}

void TestChoosers::usb_modem_type_combo_follows_check()
{
    GroupedChoosers<RadioBtnUSB_Modem, RadioBtn_TCP> choosers;
    RadioBtnUSB_Modem *usb = choosers.first;
    RadioBtn_TCP *other = choosers.second;
    QComboBox *type_combo = nullptr;
    // The chooser holds several combo boxes; only the one for the modem type lists Lumov5.
    for (auto *c : usb->findChildren<QComboBox *>())
        if (item_texts(c).contains("Lumov5"))
            type_combo = c;
    QVERIFY(type_combo);

    usb->update_type_combo_enabled();
    QVERIFY(!type_combo->isEnabled());
    // No explicit update follows the click: checking the radio button has to enable the box by
    // itself.
    usb->findChild<QRadioButton *>()->click();
    QVERIFY(type_combo->isEnabled());
    // The box needs both conditions, a checked button and an enabled chooser; here the button is
    // still checked.
    usb->setEnabled(false);
    usb->update_type_combo_enabled();
    QVERIFY(!type_combo->isEnabled());
    usb->setEnabled(true);
    // The group unchecks the modem chooser, which must lock its type box without being told to
    // update.
    other->findChild<QRadioButton *>()->click();
    QVERIFY(!type_combo->isEnabled());
}

void TestChoosers::server_and_meter_number_editor()
{
    RadioBtnServerLumo server;
    QCOMPARE(server.property("type_connection").toInt(), 12);
    QCOMPARE(server.meter_number(), 7722279);
    server.set_meter_number(8018622);
    QCOMPARE(server.meter_number(), 8018622);
    server.set_title("Сервер Lumo (требуется авторизация)");
    QCOMPARE(server.findChild<QRadioButton *>()->text(),
             QString("Сервер Lumo (требуется авторизация)"));

    MeterNumberWgt editor;
    auto *box = editor.findChild<QSpinBox *>();
    // Meter numbers here start at 1 and end at the largest int, which is what a QSpinBox can hold.
    QCOMPARE(box->minimum(), 1);
    QCOMPARE(box->maximum(), 2147483647);
    // 0 lies below the minimum and is raised to 1, so the editor cannot return 0 as a meter
    // number.
    editor.set_value(0);
    QCOMPARE(editor.value(), 1);
}

QTEST_MAIN(TestChoosers)
#include "test_choosers.moc"
