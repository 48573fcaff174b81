/*
 * Copies the profile table out of its model and writes the copy as a workbook or a report.
 * profile_table_data is the one function here that touches the model; both save functions work
 * from its result. They report progress row by row through step and return before saving when the
 * job is cancelled.
 */
#include "profiles/profile_export.h"

#include "common/workbook.h"
#include "profiles/pdf_reporter.h"

#include <QCoreApplication>
#include <QDateTime>

namespace {
const QString date_time_format = QStringLiteral("dd.MM.yyyy hh:mm:ss");

bool is_empty_cell(const QVariant &v)
{
    // Zero is not empty: its text is "0", so it still gets a cell.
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

ProfileTableData profile_table_data(const ProfileTableModel &model, bool shown_texts)
{
    ProfileTableData data;
    for (int c = 0; c < model.columnCount(); ++c)
        data.titles << model.column_title(quint16(c));
    data.rows = model.get_rows();
    // save_profile_pdf takes its rows from here, so data gathered without the texts gives a report
    // with a head row alone.
    if (shown_texts) {
        data.shown.reserve(model.rowCount());
        for (int r = 0; r < model.rowCount(); ++r) {
            QStringList texts;
            texts.reserve(model.columnCount());
            for (int c = 0; c < model.columnCount(); ++c)
                texts << model.index(r, c).data(Qt::DisplayRole).toString();
            data.shown << texts;
        }
    }
    // The first row speaks for the whole table; rows of other meters are not looked at.
    if (!data.rows.isEmpty())
        data.meter = data.rows.first().value(0).toString();
    return data;
}

QVariant profile_sheet_cell(const QHash<int, QVariant> &row, int column)
{
    // Sheet columns count from 1 and the row's keys from 0, so column 4, the time, reads key 3.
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
    // The extra unit stands for saving the file: with 10 rows the total is 11 and the loop's end
    // reports 10.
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
    // Ten rows fill sheet rows 2 to 11, row 12 stays empty and the note goes into row 13.
    if (!table.partial_note.isEmpty())
        book.write(table.rows.size() + 3, 1, table.partial_note);
    // The last check for cancellation comes before save, so a job cancelled during the final row
    // leaves no file.
    return step(control, table.rows.size()) && book.save(file_name);
}

bool save_profile_pdf(const QString &file_name, const ProfileTableData &table, JobControl *control)
{
    if (control)
        control->set_total(table.shown.size() + 1);
    PDF_Reporter reporter;
    reporter.clear();
    reporter.add_title(QCoreApplication::translate("widget_log", "Отчет"));
    QString subtitle
        = table.meter.isEmpty()
              ? QCoreApplication::translate("widget_log", "Профили")
              : QCoreApplication::translate("widget_log", "Профили счетчика %1").arg(table.meter);
    // The newline starts a second block in the same grey format when the reporter inserts the
    // text.
    if (!table.partial_note.isEmpty())
        subtitle += QLatin1Char('\n') + table.partial_note;
    reporter.add_subtitle(subtitle);
    reporter.add_date_band();
    reporter.add_table(table.titles);
    for (int r = 0; r < table.shown.size(); ++r) {
        if (!step(control, r))
            return false;
        reporter.AddData(table.shown.at(r));
    }
    return step(control, table.shown.size()) && reporter.save_pdf(file_name);
}
