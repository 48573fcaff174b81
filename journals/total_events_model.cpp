/*
 * Collects the events of the different journals as rows of one sparse table. Records of the
 * maker's protocol pass through insert_maker_record and DLMS answers through three methods of
 * their own; both routes build a hash from column to typed value and end in append. The cells turn
 * into text only in data, so sort compares the stored values, not their texts. New rows go to the
 * end, and the table is in time order only after sort_by_meter_time has run.
 */
#include "journals/total_events_model.h"

#include "common/cosem_date_time.h"
#include "common/obis.h"
#include "journals/event_texts.h"
#include "journals/journal_rows.h"
#include "journals/log.h"
#include "journals/logs.h"

#include <QBrush>
#include <QDateTime>

#include <cmath>

namespace {
// Keys of the two voltages in a record's ext_data; a key that is absent leaves its column empty.
const OBIS voltage_at_event{0, 0, 12, 7, 0, 255};
const OBIS voltage_reached{0, 0, 12, 7, 4, 255};
// Below this magnitude the reached maximum or minimum counts as not recorded.
constexpr float reached_epsilon = 1.1920929e-07f;

// Archive index 17 of journal 3 becomes {"3": 17}; data shows the 17 and the key keeps the
// journal.
QVariantMap index_cell(int journal, const QVariant &index)
{
    return QVariantMap{{QString::number(journal), index}};
}

// The first entry of a DLMS answer when it holds at least `needed` values.
bool dlms_entry(const QVariantList &answer, int needed, const char *journal, QVariantList &entry)
{
    // The check comes first because taking the first element of an empty list is undefined. An
    // empty answer is passed over silently, a short entry with a warning.
    if (answer.isEmpty())
        return false;
    entry = answer.first().toList();
    if (entry.size() >= needed)
        return true;
    qCWarning(lc_journals) << journal << "entry with" << entry.size() << "values instead of" << needed
                           << "left out of the merged table";
    return false;
}
} // namespace

TModel_TotalEvents::TModel_TotalEvents(QObject *parent) : CommonTableModel(parent)
{
    // The number of titles is also the column count, so the keys must run from 0 to 20 without a
    // gap or a duplicate; a missing one would cut off the last column.
    titles = {
        {COL_INDEX, tr("Индекс записи\nв архиве")},
        {COL_TIMEWORK, tr("Время работы\nПУ")},
        {COL_TIME, tr("Время ПУ")},
        {COL_VOLTAGE, tr("Напряжение\nв момент\nформирования\nсобытия (В)")},
        {COL_VOLTAGE_REACHED, tr("Достигнутый\nмаксимум/минимум")},
        {5, tr("События U")},
        {6, tr("События I")},
        {7, tr("События вкл/выкл ПУ,\nреле нагрузки")},
        {8, tr("События программирования\nпараметров счетчика")},
        {9, tr("События\nвнешних воздействий")},
        {10, tr("Коммуникационные\nсобытия")},
        {11, tr("События\nконтроля доступа")},
        {12, tr("Журнал\nсамодиагностики")},
        {13, tr("Превышение\nреактивной мощности\n(tg сети)")},
        {COL_EVENTS_QUALITY, tr("Параметры\nкачества сети")},
        {COL_NEW_TIME, tr("Коррекция времени\nНовое время")},
        {COL_OLD_TIME, tr("Коррекция времени\nСтарое время")},
        {COL_BLOCKING_RELAY, tr("Контроль блокиратора\nреле нагрузки")},
        {COL_CAPTURE_TIME, tr("Качество за отчетный период\nДата и время захвата")},
        {COL_DEVIATION_TIME, tr("Качество за отчетный период\nСуммарное время отклонения "
                                "напряжения\nза расчетный период (сек)")},
        {COL_OVERVOLTAGES, tr("Качество за отчетный период\nКоличество перенапряжений за "
                              "отчетный период")},
    };
}

void TModel_TotalEvents::append(const QHash<int, QVariant> &row)
{
    beginInsertRows(QModelIndex(), rows.size(), rows.size());
    rows.append(row);
    endInsertRows();
}

// Builds the cells shared by journals 1 to 10, then adds what the journal needs: voltages for
// journal 1, one row per text for network quality, a single event text otherwise.
void TModel_TotalEvents::insert_maker_record(int journal, const QVariantMap &record)
{
    const QString ts_key = QStringLiteral("ts");
    if (!record.contains(ts_key)) {
        if (journal == LOGS_EXT)
            qCDebug(lc_journals).noquote() << "OLD METER!!! OUT DATE!!! insert_events_ext()!!!!";
        return;
    }
    QHash<int, QVariant> row;
    row.insert(COL_INDEX, index_cell(journal, record.value(QStringLiteral("index"))));
    // A record without this value gets 0, since an invalid variant converts to 0.
    row.insert(COL_TIMEWORK, record.value(QStringLiteral("timework")).toUInt());
    // Meter time without conversion to the computer's zone.
    row.insert(COL_TIME,
               QDateTime::fromSecsSinceEpoch(qint64(record.value(ts_key).toUInt()), Qt::OffsetFromUTC, 0));
    // Journal 1 gives column 5 and journal 10 gives column 14, which is COL_EVENTS_QUALITY; the
    // event columns must therefore stay adjacent and in journal order.
    const quint16 event_column = quint16(COL_EVENTS_U + journal - 1);

    if (journal == LOGS_QUALITY) {
        // The parser gets a throwaway row here because its returned list is what counts; `row`
        // keeps just the cells that the rows of this record share.
        QHash<int, QVariant> scratch;
        const QStringList texts
            = parse_event_record(journal, scratch, record, event_column, version).toStringList();
        // Three texts give three rows with the same index and times; an empty list gives no row at
        // all.
        for (const QString &text : texts) {
            QHash<int, QVariant> bit_row = row;
            bit_row.insert(event_column, text);
            append(bit_row);
        }
        return;
    }

    if (journal == LOGS_U) {
        const auto ext = record.value(QStringLiteral("ext_data")).value<QMap<OBIS, QVariant>>();
        // The value comes in hundredths: 23012 is stored as 230.12.
        if (ext.contains(voltage_at_event))
            row.insert(COL_VOLTAGE, ext.value(voltage_at_event).toFloat() / 100.0f);
        if (ext.contains(voltage_reached)) {
            // A raw 0 falls below the threshold and is shown as dashes, while a raw 1 is kept as
            // 0.01.
            const float v = ext.value(voltage_reached).toFloat() / 100.0f;
            row.insert(COL_VOLTAGE_REACHED,
                       std::fabs(v) < reached_epsilon ? QVariant(QStringLiteral("-----")) : QVariant(v));
        }
    }
    // The return value is not needed here: the parser puts the event text into the row itself, at
    // event_column.
    parse_event_record(journal, row, record, event_column, version);
    append(row);
}

// This method and the nine after it differ only in the journal number they pass on, which selects
// the event column and the special handling in insert_maker_record.
void TModel_TotalEvents::insert_events_U(const QVariantMap &record)
{
    insert_maker_record(LOGS_U, record);
}

void TModel_TotalEvents::insert_events_I(const QVariantMap &record)
{
    insert_maker_record(LOGS_I, record);
}

void TModel_TotalEvents::insert_events_rele(const QVariantMap &record)
{
    insert_maker_record(LOGS_RELE, record);
}

void TModel_TotalEvents::insert_events_prog(const QVariantMap &record)
{
    insert_maker_record(LOGS_PROG, record);
}

void TModel_TotalEvents::insert_events_ext(const QVariantMap &record)
{
    insert_maker_record(LOGS_EXT, record);
}

void TModel_TotalEvents::insert_events_com(const QVariantMap &record)
{
    insert_maker_record(LOGS_COM, record);
}

void TModel_TotalEvents::insert_events_access(const QVariantMap &record)
{
    insert_maker_record(LOGS_ACCESS, record);
}

void TModel_TotalEvents::insert_events_diagnos(const QVariantMap &record)
{
    insert_maker_record(LOGS_DIAGNOS, record);
}

void TModel_TotalEvents::insert_events_tg_pow(const QVariantMap &record)
{
    insert_maker_record(LOGS_TG_POW, record);
}

void TModel_TotalEvents::insert_events_quality(const QVariantMap &record)
{
    insert_maker_record(LOGS_QUALITY, record);
}

QHash<int, QVariant> TModel_TotalEvents::start_dlms_row(int journal, int index) const
{
    QHash<int, QVariant> row;
    row.insert(COL_INDEX, index_cell(journal, index));
    return row;
}

void TModel_TotalEvents::insert_events_time_correction(const QVariantList &answer, int index)
{
    // Values are taken by position: new time, old time, operating time. The length check has to
    // come before any of them is read.
    QVariantList entry;
    if (!dlms_entry(answer, 3, "Time-correction", entry))
        return;
    QHash<int, QVariant> row = start_dlms_row(LOGS_TIME_CORRECTION, index);
    const QDateTime new_time = date_time_from_cosem(entry.at(0).toByteArray());
    // The meter logs a correction at its new time: that is the row's meter time.
    row.insert(COL_TIME, new_time);
    row.insert(COL_NEW_TIME, new_time);
    row.insert(COL_OLD_TIME, date_time_from_cosem(entry.at(1).toByteArray()));
    row.insert(COL_TIMEWORK, entry.at(2).toUInt());
    append(row);
}

void TModel_TotalEvents::insert_events_blocking_relay(const QVariantList &answer, int index)
{
    QVariantList entry;
    if (!dlms_entry(answer, 3, "Relay-blocker", entry))
        return;
    QHash<int, QVariant> row = start_dlms_row(LOGS_BLOCKING_RELAY, index);
    row.insert(COL_TIME, date_time_from_cosem(entry.at(0).toByteArray()));
    // The event code is turned into text for journal 12 and written straight into the row at the
    // blocker's column.
    set_event_text_by_journal(LOGS_BLOCKING_RELAY, row, entry.at(1).toInt(), COL_BLOCKING_RELAY, version);
    row.insert(COL_TIMEWORK, entry.at(2).toUInt());
    append(row);
}

void TModel_TotalEvents::insert_events_quality_for_period(const QVariantList &answer, int index)
{
    QVariantList entry;
    if (!dlms_entry(answer, 4, "Quality-for-period", entry))
        return;
    QHash<int, QVariant> row = start_dlms_row(LOGS_QUALITY_FOR_PERIOD, index);
    // The capture time fills two columns: the common time column, by which the merged table is
    // sorted, and the journal's own.
    const QDateTime captured = date_time_from_cosem(entry.at(0).toByteArray());
    row.insert(COL_TIME, captured);
    row.insert(COL_CAPTURE_TIME, captured);
    row.insert(COL_DEVIATION_TIME, entry.at(1).toUInt());
    row.insert(COL_OVERVOLTAGES, entry.at(2).toUInt());
    row.insert(COL_TIMEWORK, entry.at(3).toUInt());
    append(row);
}

void TModel_TotalEvents::sort_by_meter_time()
{
    sort(COL_TIME, Qt::AscendingOrder);
}

QVariant TModel_TotalEvents::data(const QModelIndex &index, int role) const
{
    if (!is_cell(*this, index))
        return QVariant();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        // A column the row does not hold yields an invalid variant, which is how the cells of
        // other journals stay empty.
        const QVariant value = rows.at(index.row()).value(index.column());
        switch (index.column()) {
        case COL_INDEX: {
            // The archive index; the journal number is not shown.
            const QVariantMap map = value.toMap();
            // Taking the first value of an empty map is undefined, so a cell that holds no map is
            // shown as it is.
            return journal_cell_text(map.isEmpty() ? value : map.first());
        }
        case COL_TIME:
        case COL_NEW_TIME:
        case COL_OLD_TIME:
        case COL_CAPTURE_TIME: return journal_date_time_text(value.toDateTime());
        default: return journal_cell_text(value);
        }
    }
    // No cell is enabled, so without a brush the view paints the text in its disabled colour; the
    // table looks greyed until data_enabled is set again.
    case Qt::ForegroundRole: return data_enabled ? QVariant(QBrush(Qt::black)) : QVariant();
    default: return QVariant();
    }
}

bool TModel_TotalEvents::setData(const QModelIndex &index, const QVariant &value, int role)
{
    return store_edit(index, value, role);
}

QVariant TModel_TotalEvents::headerData(int section, Qt::Orientation orientation, int role) const
{
    return journal_header(section, orientation, role, titles.size(),
                          [this](int s) { return titles.value(s); });
}

Qt::ItemFlags TModel_TotalEvents::flags(const QModelIndex &) const
{
    return Qt::NoItemFlags;
}

void TModel_TotalEvents::sort(int column, Qt::SortOrder order)
{
    // A column not listed below keeps the key None.
    JournalSortKey key = JournalSortKey::None;
    switch (column) {
    case COL_INDEX: key = JournalSortKey::MapValue; break;
    case COL_TIMEWORK: key = JournalSortKey::UInt; break;
    case COL_TIME:
    case COL_NEW_TIME:
    case COL_OLD_TIME: key = JournalSortKey::DateTime; break;
    default: break;
    }
    emit layoutAboutToBeChanged();
    reorder_rows(journal_row_order(rows, column, key, order));
    emit layoutChanged();
}
