// The profile page reading 1,000 records of the maker's load-profile archive through the
// tunnel, one record per request, from meter-sim over loopback TCP, wired as the main window
// wires it (every connection between page, link and connector queued). Unpaced it gives the
// records per second; on a line paced at 960 bytes/s (9600 baud) the wall time against the
// time the bytes need on the line alone.

#include "connection/tcp_connector.h"
#include "dlms/gurux_controller.h"
#include "profiles/tmodel_log.h"
#include "profiles/widget_log.h"
#include "bench/meter_link.h"
#include "tests/meter_sim/meter_process.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

// Runs a simulated meter in its own process and drives a real profile page against it through one
// event loop. A request passes from the page to the link, which frames it for the connector; the
// answer returns the same way, and both directions add to one byte count. Association has to
// succeed before the read starts, and the page's signal that re-enables the tabs ends it. The
// record count doubles as the test of a complete read, so it must match the fixture.
constexpr int records = 1000;

void quiet(QtMsgType, const QMessageLogContext &, const QString &) { }

QApplication &app()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so all three are
    // static.
    static int argc = 1;
    static char name[] = "profiles_archive_bench";
    static char *argv[] = {name, nullptr};
    // The platform is chosen when the application is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

// range(0): bytes per second on the line, 0 for none.
void BM_ArchiveRead(benchmark::State &state)
{
    app();
    qInstallMessageHandler(quiet);
    const int pace = int(state.range(0));
    QProcess meter;
    const QString where = meter_sim::startMeter(
        meter, {"--tcp", "0", "--pace", QString::number(pace), "--fixture",
                METER_SIM_FIXTURE_DIR "/maker-6.1-archive-1000.fixture"});
    if (!where.startsWith("tcp 127.0.0.1:")) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    TCP_HDLC_Connector connector("127.0.0.1", quint16(where.section(':', 1).toUInt()));
    GuruxController link;
    link.set_physical_address(17);
    link.set_tmr_wait_answer_interval(20000);
    widget_log page;
    page.set_meter_detected(true);
    page.set_version_comm_soft_meter({6, 1});
    // Looked up by object name; if the page renames the widget, findChild() returns null and the
    // next line dereferences it.
    auto *combo = page.findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(15u));
    page.findChild<QRadioButton *>("radio_all_data")->setChecked(true);

    QEventLoop loop;
    qint64 bytes = 0;
    bool done = false;
    const auto queued = Qt::QueuedConnection;
    // Queued delivery needs a running event loop, so frames move only inside run_until().
    QObject::connect(&link, &GuruxController::signal_HDLC_to_device, &connector,
                     [&](QByteArray f) {
                         bytes += f.size();
                         connector.send_to_device(f);
                     },
                     queued);
    QObject::connect(&connector, &DeviceConnector::signal_HDLC_from_device, &link,
                     [&](QByteArray f) {
                         bytes += f.size();
                         link.data_from_meter_ready(f);
                     },
                     queued);
    QObject::connect(&page, &widget_log::signal_write_data_via_tavro4, &link,
                     qOverload<Info_Requesting_Data, QVariant>(&GuruxController::slot_tavro4_to_device), queued);
    QObject::connect(&link, &GuruxController::signal_data_from_device, &page, &widget_log::data_from_meter_recieved,
                     queued);
    QObject::connect(&link, &GuruxController::signal_tavro4_from_device_empty_arr, &page,
                     &widget_log::slot_log_event_empty_arr, queued);
    // The signal also comes with disable set to true, which must not end the wait.
    QObject::connect(&page, &widget_log::signal_disable_tab_kn, [&](bool disable, int) {
        if (!disable) {
            done = true;
            loop.quit();
        }
    });
    if (!associate(loop, connector, link, 10000)) {
        state.SkipWithError("no association with meter-sim");
        return;
    }
    for (auto _ : state) {
        // Drops the bytes of the association, leaving those of the read alone. Both resets must
        // precede slot_read_log().
        bytes = 0;
        done = false;
        QElapsedTimer wall;
        wall.start();
        page.slot_read_log();
        // A read that ends early also raises done, so the row count is checked too; otherwise a
        // partial read would pass as a fast one. The limit is ten minutes.
        if (!run_until(loop, done, 600000) || page.log_model()->rowCount() != records) {
            state.SkipWithError("the archive read did not complete");
            break;
        }
        const double seconds = wall.nsecsElapsed() / 1e9;
        state.SetIterationTime(seconds);
        state.counters["records_per_s"] = records / seconds;
        state.counters["bytes"] = double(bytes);
        state.counters["wall_s"] = seconds;
        if (pace > 0) {
            // For example, 96,000 bytes at 960 bytes/s need 100 s; a read of 120 s then gives a
            // ratio of 1.2.
            const double line_seconds = double(bytes) / pace;
            state.counters["line_s"] = line_seconds;
            state.counters["ratio"] = seconds / line_seconds;
        }
    }
    connector.disconnect_from_device();
    meter_sim::stop(meter);
}

} // namespace

// Manual time reports the wall clock set in the loop, since most of a paced read is waiting that
// CPU time would miss.
BENCHMARK(BM_ArchiveRead)->Arg(0)->Arg(960)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
