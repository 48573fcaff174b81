/*
 * Table models for two DLMS journals whose columns are known in advance. The base class here
 * serves titles, cell texts and sorting from a static array of column descriptions, and each
 * derived model only unpacks an answer's first entry into a row. Values are stored typed and
 * become text in data(), so sorting works on the stored values and not on what is shown.
 */
#include "journals/fixed_journal_models.h"

#include "common/cosem_date_time.h"
#include "journals/event_texts.h"
#include "journals/log.h"
#include "journals/logs.h"

#include <QBrush>
#include <QCoreApplication>

namespace {
using Key = JournalSortKey;

// The order is the model's column order, and the length must match the count passed by the
// constructor that uses the array.
const FixedJournalColumn blocker_columns[] = {
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "№ п/п"), Key::Int},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Время ПУ"), Key::DateTime},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Блокировка реле нагрузки"), Key::None},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Время работы (сек)"), Key::UInt},
};

const FixedJournalColumn quality_columns[] = {
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "№ п/п"), Key::Int},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Дата и время захвата"), Key::DateTime},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Время работы (сек)"), Key::UInt},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel",
                       "Суммарное время отклонения напряжения\nза расчетный период (сек)"),
     Key::UInt},
    {QT_TRANSLATE_NOOP("FixedColumnJournalModel", "Количество перенапряжений\nза расчетный период"),
     Key::UInt},
};
} // namespace

// The array is kept by pointer and not copied, so it has to outlive the model; the arrays above
// are static.
FixedColumnJournalModel::FixedColumnJournalModel(int journal, QObject *parent,
                                                 const FixedJournalColumn *columns, int count)
    : SpodesEventLogModel(journal, parent), columns_(columns), count_(count)
{ }

bool FixedColumnJournalModel::first_entry(const QVariantList &answer, int needed, QVariantList &entry) const
{
    if (answer.isEmpty())
        return false;
    // A first element that is not a list converts to an empty one and is dropped below as having 0
    // values.
    entry = answer.first().toList();
    if (entry.size() >= needed)
        return true;
    qCWarning(lc_journals) << "Journal" << journal() << "entry with" << entry.size() << "values instead of"
                           << needed << "dropped";
    return false;
}

QVariant FixedColumnJournalModel::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        const QVariant value = rows.at(index.row()).value(index.column());
        // The sort key doubles as the display rule: a column keyed by DateTime is formatted as a
        // time, any other goes through the common cell text.
        if (columns_[index.column()].key == Key::DateTime)
            return journal_date_time_text(value.toDateTime());
        return journal_cell_text(value);
    }
    if (role == Qt::ForegroundRole && data_enabled)
        return QBrush(Qt::black);
    return QVariant();
}

bool FixedColumnJournalModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant FixedColumnJournalModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The title lambda indexes columns_ without a check, so count_ is handed over together with
    // it.
    return journal_header(section, orientation, role, count_, [this](int s) {
        return QCoreApplication::translate("FixedColumnJournalModel", columns_[s].title);
    });
}

Qt::ItemFlags FixedColumnJournalModel::flags(const QModelIndex &index) const
{
    return SpodesEventLogModel::flags(index);
}

void FixedColumnJournalModel::sort(int column, Qt::SortOrder order)
{
    // A column outside the table must not index the array, so it gets the key None, like the
    // blocker state column.
    const Key key = column >= 0 && column < count_ ? columns_[column].key : Key::None;
    // Attached views have to hear of the change before and after the rows move.
    emit layoutAboutToBeChanged();
    reorder_rows(journal_row_order(rows, column, key, order));
    emit layoutChanged();
}

TModel_BlockingRelay::TModel_BlockingRelay(int journal, QObject *parent)
    : FixedColumnJournalModel(journal, parent, blocker_columns, 4)
{ }

void TModel_BlockingRelay::add_entry(const QVariantList &answer)
{
    QVariantList entry;
    if (!first_entry(answer, 3, entry))
        return;
    JournalRow row;
    // The arrival number is stored in the row and not worked out from its position, so it stays
    // with the entry when the table is sorted.
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    // The blocker's texts whatever journal number the model was given.
    set_event_text_by_journal(LOGS_BLOCKING_RELAY, row, entry.at(1).toInt(), 2, version);
    row.insert(3, entry.at(2).toUInt());
    append_row(row);
}

TModel_QualityForPeriod::TModel_QualityForPeriod(int journal, QObject *parent)
    : FixedColumnJournalModel(journal, parent, quality_columns, 5)
{ }

void TModel_QualityForPeriod::add_entry(const QVariantList &answer)
{
    QVariantList entry;
    if (!first_entry(answer, 4, entry))
        return;
    JournalRow row;
    row.insert(0, rows.size() + 1);
    row.insert(1, date_time_from_cosem(entry.at(0).toByteArray()));
    // The entry's order differs from the columns': an entry of time, 120, 3, 5000 puts 120 into
    // column 3, 3 into column 4 and 5000 into column 2.
    row.insert(3, entry.at(1).toUInt());
    row.insert(4, entry.at(2).toUInt());
    row.insert(2, entry.at(3).toUInt());
    append_row(row);
}
