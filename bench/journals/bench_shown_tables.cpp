// The journal page with its tables on screen (offscreen platform, the page shown) reading the
// maker's archives through the tunnel record by record, every request answered through a
// queued call of the page's answer slot as the link answers it, so that the window repaints
// between records as in a real read. The merged view shown: journals 1 to 10 of 2,000
// records each, 20,000 rows. The voltage journal's own view: its archive full, 4,096 records
// (the request's 12-bit index reaches no further). Gives the rows per second over the fill
// and the slowdown of the last 1,000 rows against the first 1,000.

#include "bench/meter_link.h"
#include "bench/row_rate.h"
#include "journals/journal_models.h"
#include "journals/logs.h"
#include "journals/total_events_model.h"
#include "journals/widget_log_event.h"

#include <QComboBox>
#include <QEventLoop>
#include <QtEndian>
#include <benchmark/benchmark.h>

namespace {

void append_be32(QByteArray &out, quint32 v)
{
    char b[4];
    qToBigEndian(v, b);
    out.append(b, 4);
}

// The archive-info answer, short layout: `records` records from index records-1 down to 0.
QByteArray archive_info(int archive, int records)
{
    QByteArray a = QByteArray::fromHex("EF0F");
    a.append(char(archive)).append(char(0x1E));
    a.append(char(0x10)).append(char(0x00)); // ring of 4096
    a.append(char(0)).append(char(0));
    a.append(char(records >> 8)).append(char(records & 0xFF)); // head
    a.append(QByteArray(6, '\0'));
    return a;
}

// One record of the archive, event 1, an hour a record apart; the voltage journal's carries
// its voltage and its maximum.
QByteArray archive_record(int archive, int index)
{
    static const int extra[10] = {4, 0, 0, 1, 0, 2, 0, 0, 0, 0};
    QByteArray r;
    r.append(char(0x55)).append(char(index >> 4)).append(char((index & 0x0F) << 4)).append(char(archive));
    append_be32(r, quint32(1000 + index * 3600));
    append_be32(r, quint32(1714000000 - archive * 86400 + index * 3600));
    r.append(char(1));
    if (archive == 0)
        r.append(QByteArray::fromHex("59D8")).append(QByteArray::fromHex("5DC0"));
    else
        r.append(QByteArray(extra[archive], '\0'));
    return r;
}

struct JournalRig
{
    widget_log_event page;
    QEventLoop loop;
    bool done = false;
    int records_per_archive = 0;

    explicit JournalRig(Logs shown)
    {
        page.set_meter_detected(true);
        page.set_version_communication_soft({7, 4}); // journals 1 to 10 only, all through the tunnel
        QComboBox *combo = page.journal_combo();
        combo->setCurrentIndex(combo->findData(QVariant::fromValue(shown)));
        page.resize(1400, 900);
        page.show();
        QObject::connect(
            &page, &widget_log_event::signal_write_data_via_tavro4,
            [this](Info_Requesting_Data, QVariant data) {
                const QByteArray request = data.toByteArray();
                QByteArray answer;
                if (request.startsWith(QByteArray::fromHex("EF0F")) && request.size() == 3)
                    answer = archive_info(uint8_t(request.at(2)), records_per_archive);
                else if (request.startsWith(QByteArray::fromHex("EF10")) && request.size() == 5)
                    answer = archive_record(uint8_t(request.at(2)),
                                            uint8_t(request.at(3)) * 16 + (uint8_t(request.at(4)) >> 4));
                QMetaObject::invokeMethod(
                    &page, [this, answer] { page.data_from_meter_recieved(answer); }, Qt::QueuedConnection);
            });
        QObject::connect(&page, &widget_log_event::signal_disable_tab_kn, [this](bool disable, int) {
            if (!disable) {
                done = true;
                loop.quit();
            }
        });
    }

    void run(benchmark::State &state, const QAbstractItemModel *watched, int rows)
    {
        measure_fill(state, watched, rows, [&] {
            done = false;
            page.slot_read_log_event();
            return run_until(loop, done, 3600000);
        });
    }
};

// range(0): records in each of the ten archives.
void BM_JournalMergedViewShown(benchmark::State &state)
{
    offscreen_app("journals_shown_tables_bench");
    qInstallMessageHandler(quiet_messages);
    JournalRig rig(LOGS_ALL_TOGETHER);
    rig.records_per_archive = int(state.range(0));
    rig.run(state, rig.page.total_model(), 10 * rig.records_per_archive);
}

// range(0): records in the voltage journal's archive.
void BM_JournalViewShown(benchmark::State &state)
{
    offscreen_app("journals_shown_tables_bench");
    qInstallMessageHandler(quiet_messages);
    JournalRig rig(LOGS_U);
    rig.records_per_archive = int(state.range(0));
    rig.run(state, rig.page.maker_model(LOGS_U), rig.records_per_archive);
}

} // namespace

BENCHMARK(BM_JournalMergedViewShown)->Arg(2000)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_JournalViewShown)->Arg(4096)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
