// A 1,000-entry profile read from meter-sim on a paced line, through the TCP meter connector
// or the serial connector on a socat pty pair, at 9600 and 115200 baud (8N1: 960 and 11,520
// bytes/s): the wall time against the time the bytes need on the line alone (bytes both ways
// / rate). The ratio is the cost of the link's turn-arounds and the program's own work on top
// of the line. Per exchange (a frame out, the frame that answers it) the counters split the
// time into the line's own, the link's turn-around (a complete frame in to the next frame out,
// the event-loop turns between link and connector included), the connector's write, and the
// rest of the flight (pacer, transport, the simulator's reply path, reassembly). Each runs at
// the link's own settings (no proposal in the SNRM: 128 bytes of information field) and with
// the link proposing the largest field, 2030 bytes, to a meter that takes it. Baud 0 is the
// unpaced line: its flight is the transport, the simulator's reply path and the reassembly
// alone, so a paced flight beyond it is the pacer's.

#include "connection/serial_connector.h"
#include "connection/tcp_connector.h"
#include "dlms/gurux_controller.h"
#include "bench/meter_link.h"
#include "tests/meter_sim/meter_process.h"
#include "tests/support/pty_pair.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QSerialPort>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int rows = 1000;

enum Transport { Tcp, Pty };

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

QCoreApplication &app()
{
    static int argc = 1;
    static char name[] = "connection_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication a(argc, argv);
    return a;
}

// Times of one read, summed over its exchanges.
struct Breakdown
{
    qint64 exchanges = 0;
    qint64 turn_ns = 0;    // frame in -> next frame out
    qint64 write_ns = 0;   // inside the connector's send
    qint64 flight_ns = 0;  // frame out -> its answer in
    qint64 line_ns = 0;    // the line's own time for the bytes of those exchanges
};

// range(0): Transport, range(1): baud (0: unpaced), range(2): the information field the SNRM proposes
// (0: none).
void BM_PacedProfileRead(benchmark::State &state)
{
    app();
    qInstallMessageHandler(quiet);
    const auto transport = Transport(state.range(0));
    const int baud = int(state.range(1));
    const int pace = baud / 10;
    const auto max_info = uint16_t(state.range(2));
    QStringList args{"--pace", QString::number(pace)};
    if (max_info)
        args << "--fixture" << METER_SIM_FIXTURE_DIR "/meter-2030.fixture";
    std::unique_ptr<PtyPair> pair;
    if (transport == Pty) {
        pair = std::make_unique<PtyPair>();
        if (!pair->ok()) {
            state.SkipWithError("socat gave no pty pair");
            return;
        }
        args << "--serial" << pair->ends[0] << "--baud" << QString::number(baud ? baud : 115200);
    } else {
        args << "--tcp" << "0";
    }
    QProcess meter;
    const QString where = meter_sim::startMeter(meter, args);
    std::unique_ptr<DeviceConnector> connector;
    if (transport == Tcp && where.startsWith("tcp 127.0.0.1:"))
        connector = std::make_unique<TCP_HDLC_Connector>("127.0.0.1", quint16(where.section(':', 1).toUInt()));
    else if (transport == Pty && where.startsWith("serial"))
        connector = std::make_unique<SerialOpto_RS485_DongleConnector>(pair->ends[1], baud ? baud : 115200,
                                                                       QSerialPort::NoParity,
                                                                       QSerialPort::OneStop);
    if (!connector) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    GuruxController link;
    link.set_physical_address(17);
    link.set_tmr_wait_answer_interval(20000);
    link.set_proposed_max_info(max_info);

    QEventLoop loop;
    QElapsedTimer clock;
    clock.start();
    qint64 bytes = 0, out_at = -1, in_at = -1, out_bytes = 0;
    Breakdown b;
    bool read = false;
    int rows_read = 0;
    const auto queued = Qt::QueuedConnection;
    QObject::connect(&link, &GuruxController::signal_HDLC_to_device, connector.get(),
                     [&](QByteArray f) {
                         const qint64 now = clock.nsecsElapsed();
                         if (in_at >= 0)
                             b.turn_ns += now - in_at;
                         in_at = -1;
                         out_at = now;
                         out_bytes = f.size();
                         bytes += f.size();
                         connector->send_to_device(f);
                         b.write_ns += clock.nsecsElapsed() - now;
                     },
                     queued);
    QObject::connect(connector.get(), &DeviceConnector::signal_HDLC_from_device, &link,
                     [&](QByteArray f) {
                         const qint64 now = clock.nsecsElapsed();
                         if (out_at >= 0) {
                             ++b.exchanges;
                             b.flight_ns += now - out_at;
                             if (pace)
                                 b.line_ns += (out_bytes + f.size()) * 1000000000LL / pace;
                         }
                         out_at = -1;
                         in_at = now;
                         bytes += f.size();
                         link.data_from_meter_ready(f);
                     },
                     queued);
    QObject::connect(&link, &GuruxController::signal_data_from_device, [&](const QVariant &v) {
        rows_read = v.toList().size();
        read = true;
        loop.quit();
    });
    if (!associate(loop, *connector, link, 10000)) {
        state.SkipWithError("no association with meter-sim");
        return;
    }
    for (auto _ : state) {
        bytes = 0;
        b = Breakdown();
        in_at = out_at = -1;
        read = false;
        QElapsedTimer wall;
        wall.start();
        link.request_object(get_records, REQUEST_READ, QVariantMap{{"from_row_index", 1}, {"count_rows", rows}});
        if (!run_until(loop, read, 600000) || rows_read != rows) {
            state.SkipWithError("the profile read did not complete");
            break;
        }
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double n = double(std::max<qint64>(b.exchanges, 1));
        state.SetIterationTime(seconds);
        state.counters["bytes"] = double(bytes);
        state.counters["wall_s"] = seconds;
        if (pace) {
            const double line_seconds = double(bytes) / pace;
            state.counters["line_s"] = line_seconds;
            state.counters["ratio"] = seconds / line_seconds;
        }
        state.counters["exchanges"] = double(b.exchanges);
        state.counters["line_ms"] = b.line_ns / n / 1e6;
        state.counters["turn_ms"] = b.turn_ns / n / 1e6;
        state.counters["write_ms"] = b.write_ns / n / 1e6;
        state.counters["flight_ms"] = b.flight_ns / n / 1e6;
        state.counters["flight_extra_ms"] = (b.flight_ns - b.line_ns) / n / 1e6;
    }
    state.SetLabel(QString("%1 %2, info %3")
                       .arg(transport == Tcp ? "tcp" : "pty")
                       .arg(baud ? QString::number(baud) + QStringLiteral(" Bd") : QStringLiteral("unpaced"))
                       .arg(max_info ? max_info : 128)
                       .toStdString());
    connector->disconnect_from_device();
    meter_sim::stop(meter);
}

} // namespace

BENCHMARK(BM_PacedProfileRead)
    ->ArgsProduct({{Tcp, Pty}, {0, 9600, 115200}, {0, 2030}})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
