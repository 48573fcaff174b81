// A TCP error that leaves the socket connected, in the middle of a read through the main window
// against meter-sim over loopback TCP: the request on the line keeps its repeats, so the read
// takes the answer that still comes or ends as a read without one does.

#include "connection/connection_controller.h"
#include "dlms/gurux_controller.h"
#include "profiles/widget_log.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "tests/app/link_road.h"

#include <QTcpSocket>
#include <QtTest>

namespace {

// The meter connector's socket to the meter on `port`.
QTcpSocket *meter_socket(MainWindow &w, int port)
{
    DeviceConnector *connector = w.connections()->meter();
    if (!connector)
        return nullptr;
    for (QTcpSocket *socket : connector->findChildren<QTcpSocket *>())
        if (socket->state() == QAbstractSocket::ConnectedState && socket->peerPort() == port)
            return socket;
    return nullptr;
}

} // namespace

class TestConnectionErrorRoad : public QObject
{
    Q_OBJECT
private slots:
    void error_on_a_standing_socket_data();
    void error_on_a_standing_socket();
};

void TestConnectionErrorRoad::error_on_a_standing_socket_data()
{
    QTest::addColumn<bool>("answered"); // the meter answers after the error, or stays silent
    QTest::newRow("the answer comes after the error") << true;
    QTest::newRow("no answer comes") << false;
}

void TestConnectionErrorRoad::error_on_a_standing_socket()
{
    QFETCH(bool, answered);
    TcpSession s("maker-7.6.fixture", {"--keep-state", "--control"});
    TcpMeter &meter = s.meter;
    WindowRig &rig = s.rig;
    QVERIFY(meter.port > 0);
    QVERIFY(connect_and_read(rig));
    MainWindow &w = *rig.window;
    patient_serial_check(w);
    QTcpSocket *socket = meter_socket(w, meter.port);
    QVERIFY(socket);
    const AttemptTime attempt(answered ? TCP_HDLC_Connector::attempt_time_ms() : 800);
    if (!answered)
        w.link()->set_tmr_wait_answer_interval(150);
    widget_log *profiles = choose_load_profile(w, 5);
    rig.prompts.shown.clear();
    rig.notices.shown.clear();

    // As the read's first request leaves the link, before it reaches the socket: a network
    // error the socket survives (the connector tells the panel and the link, and keeps the
    // link), and for the silent case a meter that answers nothing from now on.
    QSignalSpy frames(w.link(), &GuruxController::signal_HDLC_to_device);
    int on_line = 0;
    bool muted = answered;
    const QMetaObject::Connection error_then = QObject::connect(
        w.link(), &GuruxController::signal_HDLC_to_device, [&] {
            if (on_line || !profiles->is_reading())
                return;
            on_line = frames.size();
            if (!answered)
                muted = meter.command("mute");
            emit socket->errorOccurred(QAbstractSocket::NetworkError);
        });
    w.slot_action_read_data();
    WAIT_VERIFY_WITH_TIMEOUT(on_line > 0, read_timeout_ms);
    QObject::disconnect(error_then);
    QVERIFY(muted);
    QCOMPARE(socket->state(), QAbstractSocket::ConnectedState);
    QCOMPARE(panel_message(rig), QStringLiteral("Ошибка: ошибка сети"));

    if (answered) {
        // The read takes its answers and ends as a read does.
        WAIT_VERIFY_WITH_TIMEOUT(!profiles->is_reading() && !w.is_tabs_locked(), read_timeout_ms);
        QCOMPARE(profiles->pdu_model()->rowCount(), 5);
        QCOMPARE(boxes(rig), QStringList());
        QCOMPARE(meter_socket(w, meter.port), socket);
        return;
    }
    // The request goes out twice more, then the read ends as one without an answer does.
    WAIT_VERIFY_WITH_TIMEOUT(frames.size() >= on_line + 2, read_timeout_ms);
    expect_disconnected(rig, TAB_PROFILES);
}

QTEST_MAIN(TestConnectionErrorRoad)
#include "test_connection_error_road.moc"
