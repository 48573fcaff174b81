#pragma once

// What the profile tables share: read-only cells, centred black text, the date-time column
// shown as "dd.MM.yyyy hh:mm:ss", three blanks in the vertical header and the column titles
// in the horizontal one.

#include "common/common_table_model.h"

#include <QStringList>

class ProfileTableModel : public CommonTableModel
{
    Q_OBJECT
public:
    using CommonTableModel::CommonTableModel;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Edit role only: stores the value and announces the cell.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // No flags for a cell: the view shows it but nothing can be selected or edited.
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QString column_title(quint16 column) const override;

protected:
    static constexpr int time_column = 3;

    int column_count() const override { return titles.size(); }
    // Display and edit text of a cell inside the table.
    virtual QVariant display_value(const QModelIndex &index) const = 0;
    QString time_text(const QModelIndex &index) const;

    QStringList titles;
};
