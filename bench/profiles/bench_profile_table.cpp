// A 100,000-entry, 6-column load profile as the link delivers it: the table model's fill, its
// sort by the time column, and the table written as a workbook by the page's export and
// straight through libxlsxwriter with the same cells.

#include "profiles/profile_export.h"
#include "profiles/tmodel_pdu_recieve.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

// Builds one synthetic profile answer, kept for the process, and loads it into table models
// through fill(). The fill benchmark loads a new model per iteration; the sort and the two
// workbook benchmarks each prepare a filled model and a temporary folder before their timed loop.
// Both writers take their cells from the same rows, so their times and file sizes can be compared.
constexpr int entries = 100000;

const QVariantList &capture_objects()
{
    // The order must match the values of each entry in answer(): the clock first, then the five
    // counts.
    static const QVariantList names = {"0.0.1.0.0.255",  "1.0.1.29.0.255", "1.0.2.29.0.255",
                                       "1.0.3.29.0.255", "1.0.4.29.0.255", "1.0.32.7.0.255"};
    return names;
}

// Packs a time into the 12-byte COSEM form, year high byte first: 2024 becomes 07 E8. The weekday,
// hundredths and UTC deviation are marked as not specified.
QByteArray cosem_time(const QDateTime &t)
{
    const QDate d = t.date();
    const QTime h = t.time();
    const char bytes[12] = {char(d.year() >> 8),
                            char(d.year() & 0xFF),
                            char(d.month()),
                            char(d.day()),
                            char(0xFF),
                            char(h.hour()),
                            char(h.minute()),
                            char(h.second()),
                            char(0xFF),
                            char(0x80),
                            0,
                            0};
    // The length is given explicitly because the array contains zero bytes and has no terminator.
    return QByteArray(bytes, 12);
}

// The buffer as signal_data_from_device carries it: per entry a date-time and five counts.
const QVariantMap &answer()
{
    static const QVariantMap a = [] {
        QVariantList list;
        list.reserve(entries);
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 30));
        // Each entry is wrapped in a QVariant because streaming a bare QVariantList would append
        // its six values separately. Entry 0 is at 00:30 on 1 January 2024 and entry 48 exactly a
        // day later.
        for (int i = 0; i < entries; ++i)
            list << QVariant(QVariantList{cosem_time(start.addSecs(1800LL * i)), 120000 + i, i % 7,
                                          35000 + 3 * i, 11 * i, 230000 + i % 500});
        return QVariantMap{{"meterings", list}};
    }();
    return a;
}

// Columns are rebuilt from the capture objects before the records arrive, since the values in a
// record are identified by position only.
void fill(TModel_PDU_Recieve &model)
{
    model.clear_rows();
    model.reset_columns();
    model.set_capture_objects(capture_objects());
    model.add_records(answer(), 0, 0);
}

// A fresh model each time: freeing the previous rows is not part of the fill.
void BM_FillProfileModel(benchmark::State &state)
{
    // Builds the static answer now, so that the first timed fill does not pay for it.
    answer();
    for (auto _ : state) {
        state.PauseTiming();
        auto model = std::make_unique<TModel_PDU_Recieve>();
        model->set_serial_number("012345678");
        state.ResumeTiming();
        fill(*model);
        benchmark::DoNotOptimize(model->row_count());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * entries);
}
BENCHMARK(BM_FillProfileModel)->Unit(benchmark::kMillisecond);

// Lets the bench put the arrival order back between two sorts.
class BenchTable : public TModel_PDU_Recieve
{
public:
    // Assigns the rows without any model signal, so no view may be attached.
    void restore(const QList<QHash<int, QVariant>> &r) { rows = r; }
};

struct Exported
{
    BenchTable model;
    // Removes the folder and the workbook in it when the fixture goes out of scope.
    QTemporaryDir dir;
    QString path;
    int columns = 0;
    Exported()
    {
        model.set_serial_number("012345678");
        fill(model);
        // Read after the fill, once the capture objects have set the columns.
        columns = model.columnCount();
        path = dir.filePath(QStringLiteral("profile.xlsx"));
    }
};

void BM_SortProfileByTime(benchmark::State &state)
{
    Exported e;
    const QList<QHash<int, QVariant>> arrival = e.model.get_rows();
    for (auto _ : state) {
        state.PauseTiming();
        // Otherwise later iterations would sort rows that are already in descending order.
        e.model.restore(arrival);
        state.ResumeTiming();
        // The entries arrive oldest first, so a descending sort has to reverse the whole table.
        e.model.sort(3, Qt::DescendingOrder);
    }
}
BENCHMARK(BM_SortProfileByTime)->Unit(benchmark::kMillisecond);

// The page's export: the rows taken from the table, then the workbook built and saved.
void BM_ProfileWorkbook(benchmark::State &state)
{
    Exported e;
    for (auto _ : state) {
        // Each pass overwrites the same file; extraction, building and saving are all inside the
        // timing.
        if (!save_profile_workbook(e.path, profile_table_data(e.model)))
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(e.path).size());
}
BENCHMARK(BM_ProfileWorkbook)->Unit(benchmark::kMillisecond);

void BM_ProfileDirectLibxlsxwriter(benchmark::State &state)
{
    Exported e;
    const QByteArray path = QFile::encodeName(e.path);
    for (auto _ : state) {
        lxw_workbook *book = workbook_new(path.constData());
        lxw_worksheet *sheet = workbook_add_worksheet(book, "Sheet1");
        worksheet_set_row(sheet, 0, 80, nullptr);
        for (int c = 0; c < e.columns; ++c) {
            worksheet_write_string(sheet, 0, c, e.model.column_title(c).toUtf8().constData(), nullptr);
            // The first three columns keep the default width.
            if (c > 2)
                worksheet_set_column(sheet, c, c, 25, nullptr);
        }
        const QList<QHash<int, QVariant>> rows = e.model.get_rows();
        for (int r = 0; r < rows.size(); ++r) {
            // profile_sheet_cell() counts columns from 1, hence c - 1 in the sheet; r + 1 leaves
            // row 0 to the titles.
            for (int c = 1; c <= e.columns; ++c) {
                const QVariant v = profile_sheet_cell(rows.at(r), c);
                // An invalid value leaves the cell unwritten instead of storing a zero.
                if (!v.isValid())
                    continue;
                // Byte arrays go out as text too; as numbers, those that do not parse would become
                // 0.
                if (v.userType() == QMetaType::QString || v.userType() == QMetaType::QByteArray)
                    worksheet_write_string(sheet, r + 1, c - 1, v.toString().toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(sheet, r + 1, c - 1, v.toDouble(), nullptr);
            }
        }
        // The file is produced here, so this call carries much of the measured work; it also frees
        // the workbook.
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(e.path).size());
}
BENCHMARK(BM_ProfileDirectLibxlsxwriter)->Unit(benchmark::kMillisecond);

} // namespace
