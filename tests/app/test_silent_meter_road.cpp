// A meter that falls silent in the middle of a profile read, over loopback TCP and over a
// pseudo-terminal: the window gives up after the missing answers the pages allow (one reconnect,
// then the end), each three answer times long, not after the connection-attempt time, and says
// so with one notice.

#include "connection/connection_controller.h"
#include "dlms/gurux_controller.h"
#include "tests/app/link_road.h"

#include <QElapsedTimer>
#include <QtTest>

namespace {

// A command of meter-sim's control channel; true on "ok".
bool control(QProcess &meter, const QString &text)
{
    meter.write(text.toUtf8() + '\n');
    QByteArray reply;
    while (!reply.contains('\n') && meter.waitForReadyRead(3000))
        reply += meter.readAllStandardOutput();
    return reply.trimmed() == "meter-sim: ok";
}

constexpr int answer_ms = 300;
// Two missing answers (the page's request and the reconnect's association), each after its two
// repeats.
constexpr int give_up_ms = 2 * 3 * answer_ms;

} // namespace

class TestSilentMeterRoad : public QObject
{
    Q_OBJECT
private slots:
    void silent_during_a_profile_read_data();
    void silent_during_a_profile_read();
};

void TestSilentMeterRoad::silent_during_a_profile_read_data()
{
    QTest::addColumn<bool>("pty");
    QTest::newRow("tcp") << false;
    QTest::newRow("pty") << true;
}

void TestSilentMeterRoad::silent_during_a_profile_read()
{
    QFETCH(bool, pty);
    const QStringList args{"--keep-state", "--control", "--delay", "40"};
    std::unique_ptr<TcpMeter> tcp_meter;
    std::unique_ptr<PtyMeter> pty_meter;
    WindowRig rig;
    if (pty) {
        pty_meter = std::make_unique<PtyMeter>("maker-7.6.fixture", QStringList{"--control"});
        QVERIFY(!pty_meter->path.isEmpty());
        QVERIFY(connect_over_pty(rig, pty_meter->path));
    } else {
        tcp_meter = std::make_unique<TcpMeter>("maker-7.6.fixture", args);
        QVERIFY(tcp_meter->port > 0);
        rig.store_connection(CONNECTION_TCP, "127.0.0.1", tcp_meter->port, 32, "12345678");
        QVERIFY(connect_and_read(rig));
    }
    QProcess &meter = pty ? pty_meter->process : tcp_meter->process;
    MainWindow &w = *rig.window;
    begin_read(rig, TAB_PROFILES);
    if (QTest::currentTestFailed())
        return;
    // The answer time is shortened; the connection-attempt times (60 s over TCP, 20 s over a
    // serial line) are left as they are: they must not be what ends the read.
    w.link()->set_tmr_wait_answer_interval(answer_ms);
    // What the status says when each missing answer is given up.
    QStringList said;
    connect(w.link(), &GuruxController::no_answer_from_meter, this, [&] { said << w.state_text(); });
    QSignalSpy associations(w.connections(), &ConnectionController::signal_connect);

    QElapsedTimer clock;
    clock.start();
    QVERIFY(control(meter, "mute"));
    WAIT_VERIFY_WITH_TIMEOUT(!rig.notices.shown.isEmpty(), give_up_ms + 5000);
    const qint64 took = clock.elapsed();
    QVERIFY2(took < give_up_ms + 2500, // scheduling slack, far below any attempt time
             qPrintable(QStringLiteral("%1 ms").arg(took)));
    QCOMPARE(associations.count(), 1); // the one reconnect
    QCOMPARE(said.size(), 2);
    QCOMPARE(said.at(0), QStringLiteral("Счётчик не отвечает, повторное подключение..."));
    QCOMPARE(said.at(1), QStringLiteral("Счётчик не отвечает"));
    expect_disconnected(rig, TAB_PROFILES);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(rig.notices.titles, QStringList{"Нет связи"});
    QVERIFY(rig.prompts.messages().isEmpty());
}

QTEST_MAIN(TestSilentMeterRoad)
#include "test_silent_meter_road.moc"
