#pragma once

// The time-correction journal, read over DLMS entry by entry: four fixed columns, the arrival
// number, the new and the old clock time (local date-times) and the operating time. Sorts by
// number, by instant (an invalid time first) and unsigned, in that column order.

#include "journals/fixed_journal_models.h"

#include <QVariantList>

class TModel_TimeCorrection : public FixedColumnJournalModel
{
public:
    TModel_TimeCorrection(int journal, QObject *parent);

    // One row from the first entry of an entry read's answer: new time, old time, operating
    // time. An empty answer, or an entry with fewer than three values, adds nothing.
    void add_entry(const QVariantList &answer);
};
