// A 10,000-entry, 6-column load profile as the link delivers it: the table model's fill,
// and the table written as a workbook through Workbook and straight through libxlsxwriter.

#include "common/workbook.h"
#include "profiles/tmodel_pdu_recieve.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <memory>

namespace {

constexpr int entries = 10000;

const QVariantList &capture_objects()
{
    static const QVariantList names = {"0.0.1.0.0.255",  "1.0.1.29.0.255", "1.0.2.29.0.255",
                                       "1.0.3.29.0.255", "1.0.4.29.0.255", "1.0.32.7.0.255"};
    return names;
}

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
    return QByteArray(bytes, 12);
}

// The buffer as signal_data_from_device carries it: per entry a date-time and five counts.
const QVariantMap &answer()
{
    static const QVariantMap a = [] {
        QVariantList list;
        list.reserve(entries);
        const QDateTime start(QDate(2024, 1, 1), QTime(0, 30));
        for (int i = 0; i < entries; ++i)
            list << QVariant(QVariantList{cosem_time(start.addSecs(1800LL * i)), 120000 + i, i % 7,
                                          35000 + 3 * i, 11 * i, 230000 + i % 500});
        return QVariantMap{{"meterings", list}};
    }();
    return a;
}

void fill(TModel_PDU_Recieve &model)
{
    model.clear_rows();
    model.reset_columns();
    model.set_capture_objects(capture_objects());
    model.add_records(answer(), 0, 0);
}

// The cells of the profile export: meter number as a number, the profile text, the index,
// the time as text and the values as numbers; the title row above.
QVariant export_cell(const QHash<int, QVariant> &row, int column)
{
    const QVariant v = row.value(column - 1);
    switch (column) {
    case 1: return v.toLongLong();
    case 2: return v;
    case 3: return v.isNull() ? QVariant() : QVariant(v.toInt());
    case 4: return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default: return v.isNull() ? QVariant() : QVariant(v.toDouble());
    }
}

// A fresh model each time: freeing the previous 10,000 rows is not part of the fill.
void BM_FillProfileModel(benchmark::State &state)
{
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

struct Exported
{
    TModel_PDU_Recieve model;
    QTemporaryDir dir;
    QString path;
    int columns = 0;
    Exported()
    {
        model.set_serial_number("012345678");
        fill(model);
        columns = model.columnCount();
        path = dir.filePath(QStringLiteral("profile.xlsx"));
    }
};

void BM_ProfileWorkbook(benchmark::State &state)
{
    Exported e;
    for (auto _ : state) {
        Workbook book;
        book.set_row_height(1, 80);
        for (int c = 0; c < e.columns; ++c) {
            book.write(1, c + 1, e.model.column_title(c));
            if (c > 2)
                book.set_column_width(c + 1, 25);
        }
        const QList<QHash<int, QVariant>> rows = e.model.get_rows();
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 1; c <= e.columns; ++c)
                book.write(r + 2, c, export_cell(rows.at(r), c));
        if (!book.save(e.path))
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
            if (c > 2)
                worksheet_set_column(sheet, c, c, 25, nullptr);
        }
        const QList<QHash<int, QVariant>> rows = e.model.get_rows();
        for (int r = 0; r < rows.size(); ++r) {
            for (int c = 1; c <= e.columns; ++c) {
                const QVariant v = export_cell(rows.at(r), c);
                if (!v.isValid())
                    continue;
                if (v.userType() == QMetaType::QString || v.userType() == QMetaType::QByteArray)
                    worksheet_write_string(sheet, r + 1, c - 1, v.toString().toUtf8().constData(), nullptr);
                else
                    worksheet_write_number(sheet, r + 1, c - 1, v.toDouble(), nullptr);
            }
        }
        if (workbook_close(book) != LXW_NO_ERROR)
            state.SkipWithError("save failed");
    }
    state.counters["bytes"] = double(QFile(e.path).size());
}
BENCHMARK(BM_ProfileDirectLibxlsxwriter)->Unit(benchmark::kMillisecond);

} // namespace
