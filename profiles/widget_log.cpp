/*
 * Runs the page that reads a meter's profile and shows it as a table. One request is out at a
 * time: send_request notes its kind, and data_from_meter_recieved uses that kind to handle the
 * answer and send the next request. decide_route picks between the maker's archive commands, shown
 * through model_log, and DLMS requests, shown through model_pdu. The queue, total and records
 * survive a first missing answer, so slot_read_log can resume after a reconnection. The page stays
 * locked from the start of a read until finish_reading, stop_reading or slot_disconnect frees it.
 */
#include "profiles/widget_log.h"

#include "common/cosem_date_time.h"
#include "common/filter_suffix.h"
#include "common/maker_archive.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "profiles/archive_assembly.h"
#include "profiles/log.h"
#include "profiles/profile_export.h"
#include "profiles/tmodel_log.h"
#include "profiles/tmodel_pdu_recieve.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimeZone>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The key under which record lists pass between this page, the archive assembly and the table
// models.
const QString meterings = QStringLiteral("meterings");
const QString tunnel_obis = QStringLiteral("0.0.96.1.254.255");

// The DLMS requests of one profile.
struct ProfileRequests
{
    Info_Requesting_Data capture_objects;
    Info_Requesting_Data entries_in_use;
    Info_Requesting_Data by_entry;
    Info_Requesting_Data by_range;
};

// The braces fill the struct by position, so the order must stay capture objects, entries in use,
// by entry, by range. A kind other than the load or daily profile gets the requests of the monthly
// one.
ProfileRequests requests_of(uint kind)
{
    switch (kind) {
    case LOG_TYPE_PROFILE_HOUR:
        return {get_captured_object_list, busy_records, get_records, get_records_by_range};
    case LOG_TYPE_PROFILE_DAY:
        return {get_captured_object_list_profile_days, busy_records_profile_days, get_records_profile_days,
                get_records_by_range_profile_days};
    default:
        return {get_captured_object_list_profile_month, busy_records_profile_month, get_records_profile_month,
                get_records_by_range_profile_month};
    }
}

bool is_one_of(int kind, std::initializer_list<int> kinds)
{
    return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
}

} // namespace

widget_log::widget_log(QWidget *parent) : QWidget(parent)
{
    // Both models live as long as the page; changing the route only swaps which of them the view
    // shows.
    model_log = new TModel_log(this);
    model_pdu = new TModel_PDU_Recieve(this);

    auto *type_group = new QGroupBox(this);
    auto *type_layout = new QVBoxLayout(type_group);
    type_layout->addWidget(new QLabel(tr("Тип профиля"), type_group));
    combo = new QComboBox(type_group);
    combo->setObjectName(QStringLiteral("combo_profile_type"));
    // The kind is kept as the item's data, so a caption can be rewritten, as
    // set_power_profile_interval does, without disturbing the lookups.
    combo->addItem(tr("Ежемесячный/Расчетный период"), uint(LOG_TYPE_PROFILE_MONTH));
    combo->addItem(tr("Ежедневный"), uint(LOG_TYPE_PROFILE_DAY));
    combo->addItem(tr("Профиль нагрузки"), uint(LOG_TYPE_PROFILE_HOUR));
    type_layout->addWidget(combo);
    type_layout->addStretch();

    period_group = new QGroupBox(this);
    period_group->setObjectName(QStringLiteral("period_group"));
    auto *period_layout = new QVBoxLayout(period_group);
    radio_all = new QRadioButton(tr("Данные за все время"), period_group);
    radio_all->setObjectName(QStringLiteral("radio_all_data"));
    radio_range = new QRadioButton(tr("Выбрать промежуток времени"), period_group);
    radio_range->setObjectName(QStringLiteral("radio_range"));
    radio_count = new QRadioButton(tr("Выбрать количество записей"), period_group);
    radio_count->setObjectName(QStringLiteral("radio_count"));
    // Checked before the signals are connected, so nothing reacts yet; the calls at the end of the
    // constructor apply the matching state.
    radio_all->setChecked(true);
    radio_count->setEnabled(false);
    period_layout->addWidget(radio_all);
    period_layout->addWidget(radio_range);
    period_layout->addWidget(radio_count);

    auto *bounds_column = new QVBoxLayout;
    range_group = new QGroupBox(this);
    range_group->setObjectName(QStringLiteral("range_group"));
    auto *range_layout = new QFormLayout(range_group);
    const QDateTime now = QDateTime::currentDateTime();
    edit_from = new QDateTimeEdit(now, range_group);
    edit_from->setObjectName(QStringLiteral("date_time_from"));
    edit_from->setCalendarPopup(true);
    edit_to = new QDateTimeEdit(now, range_group);
    edit_to->setObjectName(QStringLiteral("date_time_to"));
    edit_to->setCalendarPopup(true);
    // The bounds count to the minute.
    for (QDateTimeEdit *edit : {edit_from, edit_to})
        edit->setDisplayFormat(QStringLiteral("dd.MM.yyyy hh:mm"));
    range_layout->addRow(tr("от:"), edit_from);
    range_layout->addRow(tr("до:"), edit_to);
    count_group = new QGroupBox(this);
    auto *count_layout = new QVBoxLayout(count_group);
    spin_count = new QSpinBox(count_group);
    spin_count->setObjectName(QStringLiteral("spin_count"));
    // 0 stands for no limit: entries_wanted and request_first_entries then take the whole profile.
    spin_count->setRange(0, 50000);
    spin_count->setValue(0);
    spin_count->setEnabled(false);
    count_layout->addWidget(spin_count);
    bounds_column->addWidget(range_group);
    bounds_column->addWidget(count_group);

    auto *save_group = new QGroupBox(this);
    auto *save_layout = new QVBoxLayout(save_group);
    save_button = new QToolButton(save_group);
    save_button->setObjectName(QStringLiteral("bn_save_xls"));
    save_button->setIcon(QIcon(QStringLiteral(":/icons/excel_office32.png")));
    save_button->setIconSize(QSize(32, 32));
    save_button->setToolTip(tr("Сохранить в xls"));
    save_layout->addWidget(save_button);
    save_layout->addWidget(new QWidget(save_group));
    save_layout->addWidget(new QWidget(save_group));

    auto *row = new QHBoxLayout;
    row->addWidget(type_group);
    row->addWidget(period_group);
    row->addLayout(bounds_column);
    row->addWidget(save_group);
    row->addStretch();

    // Its columns keep fitting their contents at a constant cost per entry shown.
    view = new GrowingTableWgt(this);
    view->setObjectName(QStringLiteral("table_view"));
    view->verticalHeader()->hide();
    view->setSortingEnabled(true);
    view->setModel(model_pdu);

    cut_note = new QLabel(this);
    cut_note->setObjectName(QStringLiteral("read_cut_note"));
    cut_note->setWordWrap(true);
    cut_note->hide();

    auto *page = new QVBoxLayout(this);
    page->addLayout(row);
    page->addWidget(cut_note);
    page->addWidget(view, 1); // the table takes the height; the controls keep theirs

    // Connected after the items are added, because the first addItem changes the current index and
    // would run the slot before the radio buttons and models it uses are ready.
    connect(combo, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &widget_log::combo_profile_type_changed);
    for (QRadioButton *radio : {radio_all, radio_range, radio_count})
        connect(radio, &QRadioButton::toggled, this, &widget_log::slotRadioIntervalToggled);
    connect(save_button, &QToolButton::clicked, this, &widget_log::slot_click_bn_save_xls);

    // Sets the controls to match the radio button checked above; the next call does the same for
    // the profile type and picks the model to show.
    slotRadioIntervalToggled(true);
    combo_profile_type_changed(combo->currentIndex());
}

// The minimum minor version depends on the major one: 5.8 and 6.2 qualify, 6.1 does not although
// it is later than 5.8, and from 7 on each version does.
bool widget_log::is_spodes_profiles_supported(const Version_Communication_Soft &v)
{
    return v.major >= 7 || (v.major == 6 && v.minor >= 2) || (v.major == 5 && v.minor >= 8);
}

uint widget_log::wall_clock_seconds(const QDateTime &date_time)
{
    // Through the text and back, as the edit shows it: the seconds drop out.
    const QString format = QStringLiteral("dd.MM.yyyy hh:mm");
    const QDateTime minute = QDateTime::fromString(date_time.toString(format), format);
    // The clock digits are read as UTC with no zone shift, the way TModel_log treats record times,
    // so the two can be compared directly. 01.01.1970 01:30:45 gives 5400 in whatever zone the
    // computer is set to.
    return uint(QDateTime(minute.date(), minute.time(), Qt::UTC).toSecsSinceEpoch());
}

uint widget_log::date_time_from() const
{
    return wall_clock_seconds(edit_from->dateTime());
}

uint widget_log::date_time_to() const
{
    return wall_clock_seconds(edit_to->dateTime());
}

uint widget_log::combo_kind() const
{
    return combo->currentData().toUInt();
}

void widget_log::decide_route()
{
    // The archive commands are used only for the maker's own meters whose version lacks the
    // profiles; other meters go by DLMS.
    tavro4_mode = is_orvenn_meter && !is_spodes_profiles_supported(version);
    QAbstractItemModel *shown = tavro4_mode ? static_cast<QAbstractItemModel *>(model_log) : model_pdu;
    // With the same model still shown, the note stays, because it still describes the rows on
    // screen.
    if (view->model() != shown) {
        view->setModel(shown);
        show_cut_note(QString()); // it spoke of the other table
    }
}

// Reading by count is offered for the load profile alone. Leaving that profile while the count is
// chosen falls back to all data, so a disabled button does not stay checked.
void widget_log::combo_profile_type_changed(int)
{
    const uint kind = combo_kind();
    radio_count->setEnabled(false);
    archive_type = int(kind);
    // Relies on the month, day and hour kinds being consecutive in that order; a value outside
    // them leaves the route as it is.
    if (kind >= LOG_TYPE_PROFILE_MONTH && kind <= LOG_TYPE_PROFILE_HOUR)
        decide_route();
    if (kind == LOG_TYPE_PROFILE_HOUR)
        radio_count->setEnabled(true);
    else if (radio_count->isChecked())
        radio_all->setChecked(true);
}

// A change of choice toggles two buttons, the one going off and the one coming on; the first is
// ignored so that the state is set once, from the new choice.
void widget_log::slotRadioIntervalToggled(bool checked)
{
    if (!checked)
        return;
    if (radio_all->isChecked()) {
        model_log->set_all_data(true);
        range_group->setEnabled(false);
        spin_count->setEnabled(false);
    } else if (radio_range->isChecked()) {
        model_log->set_all_data(false);
        range_group->setEnabled(true);
        spin_count->setEnabled(false);
    } else if (radio_count->isChecked()) {
        model_log->set_all_data(false);
        range_group->setEnabled(false);
        spin_count->setEnabled(true);
    }
}

// Works from the radio buttons and uses the argument for the period group alone: with a range
// chosen, range_group is enabled even when the argument is false. For a count it turns the time
// filter off again, so during a read the archive rows are bounded by the chosen dates only when a
// range is selected.
void widget_log::set_controls_enabled(bool on)
{
    period_group->setEnabled(on);
    if (radio_range->isChecked()) {
        model_log->set_all_data(false);
        range_group->setEnabled(true);
    } else {
        model_log->set_all_data(true);
        range_group->setEnabled(false);
    }
}

// The state is set before the signal, so an answer that arrives while the signal is being handled
// finds its request. On the archive route the signal carries request_tavro4, while pending_request
// keeps the profile's own kind for the dispatch.
void widget_log::send_request(int kind, const QVariant &data)
{
    reading = true;
    pending_request = kind;
    // Such a request brings its entries from the start, so rows shown from an earlier attempt have
    // to go or they would appear twice.
    if (is_many_entries_request(kind))
        drop_block_rows();
    if (tavro4_mode)
        emit signal_write_data_via_tavro4(request_tavro4, data);
    else
        emit signal_write_data_via_PDU(Info_Requesting_Data(kind), REQUEST_READ, data, 0);
}

void widget_log::set_export_waits(bool waits)
{
    // The table fills as the answers come: a file saved meanwhile would hold a part of it.
    export_waits = waits;
    save_button->setEnabled(!waits);
    save_button->setToolTip(waits ? tr("Сохранение станет доступно, когда чтение профиля закончится")
                                  : tr("Сохранить в xls"));
}

// Undoes the locking of slot_read_log. It leaves the queue, the total and the records alone; a
// caller that must not resume clears them itself.
void widget_log::finish_reading()
{
    set_export_waits(false);
    combo->setEnabled(true);
    model_log->set_data_enabled(true);
    set_controls_enabled(true);
    emit signal_disable_tab_kn(false, tab_index);
}

void widget_log::stop_reading()
{
    // The rows read so far stay on screen with their columns; the next read starts over.
    reading = false;
    // With the total and the queue gone, the next slot_read_log cannot take this read for an
    // interrupted one.
    no_answer_count = 0;
    total = 0;
    records.clear();
    scaler_queue.clear();
    clear_index_queue();
    finish_reading();
}

void widget_log::set_progress(int value)
{
    progress = value;
    emit signal_progress_bar_value_changed(progress);
}

void widget_log::update_progress()
{
    // An empty answer counts as progress too: 30 records and 2 empty answers of 64 give 3200 / 64
    // = 50. The 64-bit product cannot overflow, and a total not yet known is skipped to avoid
    // dividing by zero.
    if (total != 0)
        set_progress(int((quint64(records.size()) + empty_answer_count) * 100 / total));
}

void widget_log::resize_columns()
{
    view->fit_columns();
}

// Either resumes an interrupted read or starts a new one. A new DLMS read goes from capture
// objects to scalers, for another maker's meter, and then to the entries, each step sent when the
// previous answer arrives.
void widget_log::slot_read_log()
{
    model_log->set_data_enabled(false);
    // After a first missing answer this read continues the interrupted one: a second missing
    // answer then ends it instead of reconnecting for ever.
    if (no_answer_count != 1)
        no_answer_count = 0;
    empty_answer_count = 0;
    set_progress(0);

    // The index at the front is removed only after its answer, so the front is the one still owed.
    // A read cut before the queue was filled, for instance while its capture objects were being
    // fetched, does not resume and starts over below.
    if (!index_queue.empty() && total > 0) {
        // Resumes after a reconnection, with the request that got no answer.
        if (tavro4_mode)
            request_data(archive_type);
        else
            request_first_entries(pending_request);
        return;
    }

    set_export_waits(true);
    show_cut_note(QString());
    cut_kept = false;
    block_rows = 0;
    block_declared = 0;
    records.clear(); // the last read may have left its own
    model_log->clear_rows();
    model_pdu->clear_rows();
    // After the rows are cleared, since old value cells would otherwise sit under the new columns.
    // It also drops the last meter's scalers.
    model_pdu->reset_columns();
    // Fixes the kind for the whole read; the later steps use this copy and not the combo.
    current_kind = combo_kind();
    model_log->set_archive_type(int(current_kind));
    name_profile_read();
    total = 0;
    set_controls_enabled(false);
    // Has to follow set_controls_enabled, which enables this group whenever a range is chosen.
    range_group->setEnabled(false);
    combo->setEnabled(false);
    // Decided again here because the setters for the meter and its version only store their
    // values, and these may have changed since the combo last did.
    decide_route();

    if (tavro4_mode)
        start_archive_read();
    else
        send_request(requests_of(current_kind).capture_objects, QByteArray());
}

void widget_log::slot_stop_read_log()
{
    // A read waiting for its reconnect has no request out, yet it holds the page.
    if (reading || export_waits)
        stop_reading();
}

// Order matters: the note of a cut read is built from the total, the records and the phase, so
// keep_cut_read runs before they are reset.
void widget_log::slot_disconnect()
{
    // A read under way when the link ended is cut: what it read stays until the next read, and
    // the page says so, whatever disconnects follow.
    if (export_waits)
        keep_cut_read();
    // cut_kept stays set until the next read begins, so a second disconnect does not wipe the rows
    // the first one kept.
    const bool keep_rows = cut_kept && view->model()->rowCount() > 0;
    set_export_waits(false);
    set_controls_enabled(true);
    combo->setEnabled(true);
    reading = false;
    empty_answer_count = 0;
    total = 0;
    no_answer_count = 0;
    records.clear();
    if (!keep_rows) {
        model_log->clear_rows();
        model_log->reset_rows();
        model_pdu->clear_rows();
        model_pdu->reset_rows();
        model_pdu->reset_columns();
        // The profile and period the user chose stay for the next meter: the combo's items are
        // the same for every meter, and a read of one the meter lacks says so.
        archive_type = LOG_TYPE_NONE;
    }
    // Dropped even when the rows are kept: the table has its own cells, and without a queue the
    // next read starts from the beginning.
    load_profile_records.clear();
    scaler_queue.clear();
    load_profile_phase = 0;
    command_bytes.clear();
    clear_index_queue();
}

// With 100 entries in the meter, a count of 10 gives 10, while 0 or 150 gives 100.
quint32 widget_log::entries_wanted() const
{
    if (radio_count->isChecked()) {
        const quint32 n = quint32(spin_count->value());
        if (n >= 1 && n <= total)
            return n;
    }
    return total;
}

// The text is kept as well as shown, because export_data adds it to a saved table.
void widget_log::show_cut_note(const QString &text)
{
    cut_text = text;
    cut_note->setText(text);
    cut_note->setVisible(!text.isEmpty());
}

// Makes what was read so far presentable and says how much is lacking. It leaves the total, the
// queue and the lock to its callers, which reset them afterwards.
void widget_log::keep_cut_read()
{
    QString text;
    if (tavro4_mode && load_profile_phase == 2) {
        // The load profile is in; the daily archive that completes its tariffs is not.
        const int daily_read = records.size();
        const quint32 daily_total = total;
        // The rows come from the load profile stored at the end of the first phase; the partly
        // read daily records are not merged.
        records.clear();
        show_archive_rows(assemble_records(load_profile_records, false));
        text = tr("Чтение профиля прервано: связь с ПУ прервана. Профиль нагрузки прочитан, суточный "
                  "архив — %1 из %2 записей: показания по тарифам в таблице могут быть неполными.")
                   .arg(daily_read)
                   .arg(daily_total);
    } else {
        quint32 read = 0;
        quint32 wanted = 0;
        if (tavro4_mode) {
            // The maker's archive shows its records once they are assembled: those read so far.
            read = quint32(records.size());
            wanted = total;
            if (!records.isEmpty())
                show_archive_rows(assemble_records({{meterings, records}}, false));
        } else {
            read = quint32(model_pdu->row_count());
            // A range read learns how many entries it gets from its answer's blocks only.
            wanted = block_declared != 0 ? block_declared : entries_wanted();
        }
        // Nothing wanted means the read was cut before the number of entries was known, so no
        // share can be given.
        text = wanted == 0 ? tr("Чтение профиля прервано: связь с ПУ прервана до чтения записей.")
                           : tr("Чтение профиля прервано на %1 %: связь с ПУ прервана. В таблице "
                                "прочитанные записи: %2 из %3.")
                                 .arg(progress)
                                 .arg(read)
                                 .arg(wanted);
    }
    qCDebug(lc_profiles).noquote() << text;
    // Reverses the switch made at the start of the read, so the archive model can show the rows
    // that are kept.
    model_log->set_data_enabled(true);
    resize_columns();
    show_cut_note(text);
    cut_kept = true;
}

// An answer with no request out, such as a late one after a stop, is ignored. The handlers below
// either send the next request, which sets reading again, or end the read.
void widget_log::data_from_meter_recieved(QVariant data)
{
    if (!reading)
        return;
    reading = false;
    no_answer_count = 0;

    // Copied because a handler that sends the next request overwrites pending_request.
    const int kind = pending_request;
    const ProfileRequests r = requests_of(current_kind);
    if (is_one_of(kind, {ProfileDayTavro4, ProfileMonthTavro4, ProfileHourTavro4})) {
        dispatch_archive_answer(data.toByteArray());
    } else if (is_one_of(kind, {get_captured_object_list, get_captured_object_list_profile_month,
                                get_captured_object_list_profile_days})) {
        // The columns are made before the scalers and units are asked for, because set_value_units
        // needs their titles.
        model_pdu->set_capture_objects(data.toList());
        if (tavro4_mode) {
            qCDebug(lc_profiles) << "Not SPODES request!";
            return;
        }
        // The maker's own meters go straight to the entries; with no scalers set, the model
        // divides their values by 1000.
        if (is_orvenn_meter)
            request_entries();
        else
            read_scalers_then_entries(data.toList());
    } else if (kind == register_scaler) {
        // The link gives the register's scaler and unit.
        const QVariantMap scaler_unit = data.toMap();
        // An answer without a scaler leaves the defaults, scaler 0 and no unit, and the queue
        // still moves on.
        if (!scaler_queue.empty() && scaler_unit.contains(QStringLiteral("scaler"))) {
            scalers[scaler_queue.front()] = scaler_unit.value(QStringLiteral("scaler")).toInt();
            units[scaler_queue.front()] = scaler_unit.value(QStringLiteral("unit"), no_unit).toInt();
        }
        if (!scaler_queue.empty())
            scaler_queue.pop_front();
        request_next_scaler_or_entries();
    } else if (is_one_of(kind, {busy_records, busy_records_profile_month, busy_records_profile_days})) {
        // A double-long-unsigned above 2^31 arrives as a negative int: its bits are the count.
        total = quint32(data.toLongLong());
        // A count of 3000000000 that came as -1294967296 has been turned back by the cast above,
        // so zero here really means an empty profile.
        if (total != 0) {
            records.clear();
            clear_index_queue();
            fill_entry_queue();
            request_first_entries(r.by_entry);
        } else {
            // The read is ended before the message, so the page is already unlocked when the
            // message appears.
            set_progress(100);
            finish_reading();
            prompt().information(this, tr("Информация"), tr("Нет данных для выбранного профиля нагрузки"));
        }
    } else if (is_one_of(kind, {get_records, get_records_profile_month, get_records_profile_days})) {
        if (!is_orvenn_meter) {
            show_all_entries(data.toList());
            return;
        }
        // Appending a list to a list adds its elements, not the list itself. An answer holding one
        // entry therefore adds one record, which show_last_entry then reads with last.
        records.append(data.toList());
        show_last_entry();
        next_entry_or_finish(kind);
    } else if (is_one_of(kind, {get_records_by_range, get_records_by_range_profile_month,
                                get_records_by_range_profile_days})) {
        records = data.toList();
        finish_range_read();
        clear_index_queue();
    }
}

// A range read skips the count of entries, so total stays 0 and its progress comes from the blocks
// in rows_received.
void widget_log::request_entries()
{
    const ProfileRequests r = requests_of(current_kind);
    if (radio_range->isChecked())
        request_by_range(r.by_range);
    else
        send_request(r.entries_in_use, QByteArray());
}

// Another maker's meter scales its values as its registers say: each captured register's
// scaler is read once per read, before the entries.
void widget_log::read_scalers_then_entries(const QVariantList &capture_objects)
{
    capture_names.clear();
    for (const QVariant &name : capture_objects)
        capture_names << name.toString();
    // Sized to the whole entry, clock included, so that one index serves the names, scalers, units
    // and values. Scaler 0 means the value is taken as sent.
    scalers = QVector<int>(capture_names.size(), 0);
    units = QVector<int>(capture_names.size(), no_unit);
    scaler_queue.clear();
    // Position 0 is shown as the entry's time and needs no scaler; a clock captured at a later
    // position is skipped by its name.
    for (int i = 1; i < capture_names.size(); ++i)
        if (capture_names.at(i) != QLatin1String("0.0.1.0.0.255"))
            scaler_queue.push_back(i);
    request_next_scaler_or_entries();
}

// The front of the queue stays until its answer or error arrives, as that is how the answer's
// position is known.
void widget_log::request_next_scaler_or_entries()
{
    if (!scaler_queue.empty()) {
        send_request(register_scaler, QVariantMap{{QStringLiteral("logical_name"), capture_names.at(scaler_queue.front())}});
        return;
    }
    // Handed over before the first entry is requested, because rows already stored are not scaled
    // again.
    model_pdu->set_value_scalers(scalers);
    model_pdu->set_value_units(units);
    request_entries();
}

// The queued numbers are not row numbers; request_first_entries turns them into rows. With a total
// of 5, a count read queues 5 down to 1 and another read 0 up to 4.
void widget_log::fill_entry_queue()
{
    if (radio_count->isChecked())
        for (quint32 i = total; i >= 1; --i)
            index_queue.push_back(i);
    else
        for (quint32 i = 0; i < total; ++i)
            index_queue.push_back(i);
}

// Called for the first request and again for each following one, and it always works from the
// front of the queue.
void widget_log::request_first_entries(int kind)
{
    if (index_queue.empty())
        return;
    quint32 first = 1;
    quint32 count = total;
    if (is_orvenn_meter) {
        // One entry per request.
        count = 1;
        // With a total of 5, a count read turns 5, 4, 3 into rows 1, 2, 3, and another read turns
        // 0, 1, 2 into rows 5, 4, 3.
        first = total - index_queue.front() + (radio_count->isChecked() ? 1 : 0);
    } else if (radio_count->isChecked()) {
        // The newest N; none or more than there are reads them all.
        const quint32 n = quint32(spin_count->value());
        // With 100 entries and a count of 10 this asks for 10 rows from row 91.
        if (n >= 1 && n <= total) {
            first = total - n + 1;
            count = n;
        }
    }
    qCDebug(lc_profiles) << "==================REQUEST PROFILE BY ENTRY: From index:" << first << "count"
                         << count << "total_rows_in_log:" << total;
    send_request(kind, QVariantMap{{QStringLiteral("from_row_index"), int(first)},
                                   {QStringLiteral("count_rows"), int(count)}});
}

void widget_log::show_last_entry()
{
    if (records.isEmpty())
        return;
    model_pdu->add_row(records.last().toList(), records.size() - 1);
}

// The one answer of another maker's meter holds the whole request, so the read ends here. The
// queue served only to let an interrupted request be repeated.
void widget_log::show_all_entries(const QVariantList &entries)
{
    show_entries_after_blocks(entries);
    resize_columns();
    records.clear();
    clear_index_queue();
    archive_type = LOG_TYPE_DLMS_DATA;
    set_progress(100);
    finish_reading();
}

void widget_log::next_entry_or_finish(int kind)
{
    update_progress();
    if (!index_queue.empty()) {
        index_queue.pop_front();
        if (!index_queue.empty()) {
            // With 3 chosen and 10 in the meter, the third record empties the queue and the read
            // falls through to its end. A count above the total ends when the queue runs out.
            if (radio_count->isChecked() && spin_count->value() == records.size()) {
                records.clear();
                clear_index_queue();
            } else {
                request_first_entries(kind);
                return;
            }
        }
    }
    archive_type = LOG_TYPE_DLMS_DATA;
    set_progress(100);
    finish_reading();
}

void widget_log::request_by_range(int kind)
{
    pending_request = kind;
    qCDebug(lc_profiles) << "==================REQUEST PRTOFILE BY RANGE: From:" << edit_from->dateTime()
                         << "Until:" << edit_to->dateTime();
    send_request(kind, QVariantMap{{QStringLiteral("from"), date_time_from()},
                                   {QStringLiteral("to"), date_time_to()}});
}

// Unlocks the page before it adds the rows or tells that the range is empty.
void widget_log::finish_range_read()
{
    set_progress(100);
    finish_reading();
    if (records.isEmpty()) {
        prompt().information(this, tr("Информация"), tr("Нет данных для выбранного типа данных"));
        return;
    }
    show_entries_after_blocks(records);
    resize_columns();
    archive_type = LOG_TYPE_DLMS_DATA;
}

// Uses current_kind, so it must run after that is set. If the catalogue has no entry for the
// request, the model keeps its previous profile name.
void widget_log::name_profile_read()
{
    if (const RequestCatalogueEntry *entry = request_catalogue_entry(requests_of(current_kind).by_entry))
        model_pdu->set_profile_name(QString::fromStdString(entry->logical_name));
}

bool widget_log::is_many_entries_request(int kind) const
{
    // The maker's meters are read entry by entry, each entry its own answer.
    return !tavro4_mode
           && (is_one_of(kind, {get_records_by_range, get_records_by_range_profile_month,
                                get_records_by_range_profile_days})
               || (!is_orvenn_meter
                   && is_one_of(kind, {get_records, get_records_profile_month, get_records_profile_days})));
}

// Rows are cleared only if blocks put them there; the two counters restart in either case.
void widget_log::drop_block_rows()
{
    if (block_rows > 0)
        model_pdu->clear_rows();
    block_rows = 0;
    block_declared = 0;
}

// Shows rows while a long answer is still arriving. A block for a request other than the pending
// one is dropped. reading stays set, because the complete answer still comes through
// data_from_meter_recieved.
void widget_log::rows_received(int request, QVariant rows, quint32 declared)
{
    if (!reading || request != pending_request || !is_many_entries_request(request))
        return;
    const QVariantList entries = rows.toList();
    for (const QVariant &entry : entries)
        model_pdu->add_row(entry.toList(), block_rows++);
    // Kept for the note of a cut range read. The progress set from it is capped: 50 of 200 rows
    // show 25, and 200 of 200 show 99.
    block_declared = declared;
    // The whole answer ends the read at 100.
    if (declared != 0)
        set_progress(int(std::min<quint64>(99, quint64(block_rows) * 100 / declared)));
}

// The complete answer repeats the rows already shown from blocks. With 30 shown and 100 in the
// answer, entries 30 to 99 are added; without blocks the loop starts at 0.
void widget_log::show_entries_after_blocks(const QVariantList &entries)
{
    for (int i = block_rows; i < entries.size(); ++i)
        model_pdu->add_row(entries.at(i).toList(), i);
    block_rows = 0;
}

// The first missing answer asks for a reconnection and leaves the page locked, with the counter at
// 1 for slot_read_log. A second one in a row ends the read, while an answer in between sets the
// counter back to 0.
void widget_log::no_answer_from_meter()
{
    if (!reading)
        return;
    reading = false;
    ++no_answer_count;
    if (no_answer_count == 1) {
        // The queue, the total and the records wait for the read that follows the reconnection.
        emit signal_reconnect(true);
        return;
    }
    // The link is given up: the read is cut where it stands.
    keep_cut_read();
    // Reset after keep_cut_read, which needs the total for its note. The empty queue keeps the
    // next read from resuming.
    no_answer_count = 0;
    total = 0;
    clear_index_queue();
    finish_reading();
    emit signal_timer_disconnect_start(100);
}

void widget_log::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code, std::string error_string)
{
    if (!reading)
        return;
    if (pending_request == register_scaler && !scaler_queue.empty()) {
        // Not a register (or none the meter knows): its values are taken as sent.
        reading = false;
        // The register's scaler stays 0 and its unit unset, and the read goes on with the next
        // one.
        scaler_queue.pop_front();
        request_next_scaler_or_entries();
        return;
    }
    // Ends the read before a message is shown, so the page is usable again and a late answer is
    // ignored.
    stop_reading();
    // These three codes are taken to mean that the meter does not have the profile. On the DLMS
    // route that is reported as information, not as an error.
    const bool missing = error_code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
                         || error_code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
                         || error_code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT;
    if (missing && !tavro4_mode) {
        // Said as a read that found nothing: it has ended.
        set_progress(100);
        const QString name = combo->itemText(combo->findData(current_kind));
        prompt().information(this, tr("Информация"),
                             tr("В счётчике нет профиля: ") + name + QStringLiteral(" (")
                                 + QString::fromStdString(obis) + QLatin1Char(')'));
        return;
    }
    show_request_error_box(this, QString::fromStdString(obis), int(error_code), QString::fromStdString(error_string));
}

void widget_log::set_meter_detected(bool orvenn)
{
    is_orvenn_meter = orvenn;
}

// Only stored; it takes effect when decide_route next runs, on a change of profile type or at the
// start of a read.
void widget_log::set_version_comm_soft_meter(Version_Communication_Soft v)
{
    version = v;
}

void widget_log::set_phase_and_build_type_meter(Meter_Phase_Build_Types meter)
{
    phase_build = meter;
}

void widget_log::set_meter_serial_number(QByteArray sn)
{
    serial_number = sn;
    show_meter_name();
}

void widget_log::set_logical_device_name(QByteArray name)
{
    device_name = name;
    show_meter_name();
}

// Prepares the page for another meter; rows already in the tables keep the name they were added
// with.
void widget_log::clear_meter_name()
{
    serial_number.clear();
    device_name.clear();
    show_meter_name();
    // The load profile's interval is the last meter's too: the new one tells its own, if any.
    power_profile_interval = 0;
    // Takes the interval out of the caption again, leaving the item's data and the user's choice
    // alone.
    const int item = combo->findData(uint(LOG_TYPE_PROFILE_HOUR));
    if (item >= 0)
        combo->setItemText(item, tr("Профиль нагрузки"));
}

// The serial number names the meter; without one, the logical device name as the title shows it.
void widget_log::show_meter_name()
{
    const QByteArray name = !serial_number.isEmpty() || device_name.isEmpty()
                                ? serial_number
                                : device_name_shown(device_name).toLatin1();
    // Both models get the name, because the route may still change before the next read.
    model_log->set_serial_number(name);
    model_pdu->set_serial_number(name);
}

// Goes to the archive model alone, which uses it to leave out records dated three hours or more
// after the meter's time.
void widget_log::set_date_time_from_meter(QDateTime dt)
{
    model_log->set_meter_date_time(dt);
}

// The interval changes the caption only; the item is found by its data, so it can be renamed
// repeatedly.
void widget_log::set_power_profile_interval(uint16_t interval_minutes)
{
    power_profile_interval = interval_minutes;
    const int item = combo->findData(uint(LOG_TYPE_PROFILE_HOUR));
    if (item < 0) {
        qCDebug(lc_profiles) << "Unknown index in combobox!";
        return;
    }
    combo->setItemText(item, tr("Профиль нагрузки") + QStringLiteral(" ") + QString::number(interval_minutes)
                                 + tr(" мин"));
}

// The maker's route.

void widget_log::start_archive_read()
{
    // Asks first which records the archive holds; the record requests follow from that answer. The
    // load profile takes two passes: phase 1 reads it, and phase 2 reads the daily archive that is
    // merged into it.
    command_bytes = archive_info_command(uint8_t(current_kind));
    // A read stopped in its daily phase leaves no phase behind for the next one.
    load_profile_phase = current_kind == LOG_TYPE_PROFILE_HOUR ? 1 : 0;
    send_request(records_request_for_journal(int(current_kind)), command_bytes);
}

// Leaves pending_request as the archive's information request set it, so record answers take the
// same path to dispatch_archive_answer. The index stays queued until it is answered, which lets a
// resumed read ask for it again.
void widget_log::request_data(int archive)
{
    if (archive == LOG_TYPE_NONE || index_queue.empty())
        return;
    const quint32 index = index_queue.front();
    const QByteArray request = archive_record_request(uint8_t(archive), int(index));
    qCDebug(lc_profiles) << "widget_log::request_data(). type" << archive << "index" << index;
    reading = true;
    emit signal_write_data_via_tavro4(request_tavro4, request);
}

// The first byte tells the two kinds of answer apart. It is cast to unsigned because a signed char
// would hold -17 and would not equal 0xEF.
void widget_log::dispatch_archive_answer(const QByteArray &answer)
{
    reading = false;
    no_answer_count = 0;
    if (!answer.isEmpty() && uint8_t(answer.at(0)) == 0xEF)
        parse_archive_info(answer);
    else
        parse_archive_record(answer);
}

void widget_log::unexpected_answer()
{
    stop_reading();
    show_request_error_box(this, tunnel_obis, cosem::DLMS_ERROR_CODE_MALFORMED_DATA,
                       tr("неожиданный ответ"));
}

// The leading :: calls the free parser; without it the name would mean this method.
void widget_log::parse_archive_info(const QByteArray &answer)
{
    ArchiveInfoAnswer parsed;
    // The list layout names the archives without their read positions: nothing to read here.
    if (!::parse_archive_info(answer, parsed) || parsed.layout != ArchiveInfoAnswer::Short) {
        unexpected_answer();
        return;
    }
    const ArchiveInfo &info = parsed.info;
    // The type named in the answer is the one the following record requests use, so in the second
    // phase it changes to the daily archive.
    archive_type = info.type_log;

    if (info.index_head == 0 && info.index_last == 0) {
        set_progress(100);
        clear_index_queue();
        if (load_profile_phase == 2) {
            // No daily records to merge: the load profile alone.
            load_profile_phase = 0;
            records.clear();
            finish_archive_read(assemble_records(load_profile_records, false));
            return;
        }
        finish_reading();
        prompt().information(this, tr("Информация"), tr("Нет данных для выбранного типа данных"));
        records.clear();
        return;
    }

    // The list is tested for being empty before its largest index is taken, as max_element has
    // nothing to point to in an empty list.
    const std::vector<int> indices = archive_record_indices(info);
    // The request's 12-bit field cannot ask for more.
    if (!indices.empty() && *std::max_element(indices.begin(), indices.end()) > archive_record_index_max) {
        unexpected_answer();
        return;
    }
    clear_index_queue();
    index_queue.assign(indices.begin(), indices.end());
    total = quint32(index_queue.size());
    command_bytes.clear();
    // In the second phase this drops the load profile's records, which are already held in
    // load_profile_records.
    records.clear();
    // With nothing to request, the step that normally follows the last record is run directly.
    if (index_queue.empty()) {
        next_record_or_finish();
        return;
    }
    request_data(archive_type);
    set_progress(1);
}

// A record that cannot be parsed does not stop the read: it counts towards progress but adds
// nothing to the table.
void widget_log::parse_archive_record(const QByteArray &answer)
{
    ArchiveRecord record;
    if (!::parse_archive_record(answer, record)) {
        // Counted as an empty answer: the read goes on with the next index.
        ++empty_answer_count;
        qCDebug(lc_profiles) << "Unreadable archive record, size" << answer.size();
    } else {
        records.append(archive_record_map(record, uint(archive_type)));
        qCDebug(lc_profiles) << "VL_RECIEVED_DATA size:" << records.size();
    }
    next_record_or_finish();
}

// An empty answer uses up its index as a record would; otherwise the same index would be requested
// without end.
void widget_log::slot_log_event_empty_arr()
{
    if (!reading)
        return;
    reading = false;
    no_answer_count = 0;
    ++empty_answer_count;
    qCDebug(lc_profiles) << "EMPTY ARRAY! count_recieved_empty_arrays=" << empty_answer_count;
    next_record_or_finish();
}

// Removes the answered index and requests the next one. When none is left, the load profile goes
// on to its daily phase, and other archives are assembled and shown.
void widget_log::next_record_or_finish()
{
    update_progress();
    if (!index_queue.empty()) {
        index_queue.pop_front();
        if (!index_queue.empty()) {
            request_data(archive_type);
            return;
        }
    }
    if (current_kind == LOG_TYPE_PROFILE_HOUR && load_profile_phase == 1) {
        // Set aside before the daily archive is read, because its information answer clears
        // records.
        load_profile_records = {{meterings, records}};
        command_bytes = archive_info_command(LOG_TYPE_PROFILE_DAY);
        send_request(ProfileDayTavro4, command_bytes);
        load_profile_phase = 2;
        no_answer_count = 0;
        resize_columns();
        model_log->set_data_enabled(true);
        return;
    }
    QVariantMap result;
    if (current_kind == LOG_TYPE_PROFILE_HOUR && load_profile_phase == 2) {
        load_profile_phase = 0;
        // The second phase supplies the daily records that the load profile's rows are completed
        // with; the phase is reset first so that the next read starts clean.
        result = merge_daily_into_load_profile({{meterings, records}}, load_profile_records);
    } else {
        result = assemble_records({{meterings, records}}, false);
    }
    finish_archive_read(result);
}

void widget_log::finish_archive_read(const QVariantMap &result)
{
    show_archive_result(result);
    // The archive had records, none in the chosen time (or before the meter's time): said as
    // the DLMS route says an empty range.
    if (model_log->row_count() == 0)
        prompt().information(this, tr("Информация"), tr("Нет данных для выбранного типа данных"));
}

void widget_log::show_archive_rows(const QVariantMap &result)
{
    // The model replaces its rows and applies the bounds itself, and only when a range was chosen.
    model_log->add_records(result, int(date_time_from()), int(date_time_to()));
    resize_columns();
    model_log->set_data_enabled(true);
}

void widget_log::show_archive_result(const QVariantMap &result)
{
    show_archive_rows(result);
    finish_reading();
}

// The note goes into the saved table, so a file made from a cut read says that it is incomplete.
ProfileTableData widget_log::export_data(const ProfileTableModel &model, bool pdf) const
{
    ProfileTableData table = profile_table_data(model, pdf);
    if (!cut_text.isEmpty())
        table.partial_note = tr("Таблица неполная. ") + cut_text;
    return table;
}

// Export.

void widget_log::slot_click_bn_save_xls()
{
    // The button is disabled during a read; this check covers a call that comes by another way.
    if (export_waits) {
        prompt().information(this, tr("Сохранение профиля"),
                             tr("Чтение профиля ещё идёт: сохраните таблицу, когда оно закончится."));
        return;
    }
    const QString filters = tr("MS Excel (*.xlsx)") + QStringLiteral(";;") + tr("Файлы PDF (*.pdf)");
    QString chosen_filter;
    // A name typed without its suffix takes the chosen filter's.
    const QString name = with_filter_suffix(
        prompt().choose_save_path(this, tr("Сохранить файл"), QDir::homePath(), filters, &chosen_filter),
        chosen_filter);
    if (name.isEmpty())
        return;
    // The table the user sees, whichever profile the combo shows now.
    const auto *model = qobject_cast<const ProfileTableModel *>(view->model());
    if (!model)
        return;
    // The rows as they are now; the file is built and written off the window's thread.
    const bool pdf = QFileInfo(name).suffix() == QLatin1String("pdf");
    // Copied before the job starts. The job refers to this copy and to the name by reference, so
    // both must outlive it, which they do because the call returns only with the outcome.
    const ProfileTableData table = export_data(*model, pdf);
    const JobOutcome outcome = run_job_with_progress(this, tr("Сохранение профиля"), [&](JobControl &control) {
        return pdf ? save_profile_pdf(name, table, &control) : save_profile_workbook(name, table, &control);
    });
    // Only a failure is reported; other outcomes end without a message.
    if (outcome == JobOutcome::Failed)
        prompt().critical(this, tr("Ошибка сохранения"), tr("Не удалось записать файл %1").arg(name));
}

// Writes directly, without a dialog or progress. The model pointer is dereferenced unchecked, so
// it must not be null; the same holds for export_pdf.
bool widget_log::export_xlsx(const ProfileTableModel *model, const QString &file_name) const
{
    return save_profile_workbook(file_name, export_data(*model, false));
}

bool widget_log::export_pdf(const ProfileTableModel *model, const QString &file_name) const
{
    return save_profile_pdf(file_name, export_data(*model, true));
}
