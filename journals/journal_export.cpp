/*
 * Writes journals into a workbook, either one journal, every journal on its own sheet, or the
 * merged table of all events. Models are first copied into a snapshot, and the sheet writers work
 * from that data alone. Each sheet has its title in row 1, an optional note in row 2, column
 * titles in row 3 and data from row 4. A shared progress counter is stepped before each data row,
 * and a cancelled job stops the rows there and is never saved.
 */
#include "journals/journal_export.h"

#include "common/constants.h"
#include "common/number_text.h"
#include "journals/journal_rows.h"
#include "journals/logs.h"
#include "journals/spodes_event_log_model.h"
#include "journals/total_events_model.h"

#include <QCoreApplication>
#include <QVariantMap>

#include <initializer_list>

namespace {
using Rows = QList<QHash<int, QVariant>>;

// Rows written so far, for the progress of a job; false once the job is cancelled.
struct Progress
{
    // Null when nobody follows the export; step() then counts nothing and never stops the loop.
    JobControl *control = nullptr;
    int done = 0;
    bool step()
    {
        if (!control)
            return true;
        // Counted before the row is written, since the row loops call step() in their condition. A
        // cancel seen here leaves that row out.
        control->set_done(++done);
        return !control->cancelled();
    }
};

enum class Kind {
    Int,
    UInt,
    Text,
    TimeText, // a date-time as "dd.MM.yyyy hh:mm:ss"
    VoltageText, // a number as its shortest text of at most 5 significant digits
};

struct SheetColumn
{
    // "As it stands" means with its line breaks; the sheet writer still looks up the translation.
    const char *title; // written as it stands
    Kind kind;
};

struct ColumnWidth
{
    // Sheet columns counted from 1, both ends included: {2, 3, 20} sets columns 2 and 3.
    int first;
    int last;
    double width;
};

// Converts a stored cell to the type its sheet column needs. A missing cell becomes 0 under Int
// and UInt and an empty string under Text; VoltageText alone keeps it as an empty cell.
QVariant sheet_value(const QVariant &cell, Kind kind)
{
    switch (kind) {
    case Kind::Int: return cell.toInt();
    case Kind::UInt: return cell.toUInt();
    case Kind::Text: return cell.toString();
    case Kind::TimeText: return journal_date_time_text(cell.toDateTime());
    case Kind::VoltageText: {
        // A value not recorded stays empty and a marker such as "-----" stays as shown.
        if (!cell.isValid())
            return QVariant();
        bool number = false;
        const double v = cell.toDouble(&number);
        // 230.456 is written as the text "230.46" and 230.40 as "230.4".
        return number ? QVariant(QString::number(v, 'g', 5)) : QVariant(cell.toString());
    }
    }
    // Reached only by a value outside the enumeration.
    return QVariant();
}

// A voltage of the merged sheet as a number at the hundredths the meter sent (the table's
// text read as a number), with the same rule for what is not a number.
QVariant volts(const QVariant &cell)
{
    if (!cell.isValid())
        return QVariant();
    bool number = false;
    const double v = value_text(cell).toDouble(&number);
    // Unlike VoltageText, this yields a number and not a text, so the sheet can calculate with it.
    return number ? QVariant(v) : QVariant(cell.toString());
}

// Sheet column c holds model column c - 1.
void write_journal_sheet(Workbook &book, Progress &progress, const Rows &rows, int journal, const char *sheet_name,
                         std::initializer_list<SheetColumn> columns,
                         std::initializer_list<ColumnWidth> widths)
{
    for (const ColumnWidth &w : widths)
        for (int c = w.first; c <= w.last; ++c)
            book.set_column_width(c, w.width);
    // journal_title counts journals from 0, while the journal numbers here start at 1.
    book.write(1, 1, journal_title(journal - 1));
    int column = 1;
    for (const SheetColumn &c : columns)
        book.write(3, column++, QCoreApplication::translate("JournalExport", c.title));
    // The size is tested first, so step() runs once per existing row and the count matches
    // rows_to_write.
    for (int k = 0; k < rows.size() && progress.step(); ++k) {
        const QHash<int, QVariant> &row = rows.at(k);
        column = 1;
        for (const SheetColumn &c : columns) {
            // Cells are picked by position in the column list, so the list must follow the model's
            // columns; an entry put in the middle shifts every column after it.
            book.write(4 + k, column, sheet_value(row.value(column - 1), c.kind));
            ++column;
        }
    }
    // "Sheet1" is the name a new workbook's first sheet is expected to have; the data is already
    // written when it gets its final name.
    book.rename_sheet(QStringLiteral("Sheet1"), QString::fromLatin1(sheet_name));
}

// These shared descriptions stand for model columns 0 to 4 of the maker's-protocol journals. The
// time correction, blocker and billing-period sheets reuse only the number.
const SheetColumn number_title{QT_TRANSLATE_NOOP("JournalExport", "№ п/п"), Kind::Int};
const SheetColumn index_title{QT_TRANSLATE_NOOP("JournalExport", "Индекс записи в архиве"), Kind::Int};
const SheetColumn work_title{QT_TRANSLATE_NOOP("JournalExport", "Время работы (сек)"), Kind::UInt};
const SheetColumn time_title{QT_TRANSLATE_NOOP("JournalExport", "Время"), Kind::TimeText};
const SheetColumn event_title{QT_TRANSLATE_NOOP("JournalExport", "Событие"), Kind::Text};

void write_maker_sheet(Workbook &book, Progress &progress, const Rows &rows, int journal, const char *sheet_name)
{
    write_journal_sheet(book, progress, rows, journal, sheet_name,
                        {number_title, index_title, work_title, time_title, event_title},
                        {{2, 3, 20}, {4, 5, 50}});
}

// The U journal has the five common columns and two voltages after them, read from model columns 5
// and 6.
void write_u(Workbook &book, Progress &progress, const Rows &rows)
{
    write_journal_sheet(
        book, progress, rows, LOGS_U, "U",
        {number_title,
         index_title,
         work_title,
         time_title,
         event_title,
         {QT_TRANSLATE_NOOP("JournalExport", "Напряжение в момент формирования события (В)"),
          Kind::VoltageText},
         {QT_TRANSLATE_NOOP("JournalExport", "Достигнутый максимум/минимум"), Kind::VoltageText}},
        {{2, 3, 20}, {4, 7, 50}});
}

void write_time_correction(Workbook &book, Progress &progress, const Rows &rows)
{
    write_journal_sheet(book, progress, rows, LOGS_TIME_CORRECTION, "Time correction",
                        {number_title,
                         {QT_TRANSLATE_NOOP("JournalExport", "Новое время"), Kind::TimeText},
                         {QT_TRANSLATE_NOOP("JournalExport", "Старое время"), Kind::TimeText},
                         {QT_TRANSLATE_NOOP("JournalExport", "Время работы ПУ(сек)"), Kind::UInt}},
                        {{2, 3, 40}, {4, 4, 30}});
}

void write_blocking_relay(Workbook &book, Progress &progress, const Rows &rows)
{
    write_journal_sheet(book, progress, rows, LOGS_BLOCKING_RELAY, "Blocking relay statuses",
                        {number_title,
                         {QT_TRANSLATE_NOOP("JournalExport", "Время ПУ"), Kind::TimeText},
                         {QT_TRANSLATE_NOOP("JournalExport", "Статус блокиратора реле нагрузки"), Kind::Text},
                         {QT_TRANSLATE_NOOP("JournalExport", "Время работы ПУ(сек)"), Kind::UInt}},
                        {{2, 3, 40}, {4, 4, 30}});
}

void write_quality_for_period(Workbook &book, Progress &progress, const Rows &rows)
{
    write_journal_sheet(
        book, progress, rows, LOGS_QUALITY_FOR_PERIOD, "Quality for period",
        {number_title,
         {QT_TRANSLATE_NOOP("JournalExport", "Дата и время захвата"), Kind::TimeText},
         {QT_TRANSLATE_NOOP("JournalExport", "Время работы ПУ(сек)"), Kind::UInt},
         {QT_TRANSLATE_NOOP("JournalExport",
                            "Суммарное время отклонения напряжения\nза расчетный период (сек)"),
          Kind::UInt},
         {QT_TRANSLATE_NOOP("JournalExport", "Количество перенапряжений\nза расчетный период"), Kind::UInt}},
        {{2, 5, 40}});
}

// Title i belongs to sheet column i + 1, and all_events_cell picks its values by the same column
// numbers. Adding or moving a title means changing the cases there as well.
const char *const all_events_titles[] = {
    QT_TRANSLATE_NOOP("JournalExport", "Индекс записи в архиве"),
    QT_TRANSLATE_NOOP("JournalExport", "Время работы ПУ (сек)"),
    QT_TRANSLATE_NOOP("JournalExport", "Время ПУ"),
    QT_TRANSLATE_NOOP("JournalExport", "Напряжение в момент формирования события (В)"),
    QT_TRANSLATE_NOOP("JournalExport", "Достигнутый максимум/минимум"),
    QT_TRANSLATE_NOOP("JournalExport", "События U"),
    QT_TRANSLATE_NOOP("JournalExport", "События I"),
    QT_TRANSLATE_NOOP("JournalExport", "События вкл/выкл ПУ, реле нагрузки"),
    QT_TRANSLATE_NOOP("JournalExport", "События программирования параметров ПУ"),
    QT_TRANSLATE_NOOP("JournalExport", "События внешних воздействий"),
    QT_TRANSLATE_NOOP("JournalExport", "Коммуникационные события"),
    QT_TRANSLATE_NOOP("JournalExport", "События контроля доступа"),
    QT_TRANSLATE_NOOP("JournalExport", "Журнал самодиагностики"),
    QT_TRANSLATE_NOOP("JournalExport", "Превышение реактивной мощности (tg сети)"),
    QT_TRANSLATE_NOOP("JournalExport", "Параметры качества сети"),
    QT_TRANSLATE_NOOP("JournalExport", "Журнал коррекций времени\nНовое время"),
    QT_TRANSLATE_NOOP("JournalExport", "Журнал коррекций времени\nСтарое время"),
    QT_TRANSLATE_NOOP("JournalExport", "Контроль блокиратора\nреле нагрузки"),
    QT_TRANSLATE_NOOP("JournalExport", "Качество за отчетный период\nДата и время захвата"),
    QT_TRANSLATE_NOOP("JournalExport", "Качество за отчетный период\nСуммарное время отклонения "
                                       "напряжения\nза расчетный период (сек)"),
    QT_TRANSLATE_NOOP("JournalExport", "Качество за отчетный период\nКоличество перенапряжений "
                                       "за отчетный период"),
};
// Taken from the array, so the widths, titles and cells written below always cover the same 21
// columns.
constexpr int all_events_columns = int(sizeof all_events_titles / sizeof *all_events_titles);

void write_all_events(Workbook &book, Progress &progress, const Rows &rows)
{
    book.set_column_width(1, 30);
    for (int c = 2; c <= all_events_columns; ++c)
        book.set_column_width(c, 50);
    book.write(1, 1, QCoreApplication::translate("JournalExport", "Все журналы событий"));
    for (int c = 1; c <= all_events_columns; ++c)
        book.write(3, c, QCoreApplication::translate("JournalExport", all_events_titles[c - 1]));
    // Each row fills the three common columns and those of its own journal; all_events_cell gives
    // an empty value for the rest.
    for (int k = 0; k < rows.size() && progress.step(); ++k)
        for (int c = 1; c <= all_events_columns; ++c)
            book.write(4 + k, c, all_events_cell(rows.at(k), c));
    book.rename_sheet(QStringLiteral("Sheet1"), QStringLiteral("all events"));
}

// A journal read over DLMS (on another maker's meter journals 1 to 10 too) through its own
// columns: the table's titles in row 3 and every cell as the table holds it.
void write_dlms_sheet(Workbook &book, Progress &progress, const JournalTableData &table, int journal,
                      const char *sheet_name)
{
    // The titles decide the sheet's width, so a row value in a column without a title is not
    // written.
    const int columns = table.titles.size();
    for (int c = 2; c <= columns; ++c)
        book.set_column_width(c, 30);
    book.write(1, 1, journal_title(journal - 1));
    // The titles come ready from the model and are not looked up for translation again.
    for (int c = 0; c < columns; ++c)
        book.write(3, c + 1, table.titles.at(c));
    for (int k = 0; k < table.rows.size() && progress.step(); ++k)
        for (int c = 0; c < columns; ++c)
            book.write(4 + k, c + 1, journal_sheet_value(table.rows.at(k).value(c)));
    book.rename_sheet(QStringLiteral("Sheet1"), QString::fromLatin1(sheet_name));
}

// Indexed by journal - 1, so "I" of journal 2 is entry 1. The first entry serves only the U
// journal read over DLMS, since write_u names its sheet itself.
const char *const maker_sheet_names[] = {"U", "I", "rele", "prog", "ext", "com", "access", "diagnos", "tg_pow", "quality"};

// Journals 1 to 13, each on the current sheet.
void write_one_journal(Workbook &book, Progress &progress, int journal, const Rows &rows)
{
    // The U journal is left out of this range because its two voltage columns need a layout of
    // their own.
    if (journal >= LOGS_I && journal <= LOGS_QUALITY) {
        write_maker_sheet(book, progress, rows, journal, maker_sheet_names[journal - 1]);
        return;
    }
    switch (journal) {
    case LOGS_U: write_u(book, progress, rows); break;
    case LOGS_TIME_CORRECTION: write_time_correction(book, progress, rows); break;
    case LOGS_BLOCKING_RELAY: write_blocking_relay(book, progress, rows); break;
    case LOGS_QUALITY_FOR_PERIOD: write_quality_for_period(book, progress, rows); break;
    // An unknown number writes nothing and leaves the sheet's name unchanged.
    default: break;
    }
}

// Chooses between the table's own columns and the fixed layouts. The range check matters because
// the fixed-column journals are DLMS models too, yet keep their layouts from the switch above.
void write_one_journal(Workbook &book, Progress &progress, int journal, const JournalTableData &table)
{
    if (table.dlms && journal >= LOGS_U && journal <= LOGS_QUALITY)
        write_dlms_sheet(book, progress, table, journal, maker_sheet_names[journal - 1]);
    else
        write_one_journal(book, progress, journal, table.rows);
}

void write_one_journal(Workbook &book, int journal, const CommonTableModel *model)
{
    // No job control, so the sheet is written to its last row.
    Progress progress;
    write_one_journal(book, progress, journal, journal_table_data(model));
}

// Sheet names when every journal has a sheet of its own.
const char *const separate_sheet_names[] = {
    nullptr,
    "U",
    "I",
    "rele",
    "prog",
    "ext",
    "com",
    "access",
    "diagnos",
    "tg_pow",
    "quality",
    "time_correction",
    "blocking_relay",
    "quality_for_period",
};

} // namespace

// Value of one sheet column for a row of the merged table. Columns 1 to 3 are common to all rows;
// any other column is filled only if it belongs to the row's journal, and the invalid value
// returned otherwise leaves the cell empty.
QVariant all_events_cell(const QHash<int, QVariant> &row, int sheet_column)
{
    // The index cell is a map with one meaning for the key and another for the value: {"2": 57} is
    // record 57 of journal 2.
    const QVariantMap index = row.value(TModel_TotalEvents::COL_INDEX).toMap();
    // firstKey() must not be called on an empty map. Journal 0 matches no case below, so such a
    // row keeps only its common columns.
    const uint journal = index.isEmpty() ? 0 : index.firstKey().toUInt();
    auto text = [&](int column) { return row.value(column).toString(); };
    auto time = [&](int column) { return journal_date_time_text(row.value(column).toDateTime()); };
    switch (sheet_column) {
    // A row without an index gets 0 here, not an empty cell.
    case 1: return index.isEmpty() ? 0u : index.first().toUInt();
    case 2: return row.value(TModel_TotalEvents::COL_TIMEWORK).toUInt();
    case 3: return time(TModel_TotalEvents::COL_TIME);
    default: break;
    }
    switch (journal) {
    case LOGS_U:
        // Volts as the table shows them; "-----" (nothing reached) stays a text, a missing
        // value an empty cell.
        if (sheet_column == 4)
            return volts(row.value(TModel_TotalEvents::COL_VOLTAGE));
        if (sheet_column == 5)
            return volts(row.value(TModel_TotalEvents::COL_VOLTAGE_REACHED));
        if (sheet_column == 6)
            return text(TModel_TotalEvents::COL_EVENTS_U);
        break;
    case LOGS_I:
    case LOGS_RELE:
    case LOGS_PROG:
    case LOGS_EXT:
    case LOGS_COM:
    case LOGS_ACCESS:
    case LOGS_DIAGNOS:
    case LOGS_TG_POW:
    case LOGS_QUALITY:
        // One text column per journal, in journal order: journal 2 fills sheet column 7 from model
        // column 6, and journal 10 fills column 15 from model column 14. This holds only while the
        // journal numbers and the model's columns run in step.
        if (sheet_column == int(journal) + 5)
            return text(int(journal) + 4);
        break;
    case LOGS_TIME_CORRECTION:
        if (sheet_column == 16)
            return time(TModel_TotalEvents::COL_NEW_TIME);
        if (sheet_column == 17)
            return time(TModel_TotalEvents::COL_OLD_TIME);
        break;
    case LOGS_BLOCKING_RELAY:
        if (sheet_column == 18)
            return text(TModel_TotalEvents::COL_BLOCKING_RELAY);
        break;
    case LOGS_QUALITY_FOR_PERIOD:
        if (sheet_column == 19)
            return time(TModel_TotalEvents::COL_CAPTURE_TIME);
        if (sheet_column == 20)
            return row.value(TModel_TotalEvents::COL_DEVIATION_TIME).toUInt();
        if (sheet_column == 21)
            return row.value(TModel_TotalEvents::COL_OVERVOLTAGES).toUInt();
        break;
    default: break;
    }
    return QVariant();
}

// Like the other single-sheet writers below, this writes to the book's current sheet. The model's
// type decides whether its own columns or the fixed layout is used.
void write_sheet_U(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_U, &model);
}

void write_sheet_I(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_I, &model);
}

void write_sheet_rele(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_RELE, &model);
}

void write_sheet_prog(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_PROG, &model);
}

void write_sheet_ext(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_EXT, &model);
}

void write_sheet_com(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_COM, &model);
}

void write_sheet_access(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_ACCESS, &model);
}

void write_sheet_diagnos(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_DIAGNOS, &model);
}

void write_sheet_tg_pow(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_TG_POW, &model);
}

void write_sheet_quality(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_QUALITY, &model);
}

void write_sheet_time_correction(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_TIME_CORRECTION, &model);
}

void write_sheet_blocking_relay(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_BLOCKING_RELAY, &model);
}

void write_sheet_quality_for_period(Workbook &book, const CommonTableModel &model)
{
    write_one_journal(book, LOGS_QUALITY_FOR_PERIOD, &model);
}

void write_sheet_all_events(Workbook &book, const CommonTableModel &model)
{
    Progress progress;
    // Only the rows are needed, because the titles come from the fixed list and not from the
    // model.
    write_all_events(book, progress, model.get_rows());
}

JournalTableData journal_table_data(const CommonTableModel *model)
{
    JournalTableData data;
    // A journal without a model gives empty data, which the fixed layouts turn into a sheet with
    // titles and no rows.
    if (!model)
        return data;
    // The rows are taken by value, so later changes to the model do not reach the export.
    data.rows = model->get_rows();
    // This also matches the fixed-column journal models, which derive from the same class.
    if (dynamic_cast<const SpodesEventLogModel *>(model)) {
        data.dlms = true;
        for (int c = 0; c < model->columnCount(); ++c)
            data.titles << model->column_title(quint16(c));
    }
    return data;
}

// Keeps each table at its index, which is the log number the writers look it up by. Once it is
// taken, the export no longer touches the models.
JournalSnapshot take_journal_snapshot(const JournalTables &tables)
{
    JournalSnapshot snapshot;
    for (size_t j = 0; j < tables.size(); ++j)
        snapshot[j] = journal_table_data(tables[j]);
    return snapshot;
}

namespace {
// Sends the chosen log to its writer; a value that is neither a journal nor one of the two "all"
// choices leaves the book as it was.
void write_sheets(Workbook &book, Progress &progress, int log, const JournalSnapshot &tables,
                  const QString &partial_note = QString())
{
    // Row 2 of a sheet is free: the note stands under the journal's title.
    auto note = [&] {
        if (!partial_note.isEmpty())
            book.write(2, 1, partial_note);
    };
    if (log >= LOGS_U && log <= LOGS_QUALITY_FOR_PERIOD) {
        write_one_journal(book, progress, log, tables[size_t(log)]);
        // The note goes to the current sheet, so in the loop below it has to be written before the
        // next sheet is added.
        note();
    } else if (log == LOGS_ALL_SEPARATE) {
        // The first writer renames "Sheet1" to "U"; the later ones find no "Sheet1".
        for (int journal = LOGS_U; journal <= LOGS_QUALITY_FOR_PERIOD; ++journal) {
            // The first journal uses the sheet the new book already has.
            if (journal != LOGS_U)
                book.add_sheet(QString::fromLatin1(separate_sheet_names[journal]));
            // After a cancel the loop still goes on: the remaining sheets get their titles but no
            // rows, and the caller then discards the book.
            write_one_journal(book, progress, journal, tables[size_t(journal)]);
            note();
        }
    } else if (log == LOGS_ALL_TOGETHER) {
        write_all_events(book, progress, tables[LOGS_ALL_TOGETHER].rows);
        note();
    }
}

// Counts the rows of exactly the tables write_sheets goes through for the same log, so both have
// to change together. An unknown log gives 0.
int rows_to_write(int log, const JournalSnapshot &tables)
{
    if (log >= LOGS_U && log <= LOGS_QUALITY_FOR_PERIOD)
        return tables[size_t(log)].rows.size();
    if (log == LOGS_ALL_TOGETHER)
        return tables[LOGS_ALL_TOGETHER].rows.size();
    int n = 0;
    if (log == LOGS_ALL_SEPARATE)
        for (int journal = LOGS_U; journal <= LOGS_QUALITY_FOR_PERIOD; ++journal)
            n += tables[size_t(journal)].rows.size();
    return n;
}
} // namespace

void write_journal_sheets(Workbook &book, int log, const JournalTables &tables)
{
    // Runs without job control and adds no note.
    Progress progress;
    write_sheets(book, progress, log, take_journal_snapshot(tables));
}

bool save_journal_workbook(const QString &file_name, int log, const JournalTables &tables)
{
    // Without a control this export cannot be cancelled, so false means an empty name or a failed
    // save.
    return save_journal_workbook(file_name, log, take_journal_snapshot(tables));
}

// False stands for an empty name, a cancelled job or a failed save alike; a caller that needs to
// tell them apart has to ask the control or check the name.
bool save_journal_workbook(const QString &file_name, int log, const JournalSnapshot &tables,
                           JobControl *control, const QString &partial_note)
{
    if (file_name.isEmpty())
        return false;
    Progress progress{control};
    // The extra unit stands for saving the file: with 10 rows the total is 11, and the rows alone
    // bring the count only to 10.
    if (control)
        control->set_total(rows_to_write(log, tables) + 1);
    Workbook book;
    write_sheets(book, progress, log, tables, partial_note);
    // A cancelled export leaves no file.
    if (control && control->cancelled())
        return false;
    return book.save(file_name);
}
