/*
 * Builds a table from the decoded buffer of a profile: three fixed columns, then one column per
 * captured value. The columns have to be laid out first, by reset_columns, then
 * set_capture_objects, then set_value_units, because the units are added to titles that already
 * exist. Scalers go in after reset_columns, which drops them, and before the rows, because add_row
 * scales a value as it stores it. Cells keep times and numbers, and display_value turns them into
 * text when a view asks, so sorting works on the stored values.
 */
#include "profiles/tmodel_pdu_recieve.h"

#include "common/cosem_date_time.h"
#include "common/number_text.h"
#include "profiles/unit_symbols.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace {
constexpr int index_column = 2;

// Divided for a negative scaler, so that -7 with -3 is the nearest double to -0.007.
double scaled(double value, int scaler)
{
    // The power is taken of the absolute scaler because 1000 is exact in a double and 0.001 is
    // not: 1234 with -3 is 1234 / 1000 = 1.234, and 5 with 2 is 5 * 100 = 500.
    const double power = std::pow(10.0, std::abs(scaler));
    return scaler < 0 ? value / power : value * power;
}
} // namespace

const QHash<QString, QString> &capture_object_names()
{
    // Built once, on the first call. QT_TRANSLATE_NOOP only marks the captions for translation, so
    // the map holds the source texts and set_capture_objects translates them when it makes a
    // title.
    static const QHash<QString, QString> names = {
        {"0.0.1.0.0.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Время счетчика")},
        {"1.0.1.8.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия\nк потребителю\nпо сумме фаз и тарифов")},
        {"1.0.2.8.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия\nот потребителя\nпо сумме фаз и тарифов")},
        {"1.0.3.8.0.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve",
                                            "Реактивная энергия\nк потребителю\nпо сумме фаз и тарифов")},
        {"1.0.4.8.0.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve",
                                            "Реактивная энергия\nот потребителя\nпо сумме фаз и тарифов")},
        {"1.0.1.29.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Импорт активной энергии\nза период записи")},
        {"1.0.2.29.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Экспорт активной энергии\nза период записи")},
        {"1.0.3.29.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nза период записи (импорт)")},
        {"1.0.4.29.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nза период записи (экспорт)")},
        {"1.0.1.8.1.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 1 тарифу")},
        {"1.0.1.8.2.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 2 тарифу")},
        {"1.0.1.8.3.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 3 тарифу")},
        {"1.0.1.8.4.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 4 тарифу")},
        {"1.0.1.8.5.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 5 тарифу")},
        {"1.0.1.8.6.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 6 тарифу")},
        {"1.0.1.8.7.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 7 тарифу")},
        {"1.0.1.8.8.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nимпорт по 8 тарифу")},
        {"1.0.2.8.1.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nэкспорт по 1 тарифу")},
        {"1.0.2.8.2.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nэкспорт по 2 тарифу")},
        {"1.0.2.8.3.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nэкспорт по 3 тарифу")},
        {"1.0.2.8.4.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Активная энергия,\nэкспорт по 4 тарифу")},
        {"1.0.3.8.1.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nимпорт по 1 тарифу")},
        {"1.0.3.8.2.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nимпорт по 2 тарифу")},
        {"1.0.3.8.3.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nимпорт по 3 тарифу")},
        {"1.0.3.8.4.255", QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nимпорт по 4 тарифу")},
        {"1.0.4.8.1.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nэкспорт по 1 тарифу")},
        {"1.0.4.8.2.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nэкспорт по 2 тарифу")},
        {"1.0.4.8.3.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nэкспорт по 3 тарифу")},
        {"1.0.4.8.4.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Реактивная энергия,\nэкспорт по 4 тарифу")},
        {"1.0.1.6.0.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Максимальная мощность\nна расчётном периоде")},
        {"1.0.131.6.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Коэффициент реактивной мощности\nМаксимальное значение\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.9.3.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Минимальное значение\nполной мощности\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.9.6.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Максимальное значение\nполной мощности\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.15.3.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Минимальное значение\nактивной мощности\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.15.6.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Максимальное значение\nактивной мощности\n"
                                                 "на интервале интегрирования 2\n за расчетный период")},
        {"1.0.137.3.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Минимальное значение\nреактивной мощности\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.137.6.128.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve", "Максимальное значение\nреактивной мощности\n"
                                                 "на интервале интегрирования 2\nза расчетный период")},
        {"1.0.15.6.129.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve",
                           "Усредненное за месяц\n суточное значение\n"
                           "максимальной активной мощности\nна интервале интегрирования 2")},
        {"1.0.15.6.130.255",
         QT_TRANSLATE_NOOP("TModel_PDU_Recieve",
                           "Усредненное за месяц\nсуточное значение\n"
                           "максимальной активной мощности\nна интервале интегрирования 2\n"
                           "в период пиковых нагрузок")},
    };
    return names;
}

TModel_PDU_Recieve::TModel_PDU_Recieve(QObject *parent) : ProfileTableModel(parent)
{
    reset_columns();
}

// Leaves the rows alone, and their value cells would turn up again under the next profile's
// columns, so callers clear the rows first.
void TModel_PDU_Recieve::reset_columns()
{
    // Scalers belong to positions in an entry; kept over, they would scale another profile's
    // values by the wrong registers.
    value_scalers.clear();
    // Removing from the last column down keeps the remaining numbers valid and lets each
    // announcement name the column that really goes.
    for (int c = titles.size() - 1; c >= 0; --c) {
        beginRemoveColumns(QModelIndex(), c, c);
        titles.removeAt(c);
        endRemoveColumns();
    }
    for (const QString &title : {tr("Счетчик"), tr("Профиль"), tr("Индекс")}) {
        beginInsertColumns(QModelIndex(), titles.size(), titles.size());
        titles.append(title);
        endInsertColumns();
    }
}

// The first name takes column 3, the time column, and the others follow in the order of an entry's
// values. Names are added to the columns already there, so a second call without reset_columns
// would repeat them.
void TModel_PDU_Recieve::set_capture_objects(const QVariantList &logical_names)
{
    const QHash<QString, QString> &names = capture_object_names();
    for (const QVariant &name : logical_names) {
        const QString text = name.toString();
        const auto caption = names.constFind(text);
        beginInsertColumns(QModelIndex(), titles.size(), titles.size());
        // A known name gets a comma, a line break and its caption; an unknown one stands alone. tr
        // looks in this class's context, which is why the captions are marked with the same
        // context name.
        titles.append(caption == names.constEnd()
                          ? text
                          : text + QStringLiteral(",\n") + tr(caption->toUtf8().constData()));
        endInsertColumns();
    }
}

// Adds to the titles in place, so it is called once per set of columns; a second call would append
// the symbols again.
void TModel_PDU_Recieve::set_value_units(const QVector<int> &units)
{
    int first = -1;
    int last = -1;
    // Position 0 is the entry's time and has no unit, so value i belongs to column 3 + i.
    for (int i = 1; i < units.size(); ++i) {
        const int column = time_column + i;
        const QString symbol = unit_symbol(units.at(i));
        if (column >= titles.size() || symbol.isEmpty())
            continue;
        titles[column] += QStringLiteral(", ") + symbol;
        // One signal covers the span from the first to the last changed title. With symbols for
        // values 1 and 3 that is columns 4 to 6, column 5 included although its title is
        // unchanged.
        first = first < 0 ? column : first;
        last = column;
    }
    if (first >= 0)
        emit headerDataChanged(Qt::Horizontal, first, last);
}

QHash<int, QVariant> TModel_PDU_Recieve::fixed_cells(int index) const
{
    return {{0, serial}, {1, profile_name}, {index_column, index}};
}

// The row is complete before it is announced, so a view that reads it on the insertion finds its
// cells in place.
void TModel_PDU_Recieve::append_row(QHash<int, QVariant> row)
{
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append(std::move(row));
    endInsertRows();
}

// Element i goes to column 3 + i. An entry with fewer elements than there are columns leaves the
// last cells absent, and they show as empty.
void TModel_PDU_Recieve::add_row(const QVariantList &entry, int index)
{
    QHash<int, QVariant> row = fixed_cells(index);
    row.reserve(time_column + entry.size());
    for (int i = 0; i < entry.size(); ++i) {
        if (i == 0) {
            row.insert(time_column, date_time_from_cosem(entry.at(0).toByteArray()));
            continue;
        }
        // The maker's thousandths, or the register's scaler; signed values keep their sign.
        // Scaled in decimal, so that a float keeps its own digits, not the double's it widens to.
        const int scaler = value_scalers.isEmpty() ? -3 : value_scalers.value(i);
        // With -3, 1234567 is stored as the number 1234.567. An empty text means the decimal shift
        // gave nothing, and the value is then scaled as a double. A scaler list shorter than the
        // entry yields scaler 0, which leaves the value as sent.
        const QString text = shifted_text(entry.at(i), scaler);
        row.insert(time_column + i,
                   text.isEmpty() ? scaled(entry.at(i).toDouble(), scaler) : text.toDouble());
    }
    append_row(std::move(row));
}

void TModel_PDU_Recieve::add_records(const QVariantMap &answer, int, int)
{
    clear_rows();
    const QVariantList entries = answer.value(QStringLiteral("meterings")).toList();
    for (int i = 0; i < entries.size(); ++i)
        add_row(entries.at(i).toList(), i);
}

// Takes the octet string either directly or as the first item of a structure. A missing item turns
// into an empty map on the way, so other shapes end in an invalid time and not in an error.
QDateTime TModel_PDU_Recieve::date_time_from_typed_value(const QVariantMap &value)
{
    QVariantMap node = value;
    if (node.contains(QStringLiteral("structure")))
        node = node.value(QStringLiteral("structure")).toList().value(0).toMap();
    if (!node.contains(QStringLiteral("octet-string")))
        return QDateTime();
    return date_time_from_cosem(
        QByteArray::fromHex(node.value(QStringLiteral("octet-string")).toString().toLatin1()));
}

void TModel_PDU_Recieve::add_typed_row(const QVariantList &elements, int index)
{
    QHash<int, QVariant> row = fixed_cells(index);
    for (int i = 0; i < elements.size(); ++i) {
        const QVariantMap element = elements.at(i).toMap();
        if (i == 0) {
            row.insert(time_column, date_time_from_typed_value(element));
        } else if (!element.isEmpty()) {
            // The map's first value is the number, whatever its type key is called. It is divided
            // by 1000 here without regard to value_scalers, so 1500 is stored as 1.5. An empty
            // element leaves its cell absent.
            const float value = element.first().toFloat() / 1000;
            row.insert(time_column + i, value);
        }
    }
    append_row(std::move(row));
}

// An array around the entry is unwrapped to its first item. Without a structure inside, the row
// still appears, with the three fixed cells alone.
void TModel_PDU_Recieve::add_typed_entry(const QVariantMap &entry, int index)
{
    QVariantMap node = entry;
    if (node.contains(QStringLiteral("array")))
        node = node.value(QStringLiteral("array")).toList().value(0).toMap();
    add_typed_row(node.value(QStringLiteral("structure")).toList(), index);
}

// An absent value stays an invalid variant and shows as an empty cell, so it can be told from a
// measured zero.
QVariant TModel_PDU_Recieve::display_value(const QModelIndex &index) const
{
    if (index.column() == time_column)
        return time_text(index);
    const QVariant v = cell_value(index);
    // Left to the view, a number would take the system's decimal sign and six digits.
    if (index.column() > time_column && v.isValid())
        return value_text(v);
    return v;
}

// The two layout signals go out as a pair for any column, even when the order stays as it was.
void TModel_PDU_Recieve::sort(int column, Qt::SortOrder order)
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    if (column == index_column || column == time_column) {
        // One key per row, read once; the sort itself compares plain numbers.
        std::vector<std::pair<qint64, int>> keys;
        keys.reserve(rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            const QVariant v = rows.at(r).value(column);
            // Times by the wall-clock time shown; one that did not read first.
            const QDateTime t = column == index_column ? QDateTime() : v.toDateTime();
            // The lowest possible key puts unreadable times first in ascending order and last in
            // descending order.
            keys.emplace_back(column == index_column ? qint64(v.toInt())
                              : t.isValid()          ? wall_clock_msecs(t)
                                                     : std::numeric_limits<qint64>::min(),
                              r);
        }
        // Only the keys are compared and the sort is not stable, so rows with equal keys may come
        // out in either order.
        if (order == Qt::AscendingOrder)
            std::sort(keys.begin(), keys.end(),
                      [](const auto &a, const auto &b) { return a.first < b.first; });
        else
            std::sort(keys.begin(), keys.end(),
                      [](const auto &a, const auto &b) { return b.first < a.first; });

        std::vector<int> order_of;
        order_of.reserve(keys.size());
        for (const auto &k : keys)
            order_of.push_back(k.second);
        // order_of lists old row numbers in their new order: rows with indexes 2, 0, 1 sorted
        // upwards give 1, 2, 0.
        reorder_rows(order_of);
    }
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
