/*
 * Holds the found meters as a two-column table, number and type, each row mapping a column index
 * to its value. Rows are appended by add_meter, and contains_meter lets the caller avoid
 * duplicates beforehand.
 */
#include "display/t_model_found_meters.h"

namespace {
// Built on first use, so the titles keep the language active at that moment.
const QStringList &titles()
{
    static const QStringList t{QObject::tr("Номер ПУ"), QObject::tr("Тип")};
    return t;
}
} // namespace

TModelFoundMeters::TModelFoundMeters(QObject *parent) : CommonTableModel(parent) { }

int TModelFoundMeters::column_count() const
{
    return titles().size();
}

QVariant TModelFoundMeters::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return QStringLiteral("   ");
    return titles().value(section);
}

QVariant TModelFoundMeters::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows.size())
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell_value(index);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

// Just the number column can be selected; the type cell has no flags and is drawn as disabled.
Qt::ItemFlags TModelFoundMeters::flags(const QModelIndex &index) const
{
    if (index.isValid() && index.column() == 0)
        return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    return Qt::NoItemFlags;
}

bool TModelFoundMeters::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

bool TModelFoundMeters::contains_meter(uint32_t meter_number) const
{
    for (const auto &row : rows)
        if (row.contains(0) && row.value(0).toUInt() == meter_number)
            return true;
    return false;
}

// Does not look for duplicates itself. The append must stay between the begin and end calls, which
// tell attached views about the new row.
void TModelFoundMeters::add_meter(uint32_t meter_number, const QString &type_name)
{
    const int at = rows.size();
    beginInsertRows(QModelIndex(), at, at);
    rows.append({{0, QVariant::fromValue<uint>(meter_number)}, {1, type_name}});
    endInsertRows();
}
