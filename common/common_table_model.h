#pragma once

// Base of every table model: rows of column -> value maps, a display-enabled flag that pages
// clear while a read fills the model, and the meter's communication-software version.
// It is a flat table: under a valid parent there are no rows and no columns, so derived
// models give their column count through column_count().

#include "common/types.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QVariant>

#include <vector>

class CommonTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit CommonTableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const final;

    // Removes the rows from the last to the first, one removal notification each.
    virtual void clear_rows();
    // Drops all rows at once, as one model reset.
    virtual void reset_rows();
    // Title of a column for exports; empty unless a model overrides it.
    virtual QString column_title(quint16 column) const;

    // Stores the flag and announces a change of every cell, so attached views repaint.
    void set_data_enabled(bool enabled);
    int row_count() const { return rows.size(); }
    void set_version_communication_soft(const Version_Communication_Soft &v) { version = v; }
    QList<QHash<int, QVariant>> get_rows() const { return rows; }

protected:
    // The number of columns of the table.
    virtual int column_count() const = 0;
    // The value the row's map holds for the index's column; invalid when it holds none or the
    // index is outside the table.
    QVariant cell_value(const QModelIndex &index) const;
    // The edit role on an existing cell: stores the value (adding the column to the row) and
    // announces that one cell; anything else changes nothing and gives false.
    bool store_edit(const QModelIndex &index, const QVariant &value, int role);
    // Puts the rows in the given order (the new row i is the old row order[i]) and moves the
    // persistent indexes, a view's selection and current cell among them, with their rows.
    // Called between layoutAboutToBeChanged and layoutChanged; an empty order changes nothing.
    void reorder_rows(const std::vector<int> &order);

    bool data_enabled = true;
    Version_Communication_Soft version;
    QList<QHash<int, QVariant>> rows;
};
