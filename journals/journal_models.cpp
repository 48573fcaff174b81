/*
 * Turns decoded record maps into table rows for journals that share one class and differ by a
 * journal code. insert_row() builds each row as a hash keyed by column, has parse_event_record()
 * supply the event text, and passes the row to append(), which tells the views. Cells keep raw
 * numbers and times, which data() turns into text on request, so sort() compares values, not text.
 */
#include "journals/journal_models.h"

#include "common/obis.h"
#include "journals/event_texts.h"
#include "journals/journal_rows.h"
#include "journals/log.h"

#include <QBrush>
#include <QCoreApplication>
#include <QDateTime>

#include <cmath>

namespace {
// Both keys must equal those parse_journal_record() puts into "ext_data", or the voltage columns
// stay empty.
const OBIS voltage_at_event{0, 0, 12, 7, 0, 255};
const OBIS voltage_reached{0, 0, 12, 7, 4, 255};
// Below this magnitude the reached maximum or minimum counts as not recorded.
constexpr float reached_epsilon = 1.1920929e-07f;

const char *const titles[] = {
    QT_TRANSLATE_NOOP("MakerJournalModel", "№ п/п"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Индекс записи в архиве"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Время работы (сек)"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Время"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Событие"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Напряжение в момент\nформирования события (В)"),
    QT_TRANSLATE_NOOP("MakerJournalModel", "Достигнутый\nмаксимум/минимум"),
};
} // namespace

MakerJournalModel::MakerJournalModel(Logs journal, QObject *parent)
    : CommonTableModel(parent), journal_(journal)
{ }

// headerData() passes this on as the bound for indexing titles, so it may not exceed the seven
// entries there.
int MakerJournalModel::column_count() const
{
    return journal_ == LOGS_U ? 7 : 5;
}

void MakerJournalModel::append(const QHash<int, QVariant> &row)
{
    // Must come before the append, while the size is still the new row's position: with 3 rows,
    // first and last are both 3.
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append(row);
    endInsertRows();
}

void MakerJournalModel::insert_row(const QVariantMap &vm)
{
    const QString ts_key = QStringLiteral("ts");
    // Tests for the key, not its value, since a time of 0 would pass as 1 January 1970.
    if (!vm.contains(ts_key)) {
        if (journal_ == LOGS_EXT)
            qCDebug(lc_journals).noquote() << "OUT DATE!!! insert_row(QVariantMap vm)!!!!";
        return;
    }
    const uint index = vm.value(QStringLiteral("index")).toUInt();
    const uint timework = vm.value(QStringLiteral("timework")).toUInt();
    // Kept as a date-time, so that a sort compares numbers; shown as its UTC text.
    const QDateTime time = QDateTime::fromSecsSinceEpoch(qint64(vm.value(ts_key).toUInt()), Qt::UTC);

    auto start_row = [&](JournalRow &row) {
        // Counts the rows already stored, so a row must be appended before the next is started:
        // after 5 rows, three texts get 6, 7 and 8.
        row.insert(0, rows.size() + 1);
        row.insert(1, index);
        row.insert(2, timework);
        row.insert(3, time);
    };

    if (journal_ == LOGS_QUALITY) {
        // One record gives a row per text, all with the same index and times, or none for an empty
        // list; scratch is dropped.
        JournalRow scratch;
        const QStringList texts = parse_event_record(journal_, scratch, vm, 4, version).toStringList();
        for (const QString &text : texts) {
            JournalRow row;
            start_row(row);
            row.insert(4, text);
            append(row);
        }
        return;
    }

    JournalRow row;
    start_row(row);
    if (journal_ == LOGS_U) {
        const auto ext = vm.value(QStringLiteral("ext_data")).value<QMap<OBIS, QVariant>>();
        if (ext.contains(voltage_at_event))
            row.insert(5, ext.value(voltage_at_event).toFloat() / 100.0f);
        if (ext.contains(voltage_reached)) {
            // A raw 23012 becomes 230.12; a raw 0 becomes the dashes.
            const float x = ext.value(voltage_reached).toFloat() / 100.0f;
            row.insert(6, std::fabs(x) < reached_epsilon ? QVariant(QStringLiteral("-----")) : QVariant(x));
        }
    }
    parse_event_record(journal_, row, vm, 4, version);
    append(row);
}

QVariant MakerJournalModel::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: return journal_cell_text(cell_value(index));
    case Qt::ForegroundRole: return data_enabled ? QVariant(QBrush(Qt::black)) : QVariant();
    default: return QVariant();
    }
}

bool MakerJournalModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant MakerJournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    return journal_header(section, orientation, role, column_count(),
                          [](int s) { return QCoreApplication::translate("MakerJournalModel", titles[s]); });
}

Qt::ItemFlags MakerJournalModel::flags(const QModelIndex &) const
{
    return Qt::NoItemFlags;
}

void MakerJournalModel::sort(int column, Qt::SortOrder order)
{
    JournalSortKey key = JournalSortKey::None;
    // The operating time takes the unsigned key because values above 2147483647 do not fit a
    // signed one. Other columns keep None, which yields an empty order.
    if (column == 0 || column == 1)
        key = JournalSortKey::Int;
    else if (column == 2)
        key = JournalSortKey::UInt;
    else if (column == 3)
        key = JournalSortKey::DateTime;
    emit layoutAboutToBeChanged();
    reorder_rows(journal_row_order(rows, column, key, order));
    emit layoutChanged();
}
