// Journal and profile records: the maker's archive answers (journal record, archive info,
// profile record) and the DLMS journal and profile buffers, each through the models the pages
// fill with them; every cell is then shown and every column sorted, as the tables do.
// Input: the reader (byte 0), a journal or archive number (byte 1), then the answer; profile
// records come as several answers, each after a length byte; the DLMS readers take two A-XDR
// values (the capture objects, then the entries).
#include "common/maker_archive.h"
#include "cosem/axdr.h"
#include "dlms/value_conversions.h"
#include "fuzz/fuzz_support.h"
#include "journals/fixed_journal_models.h"
#include "journals/journal_models.h"
#include "journals/journal_record.h"
#include "journals/logs.h"
#include "journals/spodes_event_log_model.h"
#include "journals/time_correction_model.h"
#include "journals/total_events_model.h"
#include "profiles/archive_assembly.h"
#include "profiles/tmodel_log.h"
#include "profiles/tmodel_pdu_recieve.h"

#include <memory>

namespace {

// Shows what a table shows: every cell and header, then every column sorted both ways.
void show(QAbstractItemModel &model)
{
    // Both counts are taken once, before any sorting, so the cell pass visits the rows in the
    // order the model holds them after filling. A model with no rows still has its column headers
    // read and its sorts run.
    const int rows = model.rowCount();
    const int columns = model.columnCount();
    for (int c = 0; c < columns; ++c)
        (void)model.headerData(c, Qt::Horizontal, Qt::DisplayRole);
    for (int r = 0; r < rows; ++r) {
        (void)model.headerData(r, Qt::Vertical, Qt::DisplayRole);
        for (int c = 0; c < columns; ++c) {
            const QModelIndex i = model.index(r, c);
            (void)model.data(i, Qt::DisplayRole);
            (void)model.data(i, Qt::EditRole);
            (void)model.flags(i);
        }
    }
    // Sorting comes last because it may reorder the rows. The descending pass starts from the
    // order the ascending one left, and the cells are not read again afterwards.
    for (int c = 0; c < columns; ++c) {
        model.sort(c, Qt::AscendingOrder);
        model.sort(c, Qt::DescendingOrder);
    }
}

// A value the link would pass on: A-XDR bytes decoded and converted; nothing when they are no value.
bool next_value(const QByteArray &bytes, size_t &pos, QVariant &out)
{
    cosem::Value v;
    // pos belongs to the caller, so a second call carries on behind the value just decoded. On
    // failure out keeps what it held.
    if (cosem::DecodeValue(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size()), pos, v)
        != cosem::DLMS_ERROR_CODE_OK)
        return false;
    out = dlms_variant_to_qvariant(v);
    return true;
}

// The journal number picks both the row model and the totals' insert method, so the two switches
// must stay in step: a case added to one only would send its rows to the quality handling in the
// other.
void maker_journal(int journal, const QByteArray &answer)
{
    std::unique_ptr<MakerJournalModel> model;
    switch (journal) {
    case LOGS_U: model = std::make_unique<TModel_U>(); break;
    case LOGS_I: model = std::make_unique<TModel_I>(); break;
    case LOGS_RELE: model = std::make_unique<TModel_rele>(); break;
    case LOGS_PROG: model = std::make_unique<TModel_prog>(); break;
    case LOGS_EXT: model = std::make_unique<TModel_ext>(); break;
    case LOGS_COM: model = std::make_unique<TModel_com>(); break;
    case LOGS_ACCESS: model = std::make_unique<TModel_access>(); break;
    case LOGS_DIAGNOS: model = std::make_unique<TModel_diagnos>(); break;
    case LOGS_TG_POW: model = std::make_unique<TModel_tg_pow>(); break;
    default: model = std::make_unique<TModel_Quality>(); break;
    }
    TModel_TotalEvents total;
    // The map is not tested before use: whatever the parser returns for a short or empty answer
    // goes to both models.
    const QVariantMap row = parse_journal_record(answer);
    model->insert_row(row);
    switch (journal) {
    case LOGS_U: total.insert_events_U(row); break;
    case LOGS_I: total.insert_events_I(row); break;
    case LOGS_RELE: total.insert_events_rele(row); break;
    case LOGS_PROG: total.insert_events_prog(row); break;
    case LOGS_EXT: total.insert_events_ext(row); break;
    case LOGS_COM: total.insert_events_com(row); break;
    case LOGS_ACCESS: total.insert_events_access(row); break;
    case LOGS_DIAGNOS: total.insert_events_diagnos(row); break;
    case LOGS_TG_POW: total.insert_events_tg_pow(row); break;
    default: total.insert_events_quality(row); break;
    }
    show(*model);
    show(total);
}

void archive_info(const QByteArray &answer)
{
    ArchiveInfoAnswer out;
    if (!parse_archive_info(answer, out))
        return;
    // Only the short layout yields record indices to check; an answer of another layout has done
    // its work once it is parsed.
    if (out.layout == ArchiveInfoAnswer::Short) {
        const std::vector<int> indices = archive_record_indices(out.info);
        // With count_max 10 and index_head 3, at most 13 indices may come back, so a list that
        // grows past what the answer announces stops the run.
        fuzz::check(indices.size() <= size_t(out.info.count_max) + out.info.index_head);
        for (int i : indices)
            fuzz::check(i >= 0 && i <= 0xFFFF);
    }
}

// Several record answers, each after a length byte, as one archive read gathers them.
void archive_records(uint type, fuzz::Input &in)
{
    QVariantList rows;
    TModel_log model;
    model.set_archive_type(int(type));
    // Each pass uses up at least the length byte, so zero lengths cannot stall the loop. The bytes
    // 02 AA BB 00 give a two-byte answer and then an empty one.
    while (!in.empty()) {
        const QByteArray answer = in.chunk();
        ArchiveRecord record;
        if (!parse_archive_record(answer, record))
            continue;
        // Ties the number of values to the answer's size. The division truncates: 16 bytes allow 9
        // / 5 + 1 = 2 values, 17 bytes allow 10 / 5 + 1 = 3.
        fuzz::check(record.values.size() <= (answer.size() - 7) / 5 + 1);
        rows.append(archive_record_map(record, type));
        model.add_record(rows.last().toMap());
    }
    // The records already added one by one now go in again as a batch, so both ways of filling the
    // model run on the same data. If every answer was refused, the list is empty and these calls
    // still run.
    const QVariantMap answer_map{{QStringLiteral("meterings"), rows}};
    model.add_records(assemble_records(answer_map, false), 0, 0x7FFFFFFF);
    (void)merge_daily_into_load_profile(answer_map, answer_map);
    show(model);
}

void dlms_journal(int journal, const QByteArray &bytes)
{
    size_t pos = 0;
    QVariant columns;
    QVariant entries;
    // The second value is decoded only after the first succeeds, as its start is known only then.
    // Columns must be present for every journal, though only the first branch below uses them.
    if (!next_value(bytes, pos, columns) || !next_value(bytes, pos, entries))
        return;
    const QVariantList list = entries.toList();
    TModel_TotalEvents total;
    if (journal <= LOGS_QUALITY) {
        SpodesEventLogModel model(journal, nullptr);
        model.set_columns(columns);
        // first() needs a non-empty list. The single row goes in before set_rows() hands over the
        // whole value, so that call meets a model that is already filled.
        if (!list.isEmpty())
            model.add_row(list.first());
        model.set_rows(entries);
        show(model);
    } else if (journal == LOGS_TIME_CORRECTION) {
        TModel_TimeCorrection model(journal, nullptr);
        model.add_entry(list);
        // row_count() is read after add_entry(), so the totals get the count that includes this
        // entry.
        total.insert_events_time_correction(list, model.row_count());
        show(model);
    } else if (journal == LOGS_BLOCKING_RELAY) {
        TModel_BlockingRelay model(journal, nullptr);
        if (!list.isEmpty())
            model.add_entry(list);
        total.insert_events_blocking_relay(list, model.row_count());
        show(model);
    } else {
        TModel_QualityForPeriod model(journal, nullptr);
        model.add_entry(list);
        total.insert_events_quality_for_period(list, model.row_count());
        show(model);
    }
    // For journals up to LOGS_QUALITY nothing was inserted, so this shows an empty totals table.
    show(total);
}

void dlms_profile(const QByteArray &bytes)
{
    size_t pos = 0;
    QVariant columns;
    QVariant entries;
    if (!next_value(bytes, pos, columns) || !next_value(bytes, pos, entries))
        return;
    TModel_PDU_Recieve model;
    model.set_capture_objects(columns.toList());
    const QVariantList list = entries.toList();
    // An entry that is not a list becomes an empty row but still takes its position i.
    for (int i = 0; i < list.size(); ++i)
        model.add_row(list.at(i).toList(), i);
    show(model);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ensure_application();
    fuzz::Input in(data, size);
    // Missing bytes read as 0, so an empty input runs maker_journal() with journal 1 and an empty
    // answer.
    const uint8_t reader = in.byte() % 5;
    const uint8_t number = in.byte();
    switch (reader) {
    // The remainder plus one keeps the journal within 1 to LOGS_QUALITY: number 0 gives 1, and so
    // does number LOGS_QUALITY.
    case 0: maker_journal(1 + number % LOGS_QUALITY, in.rest()); break;
    case 1: archive_info(in.rest()); break;
    // The number goes in unreduced, so any archive type from 0 to 255 is tried. The reader itself
    // is passed instead of its rest, because the records are cut from it chunk by chunk.
    case 2: archive_records(number, in); break;
    case 3: dlms_journal(1 + number % LOGS_QUALITY_FOR_PERIOD, in.rest()); break;
    // The number byte is consumed here too, although this reader ignores it, so the data starts at
    // the third byte for every reader.
    default: dlms_profile(in.rest()); break;
    }
    return 0;
}
