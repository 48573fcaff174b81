/*
 * Implements three tables, day profiles (TModel), the week of a season (TModel_s) and special days
 * (TModel_special), over a shared base that keeps rows as maps from column to value. TModel holds
 * the profiles themselves; the other two hold copies of their hours, matched by profile number. A
 * click on an hour changes the row in TModel, which then sends the whole row by
 * signal_change_profile, in the form that update_profile of the other two takes. A number typed
 * into a copying table is not stored but announced by change_data. The tables can also be filled
 * from a TariffCalendarData.
 */
#include "tariffs/tariff_models.h"

#include "common/clock.h"

#include <QBrush>
#include <QStringList>

#include <algorithm>
#include <numeric>

namespace {

// Marked for the context TModel because hour_header translates it with TModel::tr for all three
// tables.
const char *const k_profile_title = QT_TRANSLATE_NOOP("TModel", "№ профиля\\часы");
const QString k_row_title = QStringLiteral("   ");

// Columns of a week or day-profile row: 0 the number, 1..24 the hours.
constexpr int k_day_columns = 25;

int number_of(const QVariant &v, bool *ok)
{
    return v.toString().trimmed().toInt(ok);
}

// "dd.MM" from a date key (month * 100 + day).
QString date_text(int key)
{
    // 101 becomes "01.01" and 1231 becomes "31.12". The zeros matter, because contains_date
    // compares dates as text.
    return QStringLiteral("%1.%2")
        .arg(key % 100, 2, 10, QLatin1Char('0'))
        .arg(key / 100, 2, 10, QLatin1Char('0'));
}

// Hour 7 lands in column 8 when first_column is 1 and in column 9 when it is 2. The columns before
// first_column are left to the caller; a day without switches gives an empty row.
TariffRow day_row_from_calendar(const TariffCalendarData::Day &day, int first_column)
{
    TariffRow row;
    const QHash<int, int> hours = calendar_day_hours(day);
    for (auto it = hours.cbegin(); it != hours.cend(); ++it)
        row.insert(first_column + it.key(), it.value());
    return row;
}

} // namespace

// Cells hold the number as an int after add_profile and as text after fill_from_calendar, so 5 and
// "5" must match. An unset cell matches nothing, not even another unset one.
bool same_profile_number(const QVariant &a, const QVariant &b)
{
    if (!a.isValid() || !b.isValid())
        return false;
    bool ok_a = false;
    bool ok_b = false;
    const int na = number_of(a, &ok_a);
    const int nb = number_of(b, &ok_b);
    if (ok_a && ok_b)
        return na == nb;
    return a == b;
}

// Spreads the switch points over hours 0..23. With tariff index 0 from hour 7 and index 1 from
// hour 23, hours 7..22 get tariff 1, and hour 23 and hours 0..6 get tariff 2. A single switch sets
// all 24 hours; no switch gives an empty result.
QHash<int, int> calendar_day_hours(const TariffCalendarData::Day &day)
{
    struct Point
    {
        int start;
        int tariff;
    };
    QList<Point> points;
    for (const TariffCalendarData::Switch &s : day.switches)
        points.append({s.hour.toInt(), s.tariff_index.toInt() + 1});
    // Points that start in the same hour keep their order.
    std::stable_sort(points.begin(), points.end(),
                     [](const Point &a, const Point &b) { return a.start < b.start; });

    QHash<int, int> hours;
    if (points.isEmpty())
        return hours;
    // Clamps to 0..23 and does nothing when to is below from. That happens when two points start
    // in the same hour, so the later one wins.
    auto fill = [&hours](int from, int to, int tariff) {
        for (int h = std::max(from, 0); h <= std::min(to, 23); ++h)
            hours.insert(h, tariff);
    };
    for (int k = 0; k + 1 < points.size(); ++k)
        fill(points[k].start, points[k + 1].start - 1, points[k].tariff);
    // The last tariff of the day runs past midnight until the first switch.
    fill(points.last().start, 23, points.last().tariff);
    fill(0, points.first().start - 1, points.last().tariff);
    return hours;
}

// --- TariffRowsModel ---------------------------------------------------------------------

TariffRowsModel::TariffRowsModel(int first_hour, QObject *parent)
    : QAbstractTableModel(parent), first_hour_column(first_hour)
{
}

int TariffRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(row_list.size());
}

QVariant TariffRowsModel::data(const QModelIndex &index, int role) const
{
    if (!index.model() || index.row() < 0 || index.column() < 0 || index.row() >= row_list.size())
        return QVariant();
    const QVariant value = row_list.at(index.row()).value(index.column());
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return value;
    // Only hour columns are coloured; otherwise a profile number from 1 to 4 would get a tariff's
    // colour.
    if (role == Qt::BackgroundRole && index.column() >= first_hour_column) {
        switch (value.toInt()) {
        case 1:
            return QBrush(Qt::yellow);
        case 2:
            return QBrush(Qt::blue);
        case 3:
            return QBrush(Qt::green);
        case 4:
            return QBrush(Qt::red);
        default:
            break;
        }
    }
    return QVariant();
}

void TariffRowsModel::clear()
{
    // Going from the end keeps the remaining row numbers valid while views are told of each
    // removal.
    for (int row = int(row_list.size()) - 1; row >= 0; --row)
        remove_row_at(row);
}

bool TariffRowsModel::editable(const QModelIndex &index, int role) const
{
    return role == Qt::EditRole && index.isValid() && index.row() < row_list.size();
}

void TariffRowsModel::remove_row_at(int row)
{
    if (row < 0 || row >= row_list.size())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    row_list.removeAt(row);
    endRemoveRows();
}

void TariffRowsModel::append(const TariffRow &row)
{
    const int at = int(row_list.size());
    beginInsertRows(QModelIndex(), at, at);
    row_list.append(row);
    endInsertRows();
}

void TariffRowsModel::put_row(int row, const TariffRow &data)
{
    if (row < 0 || row >= row_list.size())
        return;
    // A layout change makes views refresh the whole table; the row count and the persistent
    // indexes stay as they are.
    emit layoutAboutToBeChanged();
    row_list[row] = data;
    emit layoutChanged();
}

// Sorts row numbers first and moves the rows afterwards. Profiles 3, 1, 2 give order = [1, 2, 0]
// and its inverse new_row = [2, 0, 1]. The caller has to emit layoutAboutToBeChanged before the
// call and layoutChanged after it. less must be false for equal rows, as std::sort requires, and
// equal rows may change places.
void TariffRowsModel::reorder(const std::function<bool(const TariffRow &, const TariffRow &)> &less)
{
    QVector<int> order(int(row_list.size()));
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return less(row_list.at(a), row_list.at(b)); });
    QVector<int> new_row(order.size());
    QList<TariffRow> sorted;
    for (int n = 0; n < order.size(); ++n) {
        new_row[order[n]] = n;
        sorted.append(row_list.at(order[n]));
    }
    // Persistent indexes, such as a view's selection, have to follow their rows, or they would
    // point at other profiles.
    const QModelIndexList from = persistentIndexList();
    QModelIndexList to;
    for (const QModelIndex &i : from)
        to.append(index(new_row.value(i.row(), i.row()), i.column()));
    row_list = sorted;
    changePersistentIndexList(from, to);
}

QVariant TariffRowsModel::hour_header(int section) const
{
    // The number column sits right before hour 0: column 0 when hours start at 1, column 1 in the
    // special-day table, where columns 2..25 are headed 0..23.
    const int profile_column = first_hour_column - 1;
    if (section == profile_column)
        return TModel::tr(k_profile_title);
    if (section > profile_column && section < first_hour_column + 24)
        return QString::number(section - first_hour_column);
    return QVariant();
}

// --- TModel ------------------------------------------------------------------------------

TModel::TModel(QObject *parent) : TariffRowsModel(1, parent) {}

int TModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : k_day_columns;
}

// Hour cells take the value as given. A number above 64 or one already in the table is dropped:
// the cell keeps its old value and the result is still true. A duplicate is also announced by
// profile_break.
bool TModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable(index, role))
        return false;
    if (index.column() != 0) {
        row_list[index.row()].insert(index.column(), value);
        emit dataChanged(index, index, {});
        return true;
    }
    if (value.toInt() > 64)
        return true;
    for (const TariffRow &row : qAsConst(row_list)) {
        if (same_profile_number(row.value(0), value)) {
            emit profile_break();
            return true;
        }
    }
    row_list[index.row()].insert(0, value);
    emit dataChanged(index, index, {});
    return true;
}

QVariant TModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return k_row_title;
    return hour_header(section);
}

Qt::ItemFlags TModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    if (index.column() == 0)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    // Without ItemIsEnabled a view opens no editor on an hour; slot_click_cell changes it instead.
    return Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

// Only column 0 reorders the rows. Comparing as ints puts 2 before 10 even where the cells hold
// text.
void TModel::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    if (column == 0) {
        reorder([order](const TariffRow &a, const TariffRow &b) {
            const int na = a.value(0).toInt();
            const int nb = b.value(0).toInt();
            return order == Qt::AscendingOrder ? na < nb : nb < na;
        });
    }
    emit layoutChanged();
}

// Takes the lowest free number: with 1, 2 and 4 present, the new row is 3, appended at the end
// with tariff 1 in all hours. When all 64 numbers are taken, nothing happens.
void TModel::add_profile()
{
    for (int n = 1; n <= 64; ++n) {
        if (std::any_of(row_list.cbegin(), row_list.cend(),
                        [n](const TariffRow &row) { return same_profile_number(row.value(0), n); }))
            continue;
        TariffRow row{{0, n}};
        for (int column = 1; column <= 24; ++column)
            row.insert(column, 1);
        append(row);
        return;
    }
}

bool TModel::contains_profile(int number) const
{
    return std::any_of(row_list.cbegin(), row_list.cend(),
                       [number](const TariffRow &row) { return row.value(0).toInt() == number; });
}

TariffRow TModel::profile_row(int number) const
{
    for (const TariffRow &row : row_list)
        if (row.value(0).toInt() == number)
            return row;
    return TariffRow();
}

// Shifts the profile's columns one to the right to make room for the date: the number moves to
// column 1 and hour 0 to column 2. An unknown number gives an empty row.
TariffRow TModel::special_day_row(const QString &date, int number) const
{
    TariffRow result;
    for (const TariffRow &row : row_list) {
        if (!same_profile_number(row.value(0), number))
            continue;
        result = TariffRow{{0, date}};
        for (int column = 0; column < k_day_columns; ++column)
            if (row.contains(column))
                result.insert(column + 1, row.value(column));
    }
    return result;
}

TariffRow TModel::special_day_row(const QDateTime &date, int number) const
{
    // The format has to agree with date_text, or one day would have two different texts.
    return special_day_row(date.toString(QStringLiteral("dd.MM")), number);
}

// Collects copies of the profile rows, Monday first. A weekday without an entry or a matching
// profile adds no row; has_unknown_profile can tell this beforehand.
QList<TariffRow> TModel::week_rows(const QHash<int, int> &week) const
{
    QList<TariffRow> result;
    for (int day = 0; day < 7; ++day) {
        if (!week.contains(day))
            continue;
        for (const TariffRow &row : row_list)
            if (same_profile_number(row.value(0), week.value(day)))
                result.append(row);
    }
    return result;
}

bool TModel::has_unknown_profile(const QHash<int, int> &week) const
{
    // A missing weekday is looked up as 0, which is outside the valid numbers 1..64.
    for (int day = 0; day < 7; ++day)
        if (!contains_profile(week.value(day, 0)))
            return true;
    return false;
}

void TModel::fill_from_calendar(const QList<TariffCalendarData::Day> &days)
{
    clear();
    for (const TariffCalendarData::Day &day : days) {
        TariffRow row = day_row_from_calendar(day, 1);
        row.insert(0, day.number);
        append(row);
    }
}

// Steps the tariff through 1, 2, 3, 4 and back to 1; an unset cell reads as 0 and becomes 1.
// Clicks on the number column are ignored.
void TModel::slot_click_cell(const QModelIndex &index)
{
    if (index.column() <= 0 || index.row() < 0 || index.row() >= row_list.size())
        return;
    int tariff = data(index, Qt::DisplayRole).toInt() + 1;
    if (tariff >= 5)
        tariff = 1;
    TariffRow row = row_list.at(index.row());
    row.insert(index.column(), tariff);
    // Stored before the signal goes out, so a slot that reads this model finds the new tariff.
    put_row(index.row(), row);
    emit signal_change_profile(row);
}

// --- TModel_s ----------------------------------------------------------------------------

TModel_s::TModel_s(QObject *parent) : TariffRowsModel(1, parent) {}

int TModel_s::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : k_day_columns;
}

// Stores nothing: the wanted number goes out by change_data, and replace_row or set_cell can write
// the outcome. Text that is no number is sent as 0.
bool TModel_s::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable(index, role))
        return false;
    emit change_data(index, value.toInt());
    return true;
}

QVariant TModel_s::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal)
        return hour_header(section);
    static const char *const days[] = {QT_TR_NOOP("ПН"), QT_TR_NOOP("ВТ"), QT_TR_NOOP("СР"), QT_TR_NOOP("ЧТ"),
                                       QT_TR_NOOP("ПТ"), QT_TR_NOOP("СБ"), QT_TR_NOOP("ВС")};
    if (orientation == Qt::Vertical && section >= 0 && section < 7)
        return tr(days[section]);
    return QVariant();
}

Qt::ItemFlags TModel_s::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    if (index.column() == 0)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    // Hours here are copies of the profile's, so they can be neither selected nor edited.
    return Qt::NoItemFlags;
}

void TModel_s::set_rows(const QList<TariffRow> &rows)
{
    // A reset, so that a view over the model never holds a stale row count.
    beginResetModel();
    row_list = rows;
    endResetModel();
}

// Keeps at most seven rows, one for each weekday title in headerData.
void TModel_s::set_week_rows(const QList<TariffRow> &rows)
{
    clear();
    for (int j = 0; j < 7 && j < rows.size(); ++j)
        append(rows.at(j));
}

void TModel_s::replace_row(int row, const TariffRow &data)
{
    put_row(row, data);
}

// Emits dataChanged but not change_data, so answering an edit request with this call does not
// raise another one.
void TModel_s::set_cell(const QModelIndex &index, int value)
{
    if (!index.isValid() || index.row() >= row_list.size())
        return;
    row_list[index.row()].insert(index.column(), value);
    emit dataChanged(index, index, {});
}

bool TModel_s::contains_profile(int number) const
{
    return std::any_of(row_list.cbegin(), row_list.cend(),
                       [number](const TariffRow &row) { return row.value(0).toInt() == number; });
}

// Several weekdays may share a profile, so the loop goes on after a match.
void TModel_s::update_profile(const TariffRow &day_row)
{
    for (int row = 0; row < row_list.size(); ++row)
        if (same_profile_number(row_list.at(row).value(0), day_row.value(0)))
            put_row(row, day_row);
}

// Goes from the season's position to its week id, from there to the day numbers and on to the
// profiles, appending a row per match, Monday first. Clearing comes before the range check, so a
// season out of range leaves the table empty. Ids and numbers are compared as text: "1" and "01"
// differ.
void TModel_s::fill_from_calendar(int season, const TariffCalendarData &calendar)
{
    clear();
    if (season < 0 || season >= calendar.season_count())
        return;
    const QString week_id = calendar.season_items.at(season).week_id;
    for (const TariffCalendarData::Week &week : calendar.week_items) {
        if (week.week_id != week_id)
            continue;
        for (int day = 0; day < 7 && day < week.day_numbers.size(); ++day) {
            for (const TariffCalendarData::Day &profile : calendar.day_items) {
                if (profile.number != week.day_numbers.at(day))
                    continue;
                TariffRow row = day_row_from_calendar(profile, 1);
                row.insert(0, profile.number);
                append(row);
            }
        }
    }
}

// --- TModel_special ----------------------------------------------------------------------

TModel_special::TModel_special(QObject *parent) : TariffRowsModel(2, parent) {}

int TModel_special::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : k_day_columns + 1;
}

bool TModel_special::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!editable(index, role))
        return false;
    emit change_data(index, value.toInt());
    return true;
}

QVariant TModel_special::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return k_row_title;
    if (section == 0)
        return tr("Дата");
    return hour_header(section);
}

Qt::ItemFlags TModel_special::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return QAbstractTableModel::flags(index);
    // The date is fixed once the row exists; only the profile number beside it is open to typing.
    if (index.column() == 0)
        return Qt::ItemIsEnabled;
    if (index.column() == 1)
        return Qt::ItemIsEditable | Qt::ItemIsEnabled;
    return Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

void TModel_special::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged();
    if (column == 0) {
        // The cells hold day and month only, so a year is added to compare them as dates. It is
        // read once, so that the whole sort uses the same one.
        const int year = app_clock().now().date().year();
        auto date_of = [year](const TariffRow &row) {
            // "31.12" gives day 31 and month 12. A text without a dot has no month, which reads as
            // 0 and makes the date invalid.
            const QStringList parts = row.value(0).toString().split(QLatin1Char('.'));
            return QDate(year, parts.value(1).toInt(), parts.value(0).toInt());
        };
        // An invalid date compares below every valid one.
        reorder([&](const TariffRow &a, const TariffRow &b) {
            return order == Qt::AscendingOrder ? date_of(a) < date_of(b) : date_of(b) < date_of(a);
        });
    }
    emit layoutChanged();
}

// Compares text, so the date must be written with its zeros: "1.1" does not find "01.01".
bool TModel_special::contains_date(const QString &date) const
{
    return std::any_of(row_list.cbegin(), row_list.cend(),
                       [&date](const TariffRow &row) { return row.value(0).toString() == date; });
}

bool TModel_special::contains_profile(int number) const
{
    return std::any_of(row_list.cbegin(), row_list.cend(),
                       [number](const TariffRow &row) { return row.value(1).toInt() == number; });
}

void TModel_special::append_row(const TariffRow &row)
{
    append(row);
}

void TModel_special::replace_row(int row, const TariffRow &data)
{
    put_row(row, data);
}

// Copies columns 0..24 to 1..25 and leaves the date alone. An hour absent from day_row overwrites
// the old cell with an invalid value, so no stale tariff stays behind.
void TModel_special::update_profile(const TariffRow &day_row)
{
    for (int row = 0; row < row_list.size(); ++row) {
        TariffRow special = row_list.at(row);
        if (!same_profile_number(special.value(1), day_row.value(0)))
            continue;
        for (int column = 0; column < k_day_columns; ++column)
            special.insert(column + 1, day_row.value(column));
        put_row(row, special);
    }
}

// A special day whose number matches no profile is left out. Hours start at column 2 here, behind
// the date and the number.
void TModel_special::fill_from_calendar(const TariffCalendarData &calendar)
{
    clear();
    for (const TariffCalendarData::SpecialDay &special : calendar.special_day_items) {
        for (const TariffCalendarData::Day &profile : calendar.day_items) {
            if (profile.number != special.day_number)
                continue;
            TariffRow row = day_row_from_calendar(profile, 2);
            row.insert(0, date_text(special.date_key.toInt()));
            row.insert(1, profile.number);
            append(row);
        }
    }
}
