#include "journals/fixed_journal_models.h"

#include "common/cosem_date_time.h"
#include "journals/event_texts.h"
#include "journals/journal_rows.h"
#include "journals/log.h"
#include "journals/logs.h"

#include <QBrush>

namespace {
const char *const blocker_titles[] = {
    "№ п/п",
    "Время ПУ",
    "Блокировка реле нагрузки",
    "Время работы (сек)",
};

const char *const quality_titles[] = {
    "№ п/п",
    "Дата и время захвата",
    "Время работы (сек)",
    "Суммарное время отклонения напряжения\nза расчетный период (сек)",
    "Количество перенапряжений\nза расчетный период",
};

// The first entry of an answer when it holds at least `needed` values.
bool first_entry(const QVariantList &answer, int needed, const char *journal, QVariantList &entry)
{
    if (answer.isEmpty())
        return false;
    entry = answer.first().toList();
    if (entry.size() >= needed)
        return true;
    qCWarning(lc_journals) << journal << "entry with" << entry.size() << "values instead of"
                           << needed << "dropped";
    return false;
}

QVariant fixed_header(int section, Qt::Orientation orientation, int role,
                      const char *const *titles, int count)
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    if (section < 0 || section >= count)
        return QVariant();
    return QString::fromUtf8(titles[section]);
}

// Display and edit value of a fixed-column cell: the time column as text.
QVariant fixed_cell(const QHash<int, QVariant> &row, int column)
{
    if (column == 1)
        return journal_date_time_text(row.value(1).toDateTime());
    return row.value(column);
}
} // namespace

TModel_BlockingRelay::TModel_BlockingRelay(int journal, QObject *parent)
    : SpodesEventLogModel(journal, parent)
{
}

void TModel_BlockingRelay::add_entry(const QVariantList &answer)
{
    QVariantList entry;
    if (!first_entry(answer, 3, "Relay-blocker", entry))
        return;
    JournalRow row;
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    // The blocker's texts whatever journal number the model was given.
    set_event_text_by_journal(LOGS_BLOCKING_RELAY, row, entry.at(1).toInt(), 2, version);
    row.insert(3, entry.at(2).toUInt());
    append_row(row);
}

QVariant TModel_BlockingRelay::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return fixed_cell(rows.at(index.row()), index.column());
    if (role == Qt::ForegroundRole && data_enabled)
        return QBrush(Qt::black);
    return QVariant();
}

bool TModel_BlockingRelay::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant TModel_BlockingRelay::headerData(int section, Qt::Orientation orientation, int role) const
{
    return fixed_header(section, orientation, role, blocker_titles, 4);
}

Qt::ItemFlags TModel_BlockingRelay::flags(const QModelIndex &index) const
{
    return SpodesEventLogModel::flags(index);
}

void TModel_BlockingRelay::sort(int column, Qt::SortOrder order)
{
    JournalSortKey key = JournalSortKey::None;
    if (column == 0)
        key = JournalSortKey::Int;
    else if (column == 1)
        key = JournalSortKey::DateTime;
    else if (column == 3)
        key = JournalSortKey::UInt;
    emit layoutAboutToBeChanged();
    sort_journal_rows(rows, column, key, order);
    emit layoutChanged();
}

TModel_QualityForPeriod::TModel_QualityForPeriod(int journal, QObject *parent)
    : SpodesEventLogModel(journal, parent)
{
}

void TModel_QualityForPeriod::add_entry(const QVariantList &answer)
{
    QVariantList entry;
    if (!first_entry(answer, 4, "Quality-for-period", entry))
        return;
    JournalRow row;
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    row.insert(3, entry.at(1).toUInt());
    row.insert(4, entry.at(2).toUInt());
    row.insert(2, entry.at(3).toUInt());
    append_row(row);
}

QVariant TModel_QualityForPeriod::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return fixed_cell(rows.at(index.row()), index.column());
    if (role == Qt::ForegroundRole && data_enabled)
        return QBrush(Qt::black);
    return QVariant();
}

bool TModel_QualityForPeriod::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant TModel_QualityForPeriod::headerData(int section, Qt::Orientation orientation,
                                             int role) const
{
    return fixed_header(section, orientation, role, quality_titles, 5);
}

Qt::ItemFlags TModel_QualityForPeriod::flags(const QModelIndex &index) const
{
    return SpodesEventLogModel::flags(index);
}

void TModel_QualityForPeriod::sort(int column, Qt::SortOrder order)
{
    JournalSortKey key = JournalSortKey::None;
    if (column == 0)
        key = JournalSortKey::Int;
    else if (column == 1)
        key = JournalSortKey::DateTime;
    else if (column >= 2 && column <= 4)
        key = JournalSortKey::UInt;
    emit layoutAboutToBeChanged();
    sort_journal_rows(rows, column, key, order);
    emit layoutChanged();
}
