// One request on the line at a time: requests that come while another (or the keep-alive) is
// out wait and go out in order, every answer reaches its own request, and an answer that comes
// after its request ended (late, after the repeats, or a second answer to a repeat) reaches
// none. The meter holds its replies back (a hold fault) until the test releases them, so the
// late answers arrive while the next request is on the line, whatever the machine's load.

#include "tests/dlms/link_harness.h"
#include "tests/support/event_wait.h"
#include "tests/support/hex.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Long enough that no repeat comes unless a test asks for it (tmr_wait_answer_timeout).
constexpr int answer_ms = 60000;

// One request, as a page sends it: "read ID", "zone MINUTES", "summer on|off", "date",
// "tunnel HEX", "long write".
void send(GuruxController &link, const QString &step)
{
    const QStringList w = step.split(' ');
    if (w[0] == "read")
        link.request_object(Info_Requesting_Data(w[1].toInt()), REQUEST_READ);
    else if (w[0] == "zone")
        link.request_object(meter_time_zone, REQUEST_WRITE, QVariant::fromValue<short>(w[1].toShort()));
    else if (w[0] == "summer")
        link.request_object(enable_summer_time, REQUEST_WRITE, QVariant(w[1] == "on"));
    else if (w[0] == "date")
        link.request_object(meter_system_time, REQUEST_WRITE, hex("07E80501FF0A0000FF800000"));
    else if (w[0] == "tunnel")
        link.slot_tavro4_to_device(request_tavro4, hex(w[1].toLatin1()));
    else if (w[0] == "long") // seven HDLC frames, each sent once the meter took the one before
        link.request_object(request_tavro4, REQUEST_WRITE, QByteArray(700, '\x5A'));
    else
        QFAIL(qPrintable("unknown step " + step));
}

QString read(Info_Requesting_Data id)
{
    return QStringLiteral("read %1").arg(int(id));
}

// Every end the link gives a request, in order: "data V" (bytes in hex), "set", "method",
// "empty", "error CODE", "no answer".
struct Ends
{
    explicit Ends(GuruxController &link)
    {
        QObject::connect(&link, &GuruxController::signal_data_from_device, &context,
                         [this](const QVariant &v) {
                             list << "data "
                                         + (v.userType() == QMetaType::QByteArray
                                                ? QString::fromLatin1(v.toByteArray().toHex())
                                                : v.toString());
                         });
        QObject::connect(&link, &GuruxController::set_request_done, &context, [this] { list << "set"; });
        QObject::connect(&link, &GuruxController::method_request_done, &context,
                         [this] { list << "method"; });
        QObject::connect(&link, &GuruxController::signal_tavro4_from_device_empty_arr, &context,
                         [this] { list << "empty"; });
        QObject::connect(&link, &GuruxController::error_request, &context,
                         [this](std::string, DLMS_ERROR_CODE code, std::string) {
                             list << QStringLiteral("error %1").arg(int(code));
                         });
        QObject::connect(&link, &GuruxController::no_answer_from_meter, &context,
                         [this] { list << "no answer"; });
        QObject::connect(&link, &GuruxController::request_answered, &context,
                         [this](int request, const QVariant &, int error) {
                             if (error == 0)
                                 answered << request;
                         });
    }
    QObject context;
    QStringList list;
    QList<int> answered; // the requests request_answered named with a value
};

struct Line : LinkHarness
{
    Line() : LinkHarness(meter_sim::defaultFixture(), answer_ms)
    {
        associated = associate(16, {}) == int(DLMS_STATE_CONNECTED);
        sim().server().clearTrace();
        log.clear();
    }
    // What the meter took, without the values written: "GET 3 1.0.1.8.0.255 2 -> 0".
    QStringList trace()
    {
        QStringList out;
        for (const auto &e : sim().trace())
            if (e.service != "AARQ")
                out << QString::fromStdString(e.service + " " + std::to_string(e.classId) + " "
                                              + meter_sim::obisText(e.ln) + " " + std::to_string(e.index)
                                              + " -> " + std::to_string(e.result));
        return out;
    }
    // That many ends came, and nothing more is on its way or on the line.
    bool settle(int count)
    {
        return wait_until([&] { return ends.list.size() >= count && pipe.idle() && !link.is_busy(); });
    }
    // The request on the line gets no answer through its two repeats.
    void run_out_of_repeats()
    {
        for (int i = 0; i < 3; ++i)
            link.tmr_wait_answer_timeout();
    }
    bool associated = false;
    Ends ends{link};
};

const QString serial = read(meter_serial_number);
const QString total = read(active_total_power);
const QString zone = read(meter_time_zone);
const QString summer = read(enable_summer_time);
const QString serial_value = "data 303132333435363738393031";

} // namespace

class TestRequestLine : public QObject
{
    Q_OBJECT

private slots:
    // Requests sent back to back go out one by one, each once the one before has its answer,
    // and get their own answers in the order they were sent.
    void answers_in_the_order_asked_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("ends");
        QTest::addColumn<QStringList>("trace");
        QTest::newRow("two reads") << QStringList{serial, total} << QStringList{serial_value, "data 1234567"}
                                   << QStringList{"GET 1 0.0.96.1.0.255 2 -> 0",
                                                  "GET 3 1.0.1.8.0.255 2 -> 0"};
        // The clock group pressed on a slow line: the time zone twice, the date, then its read.
        QTest::newRow("clock writes, then their read")
            << QStringList{"zone -120", "zone -120", "date", zone, summer}
            << QStringList{"set", "set", "set", "data -120", "data false"}
            << QStringList{"SET 8 0.0.1.0.0.255 3 -> 0", "SET 8 0.0.1.0.0.255 3 -> 0",
                           "SET 8 0.0.1.0.0.255 2 -> 0", "GET 8 0.0.1.0.0.255 3 -> 0",
                           "GET 8 0.0.1.0.0.255 8 -> 0"};
        QTest::newRow("tunnel, long write, read")
            << QStringList{"tunnel 0A01", "long write", total}
            << QStringList{"data 0a0100020003", "set", "data 1234567"}
            << QStringList{"SET 1 0.0.96.1.254.255 2 -> 0", "SET-BLOCK 0 0.0.0.0.0.0 1 -> 0",
                           "SET 1 0.0.96.1.254.255 2 -> 0", "GET 3 1.0.1.8.0.255 2 -> 0"};
    }
    void answers_in_the_order_asked()
    {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, ends);
        QFETCH(QStringList, trace);
        Line h;
        QVERIFY(h.associated);
        h.events.clear();
        for (const QString &step : steps)
            send(h.link, step);
        QVERIFY(h.link.is_busy());
        QVERIFY(h.settle(ends.size()));
        QCOMPARE(h.ends.list, ends);
        QVERIFY2(h.trace() == trace, qPrintable(h.trace().join(" | ")));
        // Never a frame before the answer to the one before it: nothing out of step.
        QCOMPARE(h.events, QString("SR").repeated(h.events.count('S')));
        QCOMPARE(h.sim().counters().frmrOut, 0);
        QVERIFY(!h.link.is_busy());
    }

    // The first request's answers are held until the second is on the line: the first ended
    // before them (no answer after its repeats, or its first answer), so each of them reaches
    // no request, and the second gets its own answer.
    void answer_after_its_request_ended_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("timeouts"); // the first's answer timer runs out this often
        QTest::addColumn<QString>("second");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("late read, then a read")
            << serial << 3 << total << QStringList{"no answer", "data 1234567"};
        // Else the summer-time write would end with the time zone's value.
        QTest::newRow("late read, then a write")
            << zone << 3 << "summer on" << QStringList{"no answer", "set"};
        QTest::newRow("late write, then a write")
            << "summer on" << 3 << "zone -120" << QStringList{"no answer", "set"};
        QTest::newRow("late tunnel answer, then a read")
            << "tunnel 0A01" << 3 << total << QStringList{"no answer", "data 1234567"};
        // The meter answers the repeat too: the second answer comes while the next is out.
        QTest::newRow("read answered twice, then a read")
            << serial << 1 << total << QStringList{serial_value, "data 1234567"};
        QTest::newRow("write answered twice, then a write")
            << "summer on" << 1 << "zone -120" << QStringList{"set", "set"};
        // A segment acknowledged twice moves the write on by one frame only.
        QTest::newRow("segment acknowledged twice, then a read")
            << "long write" << 1 << total << QStringList{"set", "data 1234567"};
    }
    void answer_after_its_request_ended()
    {
        QFETCH(QString, first);
        QFETCH(int, timeouts);
        QFETCH(QString, second);
        QFETCH(QStringList, ends);
        Line h;
        QVERIFY(h.associated);
        h.sim().inject(meter_sim::Fault::Hold);
        send(h.link, first);
        const int first_frame = h.sent.size() - 1;
        for (int i = 0; i < timeouts; ++i)
            h.link.tmr_wait_answer_timeout();
        QCOMPARE(h.sent.size() - first_frame, qMin(timeouts, 2) + 1); // the frame and its repeats
        if (timeouts == 3)
            QCOMPARE(h.ends.list, QStringList{"no answer"});
        send(h.link, second);
        h.pipe.release();
        QVERIFY(h.settle(ends.size()));
        QCOMPARE(h.ends.list, ends);
        QVERIFY2(h.log.contains("Answer to a frame no longer on the line dropped"),
                 qPrintable(h.log.lines().join('\n')));
        // Each answer was its own request's, or dropped as an earlier frame's: none came over.
        QVERIFY(!h.log.contains("Reply without a request in flight dropped"));
        QCOMPARE(h.sim().counters().frmrOut, 0);
        // The meter took each request once (the long write in two blocks): its repeats were
        // answered from its last reply.
        QCOMPARE(h.trace().size(), first == "long write" ? 3 : 2);
        if (first == "long write") {
            cosem::Value stored;
            QVERIFY(h.sim().server().attribute(1, {{0, 0, 96, 1, 254, 255}}, 2, stored));
            QCOMPARE(int(stored.ToBytes().size()), 700);
        }
    }

    // A keep-alive read on the line keeps it: requests that come meanwhile wait, all of them,
    // and go out in order after its answer or its time-out. Its answer is never a page's, and
    // a page's late answer is never the keep-alive's.
    void keep_alive_on_the_line_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("ends");
        QTest::newRow("answered, two requests wait")
            << "answered" << QStringList{serial_value, "data 1234567"};
        QTest::newRow("unanswered, two requests wait")
            << "timed out" << QStringList{serial_value, "data 1234567"};
        QTest::newRow("a page's late answer during it")
            << "late page answer" << QStringList{"no answer", "data 1234567"};
    }
    void keep_alive_on_the_line()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, ends);
        Line h;
        QVERIFY(h.associated);
        h.link.set_keep_alive_interval(answer_ms);
        h.sim().inject(meter_sim::Fault::Hold);
        if (kind == "late page answer") {
            send(h.link, serial);
            h.run_out_of_repeats();
        }
        h.link.start_keep_alive();
        h.link.alive_timer_timeout(); // the first keep-alive read goes out
        const int sent = h.sent.size();
        if (kind == "late page answer") {
            h.pipe.release(); // the page's three answers, then the keep-alive's
            WAIT_VERIFY(h.log.contains("KEEP ALIVE RECIEVED. TIMER ACTIVE."));
            send(h.link, total);
        } else {
            h.link.stop_keep_alive(); // as a page does before its requests
            send(h.link, serial);
            send(h.link, total);
            QCOMPARE(h.sent.size(), sent);
            QCOMPARE(h.log.count("Request held until the keep-alive is answered"), 2);
            if (kind == "timed out") {
                h.link.tmr_wait_answer_timeout(); // given up at once for the requests that wait
                QCOMPARE(h.sent.size(), sent + 1);
            }
            h.pipe.release();
        }
        QVERIFY(h.settle(ends.size()));
        QCOMPARE(h.ends.list, ends);
        QVERIFY(!h.log.contains("Reply without a request in flight dropped"));
        QCOMPARE(h.trace().filter("GET 15 0.0.40.0.0.255 1 -> 0").size(), 1);
        QCOMPARE(h.trace().size(), 3);
        QCOMPARE(h.sim().counters().frmrOut, 0);
    }

    // A stop, the end of the connection or a new association drops the requests that wait:
    // none of them goes out later. The request on the line reaches no one either: the next
    // request goes out at once and gets its own answer, not that one's. Only a write with
    // frames still to go keeps the line after a stop, so that the meter joins no other
    // request's frames to it.
    void waiting_requests_dropped_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("next_at_once");
        QTest::addColumn<QStringList>("trace");
        const QStringList read_then_total = {"GET 1 0.0.96.1.0.255 2 -> 0", "GET 3 1.0.1.8.0.255 2 -> 0"};
        QTest::newRow("stop") << serial << "stop" << true << read_then_total;
        QTest::newRow("connection ended") << serial << "connection ended" << true << read_then_total;
        QTest::newRow("new association") << serial << "new association" << true << read_then_total;
        QTest::newRow("stop during a long write")
            << "long write"
            << "stop" << false
            << QStringList{"SET-BLOCK 0 0.0.0.0.0.0 1 -> 0", "SET 1 0.0.96.1.254.255 2 -> 0",
                           "GET 3 1.0.1.8.0.255 2 -> 0"};
    }
    void waiting_requests_dropped()
    {
        QFETCH(QString, first);
        QFETCH(QString, how);
        QFETCH(bool, next_at_once);
        QFETCH(QStringList, trace);
        Line h;
        QVERIFY(h.associated);
        h.sim().inject(meter_sim::Fault::Hold);
        send(h.link, first);
        send(h.link, zone);
        send(h.link, "summer on");
        QVERIFY(h.link.is_awaiting(meter_time_zone));
        if (how == "stop") {
            h.link.stop_reading();
        } else if (how == "connection ended") {
            h.link.stop_wait_answer_timer();
        } else {
            h.sim().release(); // lost on the way
            QCOMPARE(h.associate(16, {}), int(DLMS_STATE_CONNECTED));
        }
        QVERIFY(h.log.contains("Waiting requests dropped: 2"));
        QVERIFY(!h.link.is_awaiting(meter_time_zone));
        const int sent = h.sent.size();
        send(h.link, total);
        QCOMPARE(h.sent.size() - sent, next_at_once ? 1 : 0);
        h.pipe.release();
        QVERIFY(h.settle(1));
        QCOMPARE(h.ends.list, QStringList{"data 1234567"});
        QCOMPARE(h.ends.answered, QList<int>{active_total_power});
        QVERIFY2(h.trace() == trace, qPrintable(h.trace().join(" | ")));
        QCOMPARE(h.sim().counters().frmrOut, 0);
    }

    // A line slower than the answer timer: the request ran out of its repeats, and the page
    // reconnects while the meter's answers to it (and to its repeats) are still on their way.
    // They come before the SNRM's UA and belong to the association before: dropped and logged,
    // the UA is the SNRM's, and the new association answers its own requests.
    void reconnect_waits_for_its_own_ua_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("late read answers") << serial;
        QTest::newRow("late write answers") << "zone -120";
        // A segment's acknowledgements are receive-ready frames.
        QTest::newRow("late segment acknowledgements") << "long write";
        // The SNRM itself ran out of its answer time once: the UA to its repeat comes while
        // the AARQ waits for its answer.
        QTest::newRow("SNRM repeated") << "";
    }
    void reconnect_waits_for_its_own_ua()
    {
        QFETCH(QString, first);
        Line h;
        QVERIFY(h.associated);
        h.sim().inject(meter_sim::Fault::Hold);
        if (!first.isEmpty()) {
            send(h.link, first);
            h.run_out_of_repeats();
            QCOMPARE(h.ends.list, QStringList{"no answer"});
        }
        QSignalSpy states(&h.link, &GuruxController::state_changed);
        h.link.slot_connect(16, {});
        if (first.isEmpty())
            h.link.tmr_wait_answer_timeout();
        h.pipe.release();
        QVERIFY(wait_until([&] { return !states.isEmpty(); }));
        QCOMPARE(states.last().at(0).toInt(), int(DLMS_STATE_CONNECTED));
        QVERIFY2(h.log.contains("Answer to a frame no longer on the line dropped"),
                 qPrintable(h.log.lines().join('\n')));
        QVERIFY2(!h.log.contains("Parse UAResponse failed"), qPrintable(h.log.lines().join('\n')));
        const int ended = h.ends.list.size();
        send(h.link, total);
        QVERIFY(h.settle(ended + 1));
        QCOMPARE(h.ends.list.mid(ended), QStringList{"data 1234567"});
        QCOMPARE(h.sim().counters().frmrOut, 0);
    }
};

QTEST_GUILESS_MAIN(TestRequestLine)
#include "test_request_line.moc"
