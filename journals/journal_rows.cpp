#include "journals/journal_rows.h"

#include "common/cosem_date_time.h"
#include "common/number_text.h"

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

const QString journal_date_time_format = QStringLiteral("dd.MM.yyyy hh:mm:ss");

QString journal_date_time_text(const QDateTime &date_time)
{
    return date_time.isValid() ? date_time.toString(journal_date_time_format) : QString();
}

QVariant journal_cell_text(const QVariant &cell)
{
    // Left to the view, a number would take the system's decimal sign, group separators and
    // six digits.
    if (!cell.isValid() || cell.type() == QVariant::DateTime)
        return journal_sheet_value(cell);
    return value_text(cell);
}

QVariant journal_sheet_value(const QVariant &cell)
{
    return cell.type() == QVariant::DateTime ? QVariant(journal_date_time_text(cell.toDateTime())) : cell;
}

namespace {
// Rank first, then value: invalid date-times (rank 0) before valid ones (rank 1). Every
// 32-bit number, signed or unsigned, and every time in milliseconds is exact as a double.
struct Key
{
    int rank = 0;
    double value = 0;
};

bool operator<(const Key &l, const Key &r)
{
    return l.rank != r.rank ? l.rank < r.rank : l.value < r.value;
}


// A date-time cell as the wall-clock time it shows, a text cell as the time it reads, so that
// a text in a local summer-time gap still reads.
bool read_date_time(const QVariant &cell, double &out)
{
    if (cell.type() == QVariant::DateTime) {
        const QDateTime dt = cell.toDateTime();
        if (!dt.isValid())
            return false;
        out = double(wall_clock_msecs(dt));
        return true;
    }
    if (cell.type() != QVariant::String)
        return false;
    const QString text = cell.toString();
    if (text.size() != journal_date_time_format.size() || text.at(10) != QLatin1Char(' '))
        return false;
    const QDate date = QDate::fromString(text.left(10), QStringLiteral("dd.MM.yyyy"));
    const QTime time = QTime::fromString(text.mid(11), QStringLiteral("hh:mm:ss"));
    if (!date.isValid() || !time.isValid())
        return false;
    out = double(wall_clock_msecs(QDateTime(date, time, Qt::UTC)));
    return true;
}

Key key_of(const QVariant &cell, JournalSortKey kind)
{
    Key key;
    double ms = 0;
    switch (kind) {
    case JournalSortKey::Int: key.value = cell.toInt(); break;
    case JournalSortKey::UInt: key.value = cell.toUInt(); break;
    case JournalSortKey::DateTime:
        if (read_date_time(cell, ms)) {
            key.rank = 1;
            key.value = ms;
        }
        break;
    case JournalSortKey::TimeText:
        if (read_date_time(cell, ms)) {
            key.rank = 1;
            key.value = ms;
        } else {
            bool number = false;
            const double v = cell.toDouble(&number);
            key.value = number ? v : 0;
        }
        break;
    case JournalSortKey::MapValue: {
        const QVariantMap map = cell.toMap();
        key.value = map.isEmpty() ? cell.toUInt() : map.first().toUInt();
        break;
    }
    case JournalSortKey::None: break;
    }
    return key;
}
} // namespace

std::vector<int> journal_row_order(const QList<QHash<int, QVariant>> &rows, int column, JournalSortKey kind,
                                   Qt::SortOrder order)
{
    if (kind == JournalSortKey::None || column < 0 || rows.size() < 2)
        return {};
    std::vector<Key> keys;
    keys.reserve(size_t(rows.size()));
    for (const auto &row : rows)
        keys.push_back(key_of(row.value(column), kind));
    std::vector<int> order_of(keys.size());
    std::iota(order_of.begin(), order_of.end(), 0);
    if (order == Qt::AscendingOrder)
        std::sort(order_of.begin(), order_of.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    else
        std::sort(order_of.begin(), order_of.end(), [&](int a, int b) { return keys[b] < keys[a]; });
    return order_of;
}
