// Time the link spends from the reply bytes of a 1,000-row profile read to its value signal,
// per row: only data_from_meter_ready is timed; the simulated meter answers in between.

#include "dlms/gurux_controller.h"
#include "tests/support/meter_sim/meter_simulator.h"
#include "tests/support/meter_sim/sim_pipe.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>
#include <chrono>
#include <deque>

namespace {

// Used for the request, the completeness check and the per-row counter, which must agree.
constexpr int rows = 1000;

// Drops Qt's messages, so that printing them does not count as reply handling.
void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Link and meter run in one thread without an event loop; to_meter is the line from link to meter.
struct Bench
{
    GuruxController link;
    meter_sim::MeterSimulator meter{meter_sim::defaultFixture()};
    std::deque<QByteArray> to_meter;
    bool done = false;
    int rows_read = 0;
    double link_seconds = 0;

    Bench()
    {
        // Frames are queued, not answered here: an answer from inside the slot would re-enter
        // data_from_meter_ready and count the meter's work as the link's.
        QObject::connect(&link, &GuruxController::signal_HDLC_to_device,
                         [this](QByteArray f) { to_meter.push_back(f); });
        QObject::connect(&link, &GuruxController::signal_data_from_device,
                         [this](const QVariant &v) {
                             rows_read = v.toList().size();
                             done = true;
                         });
        // Lets run() end on a connection attempt, which gives no value signal; the caller then
        // looks at the state itself.
        QObject::connect(&link, &GuruxController::state_changed,
                         [this](DLMSControllerStates) { done = true; });
        link.set_physical_address(17);
    }

    // Plays the line until the link reports; only the link's reply handling is timed.
    void run()
    {
        done = false;
        // An empty queue with done still false means the exchange has stalled; the loop ends
        // instead of hanging.
        while (!done && !to_meter.empty()) {
            const QByteArray f = to_meter.front();
            to_meter.pop_front();
            for (const meter_sim::Chunk &c :
                 meter.receive(reinterpret_cast<const uint8_t *>(f.constData()), size_t(f.size()))) {
                const QByteArray bytes(reinterpret_cast<const char *>(c.bytes.data()), int(c.bytes.size()));
                // The clock starts after the meter has answered and the bytes are copied, so
                // neither is counted.
                const auto t0 = std::chrono::steady_clock::now();
                link.data_from_meter_ready(bytes);
                link_seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            }
        }
    }
};

void BM_ProfileReadReplyToSignal(benchmark::State &state)
{
    // The library may call this function several times, but a process can have just one
    // QCoreApplication, which also keeps a reference to argc.
    static int argc = 1;
    static char name[] = "dlms_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    Bench b;
    b.link.slot_connect(16, {});
    b.run();
    if (b.link.state() != DLMS_STATE_CONNECTED) {
        state.SkipWithError("no association with the simulated meter");
        return;
    }
    const QVariant request = QVariantMap{{"from_row_index", 1}, {"count_rows", rows}};
    for (auto _ : state) {
        // Drops the time of the association or of the previous iteration.
        b.link_seconds = 0;
        b.link.request_object(get_records, REQUEST_READ, request);
        b.run();
        if (!b.done || b.rows_read != rows) {
            state.SkipWithError("the read did not complete");
            return;
        }
        state.SetIterationTime(b.link_seconds);
    }
    // Inverting the rate gives time per row: 0.05 s for 1,000 rows shows as 50 microseconds.
    state.counters["per_row"] =
        benchmark::Counter(rows, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    qInstallMessageHandler(nullptr);
}

} // namespace

BENCHMARK(BM_ProfileReadReplyToSignal)->UseManualTime()->Unit(benchmark::kMillisecond);
