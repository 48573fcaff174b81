#include "profiles/profile_export.h"

#include "common/workbook.h"
#include "profiles/pdf_reporter.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {
const QString date_time_format = QStringLiteral("dd.MM.yyyy hh:mm:ss");

bool is_empty_cell(const QVariant &v)
{
    return !v.isValid() || v.toString().isEmpty();
}

// Counts the rows done; false once the job is cancelled.
bool step(JobControl *control, int done)
{
    if (!control)
        return true;
    control->set_done(done);
    return !control->cancelled();
}
} // namespace

ProfileTableData profile_table_data(const ProfileTableModel &model)
{
    ProfileTableData data;
    for (int c = 0; c < model.columnCount(); ++c)
        data.titles << model.column_title(quint16(c));
    data.rows = model.get_rows();
    if (!data.rows.isEmpty())
        data.meter = data.rows.first().value(0).toString();
    return data;
}

QVariant profile_sheet_cell(const QHash<int, QVariant> &row, int column)
{
    const QVariant v = row.value(column - 1);
    switch (column) {
    // The meter number is an identifier: leading zeros and letters are kept.
    case 1: return v.toString();
    case 2: return v;
    case 3: return is_empty_cell(v) ? QVariant() : QVariant(v.toInt());
    case 4: return v.toDateTime().toString(date_time_format);
    default: return is_empty_cell(v) ? QVariant() : QVariant(v.toDouble());
    }
}

bool save_profile_workbook(const QString &file_name, const ProfileTableData &table, JobControl *control)
{
    if (control)
        control->set_total(table.rows.size() + 1);
    Workbook book;
    const int n = table.titles.size();
    book.set_row_height(1, 80);
    for (int i = 0; i < n; ++i) {
        book.write(1, i + 1, table.titles.at(i));
        if (i > 2)
            book.set_column_width(i + 1, 25);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        if (!step(control, r))
            return false;
        for (int c = 1; c <= n; ++c)
            book.write(r + 2, c, profile_sheet_cell(table.rows.at(r), c));
    }
    return step(control, table.rows.size()) && book.save(file_name);
}

bool save_profile_pdf(const QString &file_name, const ProfileTableData &table, JobControl *control)
{
    if (control)
        control->set_total(table.rows.size() + 1);
    PDF_Reporter reporter;
    reporter.clear();
    reporter.add_title(QCoreApplication::translate("widget_log", "Отчет"));
    reporter.add_subtitle(
        table.meter.isEmpty()
            ? QCoreApplication::translate("widget_log", "Профили")
            : QCoreApplication::translate("widget_log", "Профили счетчика %1").arg(table.meter));
    reporter.add_date_band();
    const int n = table.titles.size();
    reporter.add_table(table.titles);
    for (int r = 0; r < table.rows.size(); ++r) {
        if (!step(control, r))
            return false;
        const QHash<int, QVariant> &row = table.rows.at(r);
        QStringList values;
        for (int c = 0; c < n; ++c) {
            const QVariant v = row.value(c);
            if (c == 3)
                values << v.toDateTime().toString(date_time_format);
            else if (c < 2)
                values << v.toString();
            else
                values << (is_empty_cell(v) ? QString() : v.toString());
        }
        reporter.AddData(values);
    }
    return step(control, table.rows.size()) && reporter.save_pdf(file_name);
}
