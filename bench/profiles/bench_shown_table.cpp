// The profile page with its table on screen (offscreen platform, the page shown) reading the
// load profile of the maker's meter at 7.6 entry by entry, as that meter is read: every
// request answered as the link answers it, through a queued call of the page's answer slot,
// so that the window repaints between entries as it does in a real read. Gives the rows per
// second over the fill and the slowdown of the last 1,000 rows against the first 1,000.

#include "bench/meter_link.h"
#include "bench/row_rate.h"
#include "common/cosem_date_time.h"
#include "common/log_types.h"
#include "dlms/request_catalogue.h"
#include "profiles/tmodel_pdu_recieve.h"
#include "profiles/widget_log.h"

#include <QComboBox>
#include <QEventLoop>
#include <QRadioButton>
#include <QTableView>
#include <benchmark/benchmark.h>

namespace {

// The load profile's capture objects as the maker's 7.6 meter gives them.
const QVariantList capture_objects = {"0.0.1.0.0.255", "1.0.1.29.0.255", "1.0.2.29.0.255", "1.0.3.29.0.255"};

// Entry `position` (1 the oldest) of a profile written every half hour.
QVariantList entry(int position)
{
    const QDateTime start(QDate(2024, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime t = start.addSecs(qint64(position - 1) * 1800);
    return {date_time_to_cosem(t, true), uint(100 + 3 * position), uint(position % 7),
            uint(50 + 2 * position)};
}

QVariant answer_to(Info_Requesting_Data request, const QVariant &data, int entries)
{
    switch (request) {
    case get_captured_object_list: return capture_objects;
    case busy_records: return entries;
    case get_records: {
        const int from = data.toMap().value(QStringLiteral("from_row_index")).toInt();
        return QVariantList{QVariant(entry(from))};
    }
    default: return QVariant();
    }
}

// range(0): entries in the profile.
void BM_ProfileTableShown(benchmark::State &state)
{
    offscreen_app("profiles_shown_table_bench");
    qInstallMessageHandler(quiet_messages);
    const int entries = int(state.range(0));
    widget_log page;
    page.set_meter_detected(true);
    page.set_version_comm_soft_meter({7, 6});
    auto *combo = page.findChild<QComboBox *>("combo_profile_type");
    combo->setCurrentIndex(combo->findData(uint(LOG_TYPE_PROFILE_HOUR)));
    page.findChild<QRadioButton *>("radio_all_data")->setChecked(true);
    page.resize(1400, 900);
    page.show();

    QEventLoop loop;
    bool done = false;
    QObject::connect(&page, &widget_log::signal_write_data_via_PDU,
                     [&](Info_Requesting_Data request, Request_Types, QVariant data, int) {
                         const QVariant answer = answer_to(request, data, entries);
                         QMetaObject::invokeMethod(
                             &page, [&page, answer] { page.data_from_meter_recieved(answer); },
                             Qt::QueuedConnection);
                     });
    QObject::connect(&page, &widget_log::signal_disable_tab_kn, [&](bool disable, int) {
        if (!disable) {
            done = true;
            loop.quit();
        }
    });
    measure_fill(state, page.pdu_model(), entries, [&] {
        done = false;
        page.slot_read_log();
        return run_until(loop, done, 3600000);
    });
}

} // namespace

BENCHMARK(BM_ProfileTableShown)->Arg(20000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
