#pragma once

// The grid of a group reading: one row per read parameter (title, OBIS code), one column per
// meter of the reading list. Cells are addressed by meter number and OBIS text; the column of
// the meter being read has a bold header.

#include "common/common_table_model.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

struct GroupParameter
{
    QString obis;
    QString title;
};

class GroupMetersTableModel : public CommonTableModel
{
    Q_OBJECT
public:
    GroupMetersTableModel();

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QString column_title(quint16 column) const override;

    void reset_columns();
    void set_parameters(const QList<GroupParameter> &parameters);
    // An empty grid: the parameter rows and one column per meter, in list order.
    void set_meters(const std::vector<uint32_t> &meters);
    int column_of_meter(uint32_t meter) const;
    int row_of_obis(const QString &obis) const;
    // Dropped when the meter has no column or the code no row.
    void set_value(uint32_t meter, const QVariant &obis, const QVariant &value);
    void set_current_meter(uint32_t meter) { current_meter = meter; }
    uint32_t current() const { return current_meter; }

protected:
    int column_count() const override { return column_titles.size(); }

private:
    void append_parameter_rows();

    QStringList column_titles;
    QList<GroupParameter> parameter_list;
    uint32_t current_meter = 0;
};
