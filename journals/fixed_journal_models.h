#pragma once

// DLMS journal models with fixed columns: the load-relay blocker journal and the network
// quality for the billing period. Each answer of an entry read adds one row from its first
// entry; the time is stored as a date-time and shown as "dd.MM.yyyy hh:mm:ss".

#include "journals/journal_rows.h"
#include "journals/spodes_event_log_model.h"

#include <QVariantList>

struct FixedJournalColumn
{
    const char *title; // UTF-8, not translated
    JournalSortKey key;
};

// What they share: fixed titles, read-only cells and a sort key per column; the columns
// that sort by time show their date-times as text.
class FixedColumnJournalModel : public SpodesEventLogModel
{
public:
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

protected:
    FixedColumnJournalModel(int journal, QObject *parent, const FixedJournalColumn *columns, int count);
    int column_count() const override { return count_; }
    // The first entry of an answer when it holds at least `needed` values; a shorter one is
    // logged and dropped.
    bool first_entry(const QVariantList &answer, int needed, QVariantList &entry) const;

private:
    const FixedJournalColumn *columns_;
    const int count_;
};

// Columns: 0 arrival number, 1 meter time, 2 blocker state text, 3 operating time (s).
class TModel_BlockingRelay : public FixedColumnJournalModel
{
public:
    TModel_BlockingRelay(int journal, QObject *parent);

    // An entry of time, code and operating time; an empty answer or a shorter entry adds
    // nothing.
    void add_entry(const QVariantList &answer);
};

// Columns: 0 arrival number, 1 capture time, 2 operating time (s), 3 total time of voltage
// deviation in the billing period (s), 4 overvoltages in the billing period. The entry holds
// time, deviation time, overvoltages, operating time in that order.
class TModel_QualityForPeriod : public FixedColumnJournalModel
{
public:
    TModel_QualityForPeriod(int journal, QObject *parent);

    void add_entry(const QVariantList &answer);
};
