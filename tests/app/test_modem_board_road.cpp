// The modem board in the main window: chosen in the connection panel, reached over a serial
// port (the board simulator on a pty pair) or over TCP (the same simulator on a loopback
// port), its page fills the modem board tab with the board's values; the window asks before
// it closes on the board's write, and a write cut by a disconnect, a lost link or "Стоп" says
// how far it went.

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
    void cut_write_says_how_far_it_went_data();
    void cut_write_says_how_far_it_went();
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
    const int before = road.received();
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
        QCOMPARE(road.received() - before, tcp ? 3 : 16);
        QCOMPARE(sent.size(), tcp ? 3 : 16);
        return;
    }
    QVERIFY(!page->is_writing());
    WAIT_VERIFY(!page->is_connected());
    QCOMPARE(sent.size(), 1);
    QCOMPARE(road.r.prompts.messages(), QStringList());
}

void TestModemBoardRoad::cut_write_says_how_far_it_went_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("cause");
    const QString cut = QStringLiteral("Запись настроек модема ЗУЛ-1 прервана: ");
    const QString stopped = QStringLiteral("Запись настроек модема ЗУЛ-1 остановлена.");
    for (bool tcp : {false, true}) {
        const char *link = tcp ? "TCP" : "serial";
        QTest::addRow("%s, the user's disconnect", link)
            << tcp << "disconnect" << cut + "соединение отключено пользователем.";
        QTest::addRow("%s, the link lost", link) << tcp << "lost" << cut + "нет связи с модемом.";
        QTest::addRow("%s, Стоп", link) << tcp << "stop" << stopped;
    }
    // Over TCP a silent board's request is named in its own box (the page's TCP road test).
    QTest::addRow("serial, the board silent") << false << "silent" << cut + "модем не ответил.";
}

// The board leaves one part of the write unanswered (the heartbeat, the 7th of 16 AT commands,
// or the SIM2 request, the 2nd of 3 over TCP) while the user disconnects, the link goes, the
// window's "Стоп" is pressed or the answer wait runs out: one box says why the write was cut and
// how far it went, as the board's trace shows it, the status says it was cut, and nothing more
// reaches the board, also when the board's late answer comes after the stop.
void TestModemBoardRoad::cut_write_says_how_far_it_went()
{
    QFETCH(bool, tcp);
    QFETCH(QString, how);
    QFETCH(QString, cause);
    BoardRoad road(tcp);
    if (!road.open())
        QSKIP("the board cannot be reached");
    road.connect_board();
    WAIT_VERIFY_WITH_TIMEOUT(road.read_done(), 10000);
    KM470Wgt *page = road.page;
    page->set_answer_timeout(60000);
    ModemBoardPeer &board = road.board();
    const int on_line = tcp ? 2 : 7;
    if (tcp)
        board.unanswered << RequestSim2Settings;
    else
        board.script("AT+USER.5=", {});
    const int before = road.received();
    QSignalSpy sent(page, &KM470Wgt::request_km470_data);
    QSignalSpy status(page, &KM470Wgt::signal_write_status);
    road.r.prompts.clear();
    page->write_button()->click();
    WAIT_VERIFY_WITH_TIMEOUT(road.received() - before == on_line, 10000);
    if (!tcp)
        QVERIFY(board.commands.last().startsWith("AT+USER.5="));

    QSignalSpy replies(road.w->connections(), &ConnectionController::data_from_display_recieved);
    if (how == "disconnect") {
        road.w->connections()->btnConnectToDeviceClicked(false);
    } else if (how == "lost") {
        if (tcp)
            board.drop_tcp_client();
        else
            road.line->pair.stop();
    } else if (how == "silent") {
        page->set_answer_timeout(300);
    } else {
        QAction *stop = window_action(*road.w, "Остановить чтение счетчика (CTRL+D)");
        QVERIFY(stop && stop->isEnabled());
        stop->trigger();
        QVERIFY(!page->is_writing());
        // The board answers the command on the line after all: nothing follows it.
        if (!tcp) {
            board.send("+USER.5=60\r\nOK\r\n");
            QVERIFY(replies.wait(10000));
            QCoreApplication::sendPostedEvents();
        }
    }
    WAIT_VERIFY_WITH_TIMEOUT(!road.r.prompts.shown.isEmpty(), 10000);
    QVERIFY(!page->is_writing());
    QCOMPARE(road.r.prompts.shown.first().title, QString("Запись параметров"));
    // What the trace shows: the board answered the parts before the one on the line.
    const QStringList details
        = tcp ? QStringList{"Модем принял: %1.",
                            "Без ответа модема осталась запись: SIM2; модем мог её принять.",
                            "Не записано: настройки модема."}
              : QStringList{
                  "Модем принял: APN %1, логин и пароль %1, адрес и порт сервера, тип аутентификации %1, "
                  "используемая SIM-карта, тип сети %1.",
                  "Без ответа модема осталась запись: период отправки хартбита; модем мог её принять.",
                  "Не записано: скорость интерфейса RS485, порт локального TCP сервера, режим клиента, "
                  "подтверждение настроек (AT+USER.6=1), APN SIM2, логин и пароль SIM2, тип "
                  "аутентификации SIM2, тип сети SIM2, параметры ретрансляции Lumo."};
    const QString rest
        = "Модем может хранить часть записанного. Считайте настройки, чтобы увидеть, что в нём.";
    QCOMPARE(road.r.prompts.messages(),
             QStringList{
                 (QStringList{cause} + details + QStringList{rest}).join('\n').arg("SIM1 (боковой слот)")});
    QCOMPARE(status.size(), 1);
    QCOMPARE(status.first().first().toString(), QString("Запись прервана"));
    WAIT_COMPARE(road.w->state_text(), QString("Запись прервана"));
    if (how == "stop") {
        // A second stop, with nothing left to stop, keeps how the write ended.
        window_action(*road.w, "Остановить чтение счетчика (CTRL+D)")->trigger();
        QCoreApplication::processEvents();
        QCOMPARE(road.w->state_text(), QString("Запись прервана"));
    }
    QCOMPARE(road.received() - before, on_line);
    QCOMPARE(sent.size(), on_line);
    QCOMPARE(page->is_connected(), how == "stop" || how == "silent");
}

QTEST_MAIN(TestModemBoardRoad)
#include "test_modem_board_road.moc"
