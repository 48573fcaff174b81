// The controller behind the meter search window against the scripted display: beacons heard
// and suppressed, the display falling silent, and the binding with its timing.

#include "connection/at_commands.h"
#include "tests/display/display_rig.h"

#include <QElapsedTimer>
#include <QtTest>

class TestDisplayScanner : public QObject
{
    Q_OBJECT
private slots:
    void beacon_replies_data();
    void beacon_replies();
    void held_beacon_is_suppressed();
    void silent_display();
    void stale_stop_answer_is_not_this_searchs();
    void binding_runs_in_order();
    void binding_edges();
};

void TestDisplayScanner::beacon_replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<quint32>("meter"); // 0: no signal
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("log_line");
    const QByteArray echo = "AT+RECEIVE=?\r\n";
    QTest::newRow("beacon") << echo + "4E61BC00330102\r\n" << 12345678u << 51 << "iter= 258";
    QTest::newRow("EF 40 prefix") << echo + "EF40BC00330102\r\n" << 0u << 0 << "Recieved data size= 7";
    QTest::newRow("6 bytes") << echo + "4E61BC003301\r\n" << 0u << 0 << "Not beakon packet";
    QTest::newRow("8 bytes") << echo + "4E61BC0033010203\r\n" << 0u << 0 << "Not beakon packet";
    QTest::newRow("meter 0") << echo + "00000000330102\r\n" << 0u << 0 << "RECIEVED UNKNOWN METER NUMBER";
    QTest::newRow("one line") << QByteArray("AT+RECEIVE=?") << 0u << 0 << "DisplayScanner. Recieved data:";
}

void TestDisplayScanner::beacon_replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(quint32, meter);
    QFETCH(int, type);
    QFETCH(QString, log_line);
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*.debug=true"));
    LogCapture log;
    DisplayScanner s;
    QCOMPARE(s.get_state(), MeterScanner_Connector::STOPPED); // no connector
    QSignalSpy found(&s, &DisplayScanner::sgn_meter_found);
    s.data_from_serial(reply);
    QCOMPARE(found.count(), meter ? 1 : 0);
    if (meter) {
        QCOMPARE(found[0][0].value<uint32_t>(), meter);
        QCOMPARE(int(found[0][1].value<TalmirTypes>()), type);
    }
    QVERIFY2(log.contains(log_line), qPrintable(log.lines().join('\n')));
    if (QByteArray(QTest::currentDataTag()) == "EF 40 prefix")
        QCOMPARE(log.lines().last(), QString("Recieved data size= 7"));
    QLoggingCategory::setFilterRules(QString());
}

void TestDisplayScanner::held_beacon_is_suppressed()
{
    DisplayRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.packets << beacon(12345678, 51, 258); // held from before the search
    r.peer.heard = beacon(12345678, 51, 258);
    DisplayScanner s;
    s.set_port_name(r.port());
    QSignalSpy found(&s, &DisplayScanner::sgn_meter_found);
    s.start_scan();
    QTRY_COMPARE(s.get_state(), MeterScanner_Connector::SCANNING);
    QCOMPARE(s.remembered_meter(), 12345678u);
    QCOMPARE(s.remembered_iteration(), quint16(258));
    QVERIFY(r.log.contains("Preapring for scan. old meter number: 12345678 iter: 258"));
    const int polls = r.peer.commands.count("AT+RECEIVE=?");
    QTRY_VERIFY(r.peer.commands.count("AT+RECEIVE=?") > polls + 2);
    QCOMPARE(found.count(), 0);
    // A new iteration of the same meter, then another meter: reported on every poll.
    r.peer.heard = beacon(12345678, 51, 259);
    QTRY_VERIFY(found.count() >= 2);
    QCOMPARE(found[0][0].value<uint32_t>(), 12345678u);
    r.peer.heard = beacon(87654321, 0, 1);
    QTRY_VERIFY(found.last()[0].value<uint32_t>() == 87654321u);

    QSignalSpy stopped(&s, &DisplayScanner::sgn_scanner_stopped);
    s.stop_scan();
    QCOMPARE(s.remembered_meter(), 0u);
    QVERIFY(stopped.wait(2000));
    QVERIFY(!r.peer.scanner_mode);
}

void TestDisplayScanner::silent_display()
{
    DisplayRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    r.peer.heard = beacon(5, 51, 1);
    DisplayScanner s;
    s.set_port_name(r.port());
    QSignalSpy no_data(&s, &DisplayScanner::sgn_no_data_from_display);
    s.start_scan();
    QTRY_COMPARE(s.get_state(), MeterScanner_Connector::SCANNING);
    r.peer.silent = true;
    QVERIFY(no_data.wait(3000));
    QCOMPARE(s.remembered_meter(), 0u);
    // The scanner was told to switch scanner mode off.
    QCOMPARE(s.get_state(), MeterScanner_Connector::DISABLING_SCANNER);
    QTRY_VERIFY(r.peer.commands.contains("AT+USER.1=0"));
}

// A search started at once after a stop meets the display's answer to that stop on the line,
// ahead of the answer to its own first command: the search goes on.
void TestDisplayScanner::stale_stop_answer_is_not_this_searchs()
{
    DisplayRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    // One first command, answered well inside the wait for it: no repeat crosses the answers.
    MeterScanner_Connector::timings() = {1000, 2000};
    DisplayScanner s;
    s.set_port_name(r.port());
    QSignalSpy stopped(&s, &DisplayScanner::sgn_scanner_stopped);
    // The stale answer goes out first, the answer to the first command a little later.
    r.peer.script("AT", {{"AT\r\n\r\nOK\r\n", 100}});
    r.peer.send("AT+USER.1=0\r\n\r\nOK\r\n");
    s.start_scan();
    QTRY_COMPARE_WITH_TIMEOUT(s.get_state(), MeterScanner_Connector::SCANNING, 5000);
    QCOMPARE(stopped.count(), 0);
}

void TestDisplayScanner::binding_runs_in_order()
{
    DisplayRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    DisplayScanner s;
    s.set_port_name(r.port());
    s.enable_log_exchange(true);
    QSignalSpy rebooted(&s, &DisplayScanner::sgn_display_rebooted_after_bind);
    QElapsedTimer clock;
    QList<qint64> at;
    connect(&r.peer, &SerialPeer::bytes_received, &s, [&](const QByteArray &) { at << clock.elapsed(); });
    clock.start();
    s.bind_meter(12345678, "Key-0042");
    QVERIFY(s.connector()->is_log_exchange_on());
    QVERIFY(rebooted.wait(3000));
    const qint64 rebooted_at = clock.elapsed();
    QCOMPARE(r.peer.commands, (QStringList{"AT+SR_SERVER_ID=12345678", "AT+SR_SERVER_KEY=Key-0042",
                                           "AT+RESET", "AT"}));
    QCOMPARE(r.peer.server_id, QByteArray("12345678"));
    QCOMPARE(r.peer.server_key, QByteArray("Key-0042"));
    QCOMPARE(r.peer.resets, 1);
    // The reset gets no reply: it stays at the queue's front.
    QCOMPARE(s.queue(), std::deque<int>{DISPLAY_AT_RESET});
    QCOMPARE(s.current(), int(DISPLAY_AT_RESET));
    // 20 ms before the reset, "AT" 80 ms and the end 200 ms after it.
    QCOMPARE(at.size(), 4);
    QVERIFY2(at[2] - at[1] >= 15, qPrintable(QString::number(at[2] - at[1])));
    QVERIFY2(at[3] - at[2] >= 70 && at[3] - at[2] < 190, qPrintable(QString::number(at[3] - at[2])));
    QVERIFY2(rebooted_at - at[2] >= 180, qPrintable(QString::number(rebooted_at - at[2])));
    QVERIFY(r.log.contains("Sending key for binding number:"));
    QVERIFY(r.log.contains("Send AT\\r\\n to meter"));
}

void TestDisplayScanner::binding_edges()
{
    DisplayRig r;
    if (!r.ok())
        QSKIP("socat is not available");
    DisplayScanner s;
    s.set_port_name(r.port());
    s.bind_meter(0, "Key");
    QVERIFY(!s.connector());
    QTest::qWait(50);
    QVERIFY(r.peer.commands.isEmpty());

    // A connector that exists but is closed: the number goes out twice.
    s.start_scan();
    QTRY_COMPARE(s.get_state(), MeterScanner_Connector::SCANNING);
    QSignalSpy stopped(&s, &DisplayScanner::sgn_scanner_stopped);
    s.stop_scan();
    QVERIFY(stopped.wait(2000));
    s.connector()->disconnect_from_device();
    r.peer.commands.clear();
    QSignalSpy rebooted(&s, &DisplayScanner::sgn_display_rebooted_after_bind);
    s.bind_meter(7, "Key");
    QVERIFY(rebooted.wait(3000));
    QCOMPARE(r.peer.commands.mid(0, 2), (QStringList{"AT+SR_SERVER_ID=7", "AT+SR_SERVER_ID=7"}));
    QVERIFY(r.peer.commands.contains("AT+RESET"));

    // Closing releases the port at once.
    s.close_scanner();
    QVERIFY(!s.connector());
    QCOMPARE(s.get_state(), MeterScanner_Connector::STOPPED);
    QSerialPort port(r.port());
    QVERIFY(port.open(QIODevice::ReadWrite));
}

QTEST_MAIN(TestDisplayScanner)
#include "test_display_scanner.moc"
