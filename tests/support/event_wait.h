#pragma once

// Waits that turn the event loop until a condition holds. QTest's own waits sleep between their
// passes (qWaitFor 10 ms, the QTRY_ macros 50 ms), which a road of many queued hops pays at
// every hop; these wake on the next event instead. Wait for what cannot be missed: a signal
// spied from before the step, a trace line, a state that stays once reached.

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QTimer>

// The limit of a wait that is given none: generous, for a machine whose every core is busy.
inline constexpr int default_wait_limit_ms = 10000;

// Turns the event loop until done() holds or limit_ms passes; whether it holds. The loop runs
// as the program's own does (an event loop of its own, deferred deletes included) and looks at
// done() every few milliseconds.
template <typename Done> bool wait_until(Done done, int limit_ms = default_wait_limit_ms)
{
    if (done())
        return true;
    QDeadlineTimer deadline(limit_ms, Qt::PreciseTimer);
    QEventLoop loop;
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    tick.start(2);
    do {
        loop.exec();
        if (done())
            return true;
    } while (!deadline.hasExpired());
    return done();
}

// Turns the event loop for ms, e.g. to see that nothing more comes.
inline void turn_events(int ms)
{
    wait_until([] { return false; }, ms);
}

// QTRY_VERIFY and QTRY_COMPARE without their sleeps: the check waits with wait_until.
#define WAIT_VERIFY_WITH_TIMEOUT(expr, limit_ms) \
    do { \
        wait_until([&] { return bool(expr); }, limit_ms); \
        QVERIFY(expr); \
    } while (false)
#define WAIT_VERIFY(expr) WAIT_VERIFY_WITH_TIMEOUT(expr, default_wait_limit_ms)
#define WAIT_VERIFY2_WITH_TIMEOUT(expr, message, limit_ms) \
    do { \
        wait_until([&] { return bool(expr); }, limit_ms); \
        QVERIFY2(expr, message); \
    } while (false)
#define WAIT_VERIFY2(expr, message) WAIT_VERIFY2_WITH_TIMEOUT(expr, message, default_wait_limit_ms)
#define WAIT_COMPARE_WITH_TIMEOUT(actual, expected, limit_ms) \
    do { \
        wait_until([&] { return (actual) == (expected); }, limit_ms); \
        QCOMPARE(actual, expected); \
    } while (false)
#define WAIT_COMPARE(actual, expected) WAIT_COMPARE_WITH_TIMEOUT(actual, expected, default_wait_limit_ms)
