// The meter search window "Поиск ПУ": opened from the connection panel on the panel's port,
// the table of meters heard, the binding of the selected meter and the connection through
// the display that follows.

#include "common/constants.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "connection/device_connector_wgt.h"
#include "display/meter_key_dialog.h"
#include "display/meter_key_store.h"
#include "display/remote_display_scanner.h"
#include "display/t_model_found_meters.h"
#include "display/widget_display_scanner.h"
#include "tests/display/display_rig.h"
#include "tests/support/fake_serial_ports.h"
#include "tests/support/fakes/scripted_connector.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTableView>
#include <QtTest>

namespace {

// The panel on the display's port, the controller making the real window, the key store.
struct WindowRig : DisplayRig
{
    FakeSerialPorts ports;
    MeterKeyStore keys;
    // Shared by the scripted connectors the controller makes; its count of them shows whether a
    // connection was started.
    ScriptedConnector::Script script;
    DeviceConnectorWgt *panel = nullptr;
    ConnectionController *controller = nullptr;

    WindowRig()
    {
        // The lambda uses this rig's key store, so the windows made through it look for keys where
        // the tests put them. It captures this and must not outlive the rig.
        set_display_scanner_maker([this] { return new WidgetDisplayScanner(&keys); });
        ports.ports = {FakeSerialPorts::port(port())};
        panel = new DeviceConnectorWgt;
        panel->update_com_ports();
        panel->add_new_com_ports();
        ConnectionMeterParams p;
        p.device_type = 0;
        // Not the display's own connection type: this is the meter connection that follows a
        // binding, and the one for which a scripted connector is substituted below.
        p.connection_type = CONNECTION_VAVOZ4_TYPE2;
        panel->apply_connection_params(p);
        controller = new ConnectionController(panel);
        // As the main window wires the panel's button.
        QObject::connect(panel, &DeviceConnectorWgt::show_scan_meter, controller,
                         &ConnectionController::show_scan_meter);
        // Replaces the real connector, so the connection after a binding needs no meter and does
        // not open the serial port.
        controller->set_connector_maker(CONNECTION_VAVOZ4_TYPE2, [this](const DeviceConnectorWgt &) {
            return new ScriptedConnector(script);
        });
    }
    ~WindowRig()
    {
        // The controller was given the panel's address, so it goes first. The maker is reset
        // because its lambda would otherwise point into a destroyed rig; the members it uses are
        // still alive at this point.
        delete controller;
        delete panel;
        set_display_scanner_maker({});
    }
    // Null when the controller has no scanner window or one of another class.
    WidgetDisplayScanner *window() const { return qobject_cast<WidgetDisplayScanner *>(controller->scanner()); }
    // Opens the window through the panel's button.
    WidgetDisplayScanner *open()
    {
        // The button is found by its label, so changing the text on the panel means changing it
        // here; with no match nothing is clicked and the result is whatever window exists already.
        for (QPushButton *b : panel->findChildren<QPushButton *>())
            if (b->text() == "Поиск счетчиков")
                b->click();
        return window();
    }
};

QModelIndex number_cell(WidgetDisplayScanner *w, int row)
{
    return w->model()->index(row, 0);
}

// Select adds to the selection, so clearing first makes the given rows the whole selection, and
// several rows can be selected at once. Column 0 is used because cells of the type column cannot
// be selected.
void select_cells(WidgetDisplayScanner *w, const QList<int> &rows)
{
    w->table()->selectionModel()->clearSelection();
    for (int row : rows)
        w->table()->selectionModel()->select(number_cell(w, row), QItemSelectionModel::Select);
}

} // namespace

class TestSearchWindow : public QObject
{
    Q_OBJECT
private slots:
    void opens_on_the_panels_port();
    void search_lists_each_meter_once();
    void type_names_data();
    void type_names();
    void model_rules();
    void bind_refusals();
    void copy_and_menu();
    void keyboard_selection_binds_and_connects();
    void silent_display_and_serial_error();
    void bind_without_key_asks_for_it();
    void display_not_acknowledging_the_key();
};

void TestSearchWindow::opens_on_the_panels_port()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // Switched on before the window exists, to check that the controller hands the setting on when
    // it makes the window.
    r.controller->enable_log_exchange(true);
    WidgetDisplayScanner *w = r.open();
    QVERIFY(w);
    QVERIFY(w->isVisible());
    QCOMPARE(w->port(), r.port());
    QVERIFY(w->is_log_exchange());
    QCOMPARE(w->windowTitle(), QString("Поиск ПУ"));
    QCOMPARE(w->windowModality(), Qt::ApplicationModal);
    QCOMPARE(w->size(), QSize(640, 600));
    QVERIFY(w->windowFlags() & Qt::WindowCloseButtonHint);
    QCOMPARE(w->status_text(), QString("Поиск остановлен"));
    // Before the first search all four buttons are enabled; their states begin to differ once a
    // search starts.
    for (QPushButton *b : {w->start_button(), w->stop_button(), w->clear_button(), w->bind_button()}) {
        QVERIFY(b->isEnabled());
        QCOMPARE(b->font().pointSize(), 10);
    }
    QCOMPARE(w->bind_button()->text(), QString("Установить соединение с ПУ"));
    w->close();
}

void TestSearchWindow::search_lists_each_meter_once()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    w->start_button()->click();
    QCOMPARE(w->status_text(), QString("Идет поиск ПУ..."));
    // Heard after the search began (a packet held from before is not reported).
    QTRY_COMPARE(w->scanner()->get_state(), MeterScanner_Connector::SCANNING);
    // Set once scanning has begun: a beacon held from before would be taken as old and suppressed.
    r.peer.heard = beacon(12345678, 51, 1);
    QVERIFY(!w->start_button()->isEnabled());
    QVERIFY(!w->bind_button()->isEnabled());
    QVERIFY(w->stop_button()->isEnabled());
    QTRY_COMPARE(w->model()->row_count(), 1);
    // The display hands out the same beacon on every poll. Waiting for two refused inserts proves
    // that repeats did reach the table, so the single row is not just a matter of checking too
    // early.
    QTRY_VERIFY(r.log.count("is inserted: false") >= 2);
    QCOMPARE(r.log.count("Found meter: number: 12345678 is inserted: true"), 1);
    QCOMPARE(w->model()->row_count(), 1);
    w->stop_button()->click();
    QCOMPARE(w->status_text(), QString("Поиск остановлен"));
    QVERIFY(w->bind_button()->isEnabled());
    // The window shows the stop at once, but the display leaves scanner mode after an exchange
    // over the line, so this has to wait.
    QTRY_VERIFY(!r.peer.scanner_mode);

    // A second search keeps the rows of the first; closing the window stops it.
    w->start_button()->click();
    QTRY_COMPARE(w->scanner()->get_state(), MeterScanner_Connector::SCANNING);
    r.peer.heard = beacon(222, 51, 1);
    QTRY_COMPARE(w->model()->row_count(), 2);
    // The first meter is still in row 0: starting a search does not clear the table, the clear
    // button does.
    QCOMPARE(w->model()->index(0, 0).data().toUInt(), 12345678u);
    w->close();
    // Closing has the effect of the stop button, including telling the display to leave scanner
    // mode.
    QVERIFY(w->start_button()->isEnabled());
    QTRY_VERIFY(!r.peer.scanner_mode);
    w->clear_button()->click();
    QCOMPARE(w->model()->row_count(), 0);
    QCOMPARE(w->selected_meter(), 0u);
}

void TestSearchWindow::type_names_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    // The expected name is taken from the table itself, so the row checks the lookup and not the
    // wording. Code 0 gives "Unknown", while a code absent from the table gives the fallback
    // "Неизвестно".
    QTest::newRow("51") << 51 << device_type_names.value(51);
    QTest::newRow("0") << 0 << QString("Unknown");
    QTest::newRow("unknown code") << 250 << QString("Неизвестно");
}

void TestSearchWindow::type_names()
{
    QFETCH(int, code);
    QFETCH(QString, name);
    // Keeps the fallback row honest: if code 250 were ever added to the table, this fails instead
    // of testing the wrong thing.
    QVERIFY(!device_type_names.contains(250));
    WidgetDisplayScanner w;
    w.add_found_meter(10, TalmirTypes(code));
    QCOMPARE(w.model()->index(0, 1).data().toString(), name);
}

void TestSearchWindow::model_rules()
{
    TModelFoundMeters m;
    QCOMPARE(m.columnCount(), 2);
    QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QString("Номер ПУ"));
    QCOMPARE(m.headerData(1, Qt::Horizontal).toString(), QString("Тип"));
    QCOMPARE(m.headerData(0, Qt::Vertical).toString(), QString("   "));
    QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QSignalSpy inserted(&m, &QAbstractItemModel::rowsInserted);
    m.add_meter(5, "x");
    QCOMPARE(inserted.count(), 1);
    QVERIFY(m.contains_meter(5));
    QVERIFY(!m.contains_meter(6));
    QCOMPARE(m.flags(m.index(0, 0)), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    // The type cell can be neither selected nor enabled, so a selection consists of number cells,
    // one per meter.
    QCOMPARE(m.flags(m.index(0, 1)), Qt::NoItemFlags);
    QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    QVERIFY(!m.data(m.index(1, 0)).isValid());
    // Without a role setData() uses Qt::EditRole, which the model accepts; the same call with
    // DisplayRole is refused and leaves "y" in place.
    QVERIFY(m.setData(m.index(0, 1), "y"));
    QVERIFY(!m.setData(m.index(0, 1), "z", Qt::DisplayRole));
    QCOMPARE(m.index(0, 1).data().toString(), QString("y"));
}

void TestSearchWindow::bind_refusals()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    w->add_found_meter(111, TalmirTypes(51));
    w->add_found_meter(222, TalmirTypes(51));
    // Meter 222 has no key on purpose. The first click is refused for two selected rows, although
    // one of them has a key; the second gets past that condition and fails on the key.
    r.keys.set_key(111, "Key-111");
    select_cells(w, {0, 1});
    w->bind_button()->click();
    select_cells(w, {1});
    w->bind_button()->click();
    QCOMPARE(r.prompts.messages(), (QStringList{"Выберите только один номер ПУ", "Не найден ключ для ПУ 222"}));
    QCOMPARE(r.prompts.shown[0].title, QString("Информация"));
    // Gives a command sent by mistake time to reach the display before the list is checked.
    QTest::qWait(50);
    QVERIFY(r.peer.commands.isEmpty());
    w->close();
}

void TestSearchWindow::copy_and_menu()
{
    WidgetDisplayScanner w;
    w.show();
    w.add_found_meter(111, TalmirTypes(51));
    w.add_found_meter(222, TalmirTypes(51));
    // A known text shows that copying with nothing selected leaves the clipboard alone instead of
    // emptying it.
    QApplication::clipboard()->setText("before");
    w.copy_meters_to_clipboard();
    QCOMPARE(QApplication::clipboard()->text(), QString("before"));
    select_cells(&w, {0, 1});
    w.copy_meters_to_clipboard();
    // One number per line in table order, with no line break at the end.
    QCOMPARE(QApplication::clipboard()->text(), QString("111\n222"));

    // A click below the rows shows no menu; one on a selected row does.
    w.slotCustomMenuRequested(QPoint(5, w.table()->viewport()->height() - 2));
    QVERIFY(!w.context_menu()->isVisible());
    // The position is in viewport coordinates, as visualRect() returns them.
    w.slotCustomMenuRequested(w.table()->visualRect(number_cell(&w, 0)).center());
    QVERIFY(w.context_menu()->isVisible());
    QCOMPARE(w.context_menu()->actions().value(0)->text(), QString("Копировать"));
    // Hidden by hand, or the last check would still see the menu from this click.
    w.context_menu()->hide();
    w.table()->selectionModel()->clearSelection();
    w.slotCustomMenuRequested(w.table()->visualRect(number_cell(&w, 0)).center());
    QVERIFY(!w.context_menu()->isVisible());
}

void TestSearchWindow::keyboard_selection_binds_and_connects()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    // Both meters have a key, so binding the wrong one would not be stopped by a missing key but
    // would show in the commands below.
    r.keys.set_key(111, "Key-111");
    r.keys.set_key(222, "Key-222");
    w->start_button()->click();
    QTRY_COMPARE(w->scanner()->get_state(), MeterScanner_Connector::SCANNING);
    r.peer.heard = beacon(111, 51, 1);
    // The second meter is not sent until the first is in the table, which fixes the rows: 111 in
    // row 0, 222 in row 1.
    QTRY_COMPARE(w->model()->row_count(), 1);
    r.peer.heard = beacon(222, 51, 1);
    QTRY_COMPARE(w->model()->row_count(), 2);
    w->stop_button()->click();
    QTRY_VERIFY(!r.peer.scanner_mode);

    // Click the first meter, then move the selection to the second with the keyboard.
    w->table()->setFocus();
    QTest::mouseClick(w->table()->viewport(), Qt::LeftButton, {},
                      w->table()->visualRect(number_cell(w, 0)).center());
    // Fixes the starting point: after the key press the selection has to have moved with the
    // cursor, so that the meter bound is 222 and not the one that was clicked.
    QCOMPARE(w->selected_meter(), 111u);
    QTest::keyClick(w->table(), Qt::Key_Down);
    QCOMPARE(w->table()->selectionModel()->selectedIndexes(), QModelIndexList{number_cell(w, 1)});
    // Drops the commands of the search, so that the list starts with the binding.
    r.peer.commands.clear();
    const int made = r.script.made;
    QSignalSpy through(w, &DisplayScannerWindow::connect_through_display);
    w->bind_button()->click();
    QVERIFY(through.wait(3000));
    QCOMPARE(r.peer.commands.mid(0, 3),
             (QStringList{"AT+SR_SERVER_ID=222", "AT+SR_SERVER_KEY=Key-222", "AT+RESET"}));
    QCOMPARE(r.peer.server_id, QByteArray("222"));
    // The port is free for the connection that follows, which the controller has made.
    QVERIFY(!w->scanner()->connector());
    // Opening the port from here proves that it was really given up. The scripted connector that
    // was made does not take it.
    QSerialPort port(r.port());
    QVERIFY(port.open(QIODevice::ReadWrite));
    QVERIFY(!w->isVisible());
    // Exactly one connection follows the binding, compared with the count taken before the click.
    QCOMPARE(r.script.made, made + 1);
    QVERIFY(r.log.contains("Binded. Connecting to meter..."));
}

void TestSearchWindow::silent_display_and_serial_error()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    // Silent before the search starts, so not even the first command is answered.
    r.peer.silent = true;
    w->start_button()->click();
    QTRY_COMPARE(r.prompts.shown.size(), 1);
    QCOMPARE(r.prompts.shown[0].title, QString("Нет данных от дисплея"));
    QCOMPARE(r.prompts.shown[0].text, QString("Проверьте подключение к дисплею."));
    // The buttons stay as they are.
    QCOMPARE(w->status_text(), QString("Идет поиск ПУ..."));
    // Called directly in place of a real serial error. Unlike the display's silence, it puts the
    // window back into the stopped state.
    w->meter_scanner_disconnected_on_error();
    QCOMPARE(w->status_text(), QString("Поиск остановлен"));
    QVERIFY(w->start_button()->isEnabled());
    QVERIFY(!w->stop_button()->isEnabled());
    w->on_disconnect_start(50);
    // The two direct calls above add one box between them to the one about the missing data.
    QCOMPARE(r.prompts.shown.size(), 2);
    w->close();
}

void TestSearchWindow::bind_without_key_asks_for_it()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    w->add_found_meter(333, TalmirTypes(51));
    select_cells(w, {0});
    const QString secret = "Typed-Key-333";
    // Registered before the click that opens the dialog. Capturing by reference is enough here, as
    // the secret lives until the end of the test.
    r.dialogs.answer([&](QDialog &d) {
        auto &dialog = static_cast<MeterKeyDialog &>(d);
        QTest::keyClicks(dialog.key_field(), secret);
        dialog.bind_button()->click();
        return dialog.result();
    });
    QSignalSpy through(w, &DisplayScannerWindow::connect_through_display);
    w->bind_button()->click();
    // A typed key carries the binding on without a second click, through to the signal that starts
    // the connection.
    QVERIFY(through.wait(3000));
    QCOMPARE(r.peer.server_id, QByteArray("333"));
    QCOMPARE(r.peer.server_key, secret.toLatin1());
    QCOMPARE(r.keys.key(333), secret);
    // Reads the stored value without the key store, to see that what lies in the settings is not
    // the plain key.
    QVERIFY(!QSettings().value("display_meter_keys/333").toByteArray().contains(secret.toLatin1()));
    for (const QString &line : r.log.lines())
        QVERIFY2(!line.contains(secret), qPrintable(line));
}

void TestSearchWindow::display_not_acknowledging_the_key()
{
    WindowRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    WidgetDisplayScanner *w = r.open();
    w->add_found_meter(111, TalmirTypes(51));
    r.keys.set_key(111, "Key-111");
    r.peer.acknowledge_key = false;
    select_cells(w, {0});
    QSignalSpy through(w, &DisplayScannerWindow::connect_through_display);
    w->bind_button()->click();
    // The message appears after all tries for the key have run out, hence the longer limit.
    QTRY_COMPARE_WITH_TIMEOUT(r.prompts.messages(),
                              QStringList{"Привязка не выполнена: дисплей не подтвердил ключ счетчика."},
                              5000);
    QCOMPARE(r.prompts.shown[0].title, QString("Ошибка привязки"));
    // Time for a late reset or connection signal to turn up before their absence is checked.
    QTest::qWait(300);
    QCOMPARE(through.count(), 0);
    QCOMPARE(r.peer.resets, 0);
    QCOMPARE(r.peer.commands.count("AT+SR_SERVER_KEY=Key-111"), DisplayScanner::bind_tries);
    // After a successful binding the window disappears; after a failed one it stays, so the user
    // can try again.
    QVERIFY(w->isVisible());
    w->close();
}

// Provides main() with the application object that the widgets need; the moc output follows
// because the test class is declared in this .cpp.
QTEST_MAIN(TestSearchWindow)
#include "test_search_window.moc"
