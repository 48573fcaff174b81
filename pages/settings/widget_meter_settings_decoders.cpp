// The page's own decoders: DLMS values converted for their sub-pages, the tunnelled answers
// read here directly (clock correction, billing day, radio-link mode, display lists), and
// the answers of the maker's protocol recognised by their first bytes.

#include "pages/settings/widget_meter_settings.h"

#include "common/byte_order.h"
#include "common/cosem_date_time.h"
#include "dlms/value_conversions.h"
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
#include "pages/settings/passport_data_wgt.h"
#include "pages/settings/power_profile_settings_wgt.h"
#include "pages/settings/push_settings_wgt.h"
#include "pages/settings/security_setup_settings_wgt.h"
#include "pages/settings/send_events_filter_wgt.h"
#include "pages/settings/spodes_params_settings.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"

#include <QStringList>

namespace {

// A value that is not a number gives 0.
qlonglong as_integer(const QVariant &v)
{
    // Signed conversion is tried first. A decimal text above the signed 64-bit range fails it and
    // is taken as unsigned below; the cast back keeps its low bits, which is what the masking
    // helpers that follow rely on.
    bool ok = false;
    const qlonglong n = v.toLongLong(&ok);
    if (ok)
        return n;
    const qulonglong u = v.toULongLong(&ok);
    return ok ? qlonglong(u) : 0;
}

// The mask cuts instead of clamping: 65537 comes out as 1, and a value that is not a number comes
// out as 0, so a caller can't tell it from a real zero.
uint16_t as_u16(const QVariant &v) { return uint16_t(as_integer(v) & 0xFFFF); }
// Works whether the meter's value arrived signed or as its unsigned pattern: both -60 and 65476
// (0xFFC4) give -60.
int16_t as_s16(const QVariant &v) { return int16_t(uint16_t(as_integer(v) & 0xFFFF)); }
// Keeps the low 32 bits, so -1 becomes 4294967295 and larger counts wrap.
uint32_t as_u32(const QVariant &v) { return uint32_t(as_integer(v) & 0xFFFFFFFF); }
float as_factor(const QVariant &v) { return v.toFloat(); }

// The bytes from index on as an unsigned big-endian number cut to its low 32 bits (the last
// four bytes); none give 0.
uint32_t low32_be_from(const QByteArray &a, int index)
{
    // Older bytes are shifted out at the top: 01 02 gives 258, and 01 02 03 04 05 gives
    // 0x02030405. An index at or past the end skips the loop and leaves 0.
    uint32_t value = 0;
    for (int i = index; i < a.size(); ++i)
        value = value << 8 | byte_at(a, i);
    return value;
}

// UTF-8 text from index on up to a zero byte; invalid bytes show as replacement characters.
QString text_from(const QByteArray &a, int index)
{
    // An index past the end gives an empty array and so an empty string; callers need no length
    // check of their own. Without the cut at the zero byte, padding after the text would end up in
    // the shown string.
    QByteArray text = a.mid(index);
    const int end = text.indexOf('\0');
    if (end >= 0)
        text.truncate(end);
    return QString::fromUtf8(text);
}

// The tunnelled answers that go whole to the maker's-protocol decoder.
bool is_makers_answer_kind(int kind)
{
    // decode_tunnel_answer asks here after its own cases, so a kind it handles itself need not be
    // listed. A kind missing from both is passed on to the DLMS decoder instead of
    // read_data_tavro4. The plain numbers are request kinds like the named ones.
    static const int kinds[] = {external_module, translate_packets_via_rs485, relay_state, relay_work_mode,
                                maximum_power, timeout_to_disable, timeout_to_enable, antenna_type,
                                status_external_module, period_send_profile_instance, request_active_SIM,
                                supported_external_modules, enable_relay, disable_relay, 81, 82, 83, 84,
                                request_frequency_external_display, iec104_asdu_common_address,
                                write_list_send_data, reset_to_factory_defaults_v64, write_max_power,
                                write_period_calc_power, write_time_for_enable, chain_relay_control, 279,
                                request_tavro4};
    // Ten consecutive kinds, 250 to 259, are taken as a range; 279 stands apart and is in the
    // table.
    if (kind >= 250 && kind <= 259)
        return true;
    for (int k : kinds)
        if (k == kind)
            return true;
    return false;
}

} // namespace

// The mode shown is put together from two answers: the event filter kept in
// disable_relay_event_filter and the monitor threshold passed in here. The filter therefore has to
// be decoded before the monitor, or the threshold is matched against an older filter. Filter 2
// with condition 0 gives option 2; filter 3 with condition 2 gives option 4.
void widget_meter_settings::apply_terminal_block_mode(uint32_t condition)
{
    int option = 0;
    // A filter outside 1..3 leaves option 0 without a log line. A filter in range with a condition
    // that has no option also ends at 0, but is logged.
    const uint32_t filter = disable_relay_event_filter;
    if (filter >= 1 && filter <= 3) {
        if (condition == 0)
            option = int(filter);
        else if (filter == 3 && condition == 2)
            option = 4;
        else
            qCDebug(lc_pages_settings) << "UNKNOWN COMBOBOX!!!!!" << condition;
    }
    control_power->set_terminal_block_mode(option);
}

// A byte array is offered to the tunnel decoder first, and falls through to the DLMS one if its
// kind is not a tunnelled kind. The fall-through is needed because plain DLMS values, such as the
// clock, come as byte arrays too. False means that neither decoder knows the kind.
bool widget_meter_settings::decode_answer(int kind, const QVariant &data)
{
    if (data.type() == QVariant::ByteArray && decode_tunnel_answer(kind, data.toByteArray()))
        return true;
    return decode_dlms_answer(kind, data);
}

bool widget_meter_settings::decode_dlms_answer(int kind, const QVariant &v)
{
    using Counter = void (InterventionCounterWgt::*)(uint32_t);
    // The order is part of the lookup: four tamper sources, and for each of them count, last
    // duration, total time and last time. Moving an entry sends a meter value to the wrong field
    // with no compile error, as the setters share one signature.
    static const Counter counters[16] = {
        &InterventionCounterWgt::set_terminal_block_cover_event_count,
        &InterventionCounterWgt::set_terminal_block_cover_duration_last_event,
        &InterventionCounterWgt::set_terminal_block_cover_total_time_events,
        &InterventionCounterWgt::set_terminal_block_cover_time_last_event,
        &InterventionCounterWgt::set_meter_box_event_count,
        &InterventionCounterWgt::set_meter_box_duration_last_event,
        &InterventionCounterWgt::set_meter_box_total_time_events,
        &InterventionCounterWgt::set_meter_box_time_last_event,
        &InterventionCounterWgt::set_mag_fields_event_count,
        &InterventionCounterWgt::set_mag_fields_duration_last_event,
        &InterventionCounterWgt::set_mag_fields_total_time_events,
        &InterventionCounterWgt::set_mag_fields_time_last_event,
        &InterventionCounterWgt::set_radio_freq_fields_event_count,
        &InterventionCounterWgt::set_radio_freq_fields_duration_last_event,
        &InterventionCounterWgt::set_radio_freq_fields_total_time_events,
        &InterventionCounterWgt::set_radio_freq_fields_time_last_event,
    };
    // Blocks of four, each starting at its count: 85, 90, 95, 100.
    for (int block = 0; block < 4; ++block) {
        // Kind 97 falls in block 2, which starts at 95, so the index is 2 * 4 + 2 = 10, the
        // magnetic field's total time. The kinds between blocks (89, 94, 99) match none and go on
        // to the checks below.
        const int first = block == 0 ? 85 : 90 + 5 * (block - 1);
        if (kind >= first && kind < first + 4) {
            (tamper_counters->*counters[block * 4 + kind - first])(as_u32(v));
            return true;
        }
    }

    using Limiter = void (Widget_Control_Power::*)(int);
    // CONTROL_POWER_LIMITERS expands to one setter per limiter, and the index is the distance from
    // current_active_threshold. The macro list and the request kinds must therefore keep the same
    // order and length up to temperature_time_to_enable; a kind inserted in one of them shifts the
    // setters after it.
    static const Limiter limiters[] = {
#define CONTROL_POWER_SETTER(name, signal_name) &Widget_Control_Power::set_##name,
        CONTROL_POWER_LIMITERS(CONTROL_POWER_SETTER)
#undef CONTROL_POWER_SETTER
    };
    if (kind >= current_active_threshold && kind <= temperature_time_to_enable) {
        (control_power->*limiters[kind - current_active_threshold])(int(as_integer(v)));
        return true;
    }

    ElectricityQualityIndicatorsWidget *q = power_quality;
    switch (kind) {
    case meter_system_time: date_time->set_date_time(date_time_from_cosem(v.toByteArray())); break;
    case enable_summer_time:
        clear_writing_queue_for_spodes();
        date_time->set_summer_time_enabled(v.toBool());
        break;
    // Read as signed so that an offset below zero survives: 0xFF4C gives -180, where as_u16 would
    // give 65356.
    case meter_time_zone: date_time->set_time_zone(as_s16(v)); break;
    case power_profile_interval: {
        // The meter's value is in seconds and the page works in minutes: 1800 gives 30. The
        // division drops the remainder, so 90 gives 1 and anything under 60 gives 0. The same
        // number goes to the sub-page and out with the signal, which keeps the two in step.
        const uint16_t minutes = uint16_t(as_u16(v) / 60);
        power_profile->set_power_profile_interval(minutes);
        emit signal_interval_power_profile_changed(minutes);
        break;
    }
    case coeff_transform_i: passport->set_coeff_transform_i(as_u16(v)); break;
    case coeff_transform_u: passport->set_coeff_transform_u(as_u16(v)); break;
    case nominal_current: passport->set_nominal_current(as_u16(v)); break;
    case max_current: passport->set_max_current(as_u16(v)); break;
    case differetial_current_curr_value: differential_current->set_current_value(as_u16(v)); break;
    case differetial_current_percent_current_value:
        differential_current->set_percent_current_value(int(as_integer(v)));
        break;
    case differetial_current_percent_threschold:
        differential_current->set_percent_threshold(int(as_integer(v)));
        break;
    case differetial_current_percent_threschold_by_time:
        differential_current->set_percent_threshold_by_time(int(as_integer(v)));
        break;
    case matched_voltage: q->set_matched_voltage(as_u16(v)); break;
    case total_time_U_deviation_for_period: q->set_total_deviation_time(as_u32(v)); break;
    case overvoltage_count_for_period: q->set_overvoltage_count(as_u32(v)); break;
    // A threshold and its scaler are separate objects and come as separate answers. They are
    // handed on unmultiplied, as either may be the first to arrive.
    case threshold_voltage_for_fixing_power_interrut: q->set_power_interrupt_threshold(as_u16(v)); break;
    case threshold_voltage_for_fixing_power_interrut_scaler: q->set_power_interrupt_scaler(as_factor(v)); break;
    case threshold_fixing_overvoltage: q->set_overvoltage_threshold(as_u16(v)); break;
    case threshold_fixing_overvoltage_scaler: q->set_overvoltage_scaler(as_factor(v)); break;
    case threshold_fixing_low_voltage: q->set_low_voltage_threshold(as_u16(v)); break;
    case threshold_fixing_low_voltage_scaler: q->set_low_voltage_scaler(as_factor(v)); break;
    // Passed as a float, unlike the 16-bit thresholds around it, so that a fractional value is not
    // cut.
    case threshold_fixing_over_tg: q->set_over_tg_threshold(v.toFloat()); break;
    case threshold_fixing_over_tg_scaler: q->set_over_tg_scaler(as_factor(v)); break;
    case threshold_fixing_koeff_nonsymmetric_voltages: q->set_nonsymmetry_threshold(as_u16(v)); break;
    case relay_operation_counter: control_power->set_relay_operation_counter(as_u16(v)); break;
    case relay_control_state: control_power->set_relay_state(int(as_u32(v))); break;
    case relay_control_mode: control_power->set_relay_work_mode(uint8_t(as_integer(v) & 0xFF)); break;
    // Nothing is shown yet: the filter is kept until the monitor's threshold arrives and
    // apply_terminal_block_mode can match the two.
    case filter_event_disable_relay: disable_relay_event_filter = as_u32(v); break;
    case relay_event_monitor: {
        // Just the first threshold takes part in the mode. An empty list, or a value that is not a
        // list, leaves the mode as it was.
        const QVariantList thresholds = v.toList();
        if (!thresholds.isEmpty())
            apply_terminal_block_mode(as_u32(thresholds.first()));
        break;
    }
    case request_rs485_baudrate: spodes_params->set_speed(int(as_integer(v))); break;
    case request_spodes_address: spodes_params->set_address(as_u16(v)); break;
    case request_serial_number_display:
        lumo->set_fix_number_display(answer_octets(v)); // an octet-string or a visible string
        break;
    case push_destination_and_method:
    case push_destination_setup_7: {
        // Its writes go to the setup that answered.
        push_setup = Info_Requesting_Data(kind);
        push_setup_failure.clear();
        // The destination is expected as host and port with a colon between: "host:4059" gives the
        // port 4059. Text without a colon makes one part and leaves both fields alone. A port that
        // is not a number becomes 0, and one above 65535 is cut to its low 16 bits.
        const QStringList parts = v.toString().split(QLatin1Char(':'));
        if (parts.size() >= 2) {
            push->set_server_ip(parts.at(0));
            push->set_server_port(uint16_t(parts.at(1).toULongLong() & 0xFFFF));
        }
        break;
    }
    case server_system_title: encryption->set_server_name(v.toString().toLatin1()); break;
    // False tells the caller that the kind has no decoder here; the cases above return true even
    // if the value was empty or of another type.
    default: return false;
    }
    return true;
}

// A write to an object the meter has just said it lacks would only be refused: the value says it
// was not read and an entry does not turn its write on. The tamper resets and the scaled quality
// thresholds wait for a read of their own object already.
void widget_meter_settings::note_object_missing(int kind)
{
    // The same range and the same distance as the setter lookup in decode_dlms_answer, so a
    // limiter has one number whether it was read or found missing.
    if (kind >= current_active_threshold && kind <= temperature_time_to_enable) {
        control_power->set_limiter_missing(kind - current_active_threshold);
        return;
    }
    switch (kind) {
    case power_profile_interval: power_profile->set_power_profile_interval_missing(); break;
    case coeff_transform_i: passport->set_coeff_transform_i_missing(); break;
    case coeff_transform_u: passport->set_coeff_transform_u_missing(); break;
    case max_current: passport->set_max_current_missing(); break;
    case differetial_current_percent_threschold: differential_current->set_percent_threshold_missing(); break;
    case differetial_current_percent_threschold_by_time:
        differential_current->set_percent_threshold_by_time_missing();
        break;
    case matched_voltage: power_quality->set_matched_voltage_missing(); break;
    case threshold_fixing_koeff_nonsymmetric_voltages:
        power_quality->set_nonsymmetry_threshold_missing();
        break;
    // The terminal block mode needs both the filter and the monitor, so the lack of either one
    // makes it unknown.
    case filter_event_disable_relay:
    case relay_event_monitor: control_power->set_terminal_block_missing(); break;
    // Speed and address are marked together: one missing object is enough to mark the pair.
    case request_rs485_baudrate:
    case request_spodes_address: spodes_params->set_params_missing(); break;
    // Another maker's meter is asked at channel 7 as well: this is the last setup asked.
    case push_destination_and_method:
    case push_destination_setup_7: push->set_setup_missing(); break;
    case server_system_title: encryption->set_setup_missing(); break;
    default: break;
    }
}

// True means the kind was consumed here, not that its value was usable: a short or unparsed answer
// also returns true, which keeps it from being tried as a DLMS value.
bool widget_meter_settings::decode_tunnel_answer(int kind, const QByteArray &a)
{
    switch (kind) {
    case display_data_auto:
    case display_data_manual:
        // The write queue moves on only after an answer that parsed. When both lists are written,
        // this is the step that follows the automatic list's answer, as write_display_all sends
        // just the first of the two itself.
        if (kind == display_data_auto ? show_display_auto_answer(a) : show_display_manual_answer(a)) {
            if (display_writing)
                write_next_data();
        }
        return true;
    case time_correction: {
        clear_current_writing_data();
        // A short answer leaves the box as it is.
        if (a.size() >= 6)
            time_correction_wgt->set_correction(int32_t(le_at(a, 2, 4)));
        return true;
    }
    case calculate_day_and_hour: {
        clear_current_writing_data();
        if (a.size() > 3) {
            // The offset starts at byte 5 with the most significant byte first, the opposite of
            // the clock correction above: 00 00 0E 10 gives 3600.
            billing_day->set_billing_offset(low32_be_from(a, 5));
        }
        return true;
    }
    case request_period_switch_near_connection:
        // The pending mark and the queued write are dropped before the length is looked at, so a
        // short answer still ends the wait and just leaves the shown period alone.
        near_connection_period_pending = false;
        clear_current_writing_data();
        if (a.size() >= 4)
            lumo->set_period_switch_near_connection(uint16_t(le_at(a, 2, 2)));
        return true;
    case request_sending_Lumo_state:
    case request_speed_params:
        // 0x80 at byte 2 marks the answer these two kinds wait for. With another byte there the
        // answer is consumed but the pending mark and the queued write stay, and no further
        // command goes out.
        if (byte_at(a, 2) == 0x80) {
            lumo_state_change_pending = false;
            clear_current_writing_data();
            // A short answer carries no state: the form keeps saying it was not read.
            if (a.size() > 3) {
                // Byte 3 equal to 4 means sending is on; the speed mode is the last byte whatever
                // the length. In a four-byte answer both are read from the same byte.
                lumo->set_sending_data_to_lumo_state(byte_at(a, 3) == 4);
                lumo->set_speed_mode(uint8_t(a.back()));
            }
            // Sent after the write queue is emptied and also after a short answer, so that a
            // missing state does not stop the remaining mode commands.
            lumo->send_next_connection_mode_command();
        }
        return true;
    case request_current_mode_v64: decode_current_mode_v64(a); return true;
    case impulse_outputs_LED_opto:
        clear_current_writing_data();
        read_data_tavro4(a);
        return true;
    case write_meter_date_time_tavro4:
        clear_current_writing_data();
        emit signal_disable_tab_kn(false, 1);
        enable_inputs();
        start_progress(100);
        return true;
    default:
        if (!is_makers_answer_kind(kind))
            return false;
        read_data_tavro4(a);
        return true;
    }
}

void widget_meter_settings::decode_current_mode_v64(const QByteArray &a)
{
    // Returns before the pending mark is touched, so an answer this short changes nothing on the
    // page and starts no further command.
    if (a.size() <= 1) {
        qCDebug(lc_pages_settings)
            << "ERROR ON RECIEVE REQUEST Info_Requesting_Data::request_current_mode_v64! arr_data size:" << a.size();
        return;
    }
    if (byte_at(a, 2) != 0x80)
        return;
    lumo_state_change_pending = false;
    clear_current_writing_data();
    // The last byte is read as the mode from version 6.4 on. For an older version the answer just
    // ends the wait and lets the next command out.
    if (version_communication_soft.is_at_least(6, 4)) {
        const uint8_t m = uint8_t(a.back());
        // 0xFF is not shown as a mode: it closes a factory reset and asks for a new connection.
        if (m == 0xFF) {
            factory_reset_pending = false;
            emit signal_reconnect(true);
        } else {
            qCDebug(lc_pages_settings).noquote() << "DATA 6.4+:" << QString::fromLatin1(a.toHex().toUpper());
            lumo->set_current_mode_v64(m);
            // Mode 0xE3 carries a gate rate in bytes 5 and 6, high byte first: 01 F4 gives 500.
            // The gate's frequency is not in this answer, so a read of it is queued, even when the
            // rate itself was cut short.
            if (m == 0xE3) {
                if (a.size() >= 7)
                    lumo->set_gate_rate(uint16_t(be_at(a, 5, 2)));
                queue_requests.push_back({request_frequency_lumo_gate, true});
            }
        }
    }
    lumo->send_next_connection_mode_command();
}

void widget_meter_settings::next_write_if_pending()
{
    // For answers that can belong to a read or a write: with nothing queued for writing this does
    // nothing, so a plain read does not set off the write path.
    if (!current_writing_data.empty())
        write_next_data();
}

void widget_meter_settings::end_if_single()
{
    // Several decoders call this without knowing whether a page exchange is running. The flag is
    // lowered before finish_exchange, so a second call for the same exchange returns here.
    if (!page_exchange_running)
        return;
    page_exchange_running = false;
    finish_exchange();
}

void widget_meter_settings::read_data_tavro4(QByteArray data)
{
    // Both flags are set before the length check: even an empty answer ends the request and counts
    // as a sign of life from the meter. After that the first byte alone picks the decoder.
    requesting = false;
    no_answer_since_connect = false;
    if (data.isEmpty())
        return;
    switch (byte_at(data, 0)) {
    case 0xEF: read_makers_answer(data); break;
    case 0xED: read_short_obis_answer(data); break;
    // Ends the exchange in the same way as the clock write in decode_tunnel_answer: queue emptied
    // first, then the tab and inputs released and the progress filled.
    case 0xF5:
        clear_current_writing_data();
        emit signal_disable_tab_kn(false, 1);
        enable_inputs();
        start_progress(100);
        break;
    case 0xB7: {
        // The version text begins right after the one-byte header and runs to a zero byte or to
        // the end.
        modules->set_module_firmware_version(text_from(data, 1));
        drop_head_and_continue();
        break;
    }
    default:
        // An unknown header is logged and moves no queue: the queued writes and reads stay where
        // they are.
        qCDebug(lc_pages_settings).noquote() << "Unknown data:" << QString::fromLatin1(data.toHex())
                                             << "header: 0x" + QString::number(byte_at(data, 0), 16);
        break;
    }
}

void widget_meter_settings::read_makers_answer(const QByteArray &a)
{
    // The second byte picks the field, and each case also has to move the exchange on in the way
    // its request was sent: by emptying the write queue, ending a single exchange, sending the
    // next write or going on with the reads. A new case that does none of these leaves the queues
    // standing.
    switch (byte_at(a, 1)) {
    // Each answer below sets only the fields it holds whole: a short one leaves the rest.
    case 0x0C:
        if (a.size() >= 6)
            time_correction_wgt->set_correction(int32_t(le_at(a, 2, 4)));
        clear_current_writing_data();
        end_if_single();
        break;
    case 0x12:
        // Low byte first: 05 01 gives 0x0105, which is 261.
        if (a.size() >= 4)
            send_events->set_send_events_filter(byte_at(a, 2) | byte_at(a, 3) << 8);
        clear_current_writing_data();
        drop_head_and_continue();
        break;
    case 0x17:
        // The answer is passed on with its two header bytes, unlike the cases that use mid(2), so
        // the receiver's offsets count from the header. An answer under eight bytes neither sets
        // the outputs nor ends the exchange.
        if (a.size() >= 8) {
            pulse_outputs->set_outputs_params(a);
            end_if_single();
        }
        break;
    case 0x41:
        near_connection_period_pending = false;
        clear_current_writing_data();
        if (a.size() >= 4)
            lumo->set_period_switch_near_connection(uint16_t(le_at(a, 2, 2)));
        break;
    case 0x44: read_radio_answer(a); break;
    case 0x46: read_module_settings_answer(a); break;
    case 0x47:
        // Two layouts share this code and the length tells them apart: exactly six bytes hold the
        // state at byte 5 and no text; other lengths from three up hold it at byte 2 with text
        // after it.
        if (a.size() == 6) {
            modules->set_module_state(byte_at(a, 5), QString());
        } else if (a.size() >= 3) {
            modules->set_module_state(byte_at(a, 2), text_from(a, 3));
        }
        break;
    case 0x48: read_module_flags_answer(a); break;
    case 0x4C: modules->set_supported_modules(a.mid(2)); break;
    case 0x50:
        if (a.size() > 2)
            lumo->set_translation_packets_via_RS485(byte_at(a, 2) != 0);
        if (a.size() > 3)
            spodes_params->set_answer_delay(byte_at(a, 3));
        next_write_if_pending();
        break;
    case 0x51: {
        // A whole answer is two header bytes, index, action and three four-byte numbers starting
        // at 4, 8 and 12, so 16 bytes. A shorter one is not shown in part, but the write queue
        // still moves on.
        if (a.size() < 16) {
            next_write_if_pending();
            break;
        }
        SchedulerParams p;
        p.index = byte_at(a, 2);
        p.action = byte_at(a, 3);
        p.activation_time = le_at(a, 4, 4);
        p.duration = int32_t(le_at(a, 8, 4));
        p.interval = int32_t(le_at(a, 12, 4));
        control_power->set_scheduler(p);
        next_write_if_pending();
        break;
    }
    case 0x52:
        iec104->set_ts_channel_settings(a.mid(2));
        next_write_if_pending();
        break;
    case 0x53:
        // The box holds 1..255 and the write sends it as one byte: read it unsigned.
        if (a.size() >= 3)
            spodes_params->set_wrong_password_attempts(byte_at(a, 2));
        // The duration is big-endian, unlike the scheduler's numbers above: 00 00 02 58 gives 600.
        if (a.size() >= 7)
            spodes_params->set_lock_duration(int32_t(be_at(a, 3, 4)));
        next_write_if_pending();
        break;
    case 0x56:
        if (a.size() >= 3)
            modules->set_gate_speed(byte_at(a, 2));
        if (a.size() >= 7)
            modules->set_gate_frequency(be_at(a, 3, 4));
        next_write_if_pending();
        break;
    case 0x58:
        // Read as a signed byte, so 0xFF gives -1 and not 255.
        if (a.size() > 3)
            control_power->set_chain_relay_control(int(int8_t(byte_at(a, 2))));
        // The same answer closes a write and a queued read. A pending write goes first; with none,
        // the answer was for the read queue, which is moved on instead.
        if (!current_writing_data.empty())
            write_next_data();
        else
            drop_head_and_continue();
        break;
    case 0x86:
        iec104->set_iec_params(a.mid(2));
        next_write_if_pending();
        break;
    default:
        qCDebug(lc_pages_settings).noquote()
            << "unknown data: header: 0xEF," << "subheader=" + QString::number(byte_at(a, 1), 16);
        break;
    }
}

void widget_meter_settings::read_short_obis_answer(const QByteArray &a)
{
    switch (byte_at(a, 1)) {
    case 0x40: {
        // Under code 0x40 the attribute is at byte 5 and the relay's value at byte 7, hence the
        // eight bytes asked for below. Attribute 3 is the relay state and attribute 4 its work
        // mode.
        const uint8_t attribute = byte_at(a, 5);
        if (attribute == 3 || attribute == 4) {
            const bool whole = a.size() >= 8;
            if (attribute == 3) {
                if (whole)
                    control_power->set_relay_state(byte_at(a, 7));
            } else if (relay_enabling) {
                // While relay_enabling is set, the next work mode answer just clears the flag and
                // its value is not shown. The answer after it is shown again as usual.
                relay_enabling = false;
            } else if (whole) {
                control_power->set_relay_work_mode(byte_at(a, 7));
            }
            end_if_single();
            write_next_data();
            break;
        }
        // Only the sending flags of 0.0.96.80.16.255 are read under this code.
        if (a.mid(1, 4) == QByteArray::fromHex("40605010") && attribute == 2)
            power_profile->set_list_send_flags(byte_at(a, 6) == 0x11 ? byte_at(a, 7) : 0);
        if (!current_writing_data.empty())
            write_next_data();
        else
            drop_head_and_continue();
        break;
    }
    case 0x48: {
        // The answer confirms the send period's write: left queued, the write would be sent
        // again in place of every later read.
        clear_current_writing_data();
        const uint8_t type = byte_at(a, 6);
        // The value is taken from the end of the answer and its width from the tag: 0x11 is one
        // byte, 0x12 is two with the high byte first, so 01 2C gives 300. Another tag, or an
        // answer too short for its tag, leaves the shown interval.
        if (type == 0x11 && a.size() >= 8)
            power_profile->set_send_interval(byte_at(a, a.size() - 1));
        else if (type == 0x12 && a.size() >= 9)
            power_profile->set_send_interval(byte_at(a, a.size() - 2) << 8 | byte_at(a, a.size() - 1));
        end_if_single();
        break;
    }
    case 0x60: drop_head_and_continue(); break;
    case 0x8F:
        clear_current_writing_data();
        if (a.size() > 3) {
            billing_day->set_billing_offset(low32_be_from(a, 5));
        }
        end_if_single();
        break;
    case 0x91: {
        const uint8_t attribute = byte_at(a, 3);
        // Checked before the queue is cleared: an answer for another attribute must not drop a
        // write that is still waiting for its own.
        if (attribute != 3 && attribute != 6 && attribute != 7)
            break;
        clear_current_writing_data();
        const bool one_byte = byte_at(a, 4) == 0x11;
        // Four header bytes and the tag come before the value, so one byte needs six in all and
        // two bytes need seven. A shorter answer still ends the exchange, with no value set.
        if (a.size() < (one_byte ? 6 : 7)) {
            end_if_single();
            break;
        }
        // 13 88 gives 5000. A tag other than 0x11 is read as two bytes.
        const int value = one_byte ? byte_at(a, 5) : (byte_at(a, 5) << 8 | byte_at(a, 6));
        if (attribute == 3)
            control_power->set_max_power(value);
        else if (attribute == 6)
            control_power->set_period_calc_power(value);
        else
            control_power->set_time_for_enable(value);
        end_if_single();
        break;
    }
    default: break;
    }
}
