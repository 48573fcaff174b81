/*
 * Serves profile cells and column titles to the views. data takes a cell's text from
 * display_value, which a subclass supplies, and the horizontal header reads the title list that
 * the subclass fills. A row past the end gives an empty value from data and false from setData,
 * since a cell is looked up by its row first.
 */
#include "profiles/profile_table_model.h"

#include <QBrush>
#include <QDateTime>

QVariant ProfileTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    switch (role) {
    case Qt::TextAlignmentRole: return int(Qt::AlignCenter);
    case Qt::ForegroundRole: return QBrush(Qt::black);
    case Qt::DisplayRole:
    case Qt::EditRole: return display_value(index);
    default: return QVariant();
    }
}

QString ProfileTableModel::time_text(const QModelIndex &index) const
{
    return cell_value(index).toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
}

bool ProfileTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= rows.size())
        return false;
    rows[index.row()].insert(index.column(), value);
    // An empty role list tells the views that every role of the cell may have changed.
    emit dataChanged(index, index, {});
    return true;
}

QVariant ProfileTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    if (section < 0 || section >= titles.size())
        return QVariant();
    return titles.at(section);
}

Qt::ItemFlags ProfileTableModel::flags(const QModelIndex &index) const
{
    if (index.isValid())
        return Qt::NoItemFlags;
    return CommonTableModel::flags(index);
}

QString ProfileTableModel::column_title(quint16 column) const
{
    // value gives an empty string for a column past the last title, where at would assert.
    return titles.value(column);
}
