// The write side of the settings page: the maker's route through the tunnel, the DLMS route,
// the confirmations, the error box and the reboot.

#include "pages/settings/widget_meter_settings.h"

#include "common/connection_boxes.h"
#include "common/prompt.h"
#include "common/request_error_box.h"
#include "modem/shared_command_codes.h"
#include "modules/external_modules_wgt.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/log.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/tavro4_commands.h"

#include <QCoreApplication>

namespace {
// The meter's answers for an object it does not hold, as the identification reader takes them.
bool object_missing(DLMS_ERROR_CODE code)
{
    return code == cosem::DLMS_ERROR_CODE_UNDEFINED_OBJECT
           || code == cosem::DLMS_ERROR_CODE_INCONSISTENT_CLASS
           || code == cosem::DLMS_ERROR_CODE_UNAVAILABLE_OBJECT;
}

// A request of a write as the meter sees it: the object and its attribute or method, or the
// maker's command by its code.
QString dlms_step_name(Info_Requesting_Data info, Request_Types type, int method_index)
{
    const RequestCatalogueEntry *entry = request_catalogue_entry(info);
    if (!entry)
        return widget_meter_settings::tr("запрос %1").arg(int(info));
    const QString object = QString::fromStdString(entry->logical_name);
    if (type == REQUEST_METHOD)
        return widget_meter_settings::tr("%1, метод %2")
            .arg(object)
            .arg(method_index > 0 ? method_index : entry->attribute_index);
    return widget_meter_settings::tr("%1, атрибут %2").arg(object).arg(entry->attribute_index);
}

QString makers_step_name(const meter_settings::WritingDataItem &item)
{
    if (!item.through_tavro4)
        return dlms_step_name(item.info, item.request_type, 0);
    return widget_meter_settings::tr("команда %1")
        .arg(QString::fromLatin1(item.data.left(2).toHex(' ').toUpper()));
}
} // namespace

void widget_meter_settings::send_data(Info_Requesting_Data info, Request_Types request_type,
                                      QByteArray data, bool is_through_tavro4_protocol)
{
    if (is_through_tavro4_protocol && refuse_makers_command())
        return;
    page_exchange_running = true;
    emit signal_stop_keep_alive();
    requesting = true;
    no_answer_count = 0;
    last_route = Route::makers_write;
    if (request_type != REQUEST_READ)
        note_write_started(info);
    disable_inputs();
    const QVariant value(data);
    if (is_through_tavro4_protocol)
        emit signal_write_data_via_tavro4(request_tavro4, value);
    else
        emit signal_write_data_via_PDU(info, request_type, value, 0);
}

void widget_meter_settings::send_spodes_head()
{
    const SpodesWritingItem &head = writing_queue_for_spodes1.front();
    requesting = true;
    no_answer_count = 0;
    last_route = Route::spodes_write;
    note_write_started(head.info);
    emit signal_write_data_via_PDU(head.info, head.request_type, head.value, head.method_index);
}

void widget_meter_settings::update_write_progress_step()
{
    const size_t n = current_writing_data.size();
    if (n >= 2)
        progress_step = uint16_t((100 + n / 2) / n);
}

void widget_meter_settings::clear_current_writing_data()
{
    current_writing_data.clear();
}

void widget_meter_settings::clear_writing_queue_for_spodes()
{
    writing_queue_for_spodes1.clear();
}

void widget_meter_settings::write_next_data()
{
    if (!current_writing_data.empty()) {
        note_head_done();
        current_writing_data.pop_front();
    }
    if (!current_writing_data.empty()) {
        qCDebug(lc_pages_settings) << "Writing next data...";
        emit signal_stop_keep_alive();
        count_bar += progress_step;
        emit signal_progress_bar_value_changed(count_bar);
        const WritingDataItem &head = current_writing_data.front();
        send_data(head.info, head.request_type, head.data, head.through_tavro4);
        return;
    }
    if (reboot_after_writing) {
        reboot_after_writing = false;
        current_writing_data.clear();
        reboot_meter();
    }
    if (page_exchange_running) {
        page_exchange_running = false;
        // Said before the end, which forgets whether the meter refused a part.
        if (write_refused)
            qCDebug(lc_pages_settings) << "Writes ended; the meter did not take all of them";
        else
            qCDebug(lc_pages_settings) << "All data written";
        finish_exchange();
    }
}

void widget_meter_settings::end_answered_write()
{
    const quint64 before = exchange_moves;
    write_next_data();
    if (exchange_moves == before && !end_told) {
        page_exchange_running = false;
        finish_exchange();
    }
}

void widget_meter_settings::write_next_param_via_spodes()
{
    if (!writing_queue_for_spodes1.empty()) {
        const SpodesWritingItem &head = writing_queue_for_spodes1.front();
        note_step_done(dlms_step_name(head.info, head.request_type, head.method_index));
        writing_queue_for_spodes1.pop_front();
    }
    if (!writing_queue_for_spodes1.empty()) {
        count_bar += progress_step;
        emit signal_progress_bar_value_changed(count_bar);
        send_spodes_head();
        return;
    }
    if (write_refused)
        qCDebug(lc_pages_settings) << "DLMS writes ended; the meter did not take all of them";
    else
        qCDebug(lc_pages_settings) << "All params write via SPODES success";
    if (reboot_after_writing) {
        if (current_writing_data.empty()) {
            reboot_after_writing = false;
            reboot_meter();
            // The write is over and said so; the reboot's disconnect follows.
            page_exchange_running = false;
            finish_exchange();
        } else {
            // The maker's route finishes first; its end reboots the meter.
            const WritingDataItem &head = current_writing_data.front();
            send_data(head.info, head.request_type, head.data, head.through_tavro4);
        }
        return;
    }
    if (power_profile_interval_written) {
        emit signal_interval_power_profile_changed(uint16_t(power_profile->power_profile_interval()));
        power_profile_interval_written = false;
    }
    if (queue_requests.empty() || request_error_count > 1)
        drop_head_and_continue();
    else
        send_next_request();
}

void widget_meter_settings::refused_by_meter()
{
    requesting = false;
    refuse_write(tr("ПУ не принял запись"));
    head_refused = true;
    const quint64 before = interruptions;
    connection_prompt().critical(nullptr, tr("Ошибка запроса к ПУ"), tr("ПУ не принял запись."));
    if (interruptions == before)
        write_next_param_via_spodes();
}

void widget_meter_settings::set_request_spodes_done(bool result)
{
    const EndInHand hand(*this);
    if (!requesting)
        return;
    if (!result) {
        refused_by_meter();
        return;
    }
    qCDebug(lc_pages_settings) << "Write via SPODES success";
    write_next_param_via_spodes();
}

void widget_meter_settings::method_request_spodes_done(bool result)
{
    const EndInHand hand(*this);
    if (!requesting)
        return;
    if (!result) {
        refused_by_meter();
        return;
    }
    qCDebug(lc_pages_settings) << "Write via SPODES success";
    no_answer_since_connect = false;
    requesting = false;
    if (terminal_block_cover_reset_pending) {
        tamper_counters->clear_terminal_block_cover_time_last_event();
        terminal_block_cover_reset_pending = false;
    }
    if (meter_box_reset_pending) {
        tamper_counters->clear_meter_box_time_last_event();
        meter_box_reset_pending = false;
    }
    if (mag_fields_reset_pending) {
        tamper_counters->clear_mag_fields_time_last_event();
        mag_fields_reset_pending = false;
    }
    if (radio_freq_fields_reset_pending) {
        tamper_counters->clear_radio_freq_fields_time_last_event();
        radio_freq_fields_reset_pending = false;
    }
    write_next_param_via_spodes();
}

void widget_meter_settings::request_error_occured(std::string obis, DLMS_ERROR_CODE error_code,
                                                  std::string error_string)
{
    const EndInHand hand(*this);
    if (!requesting)
        return;
    // The route of the command that failed, taken before the box lets other events in.
    const Route failed = last_route;
    requesting = false;
    no_answer_since_connect = false; // a refusal is the meter's answer too
    ++request_error_count;
    if (failed == Route::read) {
        const RequestCatalogueEntry *entry
            = queue_requests.empty() ? nullptr : request_catalogue_entry(queue_requests.front().info);
        // Object, attribute, code, reason: the box at the end lists each object once.
        const QString failure
            = QStringList{QString::fromStdString(obis),
                          entry ? QString::number(entry->attribute_index) : QString(),
                          QString::number(int(error_code)), QString::fromStdString(error_string)}
                  .join(QLatin1Char('\t'));
        if (read_elsewhere(error_code, failure))
            return;
        if (object_missing(error_code) && !queue_requests.empty())
            note_object_missing(queue_requests.front().info);
        // A failing read is asked once more, then dropped; the group's failures are told in
        // one box when the exchange ends. An object the meter says it lacks is not asked again:
        // the same answer would come back.
        if (!queue_requests.empty() && request_error_count <= 1 && !object_missing(error_code)) {
            // The repeat is the same request: the bar does not move for it.
            count_bar = qMax(0, count_bar - int(progress_step));
            send_next_request();
            return;
        }
        if (!push_setup_failure.isEmpty()) {
            failed_reads << push_setup_failure;
            push_setup_failure.clear();
        }
        failed_reads << failure;
        request_error_count = 0;
        drop_head_and_continue();
        return;
    }
    refuse_write(QString::fromStdString(error_string));
    head_refused = true;
    const quint64 before = interruptions;
    show_request_error_box(nullptr, QString::fromStdString(obis), int(error_code),
                           QString::fromStdString(error_string));
    if (interruptions != before)
        return; // stopped or disconnected while the box was open
    if (failed == Route::makers_write) {
        // A failing command is dropped like a failing DLMS write: re-sending it would loop.
        end_answered_write();
        return;
    }
    write_next_param_via_spodes();
}

bool widget_meter_settings::read_elsewhere(DLMS_ERROR_CODE error_code, const QString &failure)
{
    // Another maker's meter may keep its push setup on channel 7 instead: asked there once.
    if (meter_detected || !object_missing(error_code) || queue_requests.empty()
        || queue_requests.front().info != push_destination_and_method)
        return false;
    push_setup_failure = failure;
    request_error_count = 0; // another object: its own two tries
    queue_requests.front().info = push_destination_setup_7;
    count_bar = qMax(0, count_bar - int(progress_step));
    send_next_request();
    return true;
}

bool widget_meter_settings::refuse_makers_command()
{
    if (meter_detected)
        return false;
    // Another maker's meter has no tunnel of the maker's protocol: whatever led here, nothing
    // goes out, the exchange it began ends, and the box says why.
    qCWarning(lc_pages_settings) << "A command of the maker's protocol refused: another maker's meter";
    const QString refusal
        = tr("Эта команда есть только в счётчиках изготовителя: счётчику ничего не отправлено.");
    // A write whose earlier part went out is not done: the status says why.
    if (write_running)
        refuse_write(refusal);
    current_writing_data.clear();
    relay_enabling = false;
    factory_reset_pending = false;
    page_exchange_running = false;
    finish_exchange();
    prompt().information(nullptr, tr("Записать"), refusal);
    return true;
}

void widget_meter_settings::note_step_done(const QString &step)
{
    if (!write_running)
        return;
    (head_refused ? write_refused_steps : write_taken) << step;
    head_refused = false;
}

void widget_meter_settings::note_head_done()
{
    if (current_writing_data.empty())
        return;
    const WritingDataItem &head = current_writing_data.front();
    if (head.request_type != REQUEST_READ)
        note_step_done(makers_step_name(head));
}

bool widget_meter_settings::write_to_cut() const
{
    return write_running && !meter_rebooting;
}

WriteCut widget_meter_settings::write_cut() const
{
    WriteCut cut;
    cut.taken = write_taken;
    cut.refused = write_refused_steps;
    QStringList dlms;
    for (const SpodesWritingItem &item : writing_queue_for_spodes1)
        dlms << dlms_step_name(item.info, item.request_type, item.method_index);
    QStringList makers;
    for (const WritingDataItem &item : current_writing_data)
        if (item.request_type != REQUEST_READ)
            makers << makers_step_name(item);
    // The head of the queue last sent is on the line, or its answer never came.
    QStringList &first = last_route == Route::makers_write ? makers : dlms;
    if (last_route != Route::read && !first.isEmpty())
        cut.unanswered = first.takeFirst();
    cut.unsent = last_route == Route::makers_write ? makers + dlms : dlms + makers;
    if (reboot_after_writing)
        cut.unsent << tr("перезагрузка ПУ");
    return cut;
}

void widget_meter_settings::tell_cut_write(const QString &why, const WriteCut &cut)
{
    const QString text = why + QLatin1Char('\n') + write_cut_text(cut) + QLatin1Char('\n')
                         + tr("Считайте группу, чтобы увидеть, что хранит ПУ.");
    qCDebug(lc_pages_settings).noquote()
        << "Write cut:" << QString(text).replace(QLatin1Char('\n'), QLatin1Char(' '));
    prompt().warning(nullptr, tr("Запись прервана"), text);
}

void widget_meter_settings::reboot_meter()
{
    if (refuse_makers_command())
        return;
    qCDebug(lc_pages_settings) << "Reboot meter...";
    emit signal_stop_keep_alive();
    meter_rebooting = true;
    const QByteArray command = QByteArray::fromHex(shared_command_codes.at(3).toLatin1());
    emit signal_write_data_via_tavro4(request_tavro4, QVariant(command));
    wait_in_exchange(reboot_wait_ms);
    emit signal_disconnect();
}

QByteArray widget_meter_settings::pack_gate_settings() const
{
    if (!modules->is_gate_enabled())
        return {};
    QByteArray bytes = tavro4_command(request_rate_ul_frequency);
    bytes.append(char(uint8_t(modules->gate_speed())));
    const uint32_t hz = uint32_t(modules->gate_frequency());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.append(char(uint8_t(hz >> shift)));
    return bytes;
}
