// The scripted link stands in for the real one: the link-level tunnel and read cases pass the
// same way against the link over the simulated meter and against the scripted link, so a page
// test written on the scripted link sees what the real link would give it.

#include "tests/dlms/link_harness.h"
#include "tests/support/fakes/scripted_link.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QtTest>
#include <memory>

namespace {

// The answers of the default meter, as a page test would script them.
void script_default_meter(ScriptedLink &link)
{
    // The commands and replies here must agree with what the default fixture's tunnel gives,
    // because the same expected bytes are checked against both links.
    link.answer_tunnel(hex("0A01"), ScriptedLink::Answer::value(hex("0A0100020003")));
    // The last argument makes the command match as a prefix: the row that sends 0B7777 still gets
    // 0B00.
    link.answer_tunnel(hex("0B"), ScriptedLink::Answer::value(hex("0B00")), true);
    link.answer_tunnel(hex("0C01"), ScriptedLink::Answer::empty_tunnel());
    link.answer(meter_serial_number, ScriptedLink::Answer::value(QStringLiteral("012345678901")));
    // run_case expects this read to be refused with code 4; the real branch adds a matching error
    // to its fixture.
    link.answer(version_metrologic_soft, ScriptedLink::Answer::error(4));
}

// One tunnel command, one read, one refused read; the same checks for either link.
template <typename Link> void run_case(Link &link, const QByteArray &command, const QByteArray &answer)
{
    // The signals are named through Link, so both link classes must declare them under the same
    // names. A failed check returns from this helper alone, and the caller's own checks still run.
    QSignalSpy data(&link, &Link::signal_data_from_device);
    QSignalSpy empty(&link, &Link::signal_tavro4_from_device_empty_arr);
    QSignalSpy set_done(&link, &Link::set_request_done);
    QSignalSpy errors(&link, &Link::error_request);
    link.slot_tavro4_to_device(request_tavro4, command);
    QCOMPARE(data.size() + empty.size(), 0); // never from inside the request
    // Exactly one of the two signals may come: a value goes out on the data signal, an empty
    // answer on the other.
    QTRY_VERIFY_WITH_TIMEOUT(data.size() + empty.size() == 1, 2000);
    // A tunnel command is a write underneath, yet it must not show up as a finished write.
    QCOMPARE(set_done.size(), 0);
    if (answer.isEmpty())
        QCOMPARE(empty.size(), 1);
    else
        QCOMPARE(data.at(0).at(0).toByteArray().toHex(), answer.toHex());

    link.request_object(meter_serial_number, REQUEST_READ);
    // The spy keeps the tunnel's answer, so the serial number is the second data signal after an
    // answered command and the first after an empty one.
    QTRY_VERIFY_WITH_TIMEOUT(data.size() == (answer.isEmpty() ? 1 : 2), 2000);
    QCOMPARE(data.last().at(0), QVariant(QStringLiteral("012345678901")));

    link.request_object(version_metrologic_soft, REQUEST_READ);
    // wait() sees just the signals emitted while it runs, so this also fails if the refusal comes
    // from inside request_object.
    QVERIFY(errors.wait(2000));
    QCOMPARE(errors.at(0).at(0).template value<std::string>(), std::string("0.0.96.1.2.255"));
    QCOMPARE(int(errors.at(0).at(1).template value<DLMS_ERROR_CODE>()), 4);
}

} // namespace

class TestScriptedLink : public QObject
{
    Q_OBJECT

private slots:
    void same_as_the_real_link_data()
    {
        QTest::addColumn<bool>("scripted");
        QTest::addColumn<QByteArray>("command");
        QTest::addColumn<QByteArray>("answer"); // empty: the empty-answer signal
        // Two links times three commands give six rows; run_case gets the same command and answer
        // for both links.
        for (bool scripted : {false, true}) {
            const char *who = scripted ? "scripted" : "real";
            QTest::addRow("%s answered", who) << scripted << hex("0A01") << hex("0A0100020003");
            QTest::addRow("%s prefix rule", who) << scripted << hex("0B7777") << hex("0B00");
            QTest::addRow("%s empty answer", who) << scripted << hex("0C01") << QByteArray();
        }
    }
    void same_as_the_real_link()
    {
        QFETCH(bool, scripted);
        QFETCH(QByteArray, command);
        QFETCH(QByteArray, answer);
        if (scripted) {
            ScriptedLink link;
            script_default_meter(link);
            run_case(link, command, answer);
            // The log holds the tunnel command, the serial number read and the refused read, in
            // that order.
            QCOMPARE(link.requests().size(), 3);
            QVERIFY(link.requests().at(0).tunnel);
            QCOMPARE(link.requests().at(0).command, command);
            QCOMPARE(link.requests().at(1).info, meter_serial_number);
            // A scripted error counts as an answer, so the refused read leaves this at zero.
            QCOMPARE(link.unanswered(), 0);
        } else {
            meter_sim::Fixture fx = meter_sim::defaultFixture();
            meter_sim::Obis ln{};
            meter_sim::parseObis("0.0.96.1.2.255", ln);
            // This makes the meter refuse the object that run_case reads last, with the code 4 it
            // checks.
            fx.errors.push_back({meter_sim::Service::Get, ln, 2, 4});
            LinkHarness h(fx);
            // The real link has to be associated before run_case; the scripted one answers without
            // a connect.
            QCOMPARE(h.associate(16, {}), int(DLMS_STATE_CONNECTED));
            run_case(h.link, command, answer);
        }
    }

    // Writes and methods get their own done signal; one-shot answers come first; a stale
    // answer does not outlive a disconnect; an unscripted request is counted.
    void done_sequences_and_disconnect()
    {
        ScriptedLink link;
        // Answers can be set per request kind: the method call gets this one, while the reads
        // below get the value 1 set without a kind.
        link.answer(relay_control_state, REQUEST_METHOD, ScriptedLink::Answer::done());
        link.answer(relay_control_state, ScriptedLink::Answer::value(1));
        link.answer(current_active_threshold, REQUEST_WRITE, ScriptedLink::Answer::done(false));
        QSignalSpy set_done(&link, &ScriptedLink::set_request_done);
        QSignalSpy method_done(&link, &ScriptedLink::method_request_done);
        QSignalSpy data(&link, &ScriptedLink::signal_data_from_device);
        QSignalSpy states(&link, &ScriptedLink::state_changed);

        link.slot_connect(16, {});
        QTRY_COMPARE(states.size(), 1);
        QCOMPARE(link.state(), DLMS_STATE_CONNECTED);

        link.request_object(relay_control_state, REQUEST_METHOD, QVariant(), 1);
        QTRY_COMPARE(method_done.size(), 1);
        QCOMPARE(link.requests().last().method_index, 1);
        link.request_object(current_active_threshold, REQUEST_WRITE, 60);
        QTRY_COMPARE(set_done.size(), 1);
        QCOMPARE(set_done.at(0).at(0).toBool(), false);

        // An empty byte array given as a value still arrives on the data signal, unlike
        // empty_tunnel().
        link.answer_next(ScriptedLink::Answer::value(QByteArray()));
        link.request_object(relay_control_state, REQUEST_READ);
        // Both reads are queued before the event loop runs. The first takes the one-shot answer,
        // the second falls back to the standing value 1.
        link.request_object(relay_control_state, REQUEST_READ);
        QTRY_COMPARE(data.size(), 2);
        QCOMPARE(data.at(0).at(0), QVariant(QByteArray()));
        QCOMPARE(data.at(1).at(0), QVariant(1));

        link.request_object(relay_control_state, REQUEST_READ);
        link.disconnect_from_meter();
        // The wait gives a leftover answer the chance to arrive; the count must stay at the two
        // earlier reads.
        QTest::qWait(20);
        QCOMPARE(data.size(), 2);

        link.request_object(meter_type, REQUEST_READ);
        QCOMPARE(link.unanswered(), 1);
    }

    void no_answer_after_three_intervals()
    {
        ScriptedLink link;
        link.set_tmr_wait_answer_interval(30);
        link.answer(meter_type, ScriptedLink::Answer::no_answer());
        QSignalSpy none(&link, &ScriptedLink::no_answer_from_meter);
        QElapsedTimer t;
        t.start();
        link.request_object(meter_type, REQUEST_READ);
        QVERIFY(none.wait(2000));
        // Three intervals of 30 ms make 90 ms; the bound of 85 leaves room for timers that fire
        // slightly early.
        QVERIFY(t.elapsed() >= 85);
    }
};

QTEST_GUILESS_MAIN(TestScriptedLink)
#include "test_scripted_link.moc"
