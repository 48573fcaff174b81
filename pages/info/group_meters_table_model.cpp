/*
 * Keeps a grid whose rows are hashes from column number to value, next to a list of column titles.
 * Columns 0 and 1 hold the parameter title and its OBIS code, and the meters follow from column 2.
 * set_parameters() stores the parameter list that set_meters() later uses to rebuild the grid,
 * after which set_value() finds a cell by code and meter number.
 */
#include "pages/info/group_meters_table_model.h"

#include <QFont>

GroupMetersTableModel::GroupMetersTableModel() : CommonTableModel(nullptr)
{
    reset_columns();
}

QVariant GroupMetersTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    // A cell without a value is missing from the hash, so value() returns an invalid QVariant and
    // the cell shows empty.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows.at(index.row()).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignHCenter | Qt::AlignVCenter);
    return QVariant();
}

bool GroupMetersTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant GroupMetersTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::DisplayRole) {
        if (orientation == Qt::Vertical)
            return section + 1;
        if (column_titles.isEmpty() || section < 0 || section >= column_titles.size())
            return QVariant();
        return column_titles.at(section);
    }
    if (role == Qt::FontRole) {
        QFont font;
        font.setWeight(QFont::Normal);
        const int current_column = column_of_meter(current_meter);
        // With no meter being read the number is 0, which normally matches no title;
        // column_of_meter() then gives -1 and no header is bold.
        if (orientation == Qt::Horizontal && current_column > 0 && section == current_column)
            font.setWeight(QFont::Bold);
        return font;
    }
    return QVariant();
}

Qt::ItemFlags GroupMetersTableModel::flags(const QModelIndex &index) const
{
    if (index.isValid())
        return Qt::NoItemFlags;
    return CommonTableModel::flags(index);
}

QString GroupMetersTableModel::column_title(quint16 column) const
{
    return column_titles.value(column);
}

void GroupMetersTableModel::reset_columns()
{
    // Goes from the last column down, so the indexes still to be removed stay valid. Only titles
    // are removed; the cells in rows are left to the caller.
    for (int c = column_titles.size() - 1; c >= 0; --c) {
        beginRemoveColumns(QModelIndex(), c, c);
        column_titles.removeAt(c);
        endRemoveColumns();
    }
    for (const QString &title : {tr("Параметр"), tr("OBIS-код")}) {
        const int c = column_titles.size();
        beginInsertColumns(QModelIndex(), c, c);
        column_titles.append(title);
        endInsertColumns();
    }
}

void GroupMetersTableModel::set_parameters(const QList<GroupParameter> &parameters)
{
    parameter_list = parameters;
    // Adds to the rows already there; only set_meters() clears them first.
    append_parameter_rows();
}

void GroupMetersTableModel::append_parameter_rows()
{
    for (const GroupParameter &p : parameter_list) {
        const int r = rows.size();
        beginInsertRows(QModelIndex(), r, r);
        // The title goes to column 0 and the code to column 1, where row_of_obis() looks for it.
        rows.append({{0, p.title}, {1, p.obis}});
        endInsertRows();
    }
}

void GroupMetersTableModel::set_meters(const std::vector<uint32_t> &meters)
{
    // Old rows go first, or their values would appear under the new meters with the same column
    // numbers.
    clear_rows();
    reset_columns();
    append_parameter_rows();
    for (uint32_t meter : meters) {
        const int c = column_titles.size();
        beginInsertColumns(QModelIndex(), c, c);
        // For meters 100 and 200 the titles land in columns 2 and 3. The number as text is the key
        // for column_of_meter(), which finds the first match if a number repeats.
        column_titles.append(QString::number(meter));
        endInsertColumns();
    }
}

int GroupMetersTableModel::column_of_meter(uint32_t meter) const
{
    return column_titles.indexOf(QString::number(meter));
}

int GroupMetersTableModel::row_of_obis(const QString &obis) const
{
    for (int r = 0; r < rows.size(); ++r)
        if (rows.at(r).value(1) == QVariant(obis))
            return r;
    return -1;
}

void GroupMetersTableModel::set_value(uint32_t meter, const QVariant &obis, const QVariant &value)
{
    const int r = row_of_obis(obis.toString());
    const int c = column_of_meter(meter);
    if (r < 0 || c < 0)
        return;
    // Replaces an earlier value of the same cell.
    rows[r].insert(c, value);
    emit dataChanged(index(r, c), index(r, c));
}
