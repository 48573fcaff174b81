/*
 * Keeps a table's rows as hashes keyed by column and wraps each change in the notifications that
 * attached views rely on. Derived models supply the column count and read, edit and sort through
 * the protected helpers.
 */
#include "common/common_table_model.h"

CommonTableModel::CommonTableModel(QObject *parent) : QAbstractTableModel(parent) {}

int CommonTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : rows.size();
}

int CommonTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : column_count();
}

void CommonTableModel::clear_rows()
{
    // Going backwards keeps the remaining row numbers valid, and each notification names a row
    // that still exists.
    for (int row = rows.size() - 1; row >= 0; --row) {
        beginRemoveRows(QModelIndex(), row, row);
        rows.removeAt(row);
        endRemoveRows();
    }
}

void CommonTableModel::reset_rows()
{
    beginResetModel();
    rows.clear();
    endResetModel();
}

QString CommonTableModel::column_title(quint16) const
{
    return QString();
}

void CommonTableModel::set_data_enabled(bool enabled)
{
    data_enabled = enabled;
    const int columns = columnCount();
    // An empty table has no corner cells to announce.
    if (!rows.isEmpty() && columns > 0)
        // Only the colour changes: views need not measure the texts again.
        emit dataChanged(index(0, 0), index(rows.size() - 1, columns - 1), {Qt::ForegroundRole});
}

QVariant CommonTableModel::cell_value(const QModelIndex &index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return QVariant();
    return rows.at(index.row()).value(index.column());
}

bool CommonTableModel::store_edit(const QModelIndex &index, const QVariant &value, int role)
{
    if (role != Qt::EditRole || !index.isValid()
        || !checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return false;
    rows[index.row()].insert(index.column(), value);
    // Without a role list the signal means that any role of the cell may have changed.
    emit dataChanged(index, index);
    return true;
}

// The order must name each old row exactly once, since its values index both the rows and the
// inverse table.
void CommonTableModel::reorder_rows(const std::vector<int> &order)
{
    if (order.empty() || int(order.size()) != rows.size())
        return;
    QList<QHash<int, QVariant>> sorted;
    sorted.reserve(rows.size());
    std::vector<int> new_row(order.size());
    for (int i = 0; i < int(order.size()); ++i) {
        sorted.append(rows.at(order[size_t(i)]));
        // Builds the inverse, from old row to new: order {2, 0, 1} gives new_row {1, 2, 0}, so old
        // row 0 is now row 1.
        new_row[size_t(order[size_t(i)])] = i;
    }
    rows.swap(sorted);
    // The persistent indexes still carry old row numbers here, because swapping the rows does not
    // touch them.
    const QModelIndexList before = persistentIndexList();
    if (before.isEmpty())
        return;
    QModelIndexList after;
    after.reserve(before.size());
    for (const QModelIndex &i : before)
        after.append(i.isValid() && i.row() < int(new_row.size()) ? index(new_row[size_t(i.row())], i.column())
                                                                 : i);
    changePersistentIndexList(before, after);
}
