// The whole window reading the load profile of the maker's 7.6 meter (4,800 entries, one
// entry per request) from meter-sim over unpaced loopback TCP, the profile page's table on
// screen (offscreen platform): the time from the read action to the last row, the rows per
// second and the slowdown of the last 1,000 rows against the first 1,000.

#include "app/meta_types.h"
#include "bench/row_rate.h"
#include "common/log_types.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"
#include "tests/app/meter_road.h"

#include <QComboBox>
#include <QRadioButton>
#include <benchmark/benchmark.h>

namespace {

constexpr int entries = 4800;

void BM_WindowLoadProfileRead(benchmark::State &state)
{
    offscreen_app("app_window_profile_bench");
    qInstallMessageHandler(quiet_messages);
    static const bool registered = (register_meta_types(), true);
    Q_UNUSED(registered);
    TcpMeter meter("maker-7.6.fixture");
    if (meter.port <= 0) {
        state.SkipWithError("meter-sim did not start");
        return;
    }
    WindowRig rig;
    rig.store_connection(CONNECTION_TCP, "127.0.0.1", meter.port, 32, "12345678");
    widget_log *page = connected_page<widget_log>(rig);
    if (!page) {
        state.SkipWithError("the window did not connect and identify the meter");
        return;
    }
    MainWindow &w = *rig.window;
    w.meter_tabs().setCurrentWidget(page);
    auto *combo = page->findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(uint(LOG_TYPE_PROFILE_HOUR)));
    page->findChild<QRadioButton *>("radio_all_data")->setChecked(true);

    measure_fill(state, page->pdu_model(), entries,
                 [&] { return run_read(page, [&] { w.slot_action_read_data(); }, 3600000); });
}

} // namespace

BENCHMARK(BM_WindowLoadProfileRead)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
