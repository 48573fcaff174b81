// 100,000 rows in each journal table of the maker's protocol and in the DLMS journal table:
// the fill, as a long read adds the rows one by one, and the sort by each column (from the
// arrival order every time).

#include "common/cosem_date_time.h"
#include "common/obis.h"
#include "journals/journal_models.h"
#include "journals/spodes_event_log_model.h"

#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

namespace {

constexpr int rows_per_table = 100000;

// Runs during static initialization, before any benchmark, so that logging under these categories
// does not weigh on the timings.
const bool quiet = [] {
    QLoggingCategory::setFilterRules(QStringLiteral("configurator.*=false"));
    return true;
}();

// Puts the arrival order back between two sorts.
template <typename Model> class Restorable : public Model
{
public:
    using Model::Model;
    // The base class depends on the template parameter, so its member is found only through
    // this->.
    void restore(const QList<QHash<int, QVariant>> &r) { this->rows = r; }
};

// Journals 1 to 9 have their own case and 10 takes the default. restore() casts by the same
// numbers, so the two switches must change together.
std::unique_ptr<MakerJournalModel> maker_table(int journal)
{
    switch (journal) {
    case 1: return std::make_unique<Restorable<TModel_U>>();
    case 2: return std::make_unique<Restorable<TModel_I>>();
    case 3: return std::make_unique<Restorable<TModel_rele>>();
    case 4: return std::make_unique<Restorable<TModel_prog>>();
    case 5: return std::make_unique<Restorable<TModel_ext>>();
    case 6: return std::make_unique<Restorable<TModel_com>>();
    case 7: return std::make_unique<Restorable<TModel_access>>();
    case 8: return std::make_unique<Restorable<TModel_diagnos>>();
    case 9: return std::make_unique<Restorable<TModel_tg_pow>>();
    default: return std::make_unique<Restorable<TModel_Quality>>();
    }
}

// Restorable adds its method below MakerJournalModel, so the exact type is needed to reach it. The
// cast is unchecked: journal must be the number the model was made with, or the behaviour is
// undefined.
void restore(MakerJournalModel &model, int journal, const QList<QHash<int, QVariant>> &rows)
{
    switch (journal) {
    case 1: static_cast<Restorable<TModel_U> &>(model).restore(rows); break;
    case 2: static_cast<Restorable<TModel_I> &>(model).restore(rows); break;
    case 3: static_cast<Restorable<TModel_rele> &>(model).restore(rows); break;
    case 4: static_cast<Restorable<TModel_prog> &>(model).restore(rows); break;
    case 5: static_cast<Restorable<TModel_ext> &>(model).restore(rows); break;
    case 6: static_cast<Restorable<TModel_com> &>(model).restore(rows); break;
    case 7: static_cast<Restorable<TModel_access> &>(model).restore(rows); break;
    case 8: static_cast<Restorable<TModel_diagnos> &>(model).restore(rows); break;
    case 9: static_cast<Restorable<TModel_tg_pow> &>(model).restore(rows); break;
    default: static_cast<Restorable<TModel_Quality> &>(model).restore(rows); break;
    }
}

// Advances the caller's seed and returns the new value; unsigned overflow wraps, so a seed of 0
// gives 1013904223 and the sequence is the same on every run.
uint32_t next(uint32_t &seed)
{
    return seed = seed * 1664525u + 1013904223u;
}

// Records in no time order over about three years; the network-quality journal's codes have
// one status bit each, so it also gives one row per record.
void fill_maker(MakerJournalModel &model, int journal)
{
    // A seed fixed per journal, 778 for journal 1, makes each fill of a journal produce the same
    // records.
    uint32_t seed = 777u + uint32_t(journal);
    QMap<OBIS, QVariant> ext;
    for (int i = 0; i < rows_per_table; ++i) {
        // Braced lists are evaluated left to right, so each field takes its number from the
        // sequence in a fixed order. The offset stays below 94,608,000 seconds, so the largest
        // time is under 1,767,139,200 and still fits a signed 32-bit integer.
        QVariantMap record{{"ts", 1672531200u + next(seed) % (3u * 365 * 86400)},
                           {"index", uint(next(seed) & 0xFFF)},
                           {"timework", next(seed)},
                           {"event", journal == 10 ? 1 << (next(seed) % 8) : int(next(seed) % 30)}};
        // The map lives outside the loop, but both keys are overwritten for each record and the
        // record holds its own copy, so earlier rows keep their values.
        if (journal == 1) {
            ext.insert(OBIS{0, 0, 12, 7, 0, 255}, int(20000 + next(seed) % 5000));
            ext.insert(OBIS{0, 0, 12, 7, 4, 255}, int(next(seed) % 2 ? 0 : 25000));
            record.insert("ext_data", QVariant::fromValue(ext));
        }
        model.insert_row(record);
    }
}

// Fills a journal on first use and keeps its rows until exit, since the sort benchmarks of all its
// columns start from the same ones. The returned reference stays valid as more journals are added,
// because std::map does not move its elements.
const QList<QHash<int, QVariant>> &maker_rows(int journal)
{
    static std::map<int, QList<QHash<int, QVariant>>> filled;
    auto it = filled.find(journal);
    if (it == filled.end()) {
        auto model = maker_table(journal);
        fill_maker(*model, journal);
        it = filled.emplace(journal, model->get_rows()).first;
    }
    return it->second;
}

void BM_FillMakerJournal(benchmark::State &state)
{
    const int journal = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto model = maker_table(journal);
        state.ResumeTiming();
        // Making the records is inside the timed part here, unlike in the DLMS fill, so the two
        // figures do not compare the models alone.
        fill_maker(*model, journal);
        benchmark::DoNotOptimize(model->row_count());
        state.PauseTiming();
        // The table is freed while the clock is stopped; leaving it to the end of the scope would
        // time the freeing too.
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * rows_per_table);
}
BENCHMARK(BM_FillMakerJournal)->DenseRange(1, 10)->Unit(benchmark::kMillisecond)->Iterations(2);

// Arguments: journal, column.
void BM_SortMakerJournal(benchmark::State &state)
{
    const int journal = int(state.range(0));
    const int column = int(state.range(1));
    // Fetched before the loop, so a first-use fill is not timed.
    const QList<QHash<int, QVariant>> &arrival = maker_rows(journal);
    auto model = maker_table(journal);
    for (auto _ : state) {
        state.PauseTiming();
        // Without this every iteration after the first would sort rows already in order, which is
        // different work.
        restore(*model, journal, arrival);
        state.ResumeTiming();
        model->sort(column, Qt::AscendingOrder);
    }
}

// Journal 1 is sorted by 7 columns and the other nine by 5, which makes 7 + 9 * 5 = 52 runs.
void maker_sort_args(benchmark::internal::Benchmark *b)
{
    for (int journal = 1; journal <= 10; ++journal)
        for (int column = 0; column < (journal == 1 ? 7 : 5); ++column)
            b->Args({journal, column});
}
BENCHMARK(BM_SortMakerJournal)->Apply(maker_sort_args)->Unit(benchmark::kMillisecond);

// The DLMS journal of voltage events: time, event code, operating time, the voltage, a
// counter that passes 2^31.
const QStringList dlms_columns{"0.0.1.0.0.255", "0.0.96.11.0.255", "0.0.96.8.0.255", "1.0.12.7.0.255",
                               "0.0.96.8.10.255"};

// The entries as the link delivers them, made once: their making is not part of the fill.
const QVariantList &dlms_entries()
{
    static const QVariantList entries = [] {
        QVariantList out;
        out.reserve(rows_per_table);
        uint32_t seed = 4242u;
        const QDateTime start(QDate(2023, 1, 1), QTime(0, 0));
        for (int i = 0; i < rows_per_table; ++i) {
            const QByteArray time = date_time_to_cosem(start.addSecs(next(seed) % (3u * 365 * 86400)), true);
            // The QVariant around the inner list matters: appending a bare QVariantList would join
            // its five values to out, giving 500,000 loose values instead of 100,000 entries.
            out << QVariant(QVariantList{time, int(next(seed) % 28), next(seed), next(seed) % 30000, next(seed)});
        }
        return out;
    }();
    return entries;
}

void fill_dlms(SpodesEventLogModel &model)
{
    for (const QVariant &entry : dlms_entries())
        model.add_row(entry);
}

void BM_FillSpodesJournal(benchmark::State &state)
{
    // Called for its side effect: the entries are built on the first call, which would otherwise
    // fall in the timed fill.
    dlms_entries();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<SpodesEventLogModel>(1, nullptr);
        model->set_columns(dlms_columns);
        state.ResumeTiming();
        fill_dlms(*model);
        benchmark::DoNotOptimize(model->row_count());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    // Reported as rows per second over all iterations.
    state.SetItemsProcessed(state.iterations() * rows_per_table);
}
BENCHMARK(BM_FillSpodesJournal)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortSpodesJournal(benchmark::State &state)
{
    const int column = int(state.range(0));
    Restorable<SpodesEventLogModel> model(1, nullptr);
    model.set_columns(dlms_columns);
    fill_dlms(model);
    // Taken before any sort, so it holds the arrival order that each iteration starts from.
    const QList<QHash<int, QVariant>> arrival = model.get_rows();
    for (auto _ : state) {
        state.PauseTiming();
        model.restore(arrival);
        state.ResumeTiming();
        model.sort(column, Qt::AscendingOrder);
    }
}
BENCHMARK(BM_SortSpodesJournal)->DenseRange(0, 5)->Unit(benchmark::kMillisecond);

} // namespace
