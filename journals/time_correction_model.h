#pragma once

// The time-correction journal, read over DLMS entry by entry: four fixed columns, the arrival
// number, the new and the old clock time (local date-times) and the operating time.

#include "journals/spodes_event_log_model.h"

#include <QVariantList>

class TModel_TimeCorrection : public SpodesEventLogModel
{
    Q_OBJECT
public:
    TModel_TimeCorrection(int journal, QObject *parent);

    // One row from the first entry of an entry read's answer: new time, old time, operating
    // time. An empty answer, or an entry with fewer than three values, adds nothing.
    void add_entry(const QVariantList &answer);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    // 0 by number, 1 and 2 by instant (an invalid time first), 3 unsigned; the others keep
    // the order. Both layout signals either way.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    int column_count() const override { return 4; }
};
