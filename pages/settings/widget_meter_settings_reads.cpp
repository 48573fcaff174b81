// The read side of the settings page: the read queue, each group's list, progress, and what a
// missing or empty answer, a stop and a disconnect do.

#include "pages/settings/widget_meter_settings.h"

#include "common/connection_boxes.h"
#include "common/prompt.h"
#include "common/wait_events.h"
#include "display/main_widget_display_data_wgt.h"
#include "modules/external_modules_wgt.h"
#include "pages/control/iec_settings_wgt.h"
#include "pages/control/widget_control_power.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/calculation_date_time_wgt.h"
#include "pages/settings/differential_current_params_wgt.h"
#include "pages/settings/electricity_quality_indicators_widget.h"
#include "pages/settings/intervention_counter_wgt.h"
#include "pages/settings/log.h"
#include "pages/settings/main_wgt_settings_pulse_outputs.h"
#include "pages/settings/meter_rebooter_wgt.h"
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/read_lists.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/tavro4_commands.h"
#include "pages/settings/widget_change_passwords.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"

#include <QListWidget>
#include <QMap>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTimer>
#include <algorithm>

namespace {
// One line per object and failure: "OBIS: 0.0.96.3.10.255, атрибуты 3, 4, Код ошибки: ...".
QString failed_reads_text(const QStringList &records)
{
    QStringList keys;
    QMap<QString, QStringList> attributes;
    for (const QString &record : records) {
        const QStringList f = record.split(QLatin1Char('\t'));
        if (f.size() != 4)
            continue;
        const QString key = f[0] + QLatin1Char('\t') + f[2] + QLatin1Char('\t') + f[3];
        if (!keys.contains(key))
            keys << key;
        if (!f[1].isEmpty() && !attributes[key].contains(f[1]))
            attributes[key] << f[1];
    }
    QStringList lines;
    for (const QString &key : keys) {
        const QStringList f = key.split(QLatin1Char('\t'));
        const QStringList &a = attributes[key];
        QString line = QStringLiteral("OBIS: ") + f[0] + QStringLiteral(", ");
        if (!a.isEmpty())
            line += (a.size() == 1 ? widget_meter_settings::tr("атрибут %1")
                                   : widget_meter_settings::tr("атрибуты %1"))
                        .arg(a.join(QStringLiteral(", ")))
                    + QStringLiteral(", ");
        line += widget_meter_settings::tr("Код ошибки: ") + f[1] + QStringLiteral(" (") + f[2]
                + QLatin1Char(')');
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

// The log name of a read: the catalogue's, or for the kinds without one the value they read.
QString read_name(Info_Requesting_Data kind)
{
    const QString name = request_name(kind);
    if (!name.isEmpty())
        return name;
    switch (int(kind)) {
    case 8: return QStringLiteral("daylight_savings_enabled");
    case 112: return QStringLiteral("list_send_data_tavro4");
    case 265: return QStringLiteral("push_destination");
    case 266: return QStringLiteral("server_system_title");
    default: return QStringLiteral("request %1").arg(int(kind));
    }
}

// 100 / n, halves rounded up.
uint16_t step_for(size_t n)
{
    return uint16_t((100 + n / 2) / n);
}
} // namespace

void widget_meter_settings::start_progress(int value)
{
    // A bar started again belongs to a new exchange, whose end is still to be told.
    if (value < 100)
        end_told = false;
    count_bar = value;
    emit signal_progress_bar_value_changed(count_bar);
}

void widget_meter_settings::update_read_progress_step()
{
    const size_t n = queue_requests.size();
    progress_step = n < 2 ? 30 : step_for(n);
}

void widget_meter_settings::clear_queue_requests()
{
    queue_requests.clear();
}

void widget_meter_settings::queue_reads_for_current_page()
{
    queue_reads_for_page(current_page());
}

void widget_meter_settings::queue_reads_for_page(int page)
{
    // A group read again shows only what this read gives, also where nothing can be asked
    // (another maker's meter lacks the maker's groups).
    if (page != PAGE_PASSWORDS && page != PAGE_REBOOT)
        clear_group_values(page);
    const ReadListMode mode = read_list_mode(page, meter_detected);
    if (mode != ReadListMode::untouched) {
        if (mode == ReadListMode::replace)
            queue_requests.clear();
        ReadListContext context;
        context.version = version_communication_soft;
        context.meter_detected = meter_detected;
        context.phase_build = phase_build;
        context.spodes_major = control_power->version_spodes().major;
        for (const RequestItem &item : read_list(page, context))
            queue_requests.push_back(item);
    }
    update_read_progress_step();
}

void widget_meter_settings::clear_group_values(int page)
{
    // What the group shows comes from this read or says it was not read: a failed read leaves
    // no default, and nothing of the last meter, behind.
    switch (page) {
    case PAGE_PULSE_OUTPUTS: pulse_outputs->clear_read_values(); break;
    case PAGE_TIME_CORRECTION: time_correction_wgt->clear_read_values(); break;
    case PAGE_POWER_QUALITY: power_quality->clear_read_values(); break;
    case PAGE_LUMO: lumo->clear_read_values(); break;
    case PAGE_CONTROL_POWER: control_power->clear_read_values(); break;
    case PAGE_POWER_PROFILE: power_profile->clear_read_values(); break;
    case PAGE_BILLING_DAY: billing_day->clear_read_values(); break;
    case PAGE_SPODES_PARAMS: spodes_params->clear_read_values(); break;
    case PAGE_PASSPORT: passport->clear_read_values(); break;
    case PAGE_DATE_TIME: date_time->clear_read_values(); break;
    case PAGE_DIFFERENTIAL_CURRENT: differential_current->clear_read_values(); break;
    case PAGE_TAMPER_COUNTERS: tamper_counters->clear_read_values(); break;
    case PAGE_PUSH: push->clear_read_values(); break;
    case PAGE_ENCRYPTION: encryption->clear_read_values(); break;
    case PAGE_SEND_EVENTS: send_events->clear_read_values(); break;
    case PAGE_IEC104: iec104->clear_read_values(); break;
    case PAGE_DISPLAY: display->show_not_read(); break;
    case PAGE_MODULES: modules->clear_read_values(); break;
    default: break;
    }
}

void widget_meter_settings::clear_all_group_values()
{
    for (int page = 0; page < PAGE_COUNT; ++page)
        clear_group_values(page);
}

void widget_meter_settings::send_request(const RequestItem &item)
{
    // no_answer_count is left as it is: only an answer resets it, or a mute meter would be
    // reconnected and read again for ever.
    requesting = true;
    last_route = Route::read;
    count_bar = qMin(100, count_bar + int(progress_step));
    emit signal_progress_bar_value_changed(count_bar);
    qCDebug(lc_pages_settings) << "Requesting" << read_name(item.info) << "count_bar=" << count_bar;
    if (item.through_tavro4) {
        const QByteArray command = tavro4_command(item.info);
        if (command.isEmpty())
            qCWarning(lc_pages_settings) << "No command code for request" << int(item.info);
        emit signal_write_data_via_tavro4(request_tavro4, QVariant(command));
    } else {
        emit signal_write_data_via_PDU(item.info, REQUEST_READ, QVariant(), 0);
    }
}

void widget_meter_settings::send_next_request()
{
    ++read_queue_moves;
    // Another maker's meter has no tunnel: a command of the maker's would only be refused.
    while (!meter_detected && !queue_requests.empty() && queue_requests.front().through_tavro4)
        queue_requests.pop_front();
    if (queue_requests.empty()) {
        finish_exchange();
        return;
    }
    send_request(queue_requests.front());
}

void widget_meter_settings::slot_start_requesting_meter_settings()
{
    pulse_outputs->show_form_for_meter();
    // A new start (after a reconnect, too): nothing of the page is out on this link yet.
    requests_out = 0;
    link_renewal_asked = false;
    requesting = true;
    // A write cut by the reconnect goes on: the status names it again after the window's
    // "Считывание...".
    if (write_running)
        emit signal_exchange_running(tr("Запись: %1…").arg(write_name));
    if (antenna_writing) {
        request_connected_antenna_type();
        return;
    }
    if (!current_writing_data.empty()) {
        qCDebug(lc_pages_settings) << "widget_pulse_outputs::slot_start_requesting_meter_settings(). "
                                      "current_writing_data not empty. Send it.";
        const WritingDataItem &head = current_writing_data.front();
        send_data(head.info, head.request_type, head.data, head.through_tavro4);
        return;
    }
    if (!writing_queue_for_spodes1.empty()) {
        qCDebug(lc_pages_settings) << "widget_pulse_outputs::slot_start_requesting_meter_settings(). "
                                      "writing_queue_for_spodes1 not empty. Send it.";
        send_spodes_head();
        return;
    }
    start_progress(0);
    meter_rebooting = false;
    // A group read again (after a reconnect) lists only its own failures.
    failed_reads.clear();
    push_setup_failure.clear();
    // The tab opens on a group the meter can answer: a maker's group of another maker's meter
    // would send nothing.
    leave_makers_group();
    queue_reads_for_current_page();
    qCDebug(lc_pages_settings)
        << "widget_pulse_outputs::slot_start_requesting_meter_settings(). Begin requests. count_bar="
        << count_bar;
    disable_inputs();
    if (!queue_requests.empty()) {
        send_next_request();
    } else {
        qCDebug(lc_pages_settings) << "Empty queue requests. End of read";
        finish_exchange();
    }
}

void widget_meter_settings::current_setting_changed(int row)
{
    const QListWidgetItem *item = page_list->item(row);
    if (!item)
        return;
    const int page = item->data(Qt::UserRole).toInt();
    pages_stack->setCurrentIndex(page);
    if ((no_answer_since_connect && meter_detected) || connection_type == CONNECTION_NETWORK_SERVER)
        return;
    if (requesting || page_exchange_running || busy) {
        // One request on the wire: the group chosen now is read when this exchange ends.
        group_read_waiting = true;
        return;
    }
    if (page != PAGE_PASSWORDS && page != PAGE_BILLING_DAY)
        disable_inputs();
    start_progress(0);
    queue_reads_for_current_page();
    if (queue_requests.empty()) {
        page_exchange_running = false;
        finish_exchange();
        return;
    }
    emit signal_stop_keep_alive();
    send_next_request();
}

bool widget_meter_settings::refuse_makers_read()
{
    if (meter_detected)
        return false;
    prompt().information(
        nullptr, tr("Считать"),
        tr("Эта группа есть только в счётчиках изготовителя: счётчику ничего не отправлено."));
    return true;
}

void widget_meter_settings::button_read(bool makers_only, int start_progress_value, int page)
{
    if (makers_only && refuse_makers_read())
        return;
    page_exchange_running = true;
    emit signal_stop_keep_alive();
    disable_inputs();
    start_progress(start_progress_value);
    queue_reads_for_page(page);
    send_next_request();
}

void widget_meter_settings::read_LED_outputs_params()
{
    button_read(true, 30, current_page());
}

void widget_meter_settings::read_time_correction()
{
    button_read(true, 30, current_page());
}

void widget_meter_settings::read_date_time_params()
{
    button_read(false, 30, PAGE_DATE_TIME);
}

void widget_meter_settings::read_calculate_date_time()
{
    if (refuse_makers_read())
        return;
    page_exchange_running = true;
    emit signal_stop_keep_alive();
    queue_reads_for_current_page();
    start_progress(0);
    disable_inputs();
    send_next_request();
}

void widget_meter_settings::read_external_module_settings()
{
    if (refuse_makers_read())
        return;
    page_exchange_running = true;
    emit signal_stop_keep_alive();
    if (meter_detected)
        queue_reads_for_current_page();
    start_progress(0);
    disable_inputs();
    send_next_request();
}

void widget_meter_settings::display_list_read(Info_Requesting_Data list)
{
    if (refuse_makers_read())
        return;
    page_exchange_running = true;
    emit signal_stop_keep_alive();
    // The list shows what this read gives, or that it was not read.
    if (list == display_data_auto)
        display->show_not_read_auto();
    else
        display->show_not_read_manual();
    queue_requests.clear();
    queue_requests.push_back({list, true});
    send_next_request();
    disable_inputs();
    start_progress(30);
}

void widget_meter_settings::read_display_auto_1f()
{
    display_list_read(display_data_auto);
}

void widget_meter_settings::read_display_auto_3f()
{
    display_list_read(display_data_auto);
}

void widget_meter_settings::read_display_manual_1f()
{
    display_list_read(display_data_manual);
}

void widget_meter_settings::read_display_manual_3f()
{
    display_list_read(display_data_manual);
}

void widget_meter_settings::request_connected_antenna_type()
{
    queue_requests.clear();
    queue_requests.push_back({antenna_type, true});
    send_next_request();
}

void widget_meter_settings::drop_head_and_continue()
{
    ++read_queue_moves;
    if (!queue_requests.empty())
        queue_requests.pop_front();
    if (!queue_requests.empty()) {
        send_next_request();
        return;
    }
    if (reboot_after_writing) {
        reboot_after_writing = false;
        current_writing_data.clear();
        reboot_meter();
    }
    page_exchange_running = false;
    finish_exchange();
}

void widget_meter_settings::finish_exchange()
{
    empty_answer_reconnected_page = -1;
    read_back_unanswered = false;
    // Nothing is under way once an exchange ends; leaving requesting set would make the main
    // window refuse every later read.
    requesting = false;
    set_busy(false);
    enable_inputs();
    antenna_writing = false;
    pulse_outputs_writing = false;
    lumo_state_change_pending = false;
    near_connection_period_pending = false;
    modem_module_writing = false;
    connection_mode_change_pending = false;
    reboot_after_writing = false;
    external_display_frequency_written = false;
    display_writing = false;
    request_error_count = 0;
    make_actions_on_end_read();
    modules->update_gate_checked();
    lumo->update_gate_checked_state();
    // An exchange is told to have ended once: a second end would put "Готов" over its status.
    const bool told = end_told;
    end_told = true;
    if (!told) {
        emit signal_disable_tab_kn(false, 1);
        start_progress(100);
    }
    const bool written = write_running;
    const bool accepted = written && !write_refused;
    const QString refusal = write_refusal;
    write_running = false;
    write_refused = false;
    write_refusal.clear();
    if (accepted)
        emit signal_write_status(tr("Запись выполнена"));
    else if (written)
        emit signal_write_status(tr("Запись не выполнена: %1").arg(refusal));
    if (!failed_reads.isEmpty()) {
        const QString text = failed_reads_text(failed_reads);
        failed_reads.clear();
        connection_prompt().critical(nullptr, tr("Ошибка запроса к ПУ"), text);
    }
    if (group_read_waiting) {
        group_read_waiting = false;
        // After the caller of this end has returned: the exchange is over by then. A rebooting
        // meter, or a link stopped or gone meanwhile, is not read.
        const quint64 at = interruptions;
        QTimer::singleShot(0, this, [this, at] {
            if (!requesting && !page_exchange_running && !busy && !meter_rebooting && interruptions == at)
                current_setting_changed(page_list->currentRow());
        });
    }
}

void widget_meter_settings::no_answer_from_meter()
{
    const EndInHand hand(*this);
    // The password change ends here, whichever of the page and the password controller hears
    // of the missing answer first: a write may have reached the meter, so neither says it
    // was not done.
    if (!requesting && password_change_running) {
        emit signal_disable_tab_kn(false, 1);
        end_password_change(tr("Запись не подтверждена: %1").arg(tr("счётчик не ответил на команду")));
        return;
    }
    if (!requesting)
        return;
    qCDebug(lc_pages_settings) << "No answer.";
    requesting = false;
    ++no_answer_count;
    if (no_answer_count == 1) {
        emit signal_reconnect(true);
    } else {
        emit signal_timer_disconnect_start(100);
        emit signal_disable_tab_kn(false, 1);
    }
}

void widget_meter_settings::slot_empty_arr()
{
    const EndInHand hand(*this);
    if (!requesting)
        return;
    qCDebug(lc_pages_settings) << "WIDGET_METER_SETTINGS Empty arr!!!!";
    no_answer_count = 0;
    // The meter has answered: a group chosen from now on is read, or one that answers only
    // empty would leave every later group unasked and showing its not-read marks.
    no_answer_since_connect = false;
    const quint64 before = interruptions;
    wait_in_exchange(empty_answer_wait_ms);
    // A stop or a disconnect during the wait ends the exchange: nothing may follow it.
    if (interruptions != before)
        return;
    if (antenna_writing) {
        if (read_back_given_up())
            return;
        request_connected_antenna_type();
    } else if (lumo_state_change_pending) {
        if (read_back_given_up())
            return;
        lumo->request_sending_data_to_lumo_state();
    } else if (connection_mode_change_pending) {
        if (lumo->send_next_connection_mode_command())
            return;
        const bool v64 = version_communication_soft.is_at_least(6, 4);
        const int m = lumo->current_mode_v64();
        const int r = lumo->remembered_mode_v64();
        if (v64 && (m == 130 || m == 210) && r == 2) {
            // The mode write ends with the reboot, whose own answer nothing waits for: an empty
            // one must not come back here and reboot again.
            connection_mode_change_pending = false;
            requesting = false;
            reboot_meter();
            return;
        }
        if (read_back_given_up())
            return;
        const Info_Requesting_Data mode = v64 ? request_current_mode_v64 : request_speed_params;
        start_progress(30);
        queue_requests.push_back({mode, true});
        send_data(mode, REQUEST_WRITE, tavro4_command(mode), true);
    } else if (factory_reset_pending) {
        factory_reset_pending = false;
        emit signal_reconnect(true);
    } else if (external_display_frequency_written) {
        external_display_frequency_written = false;
        current_writing_data.clear();
        start_progress(30);
        queue_requests.push_back({request_frequency_external_display, true});
        send_data(request_frequency_external_display, REQUEST_WRITE,
                  tavro4_command(request_frequency_external_display), true);
    } else if (!queue_requests.empty() && queue_requests.front().info == request_active_SIM) {
        qCDebug(lc_pages_settings) << "IGNORING ANSWER FOR REQUEST ACTIVE SIM BECAUSE EMPTY ARR SLOT";
        drop_head_and_continue();
    } else if (empty_answer_reconnected_page == current_page()) {
        // Empty again after its reconnect: the tunnel does not serve this group. It says so once;
        // none of its other commands is sent, and its DLMS reads go on.
        qCDebug(lc_pages_settings) << "EMPTY ANSWER AGAIN AFTER RECONNECT: GROUP ENDS";
        // A write that went unanswered ends here too: a later read must not send it again,
        // and the box, not "Запись выполнена", tells how it ended.
        if (write_running || !current_writing_data.empty())
            refuse_write(tr("счётчик не ответил на команду"));
        current_writing_data.clear();
        if (!queue_requests.empty())
            queue_requests.pop_front();
        queue_requests.erase(std::remove_if(queue_requests.begin(), queue_requests.end(),
                                            [](const RequestItem &r) { return r.through_tavro4; }),
                             queue_requests.end());
        const quint64 before_box = interruptions;
        connection_prompt().warning(
            nullptr, tr("Ошибка"),
            tr("Счётчик не ответил на команду группы \"%1\".").arg(page_name(current_page())));
        if (interruptions != before_box)
            return;
        if (queue_requests.empty())
            page_exchange_running = false;
        send_next_request();
    } else {
        qCDebug(lc_pages_settings) << "RECONNECT BECAUSE EMPTY ARR SLOT";
        empty_answer_reconnected_page = current_page();
        // Nothing is asked across the reconnect: the answers of the new association's own
        // checks are not this group's, and the window starts the group again after it.
        requesting = false;
        emit signal_reconnect(true);
    }
}

// A radio write is read back while its answers come back empty; a read-back answered empty as
// well ends the write with one box, as an empty group does, or it would be asked for ever.
bool widget_meter_settings::read_back_given_up()
{
    if (!read_back_unanswered) {
        read_back_unanswered = true;
        return false;
    }
    qCDebug(lc_pages_settings) << "EMPTY ANSWER TO THE READ-BACK: THE WRITE ENDS";
    read_back_unanswered = false;
    // The meter confirmed nothing: the box tells how the write ended.
    refuse_write(tr("счётчик не ответил на команду"));
    lumo->clear_connection_mode_commands();
    current_writing_data.clear();
    queue_requests.clear();
    requesting = false;
    const quint64 before_box = interruptions;
    connection_prompt().warning(
        nullptr, tr("Ошибка"),
        tr("Счётчик не ответил на команду группы \"%1\".").arg(page_name(current_page())));
    if (interruptions != before_box)
        return true;
    page_exchange_running = false;
    finish_exchange();
    return true;
}

void widget_meter_settings::slot_stop_reading()
{
    const bool writing = write_to_cut();
    const WriteCut cut = writing ? write_cut() : WriteCut();
    const QString why = tr("Запись (%1) остановлена.").arg(write_name);
    if (!cut_exchange(tr("Запись прервана")) || !writing)
        return;
    // After the window's own stop steps, which this call runs among.
    QTimer::singleShot(0, this, [this, why, cut] { tell_cut_write(why, cut); });
}

void widget_meter_settings::end_write_cut()
{
    if (write_to_cut())
        qCDebug(lc_pages_settings).noquote()
            << "Write ended by the window's close:"
            << write_cut_text(write_cut()).replace(QLatin1Char('\n'), QLatin1Char(' '));
    cut_exchange(tr("Запись прервана"));
}

bool widget_meter_settings::cut_exchange(const QString &why)
{
    const bool writes_queued = !current_writing_data.empty() || !writing_queue_for_spodes1.empty();
    if (!requesting && !page_exchange_running && !busy && !writes_queued && queue_requests.empty())
        return false;
    ++interruptions;
    // A stopped read tells nothing of its failures: the user ended it.
    failed_reads.clear();
    // Nothing queued survives a stop: the next read would otherwise send it unasked, and a
    // late answer would be decoded against a stale head.
    queue_requests.clear();
    current_writing_data.clear();
    writing_queue_for_spodes1.clear();
    const bool interrupted = write_running || writes_queued;
    write_running = false;
    group_read_waiting = false;
    requests_out = 0;
    finish_exchange();
    requesting = false;
    page_exchange_running = false;
    pulse_outputs_writing = false;
    modem_module_writing = false;
    start_progress(0);
    if (interrupted && !why.isEmpty())
        emit signal_write_status(why);
    return interrupted;
}

void widget_meter_settings::slot_disconnect()
{
    ++interruptions;
    group_read_waiting = false;
    failed_reads.clear();
    no_answer_since_connect = true;
    // A write the link ended may have reached the meter in part: one box says what it took.
    // The reboot that ends a write cuts the link on purpose: nothing is said of it.
    const bool writing = write_to_cut();
    const WriteCut cut = writing ? write_cut() : WriteCut();
    const QString why = tr("Запись (%1) прервана: %2.")
                            .arg(write_name, link_lost ? tr("нет связи с ПУ") : tr("соединение закрыто"));
    link_lost = false;
    reboot_after_writing = false;
    if (requesting)
        cut_exchange(QString());
    // Nothing of the page is out on a closed link, and nothing will answer.
    requests_out = 0;
    link_renewal_asked = false;
    password_change_running = false;
    set_busy(false);
    write_running = false;
    write_refused = false;
    // Nothing queued may still go out on the closed link.
    queue_requests.clear();
    current_writing_data.clear();
    writing_queue_for_spodes1.clear();
    spodes_params->set_meter_number(0);
    {
        // Back to the first group without reading it: the meter is going.
        const QSignalBlocker quiet(page_list);
        page_list->setCurrentRow(0);
    }
    if (const QListWidgetItem *first = page_list->item(0))
        pages_stack->setCurrentIndex(first->data(Qt::UserRole).toInt());
    pulse_outputs->clear_first_value();
    pulse_outputs->clear_second_value();
    lumo->set_antenna_type(0);
    lumo->set_antenna_enabled(false);
    lumo->set_period_switch_near_connection_enabled(false);
    lumo->set_speed_mode_enabled(false);
    lumo->set_mode_v64_enabled(false);
    lumo->clear_connection_mode_commands();
    passwords->setEnabled(false);
    time_correction_wgt->set_correction(0);
    time_correction_wgt->set_write_enabled(false);
    date_time->set_write_controls_enabled(false);
    date_time->set_date_time_enabled(false);
    control_power->set_max_power(0);
    control_power->set_time_for_enable(0);
    control_power->set_period_calc_power(0);
    power_quality->clear_scalers();
    display->set_write_enabled_3f(false);
    display->set_write_enabled_1f(false);
    display->show_not_read();
    modules->setEnabled(false);
    modules->set_widgets_enabled(false);
    modules->clear_all();
    modules->clear_read_values();
    rebooter->setEnabled(false);
    queue_requests.clear();
    current_writing_data.clear();
    writing_queue_for_spodes1.clear();
    version_communication_soft = Version_Communication_Soft();
    pulse_outputs->set_version_communication_soft_raw(QByteArray());
    tamper_counters->set_version_communication_soft_raw(QByteArray());
    date_time->forget_version();
    // The next meter finds every group as a fresh window shows it: nothing of this meter's,
    // no zero or default in its place.
    clear_all_group_values();
    if (writing) {
        emit signal_write_status(tr("Запись прервана"));
        tell_cut_write(why, cut);
    }
}
