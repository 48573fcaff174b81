#include "journals/time_correction_model.h"

#include "common/cosem_date_time.h"

namespace {
const FixedJournalColumn time_correction_columns[] = {
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "№ п/п"), JournalSortKey::Int},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Новое время"), JournalSortKey::DateTime},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Старое время"), JournalSortKey::DateTime},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Время работы (сек)"), JournalSortKey::UInt},
};
} // namespace

TModel_TimeCorrection::TModel_TimeCorrection(int journal, QObject *parent)
    : FixedColumnJournalModel(journal, parent, time_correction_columns, 4)
{ }

void TModel_TimeCorrection::add_entry(const QVariantList &answer)
{
    // A short entry is dropped here and in the merged table alike, so the row count the page
    // hands on still numbers the same entries.
    QVariantList entry;
    if (!first_entry(answer, 3, entry))
        return;
    QHash<int, QVariant> row;
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    row.insert(2, date_time_from_cosem(entry.at(1).toByteArray()));
    row.insert(3, entry.at(2).toUInt());
    append_row(row);
}
