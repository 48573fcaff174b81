#pragma once

// Helpers of the journal table models: cell checks, time texts and sorting by one column.

#include <QAbstractItemModel>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QVariant>

#include <functional>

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
    TimeText, // the cell's text read as a date-time when it is one; other cells by the
              // integer rule, before every date-time
    MapValue, // the only value of a one-entry map cell as unsigned; any other cell as UInt
};

extern const QString journal_date_time_format; // "dd.MM.yyyy hh:mm:ss"

// The text of a journal cell's date-time: "dd.MM.yyyy hh:mm:ss", empty when invalid.
QString journal_date_time_text(const QDateTime &date_time);

// Reorders the rows in place by the cell under `column`, ascending or descending; equal keys
// end in no defined relative order. Every key is computed once and keys compare by a strict
// weak ordering, so the sort neither reads outside the list nor loses a row.
void sort_journal_rows(QList<QHash<int, QVariant>> &rows, int column, JournalSortKey key,
                       Qt::SortOrder order);
