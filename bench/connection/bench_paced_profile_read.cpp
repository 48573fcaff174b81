// A 1,000-entry profile read through the TCP meter connector from meter-sim on a line paced
// at 960 bytes/s (9600 baud, 8N1): the wall time against the time the bytes need on the line
// alone (bytes both ways / 960). The ratio is the cost of the link's turn-arounds and the
// program's own work on top of the line.

#include "connection/tcp_connector.h"
#include "dlms/gurux_controller.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int rows = 1000;
constexpr int pace = 960;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

QString start_meter(QProcess &process)
{
    process.start(METER_SIM_EXE, {"--tcp", "0", "--pace", QString::number(pace)});
    if (!process.waitForStarted(3000))
        return {};
    QByteArray line;
    while (!line.contains('\n') && process.waitForReadyRead(3000))
        line += process.readAllStandardOutput();
    return QString::fromUtf8(line.trimmed());
}

// Runs the event loop until `done` or the time is up, looking every 10 ms.
bool wait_for(const bool &done, int ms)
{
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer t;
    t.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done || t.elapsed() >= ms)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    return done;
}

void BM_PacedProfileRead(benchmark::State &state)
{
    static int argc = 1;
    static char name[] = "connection_bench";
    static char *argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    qInstallMessageHandler(quiet);

    QProcess meter;
    const QString where = start_meter(meter);
    if (!where.startsWith("meter-sim: tcp 127.0.0.1:")) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    TCP_HDLC_Connector connector("127.0.0.1", quint16(where.section(':', 2).toUInt()));
    GuruxController link;
    link.set_physical_address(17);
    link.set_tmr_wait_answer_interval(20000);
    qint64 bytes = 0;
    bool associated = false, read = false;
    int rows_read = 0;
    QObject::connect(&connector, &DeviceConnector::signal_connect, &link, &GuruxController::slot_connect,
                     Qt::QueuedConnection);
    QObject::connect(&link, &GuruxController::signal_HDLC_to_device, &connector, [&](QByteArray f) {
        bytes += f.size();
        connector.send_to_device(f);
    });
    QObject::connect(&connector, &DeviceConnector::signal_HDLC_from_device, &link, [&](QByteArray f) {
        bytes += f.size();
        link.data_from_meter_ready(f);
    });
    QObject::connect(&link, &GuruxController::state_changed,
                     [&](DLMSControllerStates s) { associated = s == DLMS_STATE_CONNECTED; });
    QObject::connect(&link, &GuruxController::signal_data_from_device, [&](const QVariant &v) {
        rows_read = v.toList().size();
        read = true;
    });
    connector.set_client_address(16);
    connector.connect_to_device();
    if (!wait_for(associated, 10000)) {
        state.SkipWithError("no association with meter-sim");
        return;
    }
    for (auto _ : state) {
        bytes = 0;
        read = false;
        QElapsedTimer wall;
        wall.start();
        link.request_object(get_records, REQUEST_READ,
                            QVariantMap{{"from_row_index", 1}, {"count_rows", rows}});
        if (!wait_for(read, 600000) || rows_read != rows) {
            state.SkipWithError("the profile read did not complete");
            break;
        }
        const double seconds = wall.nsecsElapsed() / 1e9;
        const double line_seconds = double(bytes) / pace;
        state.SetIterationTime(seconds);
        state.counters["bytes"] = double(bytes);
        state.counters["line_s"] = line_seconds;
        state.counters["wall_s"] = seconds;
        state.counters["ratio"] = seconds / line_seconds;
    }
    connector.disconnect_from_device();
    meter.terminate();
    meter.waitForFinished(3000);
}

} // namespace

BENCHMARK(BM_PacedProfileRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
