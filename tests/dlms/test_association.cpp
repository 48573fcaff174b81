// Association, link states, the answer timer and the keep-alive, against the simulated meter.

#include "dlms/request_catalogue.h"
#include "tests/dlms/link_harness.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

const QByteArray low_password("12345678");
const QByteArray high_secret("1234567812345678");

// Looks for the secret in three spellings: as text, as a run of hex and as spaced hex. For
// "12345678" these are 12345678, 3132333435363738 and 31 32 33 34 35 36 37 38. The hex forms match
// in either case, the text form only exactly. The secret must not be empty, since an empty string
// is contained in every line.
bool log_leaks(const LogCapture &log, const QByteArray &secret)
{
    const QString plain = QString::fromLatin1(secret);
    const QString hex = QString::fromLatin1(secret.toHex().toUpper());
    const QString spaced = QString::fromLatin1(secret.toHex(' ').toUpper());
    for (const QString &line : log.lines()) {
        const QString upper = line.toUpper();
        if (line.contains(plain) || upper.contains(hex) || upper.contains(spaced))
            return true;
    }
    return false;
}

} // namespace

// QTest runs the private slots one by one, and a slot named x_data fills the table for x. Each
// test builds its own link, so none depends on another. The state numbers compared below are 1
// after a disconnect request, 2 while a connect is unanswered, 3 when associated and 4 when the
// association failed.
class TestAssociation : public QObject
{
    Q_OBJECT

private slots:
    void access_levels_data()
    {
        QTest::addColumn<uint>("client");
        QTest::addColumn<QByteArray>("password");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("log");
        QTest::addColumn<bool>("null_on_failure"); // the meter answers a wrong pass 3 with null-data
        const QByteArray wrong_high("8765432187654321");
        QTest::newRow("16 none") << 16u << QByteArray() << 3 << "Connected to meter with LOW PASSWORD!" << false;
        QTest::newRow("32 low") << 32u << low_password << 3 << "Connected to meter with LOW PASSWORD!" << false;
        QTest::newRow("48 high") << 48u << high_secret << 3 << "Connected to meter with HIGH PASSWORD!" << false;
        QTest::newRow("32 wrong") << 32u << QByteArray("87654321") << 4 << "Low Authentication failed. Error:" << false;
        // This row and the next send the same wrong secret. They differ in how the meter reports
        // the failure, and the link has a separate log text for each.
        QTest::newRow("48 wrong, refused") << 48u << wrong_high << 4 << "Error occured." << false;
        QTest::newRow("48 wrong, null answer") << 48u << wrong_high << 4
                                               << "High Authentication failed. WRONG HIGH PASSWORD!" << true;
    }
    void access_levels()
    {
        QFETCH(uint, client);
        QFETCH(QByteArray, password);
        QFETCH(int, state);
        QFETCH(QString, log);
        QFETCH(bool, null_on_failure);
        meter_sim::Fixture fixture = meter_sim::defaultFixture();
        // Has to be set before the harness is built, because the harness takes the fixture by
        // value and later changes here would not reach the simulator.
        fixture.hlsFailAsNull = null_on_failure;
        LinkHarness h(fixture);
        QCOMPARE(h.associate(client, password), state);
        QCOMPARE(int(h.link.state()), state);
        QVERIFY2(h.log.contains(log), qPrintable(h.log.lines().join('\n')));
        const auto want = client == 32 ? cosem::DLMS_AUTHENTICATION_LOW
                          : client == 48 ? cosem::DLMS_AUTHENTICATION_HIGH
                                         : cosem::DLMS_AUTHENTICATION_NONE;
        QCOMPARE(h.link.client()->GetAuthentication(), want);
        // SNRM, AARQ, and for HIGH the pass 3 request.
        QCOMPARE(h.sent.size(), client == 48 ? 3 : 2);
        // The harness sets physical address 17. With 0x80 above its seven bits the result is 0x91,
        // or 145.
        QCOMPARE(h.link.client()->GetServerAddress(), 0x80 | 17);
    }

    // The AARE's diagnostic 2: the meter wants the other kind of name referencing.
    void wrong_context()
    {
        LinkHarness h;
        // Swaps the AARE for a refusal and lets other replies through unchanged, so the link still
        // gets a normal answer to its SNRM. An AARE is recognised by the LLC bytes E6 E7 00
        // followed by tag 61.
        h.reply_filter = [](const QByteArray &bytes) {
            const QByteArray info = frame_info(bytes);
            if (!info.startsWith(QByteArray::fromHex("E6E70061")))
                return bytes;
            // The length 17 is hex for 23 octets: 11 for the A1 element, 5 for A2 and 7 for A3. It
            // has to be adjusted if an element changes size.
            return with_info(bytes, QByteArray::fromHex("E6E700" "6117"
                                                        "A109060760857405080101"
                                                        "A203020101"
                                                        "A305A103020102"));
        };
        QCOMPARE(h.associate(16, {}), 4);
        QVERIFY2(h.log.contains("Use Logical Name referencing is wrong. Change it!"), qPrintable(h.log.lines().join("\n")));
        QVERIFY(h.log.contains("Low Authentication failed. Error:"));
    }

    // Up to seven bits of physical address go below 0x80, so 100 (0x64) gives 0xE4. 5000 needs
    // more than seven bits and goes below 0x4000 instead, giving 0x5388. The first row passes 0,
    // which leaves the bare 0x80.
    void server_address_data()
    {
        QTest::addColumn<int>("physical");
        QTest::addColumn<int>("server");
        QTest::newRow("never set") << 0 << 0x80;
        QTest::newRow("100") << 100 << 0xE4;
        QTest::newRow("5000") << 5000 << 0x4000 + 5000;
    }
    // No meter is attached and no event loop runs: the address and state 2 must both be in place
    // when slot_connect() returns.
    void server_address()
    {
        QFETCH(int, physical);
        QFETCH(int, server);
        GuruxController link;
        link.set_physical_address(physical);
        link.slot_connect(16, {});
        QCOMPARE(link.client()->GetServerAddress(), server);
        QCOMPARE(int(link.state()), 2);
    }

    void no_password_in_any_log_line_data()
    {
        QTest::addColumn<uint>("client");
        QTest::addColumn<QByteArray>("password");
        QTest::newRow("low") << 32u << low_password;
        QTest::newRow("high") << 48u << high_secret;
    }
    void no_password_in_any_log_line()
    {
        QFETCH(uint, client);
        QFETCH(QByteArray, password);
        LinkHarness h;
        // Lose the answers to the AARQ and to the pass 3 request once, so both are repeated
        // and dumped.
        h.sim().inject(meter_sim::Fault::DropReply, 1);
        // HIGH has one more exchange whose answer can be lost, hence two repeats in the log below
        // against one for LOW.
        if (client == 48)
            h.sim().inject(meter_sim::Fault::DropReply, 1);
        QCOMPARE(h.associate(client, password), 3);
        QCOMPARE(h.log.count("Repeat request:"), client == 48 ? 2 : 1);
        // Shows that a masked dump was written. Without this the leak check would also pass on a
        // log that holds no dump.
        QVERIFY(h.log.contains("**"));
        QVERIFY(!log_leaks(h.log, password));
        // The secret did go out in the AARQ or the HLS exchange.
        QVERIFY(client != 32 || h.sent.at(1).contains(password));
    }

    // One send and two repeats, 60 ms apart, then a single no_answer_from_meter. The link stays in
    // state 2; giving up does not move it to the failed state.
    void no_answer_repeats_twice()
    {
        LinkHarness h(meter_sim::defaultFixture(), 60);
        h.sim().faults().mute = true;
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        h.link.slot_connect(16, {});
        QVERIFY(no_answer.wait(2000));
        QCOMPARE(h.sent.size(), 3);
        QCOMPARE(h.sent.at(1), h.sent.at(0));
        QCOMPARE(h.sent.at(2), h.sent.at(0));
        // 55 instead of 60 leaves room for a timer that fires slightly early and for times cut to
        // whole milliseconds.
        QVERIFY(h.sent_at.at(1) - h.sent_at.at(0) >= 55);
        QVERIFY(h.sent_at.at(2) - h.sent_at.at(1) >= 55);
        // Two further intervals of 60 ms fit into this wait, so a fourth send or a second signal
        // would show up.
        QTest::qWait(150);
        QCOMPARE(no_answer.size(), 1);
        QCOMPARE(h.sent.size(), 3);
        QCOMPARE(int(h.link.state()), 2);
    }

    // Repeats already spent on an unanswered frame do not shorten those of the next request
    // or association.
    void next_request_gets_all_its_repeats_data()
    {
        QTest::addColumn<int>("next"); // 0 association, 1 read, 2 tunnel command
        QTest::newRow("association after a read") << 0;
        QTest::newRow("read after a keep-alive") << 1;
        QTest::newRow("tunnel after a keep-alive") << 2;
    }
    // Associates, silences the meter, lets one request use up a repeat, then starts another
    // request while the meter is still silent and counts its frames.
    void next_request_gets_all_its_repeats()
    {
        QFETCH(int, next);
        LinkHarness h(meter_sim::defaultFixture(), 60);
        QCOMPARE(h.associate(16, {}), 3);
        h.sim().faults().mute = true;
        if (next == 0) {
            h.link.request_object(meter_serial_number, REQUEST_READ);
        } else {
            h.link.start_keep_alive();
            // Called directly, because waiting for the timer would take the whole keep-alive
            // interval, 13000 ms by default.
            h.link.alive_timer_timeout(); // the first keep-alive goes out
            h.link.stop_keep_alive();     // a page stops it before its own request
        }
        // By now one of the two repeats is spent. The spy and the frame count are set up after
        // this point so that they cover the next request.
        QTRY_VERIFY_WITH_TIMEOUT(h.log.contains("Repeat request:"), 1000);
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        const int before = h.sent.size();
        if (next == 0)
            h.link.slot_connect(16, {});
        else if (next == 1)
            h.link.request_object(meter_serial_number, REQUEST_READ);
        else
            h.link.slot_tavro4_to_device(request_tavro4, QByteArray::fromHex("0A01"));
        QVERIFY(no_answer.wait(2000));
        // The request and two repeats. If the spent repeat were carried over, the difference would
        // be 2.
        QCOMPARE(h.sent.size() - before, 3);
    }

    // An adapter's echo is no answer: the frame is still repeated and the silence reported.
    void echo_then_silence()
    {
        LinkHarness h(meter_sim::defaultFixture(), 60);
        // The meter gets nothing; the link receives a copy of each frame it sends.
        h.forward = false;
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        h.link.slot_connect(16, {});
        QVERIFY(no_answer.wait(2000));
        QCOMPARE(h.sent.size(), 3);
        QVERIFY(h.log.contains("DLMS_ERROR_CODE_FALSE. Waiting missing data..."));
    }

    void reply_in_pieces()
    {
        LinkHarness h;
        QCOMPARE(h.associate(16, {}), 3);
        // Set after the association, so that the handshake arrives whole and the read is what gets
        // split.
        h.sim().faults().chunkSize = 7;
        h.log.clear();
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(data.wait(2000));
        QCOMPARE(data.size(), 1);
        QCOMPARE(data.at(0).at(0).toString(), QStringLiteral("012345678901"));
        // Every chunk but the last leaves the frame incomplete, so two such lines mean at least
        // three chunks.
        QVERIFY(h.log.count("DLMS_ERROR_CODE_FALSE. Waiting missing data...") >= 2);
    }

    // Bytes of a reply that never completes keep the answer timer running.
    void lost_rest_of_a_reply()
    {
        LinkHarness h(meter_sim::defaultFixture(), 60);
        QCOMPARE(h.associate(16, {}), 3);
        // Installed once associated, since it would break the handshake as well. Each repeat is
        // answered with half a frame again, so the link keeps receiving bytes but never a complete
        // reply.
        h.reply_filter = [](const QByteArray &bytes) { return bytes.left(bytes.size() / 2); };
        QSignalSpy no_answer(&h.link, &GuruxController::no_answer_from_meter);
        const int before = h.sent.size();
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(no_answer.wait(2000));
        QCOMPARE(h.sent.size() - before, 3);
    }

    void keep_alive_runs_and_reports_silence_once()
    {
        LinkHarness h(meter_sim::defaultFixture(), 1000);
        QCOMPARE(h.associate(16, {}), 3);
        // Must come before start_keep_alive(), because a new interval is ignored while the
        // keep-alive runs.
        h.link.set_keep_alive_interval(100);
        QSignalSpy no_keep_alive(&h.link, &GuruxController::no_keep_alive);
        h.link.start_keep_alive();
        QTRY_VERIFY_WITH_TIMEOUT(h.log.count("KEEP ALIVE RECIEVED. TIMER ACTIVE.") >= 3, 2000);
        QVERIFY(h.log.contains("FIRST KEEP ALIVE!"));
        QCOMPARE(no_keep_alive.size(), 0);

        h.sim().faults().mute = true;
        // The 2000 ms limit is shorter than the three answer intervals of 1000 ms that a request
        // with two repeats takes to give up, so the silence has to be reported sooner than that.
        QVERIFY(no_keep_alive.wait(2000));
        // Two keep-alive intervals, enough for a second report to appear if the timer were still
        // running.
        QTest::qWait(200);
        QCOMPARE(no_keep_alive.size(), 1);
        QVERIFY(h.log.contains("NO KEEP ALIVE!"));
        QVERIFY(!h.link.keep_alive_active());
    }

    // Pins the defaults, 13000 ms for the keep-alive and 9000 ms for an answer, and the rule that
    // the keep-alive has to be stopped before its interval can change. A bare controller is
    // enough, as no meter reply is involved.
    void keep_alive_interval_applies_only_while_stopped()
    {
        GuruxController link;
        QCOMPARE(link.keep_alive_interval(), 13000);
        QCOMPARE(link.wait_answer_interval(), 9000);
        link.start_keep_alive();
        link.set_keep_alive_interval(500);
        QCOMPARE(link.keep_alive_interval(), 13000);
        link.stop_keep_alive();
        link.set_keep_alive_interval(500);
        QCOMPARE(link.keep_alive_interval(), 500);
        link.set_tmr_wait_answer_interval(70);
        QCOMPARE(link.wait_answer_interval(), 70);
    }

    void reconnect_starts_afresh()
    {
        LinkHarness h;
        QCOMPARE(h.associate(16, {}), 3);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        h.link.request_object(meter_serial_number, REQUEST_READ);
        QVERIFY(data.wait(2000));
        QCOMPARE(h.associate(32, low_password), 3);
        // Fetched after the second association, because connecting replaces the client and its
        // objects; a pointer kept from before would dangle.
        cosem::Object *serial = h.link.client()->GetObjects().FindByLN(1, "0.0.96.1.0.255");
        QVERIFY(serial);
        cosem::Value v;
        // The call succeeds with 0 even for an attribute that was never read, so the null value is
        // what tells the two cases apart.
        QCOMPARE(serial->GetValue(2, v), 0);
        QVERIFY(v.IsNull()); // nothing read over the first association survives
        // The registered objects alone, none added on the way.
        QCOMPARE(h.link.client()->GetObjects().size(), catalogue_objects().size());
    }

    // An error in the next handshake reaches no object of the deleted client.
    void connect_forgets_the_request_in_flight()
    {
        LinkHarness h(meter_sim::defaultFixture(), 1000);
        QCOMPARE(h.associate(16, {}), 3);
        h.sim().faults().mute = true;
        h.link.request_object(meter_serial_number, REQUEST_READ);
        // Gives the read time to reach the meter while it is mute. Were the mute lifted sooner,
        // the read could be answered or use up the fault meant for the SNRM.
        QTest::qWait(20);
        // Keeps the read from being repeated once the meter talks again.
        h.link.stop_wait_answer_timer();
        h.sim().faults().mute = false;
        h.sim().inject(meter_sim::Fault::Frmr);
        QSignalSpy errors(&h.link, &GuruxController::error_request);
        h.link.slot_connect(16, {});
        QTRY_VERIFY_WITH_TIMEOUT(h.log.contains("Error: DLMS_ERROR_CODE_UNACCEPTABLE_FRAME"), 2000);
        // Time for an error signal that arrives just after the log line.
        QTest::qWait(20);
        QCOMPARE(errors.size(), 0);
    }

    void disconnect_request()
    {
        LinkHarness h;
        QCOMPARE(h.associate(16, {}), 3);
        QSignalSpy states(&h.link, &GuruxController::state_changed);
        h.link.disconnect_from_meter();
        // Checked without waiting: state 1 is signalled inside the call, before the meter has
        // answered the DISC.
        QCOMPARE(states.size(), 1);
        QCOMPARE(states.at(0).at(0).toInt(), 1);
        // Index 6 is the control octet: flag, two format octets, two server octets and one client
        // octet come before it.
        QCOMPARE(quint8(h.sent.last().at(6)), quint8(0x53)); // DISC after a 2-octet server and 1-octet client address
        QTRY_VERIFY_WITH_TIMEOUT(!h.sim().connected(), 2000);
    }

    void replies_while_failed_are_dropped()
    {
        LinkHarness h;
        QCOMPARE(h.associate(32, "wrong"), 4);
        QSignalSpy data(&h.link, &GuruxController::signal_data_from_device);
        QSignalSpy states(&h.link, &GuruxController::state_changed);
        // Feeds the link its own last frame as incoming bytes. In state 4 they must lead to
        // neither a data signal nor a state change.
        h.link.data_from_meter_ready(h.sent.last());
        QTest::qWait(20);
        // Sizes cannot be negative, so a sum of 0 means that both spies are empty.
        QCOMPARE(data.size() + states.size(), 0);
    }
};

// Runs under a QCoreApplication, which gives the timers and queued calls an event loop without a
// display. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestAssociation)
#include "test_association.moc"
