// 100,000 events of all thirteen journals in the merged table, as a long read fills it: the
// fill, the sort by each of the 21 columns (from the arrival order every time), and the
// export through the journal workbook writer against libxlsxwriter writing the same cells.

#include "common/cosem_date_time.h"
#include "common/obis.h"
#include "journals/journal_export.h"
#include "journals/total_events_model.h"

#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

// Generates one reproducible stream of pseudo-random events, dealt in turn to the thirteen insert
// methods of the merged model, and times work on the result. The fill benchmark builds new models,
// while sorting and both exports start from a single table that filled() creates on first use and
// keeps for the process. That shared table is handed out as const, and sorting works on its own
// copy of the rows, so the exports see arrival order whichever benchmarks ran before them.
constexpr int events = 100000;

// Codes missing from the text tables would log a line each.
const bool quiet = [] {
    // Runs while the namespace constants are initialised, ahead of the benchmarks. The rule names
    // no message type, so it silences all levels of the matching categories.
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*=false"));
    return true;
}();

// Lets the bench put the arrival order back between two sorts.
class BenchTable : public TModel_TotalEvents
{
public:
    // Replaces the base class's rows directly and emits no model signals, so it suits only a table
    // that no view is watching.
    void set_rows(const QList<QHash<int, QVariant>> &r) { rows = r; }
};

// Journals take turns by i % 13, so of the 100,000 events journals 1 to 4 get 7,693 each and the
// others 7,692. The first ten take a keyed record, the last three a value list and the event's
// number.
void fill(TModel_TotalEvents &model)
{
    // Kept across iterations: insert() replaces the value under an existing key, so the map never
    // holds more than its two entries.
    QMap<OBIS, QVariant> ext;
    // A fixed seed gives each call the same events, so runs stay comparable. The unsigned
    // arithmetic below wraps modulo 2^32 by definition.
    uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
    const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
    for (int i = 0; i < events; ++i) {
        // Times in no order, over about three years.
        const uint ts = 1672531200u + next() % (3u * 365 * 86400);
        const uint work = next();
        const int journal = i % 13 + 1;
        if (journal <= 10) {
            // The index wraps at 16 bits: event 65,536 gets 0 and the last one, 99,999, gets
            // 34,463. Journal 10 carries a single set bit, 1 to 128, the other journals a code
            // from 0 to 39.
            QVariantMap record{{"ts", ts},
                               {"index", uint(i & 0xFFFF)},
                               {"timework", work},
                               {"event", journal == 10 ? 1 << (next() % 8) : int(next() % 40)}};
            switch (journal) {
            case 1:
                ext.insert(OBIS{0, 0, 12, 7, 0, 255}, int(20000 + next() % 5000));
                // The generator's low bit flips on each draw, and a round of thirteen events makes
                // 47 draws, so successive records of this journal alternate between 25000 and 0.
                ext.insert(OBIS{0, 0, 12, 7, 4, 255}, int(next() % 2 ? 0 : 25000));
                record.insert("ext_data", QVariant::fromValue(ext));
                model.insert_events_U(record);
                break;
            case 2: model.insert_events_I(record); break;
            case 3: model.insert_events_rele(record); break;
            case 4: model.insert_events_prog(record); break;
            case 5: model.insert_events_ext(record); break;
            case 6: model.insert_events_com(record); break;
            case 7: model.insert_events_access(record); break;
            case 8: model.insert_events_diagnos(record); break;
            case 9: model.insert_events_tg_pow(record); break;
            default: model.insert_events_quality(record); break;
            }
            continue;
        }
        const QByteArray t1 = date_time_to_cosem(start.addSecs(next() % (3u * 365 * 86400)), true);
        // Drawn for all three remaining journals though only the time correction stores it; moving
        // the draw would change the events that follow.
        const QByteArray t2 = date_time_to_cosem(start.addSecs(next() % (3u * 365 * 86400)), true);
        if (journal == 11)
            model.insert_events_time_correction({QVariant(QVariantList{t1, t2, work})}, i);
        else if (journal == 12)
            model.insert_events_blocking_relay({QVariant(QVariantList{t1, int(next() % 2), work})}, i);
        else
            model.insert_events_quality_for_period(
                {QVariant(QVariantList{t1, next() % 1000, next() % 100, work})}, i);
    }
}

const BenchTable &filled()
{
    static const auto table = [] {
        auto t = std::make_unique<BenchTable>();
        fill(*t);
        return t;
    }();
    return *table;
}

void BM_FillTotalEvents(benchmark::State &state)
{
    for (auto _ : state) {
        // Construction and destruction of the model stay off the clock; generating the event
        // values does not.
        state.PauseTiming();
        auto model = std::make_unique<TModel_TotalEvents>();
        state.ResumeTiming();
        fill(*model);
        benchmark::DoNotOptimize(model->row_count());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * events);
}
BENCHMARK(BM_FillTotalEvents)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SortTotalEvents(benchmark::State &state)
{
    const int column = int(state.range(0));
    // A shared copy taken once. An in-place sort has to detach from it first, and that copying
    // then counts as sorting time.
    const QList<QHash<int, QVariant>> arrival = filled().get_rows();
    BenchTable model;
    for (auto _ : state) {
        state.PauseTiming();
        // Without this, iterations after the first would time the sorting of rows already in
        // order.
        model.set_rows(arrival);
        state.ResumeTiming();
        model.sort(column, Qt::AscendingOrder);
    }
}
// Both ends are included, giving 21 runs.
BENCHMARK(BM_SortTotalEvents)->DenseRange(0, 20)->Unit(benchmark::kMillisecond);

struct Target
{
    // Must stay declared before path, whose initialiser uses it. Its destructor deletes the folder
    // with the workbook inside.
    QTemporaryDir dir;
    QString path = dir.filePath(QStringLiteral("all_events.xlsx"));
};

void BM_ExportTotalEvents(benchmark::State &state)
{
    // Fetched before the loop so that building the table on first use is not timed.
    const BenchTable &model = filled();
    Target target;
    for (auto _ : state) {
        Workbook book;
        write_sheet_all_events(book, model);
        if (!book.save(target.path))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(target.path).size());
}
BENCHMARK(BM_ExportTotalEvents)->Unit(benchmark::kMillisecond);

// The same cells straight through libxlsxwriter; the header texts stand in for the row-3
// titles.
void BM_ExportDirectLibxlsxwriter(benchmark::State &state)
{
    const BenchTable &model = filled();
    Target target;
    // Held in a variable because constData() is valid only while the array lives.
    const QByteArray path = QFile::encodeName(target.path);
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "all events");
        worksheet_set_column(sheet, 0, 0, 30, nullptr);
        worksheet_set_column(sheet, 1, 20, 50, nullptr);
        worksheet_write_string(sheet, 0, 0, "Все журналы событий", nullptr);
        for (int c = 0; c < 21; ++c)
            worksheet_write_string(sheet, 2, lxw_col_t(c),
                                   model.headerData(c, Qt::Horizontal).toString().toUtf8().constData(),
                                   nullptr);
        const QList<QHash<int, QVariant>> rows = model.get_rows();
        for (int r = 0; r < rows.size(); ++r) {
            // all_events_cell() counts columns from 1, the sheet from 0; data starts at row index
            // 3, under the titles at index 2.
            for (int c = 1; c <= 21; ++c) {
                const QVariant v = all_events_cell(rows.at(r), c);
                if (!v.isValid())
                    continue;
                if (v.userType() == QMetaType::QString)
                    worksheet_write_string(sheet, lxw_row_t(r + 3), lxw_col_t(c - 1),
                                           v.toString().toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(sheet, lxw_row_t(r + 3), lxw_col_t(c - 1), v.toDouble(), nullptr);
            }
        }
        // The file is written and the workbook freed here, so book must not be used afterwards.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(target.path).size());
}
BENCHMARK(BM_ExportDirectLibxlsxwriter)->Unit(benchmark::kMillisecond);

} // namespace
