#include "journals/time_correction_model.h"

#include "common/cosem_date_time.h"
#include "journals/journal_rows.h"
#include "journals/log.h"

#include <QBrush>

TModel_TimeCorrection::TModel_TimeCorrection(int journal, QObject *parent)
    : SpodesEventLogModel(journal, parent)
{
}

void TModel_TimeCorrection::add_entry(const QVariantList &answer)
{
    if (answer.isEmpty())
        return;
    const QVariantList entry = answer.first().toList();
    if (entry.size() < 3) {
        // The page still pairs its row count with the merged table, which skips it too.
        qCWarning(lc_journals) << "Time-correction entry with" << entry.size()
                               << "values instead of 3 dropped";
        return;
    }
    QHash<int, QVariant> row;
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    row.insert(2, date_time_from_cosem(entry.at(1).toByteArray()));
    row.insert(3, entry.at(2).toUInt());
    append_row(row);
}

QVariant TModel_TimeCorrection::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant value = rows.at(index.row()).value(index.column());
        if (index.column() == 1 || index.column() == 2)
            return journal_date_time_text(value.toDateTime());
        return value;
    }
    case Qt::ForegroundRole:
        return data_enabled ? QVariant(QBrush(Qt::black)) : QVariant();
    default:
        return QVariant();
    }
}

bool TModel_TimeCorrection::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant TModel_TimeCorrection::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    switch (section) {
    case 0: return tr("№ п/п");
    case 1: return tr("Новое время");
    case 2: return tr("Старое время");
    case 3: return tr("Время работы (сек)");
    default: return QVariant();
    }
}

Qt::ItemFlags TModel_TimeCorrection::flags(const QModelIndex &) const
{
    return Qt::NoItemFlags;
}

void TModel_TimeCorrection::sort(int column, Qt::SortOrder order)
{
    JournalSortKey key = JournalSortKey::None;
    if (column == 0)
        key = JournalSortKey::Int;
    else if (column == 1 || column == 2)
        key = JournalSortKey::DateTime;
    else if (column == 3)
        key = JournalSortKey::UInt;
    emit layoutAboutToBeChanged();
    sort_journal_rows(rows, column, key, order);
    emit layoutChanged();
}
