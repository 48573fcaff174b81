// The modem board in the main window: chosen in the connection panel, reached over a serial
// port (the board simulator on a pty pair) or over TCP (the same simulator on a loopback
// port), its page fills the modem board tab with the board's values; the window asks before
// it closes on the board's write.

#include "connection/connection_choosers.h"
#include "connection/connection_controller.h"
#include "connection/device_connector.h" // connection_controller.h needs the complete type
#include "modem/km470_fields_wgt.h"
#include "modem/km470_wgt.h"
#include "modem/meta_types.h"
#include "tests/app/board_road.h"
#include "tests/app/screenshot.h"
#include "tests/app/window_rig.h"
#include "tests/support/peers/serial_peers.h"
#include "tests/support/pty_pair.h"

#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

namespace {

void check_filled(MainWindow &w, KM470Wgt *page)
{
    WAIT_COMPARE(page->serial_number_label()->text(), QString("470123"));
    QCOMPARE(page->version_label()->text(), QString("KM-470 ZUL F1.75"));
    QCOMPARE(page->frequency_range_label()->text(), QString("Ru"));
    const ExternalModuleSettings s = page->fields_wgt()->get_settings();
    QCOMPARE(s.apn, QString("internet"));
    QCOMPARE(s.host, QString("10.0.0.1"));
    QCOMPARE(int(s.port), 8080);
    QCOMPARE(page->fields_wgt()->get_sim2_settings().apn, QString("apn2"));
    QVERIFY(w.pages()->currentWidget()->isAncestorOf(page));
    QCOMPARE(w.modem_board_tabs()->currentWidget(), page);
    QCOMPARE(w.modem_board_tabs()->tabText(0), QString("Модем ЗУЛ-1"));
    // Firmware from 1.60 on enables the update tab.
    QVERIFY(w.modem_board_tabs()->isTabEnabled(1));
}

} // namespace

class TestModemBoardRoad : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { register_modem_meta_types(); }
    void over_serial();
    void over_tcp();
    void close_during_a_write_asks_first_data();
    void close_during_a_write_asks_first();
};

void TestModemBoardRoad::over_serial()
{
    PeerOnPair<ModemBoardPeer> line;
    if (!line.ok())
        QSKIP("socat is not available");
    line.peer.fill_settings();
    WindowRig r;
    r.ports.ports = {FakeSerialPorts::port(line.near_end())};
    MainWindow &w = r.open();
    KM470Wgt *page = w.modem_board_page();
    QVERIFY(page);
    ConnectionMeterParams p;
    p.device_type = 2;
    p.connection_type = CONNECTION_KM470_SERIAL;
    r.panel().apply_connection_params(p);
    w.connections()->btnConnectToDeviceClicked(true);
    check_filled(w, page);
    QVERIFY(!page->is_tcp_mode());
    QVERIFY(page->reset_button()->isEnabled());
    w.resize(1100, 1000);
    w.show();
    save_shot(w, "modem_board_serial.png");
    w.connections()->btnConnectToDeviceClicked(false);
    WAIT_VERIFY(page->version_label()->text().isEmpty());
    QCOMPARE(w.pages()->currentIndex(), 0);
}

void TestModemBoardRoad::over_tcp()
{
    ModemBoardPeer board;
    board.fill_settings();
    QVERIFY(board.listen_tcp());
    WindowRig r;
    MainWindow &w = r.open();
    KM470Wgt *page = w.modem_board_page();
    ConnectionMeterParams p;
    p.device_type = 2;
    p.connection_type = CONNECTION_KM470_TCP;
    p.ip = "127.0.0.1";
    p.port = board.tcp_port();
    r.panel().apply_connection_params(p);
    for (auto *tcp : r.panel().findChildren<RadioBtn_TCP *>()) {
        tcp->set_ip("127.0.0.1");
        tcp->set_port(board.tcp_port());
    }
    QCOMPARE(int(r.panel().connection_type()), int(CONNECTION_KM470_TCP));
    // The window tells the page its link when the panel's choice changes.
    WAIT_VERIFY(page->is_tcp_mode());
    QVERIFY(!page->reset_button()->isEnabled());
    w.connections()->btnConnectToDeviceClicked(true);
    check_filled(w, page);
    QVERIFY(page->is_tcp_mode());
    QVERIFY(!page->reset_button()->isEnabled());
    w.resize(1100, 1000);
    w.show();
    save_shot(w, "modem_board_tcp.png");
    w.connections()->btnConnectToDeviceClicked(false);
    WAIT_VERIFY(page->version_label()->text().isEmpty());
}

void TestModemBoardRoad::close_during_a_write_asks_first_data()
{
    add_close_rows();
}

// The window closed right after "Записать", its first request on the line: it asks as for a
// meter's write. "Нет" lets the board take the whole write (16 AT commands of a 1.75 board,
// or the three TCP requests) and say so; "Да" closes with nothing more sent and no box.
void TestModemBoardRoad::close_during_a_write_asks_first()
{
    QFETCH(bool, tcp);
    QFETCH(bool, agree);
    BoardRoad road(tcp);
    if (!road.open())
        QSKIP("the board cannot be reached");
    road.connect_board();
    WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
    KM470Wgt *page = road.page;
    QSignalSpy sent(page, &KM470Wgt::request_km470_data);
    // What the board has received: AT commands, or TCP requests.
    const auto received
        = [&] { return tcp ? road.board().tcp_requests.size() : road.board().commands.size(); };
    const int before = received();
    road.r.prompts.clear();
    road.r.prompts.answer_question(agree ? QMessageBox::Yes : QMessageBox::No);
    page->write_button()->click();
    QCOMPARE(sent.size(), 1);

    QCOMPARE(road.w->close(), agree);
    QCOMPARE(questions_asked(road.r.prompts),
             QStringList{"Запись | Идёт запись (настройки модема ЗУЛ-1). Прервать её и закрыть программу?"});
    if (!agree) {
        WAIT_COMPARE_WITH_TIMEOUT(road.r.prompts.messages(),
                                  QStringList{"Запись параметров завершена успешно."}, 10000);
        QCOMPARE(received() - before, tcp ? 3 : 16);
        QCOMPARE(sent.size(), tcp ? 3 : 16);
        return;
    }
    QVERIFY(!page->is_writing());
    WAIT_VERIFY(!page->is_connected());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(road.r.prompts.messages(), QStringList());
}

QTEST_MAIN(TestModemBoardRoad)
#include "test_modem_board_road.moc"
