// The remote display in the main window: the page "Дисплей" read through the connection
// panel's display link, and the meter search window the controller makes with the window's
// key store, both on the scripted display over a pty pair; the window asks before it closes
// on a binding.

#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "display/meter_key_store.h"
#include "display/remote_display_scanner.h"
#include "display/remote_display_widget.h"
#include "display/t_model_found_meters.h"
#include "display/widget_display_scanner.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

// Drives the main window against a scripted display peer on the far end of a pty pair, each test
// with a line and a window of its own. The near end is put into the rig's port list before the
// window opens, and actions go through the controller or the widgets' buttons. Results are then
// checked on both sides: what the widgets show and what the peer has stored. Stored meter keys
// link the tests, since both the page and the search window bind with them.
class TestDisplayRoad : public QObject
{
    Q_OBJECT
private slots:
    void page_reads_the_connected_display();
    void search_window_binds_with_the_window_keys();
    void close_during_binding_asks_first_data();
    void close_during_binding_asks_first();
};

void TestDisplayRoad::page_reads_the_connected_display()
{
    // The peer's fields are set directly by the test, so server_id has to be in place before the
    // connect starts the reading.
    PeerOnPair<RemoteDisplayPeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    line.peer.server_id = "12345678";
    WindowRig r;
    r.ports.ports = {FakeSerialPorts::port(line.near_end())};
    MainWindow &w = r.open();
    auto *page = w.remote_display();
    QVERIFY(page);
    ConnectionMeterParams p;
    p.device_type = 1;
    p.connection_type = CONNECTION_DISPLAY;
    r.panel().apply_connection_params(p);
    w.connections()->btnConnectToDeviceClicked(true);
    WAIT_COMPARE(page->serial_field()->text(), QString("12345678"));
    WAIT_COMPARE(page->bound_field()->text(), QString("12345678"));
    QVERIFY(w.pages()->currentWidget()->isAncestorOf(page));
    // The key is added while the page is already connected, and the chooser must list its meter at
    // once, with no wait and no new connect.
    w.meter_key_store()->set_key(87654321, "Key-8765");
    QCOMPARE(page->meter_chooser()->itemText(0), QString("87654321"));
    w.resize(900, 600);
    w.show();
    save_shot(w, "display_page.png");
    w.connections()->btnConnectToDeviceClicked(false);
    QVERIFY(!page->serial_field()->isEnabled());
    QCOMPARE(w.pages()->currentIndex(), 0);
}

void TestDisplayRoad::search_window_binds_with_the_window_keys()
{
    PeerOnPair<RemoteDisplayPeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    // timings() gives a reference to shared settings, so a copy is taken before the assignment and
    // put back by the last line.
    const DisplayScanner::Timings saved = DisplayScanner::timings();
    DisplayScanner::timings() = {10, 40, 100};
    WindowRig r;
    r.ports.ports = {FakeSerialPorts::port(line.near_end())};
    MainWindow &w = r.open();
    auto *scanner = qobject_cast<WidgetDisplayScanner *>(w.connections()->scanner());
    QVERIFY(scanner);
    w.meter_key_store()->set_key(111, "Key-111");
    w.connections()->show_scan_meter();
    QCOMPARE(scanner->port(), line.near_end());
    scanner->start_button()->click();
    WAIT_COMPARE(scanner->scanner()->get_state(), MeterScanner_Connector::SCANNING);
    line.peer.heard = "6F00000033000" "1";
    // The first frame must have its row before heard is overwritten. Row 0 is the one bound below,
    // and its number has to be 111 for the stored key to be found.
    WAIT_COMPARE(scanner->model()->row_count(), 1);
    line.peer.heard = "DE00000033000" "1";
    WAIT_COMPARE(scanner->model()->row_count(), 2);
    save_shot(*scanner, "search_window.png");
    scanner->stop_button()->click();
    // Stopping goes over the line, so the peer is given time to leave scanner mode before the bind
    // needs the same line.
    WAIT_VERIFY(!line.peer.scanner_mode);
    scanner->table()->selectionModel()->select(scanner->model()->index(0, 0), QItemSelectionModel::Select);
    // The spy is made before the click, and wait() then needs an emission that arrives from the
    // event loop after the click has returned.
    QSignalSpy through(scanner, &DisplayScannerWindow::connect_through_display);
    scanner->bind_button()->click();
    QVERIFY(through.wait(3000));
    QCOMPARE(line.peer.server_key, QByteArray("Key-111"));
    QCOMPARE(line.peer.server_id, QByteArray("111"));
    DisplayScanner::timings() = saved;
}

// Qt Test runs this slot first, then the test once per row; rows are named after the button that
// answers the question.
void TestDisplayRoad::close_during_binding_asks_first_data()
{
    QTest::addColumn<bool>("agree");
    QTest::newRow("Нет") << false;
    QTest::newRow("Да") << true;
}

// The window closed right after "Привязать", the meter's number on its way: it asks as for a
// meter's write. "Нет" lets the display take the number and the key and be reset; "Да"
// closes with the key never sent and no box.
void TestDisplayRoad::close_during_binding_asks_first()
{
    QFETCH(bool, agree);
    PeerOnPair<RemoteDisplayPeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    WindowRig r;
    r.ports.ports = {FakeSerialPorts::port(line.near_end())};
    MainWindow &w = r.open();
    auto *page = w.remote_display();
    ConnectionMeterParams p;
    p.device_type = 1;
    p.connection_type = CONNECTION_DISPLAY;
    r.panel().apply_connection_params(p);
    w.connections()->btnConnectToDeviceClicked(true);
    // The peer was given no server_id here, so the page shows 0 where the first test showed
    // 12345678.
    WAIT_COMPARE(page->bound_field()->text(), QString("0"));
    // The connect's own reads must be finished first, so that the requests counted from here on
    // belong to the binding.
    WAIT_VERIFY(page->read_queue().empty());
    w.meter_key_store()->set_key(87654321, "Key-8765");
    page->meter_chooser()->setCurrentIndex(0);
    QSignalSpy sent(page, &RemoteDisplayWidget::request_display_data);
    r.prompts.clear();
    r.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
    page->bind_button()->click();
    // The click sends one request before it returns. No event loop is entered between here and
    // close(), so the binding is still unanswered when the window asks.
    QCOMPARE(sent.size(), 1);

    // close() returns whether the window accepted closing, so the expected result is the answer
    // itself: true for "Да", false for "Нет".
    QCOMPARE(w.close(), agree);
    QCOMPARE(questions_asked(r.prompts),
             QStringList{"Запись | Идёт запись (привязка дисплея к счётчику 87654321). Прервать её и закрыть "
                         "программу?"});
    if (!agree) {
        WAIT_COMPARE(r.prompts.messages(), QStringList{"Счетчик привязан"});
        QCOMPARE(line.peer.server_id, QByteArray("87654321"));
        QCOMPARE(line.peer.server_key, QByteArray("Key-8765"));
        // The reset is waited for separately, as it may reach the peer after the message box.
        WAIT_COMPARE(line.peer.resets, 1);
        return;
    }
    QVERIFY(page->running_write_name().isEmpty());
    WAIT_VERIFY(!page->serial_field()->isEnabled());
    // Still the single request from the click: the next step of the binding was never sent, which
    // the peer's empty key confirms.
    QCOMPARE(sent.size(), 1);
    QCOMPARE(r.prompts.messages(), QStringList());
    QVERIFY(line.peer.server_key.isEmpty());
}

QTEST_MAIN(TestDisplayRoad)
#include "test_display_road.moc"
