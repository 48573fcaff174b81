#pragma once

// Helpers of the journal table models: cell checks, time texts and sorting by one column.

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>
#include <vector>

// A valid index of an existing cell of a flat table (an invalid one is no error here).
inline bool is_cell(const QAbstractItemModel &model, const QModelIndex &index)
{
    return index.isValid()
           && model.checkIndex(index, QAbstractItemModel::CheckIndexOption::IndexIsValid
                                          | QAbstractItemModel::CheckIndexOption::ParentIsInvalid);
}

// Header of a journal table: display role only, three blanks for every row, the title of an
// existing column.
template <typename Title>
QVariant journal_header(int section, Qt::Orientation orientation, int role, int columns, Title title)
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    if (section < 0 || section >= columns)
        return QVariant();
    return QVariant(title(section));
}

enum class JournalSortKey {
    None, // the rows keep their order
    Int, // the cell as a signed 32-bit integer
    UInt, // the cell as an unsigned 32-bit integer
    DateTime, // the cell as a date-time, or as its "dd.MM.yyyy hh:mm:ss" text; invalid first
    TimeText, // a date-time cell, or a text that reads as one, by time; other cells as
              // numbers (signed, unsigned or real; a text that is no number as 0), before
              // every date-time
    MapValue, // the only value of a one-entry map cell as unsigned; any other cell as UInt
};

// Date-times compare as the wall-clock time the tables show, whatever their zone: the
// maker's times (at offset zero) and the DLMS times (local) sort as one kind of instant.

extern const QString journal_date_time_format; // "dd.MM.yyyy hh:mm:ss"

// The text of a journal cell's date-time: "dd.MM.yyyy hh:mm:ss", empty when invalid.
QString journal_date_time_text(const QDateTime &date_time);
// A cell as a journal table shows it: a date-time as its text, a number as the program writes
// it (common/number_text.h: a point whatever the system's locale, the digits the meter sent),
// anything else as its text; an empty cell stays empty.
QVariant journal_cell_text(const QVariant &cell);
// A cell as a journal workbook takes it: a date-time as its text, any other value as it is, so
// that a number stays a number.
QVariant journal_sheet_value(const QVariant &cell);

// The order of the rows by the cell under `column`, ascending or descending, for
// CommonTableModel::reorder_rows; empty when the rows keep their order. Equal keys end in no
// defined relative order. Every key is computed once and keys compare by a strict weak
// ordering, so the sort neither reads outside the list nor loses a row.
std::vector<int> journal_row_order(const QList<QHash<int, QVariant>> &rows, int column, JournalSortKey key,
                                   Qt::SortOrder order);
