#pragma once

// The profile table as an XLSX workbook or a PDF report, written from rows taken on the
// window's thread, so that the file can be built on another.

#include "common/background_job.h"
#include "profiles/profile_table_model.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

struct ProfileTableData
{
    QStringList titles;
    QList<QHash<int, QVariant>> rows;
    // The texts the table shows, row by row, for the report: it shows the same.
    QList<QStringList> shown;
    QString meter; // the meter the rows name (column 0), empty when none
    // Not empty when the table holds only a part of the read: said in the file.
    QString partial_note;
};

// The rows as the model holds them; with `shown_texts` also the texts the table shows, which
// the report needs.
ProfileTableData profile_table_data(const ProfileTableModel &model, bool shown_texts = false);

// The workbook cell of sheet column `column` (from 1) for one table row: the meter number and
// the profile as text, the index as an integer, the time as "dd.MM.yyyy hh:mm:ss", the values
// as numbers; invalid (no cell) for an empty index or value.
QVariant profile_sheet_cell(const QHash<int, QVariant> &row, int column);

// Titles in row 1 (height 80, columns from 4 on width 25), then one row per table row, and the
// partial note, if any, after an empty row. The rows written count as the job's progress;
// a cancelled job writes no file (false).
bool save_profile_workbook(const QString &file_name, const ProfileTableData &table, JobControl *control = nullptr);
// The report "Отчет" / "Профили" with the date band and the table, its cells as the table
// shows them (the data's `shown` texts); the subtitle names the meter the rows name and says
// the partial note, if any.
bool save_profile_pdf(const QString &file_name, const ProfileTableData &table, JobControl *control = nullptr);
