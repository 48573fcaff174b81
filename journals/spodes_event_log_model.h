#pragma once

// Model of a journal read over DLMS: one column per capture object of the journal's profile
// (titled with its logical name and, for known objects, a caption), one row per buffer entry.
// Column 0 holds the arrival number, the first captured value is the entry's time as text,
// the second its event code as the journal's event text, the rest unscaled, as the meter sent
// them (a boolean as 0 or 1).
// Also the base of the DLMS journal models with fixed columns.

#include "common/common_table_model.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

// Captions of the capture objects by logical name ("A.B.C.D.E.F"), exact match only.
extern const QMap<QString, QString> journal_column_captions;

class SpodesEventLogModel : public CommonTableModel
{
    Q_OBJECT
public:
    SpodesEventLogModel(int journal, QObject *parent);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // Cells that read as "dd.MM.yyyy hh:mm:ss" compare by time; the others as integers (a
    // text that is no number as 0), before every time.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
    // Empty for a column without a title.
    QString column_title(quint16 column) const override;

    // The journal's capture-object logical names (a list of strings) as the new columns.
    virtual void set_columns(const QVariant &capture_objects);
    // clear_rows, then add_row for every entry of the list.
    virtual void set_rows(const QVariant &entries);
    // One buffer entry: a list of the captured values, the time as its COSEM octets.
    virtual void add_row(const QVariant &entry);

    int journal() const { return journal_; }

protected:
    int column_count() const override;
    // Back to the single column of arrival numbers.
    void reset_columns();
    void append_row(const QHash<int, QVariant> &row);

    quint16 leading_columns = 0;
    QStringList titles;

private:
    const int journal_;
};
