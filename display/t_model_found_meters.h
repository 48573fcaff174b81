#pragma once

// The meters heard in the meter search window, in the order heard: number and type name.
// Only the number cells can be selected.

#include "common/common_table_model.h"

class TModelFoundMeters : public CommonTableModel
{
    Q_OBJECT
public:
    explicit TModelFoundMeters(QObject *parent = nullptr);

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    bool contains_meter(uint32_t meter_number) const;
    void add_meter(uint32_t meter_number, const QString &type_name);

protected:
    int column_count() const override;
};
