#pragma once

// The journal tables as an XLSX workbook. Each sheet writer writes into the workbook's
// current sheet: the journal's title in A1, its column titles in row 3 and one row per table
// row from row 4, in the table's row order; then it renames "Sheet1", if there still is one,
// to its journal's sheet name.

#include "common/background_job.h"
#include "common/common_table_model.h"
#include "common/workbook.h"

#include <QString>
#include <QStringList>

#include <array>

// Journals 1 to 10: a table of the maker's protocol through the maker's columns, a DLMS table
// (another maker's meter) through its own titles and cells.
void write_sheet_U(Workbook &book, const CommonTableModel &model);
void write_sheet_I(Workbook &book, const CommonTableModel &model);
void write_sheet_rele(Workbook &book, const CommonTableModel &model);
void write_sheet_prog(Workbook &book, const CommonTableModel &model);
void write_sheet_ext(Workbook &book, const CommonTableModel &model);
void write_sheet_com(Workbook &book, const CommonTableModel &model);
void write_sheet_access(Workbook &book, const CommonTableModel &model);
void write_sheet_diagnos(Workbook &book, const CommonTableModel &model);
void write_sheet_tg_pow(Workbook &book, const CommonTableModel &model);
void write_sheet_quality(Workbook &book, const CommonTableModel &model);
// Journals 11 to 13.
void write_sheet_time_correction(Workbook &book, const CommonTableModel &model);
void write_sheet_blocking_relay(Workbook &book, const CommonTableModel &model);
void write_sheet_quality_for_period(Workbook &book, const CommonTableModel &model);
// All journals in one table (TModel_TotalEvents).
void write_sheet_all_events(Workbook &book, const CommonTableModel &model);

// The merged sheet's cell in column 1 to 21 for one row of the merged table; invalid where the
// row's journal has no such column.
QVariant all_events_cell(const QHash<int, QVariant> &row, int sheet_column);

// The page's tables by journal number: 1 to 10 those of the maker's protocol, 11 to 13 the
// DLMS journals, 14 the merged table. A missing table exports as an empty one.
using JournalTables = std::array<const CommonTableModel *, 15>;

// The sheets of a journal choice: one journal (1 to 13), every journal on its own sheet (0)
// or the merged table (14); any other choice leaves the workbook as it is.
void write_journal_sheets(Workbook &book, int log, const JournalTables &tables);
// Builds the workbook of the choice and saves it; false when nothing was saved (an empty file
// name included).
bool save_journal_workbook(const QString &file_name, int log, const JournalTables &tables);

// What a sheet is written from, taken from a table on the window's thread, so that the
// workbook can be built on another: the rows, and for a DLMS journal table its titles.
struct JournalTableData
{
    bool dlms = false;
    QStringList titles;
    QList<QHash<int, QVariant>> rows;
};
using JournalSnapshot = std::array<JournalTableData, 15>;

JournalTableData journal_table_data(const CommonTableModel *model);
JournalSnapshot take_journal_snapshot(const JournalTables &tables);
// The same from a snapshot, on any thread: the rows written count as the job's progress, and
// a cancelled job writes no file (false). A partial note (the tables hold only a part of the
// read) goes into A2 of every sheet, between the title and the column titles.
bool save_journal_workbook(const QString &file_name, int log, const JournalSnapshot &tables,
                           JobControl *control = nullptr, const QString &partial_note = QString());
