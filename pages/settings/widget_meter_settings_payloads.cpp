// The write slots of the settings groups: each reads its sub-page, builds the command of the
// maker's protocol or the DLMS entries, queues them on its route and sends the first.

#include "pages/settings/widget_meter_settings.h"

#include "common/byte_order.h"
#include "common/cosem_date_time.h"
#include "common/cp1251.h"
#include "common/prompt.h"
#include "common/rounding.h"
#include "dlms/typed_values.h"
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
#include "pages/settings/tavro4_commands.h"
#include "pages/settings/widget_setting_meter_date_time.h"
#include "pages/settings/widget_time_correction.h"

#include <QVariantMap>

namespace {

// The payload goes straight behind the bytes tavro4_command gives for the kind; no length or
// checksum is added here, so the payload must already be in its final byte order.
QByteArray command_with(int kind, const QByteArray &payload)
{
    return tavro4_command(kind) + payload;
}

// The variant's type decides how the link writes the value, so the cast to unsigned short matters
// as much as the number. Only the low 16 bits survive: 65535 stays, 65536 becomes 0 and -1 becomes
// 65535.
QVariant u16(int value) { return QVariant::fromValue(static_cast<unsigned short>(uint16_t(value))); }
// Signed counterpart of u16, for attributes that take a signed 16-bit value. The low 16 bits are
// kept and read as signed, so -180 stays -180 while 40000 turns into -25536.
QVariant s16(int value) { return QVariant::fromValue(static_cast<short>(int16_t(uint16_t(value)))); }

} // namespace

void widget_meter_settings::wire_payload_writes()
{
    using W = widget_meter_settings;
    // Call this once per page: a second call would connect the same pairs again, and one click
    // would then send its write twice. Most of these signals carry no value, so the slot reads the
    // sub-page at the moment it runs.
    connect(pulse_outputs, &MainWgt_Settings_Pulse_Outputs::signal_write_data_, this,
            &W::send_writing_impulse_data_outputs);
    connect(time_correction_wgt, &Widget_Time_Correction::write_time_correction, this, &W::write_time_correction);
    connect(date_time, &Widget_Setting_Meter_DateTime::write_date_time, this, &W::write_meter_date_time_spodes);
    connect(date_time, &Widget_Setting_Meter_DateTime::signal_write_time_zone, this, &W::write_time_zone);
    connect(date_time, &Widget_Setting_Meter_DateTime::signal_write_enable_summer_time, this,
            &W::write_enable_summer_time);
    connect(billing_day, &CalculationDateTimeWgt::sgn_write_calc_date_time, this, &W::write_calculate_date_time);
    connect(power_profile, &PowerProfileSettingsWgt::sgn_write_power_profile, this, &W::write_power_profile_settings);
    connect(power_profile, &PowerProfileSettingsWgt::sgn_write_send_interval, this,
            &W::write_send_interval_profile_settings);
    connect(power_profile, &PowerProfileSettingsWgt::sgn_write_list_data_tavro4, this,
            &W::write_list_send_data_tavro4);
    connect(send_events, &SendEventsFilterWgt::sgn_write_send_events_filter, this, &W::write_send_events_filter);
    connect(spodes_params, &SPODES_Params_Settings::write_SPODES_params, this, &W::write_spodes_params);
    connect(passport, &PassportDataWgt::write_coeff_transform, this, &W::write_coeffs_transform);
    connect(passport, &PassportDataWgt::write_max_current, this, &W::write_max_current);
    connect(differential_current, &DifferentialCurrentParamsWgt::write_diff_current_params, this,
            &W::write_differential_current_params);
    connect(tamper_counters, &InterventionCounterWgt::ResetCounterMagFieldsClicked, this, &W::reset_counter_mag_fields);
    connect(tamper_counters, &InterventionCounterWgt::ResetCounterOpeningMeterBoxClicked, this,
            &W::reset_counter_opening_meter_box);
    connect(tamper_counters, &InterventionCounterWgt::ResetCounterOpeningTerminalBlockCoverClicked, this,
            &W::reset_counter_opening_terminal_block_cover);
    connect(tamper_counters, &InterventionCounterWgt::ResetCounterRadioFreqFieldsClicked, this,
            &W::reset_counter_radio_freq_fileds);
    using Q = ElectricityQualityIndicatorsWidget;
    connect(power_quality, &Q::write_matched_voltage, this, &W::write_matched_voltage);
    connect(power_quality, &Q::write_ThresholdVoltageForFixingPowerInterrut, this,
            &W::write_ThresholdVoltageForFixingPowerInterrut);
    connect(power_quality, &Q::write_ThreasholdFixingOvervoltage, this, &W::write_ThresholdFixingOvervoltage);
    connect(power_quality, &Q::write_ThresholdFixingLowVoltage, this, &W::write_ThresholdFixingLowVoltage);
    connect(power_quality, &Q::write_ThresholdFixingOverTg, this, &W::write_ThresholdFixingOverTg);
    connect(power_quality, &Q::write_ThresholdFixingKoeffNonsymmetricVoltages, this,
            &W::write_ThresholdFixingKoeffNonsymmetricVoltages);
    connect(push, &PushSettingsWgt::write_push_settings, this, &W::write_push_settings);
    connect(push, &PushSettingsWgt::send_push, this, &W::send_push);
    connect(encryption, &SecuritySetupSettingsWgt::sgnWriteKeysClicked, this, &W::write_security_setup_keys);
}

// Route T: one command of the maker's protocol through the tunnel.
void widget_meter_settings::write_makers_command(Info_Requesting_Data kind, const QByteArray &command)
{
    // Maker's commands still waiting are dropped, which makes the command below the only entry.
    // write_sendingDataToLumoState goes the other way: it appends without clearing and sends the
    // head of the queue.
    clear_current_writing_data();
    // The entry repeats the four arguments given to send_data below, with true marking the tunnel.
    // Keep the two in step, or the queue will describe a command other than the one sent.
    current_writing_data.push_back({command, REQUEST_WRITE, true, kind});
    start_progress(30);
    send_data(kind, REQUEST_WRITE, command, true);
}

// Route D: DLMS writes or method calls, the first sent at once, the others after each success.
void widget_meter_settings::start_dlms_route(bool clear_makers_queue)
{
    // Keep-alive is stopped before anything is queued, so that its traffic does not mix with the
    // exchange about to start.
    emit signal_stop_keep_alive();
    emit signal_disable_tab_kn(true, 1);
    // The DLMS queue is emptied here, so callers must add their entries after this call; entries
    // queued earlier would be lost.
    clear_writing_queue_for_spodes();
    // With true, waiting maker's commands go too. With false they stay queued beside the DLMS
    // entries.
    if (clear_makers_queue)
        clear_current_writing_data();
    requesting = true;
    // The count of missed answers starts afresh, so silence during an earlier exchange does not
    // count against this one.
    no_answer_count = 0;
    start_progress(0);
}

void widget_meter_settings::write_via_dlms(const std::vector<SpodesWritingItem> &entries, bool clear_makers_queue)
{
    // The order is fixed: start_dlms_route empties the queue, the loop fills it, and only then is
    // there a head for send_spodes_head to send.
    start_dlms_route(clear_makers_queue);
    for (const SpodesWritingItem &entry : entries)
        writing_queue_for_spodes1.push_back(entry);
    send_spodes_head();
}

void widget_meter_settings::send_writing_impulse_data_outputs(QByteArray data)
{
    // Another maker's meter has no tunnel: nothing goes out, and the box says so.
    if (refuse_makers_read())
        return;
    // The sub-page delivers this command complete, so it is sent as it came, without command_with.
    write_makers_command(impulse_outputs_LED_opto, data);
}

void widget_meter_settings::write_time_correction()
{
    if (refuse_makers_read())
        return;
    QByteArray payload;
    // Four bytes, lowest first, negative values in two's complement: 10 goes out as 0A 00 00 00
    // and -5 as FB FF FF FF.
    append_le(payload, uint32_t(int32_t(time_correction_wgt->correction())), 4);
    write_makers_command(time_correction, command_with(time_correction, payload));
}

void widget_meter_settings::write_calculate_date_time()
{
    // Five bytes in all: a leading 06, then the offset with its highest byte first, unlike the
    // time correction. An offset of 90000 gives 06 00 01 5F 90.
    QByteArray payload(1, char(0x06));
    append_be(payload, uint32_t(billing_day->billing_offset()), 4);
    write_makers_command(calculate_day_and_hour, command_with(calculate_day_and_hour, payload));
}

void widget_meter_settings::write_send_interval_profile_settings()
{
    // Three bytes: a leading 12 (hexadecimal), then the low 16 bits of the interval, highest byte
    // first. An interval of 900 gives 12 03 84.
    QByteArray payload(1, char(0x12));
    append_be(payload, uint16_t(power_profile->send_interval()), 2);
    write_makers_command(period_send_profile_instance, command_with(period_send_profile_instance, payload));
}

void widget_meter_settings::write_list_send_data_tavro4()
{
    // Same layout as the billing day command: 06 and a 32-bit value, highest byte first. Flags
    // equal to 5 give 06 00 00 00 05.
    QByteArray payload(1, char(0x06));
    append_be(payload, uint32_t(power_profile->list_send_flags()), 4);
    write_makers_command(write_list_send_data, command_with(write_list_send_data, payload));
}

void widget_meter_settings::write_send_events_filter()
{
    // The filter command goes under the tunnel's own kind; its answer is told by its code.
    QByteArray payload;
    // Here the two bytes go lowest first and without a leading byte: a filter of 0x0102 is sent as
    // 02 01.
    append_le(payload, uint16_t(send_events->send_events_filter()), 2);
    write_makers_command(request_tavro4, command_with(request_send_event_filter, payload));
}

void widget_meter_settings::write_power_profile_settings()
{
    // Raised before the write starts, so that the flag already stands when the answer is handled.
    power_profile_interval_written = true;
    // The page's number is multiplied by 60, so 30 is written as 1800. The product has to fit 16
    // bits, which makes 1092 (65520) the largest number that survives u16.
    write_via_dlms({{0, u16(power_profile->power_profile_interval() * 60), REQUEST_WRITE, power_profile_interval}},
                   false);
}

void widget_meter_settings::write_coeffs_transform()
{
    // Two entries in one exchange: the second ratio waits in the queue until the first write has
    // succeeded.
    write_via_dlms({{0, u16(passport->coeff_transform_i_value()), REQUEST_WRITE, coeff_transform_i},
                    {0, u16(passport->coeff_transform_u_value()), REQUEST_WRITE, coeff_transform_u}},
                   false);
}

void widget_meter_settings::write_max_current()
{
    write_via_dlms({{0, u16(passport->max_current_value()), REQUEST_WRITE, max_current}}, false);
}

void widget_meter_settings::write_differential_current_params()
{
    // As with the transformer ratios, the threshold by time goes out only after the plain
    // threshold was accepted.
    write_via_dlms(
        {{0, u16(differential_current->percent_threshold()), REQUEST_WRITE, differetial_current_percent_threschold},
         {0, u16(differential_current->percent_threshold_by_time()), REQUEST_WRITE,
          differetial_current_percent_threschold_by_time}},
        false);
}

void widget_meter_settings::write_matched_voltage()
{
    write_via_dlms({{0, u16(power_quality->matched_voltage_raw()), REQUEST_WRITE, matched_voltage}}, false);
}

bool widget_meter_settings::scaler_missing(int factor)
{
    // The int is cast to Factor without a check, so pass only values of that enum. An empty text
    // means the scaler is there and the write may go on; otherwise the user sees the text and the
    // caller must stop.
    const QString text
        = power_quality->missing_scaler_text(ElectricityQualityIndicatorsWidget::Factor(factor));
    if (text.isEmpty())
        return false;
    prompt().critical(nullptr, tr("Ошибка"), text);
    return true;
}

void widget_meter_settings::write_ThresholdVoltageForFixingPowerInterrut()
{
    // Asked before the route starts: a refusal leaves both queues and the keep-alive as they were.
    if (scaler_missing(ElectricityQualityIndicatorsWidget::POWER_INTERRUPT))
        return;
    // Rounding comes before the narrowing in s16, which keeps 16 bits only. The rounded value must
    // lie within -32768..32767: 23000 passes unchanged, 40000 would be written as -25536.
    const int32_t raw = rounded_to_int32(power_quality->power_interrupt_threshold());
    // The true also drops waiting maker's commands, which the writes passing false leave in place.
    write_via_dlms({{0, s16(raw), REQUEST_WRITE, threshold_voltage_for_fixing_power_interrut}}, true);
}

void widget_meter_settings::write_ThresholdFixingOvervoltage()
{
    if (scaler_missing(ElectricityQualityIndicatorsWidget::OVERVOLTAGE))
        return;
    const int32_t raw = rounded_to_int32(power_quality->overvoltage_threshold());
    write_via_dlms({{0, s16(raw), REQUEST_WRITE, threshold_fixing_overvoltage}}, true);
}

void widget_meter_settings::write_ThresholdFixingLowVoltage()
{
    if (scaler_missing(ElectricityQualityIndicatorsWidget::LOW_VOLTAGE))
        return;
    write_via_dlms({{0, s16(power_quality->low_voltage_threshold()), REQUEST_WRITE, threshold_fixing_low_voltage}},
                   true);
}

void widget_meter_settings::write_ThresholdFixingOverTg()
{
    if (scaler_missing(ElectricityQualityIndicatorsWidget::OVER_TG))
        return;
    // This threshold travels as an unsigned 32-bit variant, not through s16, so a value such as
    // 70000 keeps all its digits. Changing the variant's type would change the type written to the
    // meter.
    const uint32_t raw = uint32_t(rounded_to_int32(double(power_quality->over_tg_threshold())));
    write_via_dlms({{0, QVariant(raw), REQUEST_WRITE, threshold_fixing_over_tg}}, true);
}

void widget_meter_settings::write_ThresholdFixingKoeffNonsymmetricVoltages()
{
    // No scaler is asked for here: the number goes out as the page gives it.
    write_via_dlms({{0, s16(power_quality->nonsymmetry_threshold()), REQUEST_WRITE,
                     threshold_fixing_koeff_nonsymmetric_voltages}},
                   true);
}

void widget_meter_settings::write_meter_date_time_spodes()
{
    // The edit shows seconds and the system time is the PC's to the second: both go out whole.
    const QByteArray bytes = date_time_to_cosem(date_time->date_time(), true);
    write_via_dlms({{0, QVariant(bytes), REQUEST_WRITE, meter_system_time}}, false);
}

void widget_meter_settings::write_time_zone()
{
    // Signed, because an offset can lie on either side of UTC: 180 and -180 both fit.
    write_via_dlms({{0, s16(date_time->time_zone_minutes()), REQUEST_WRITE, meter_time_zone}}, false);
}

void widget_meter_settings::write_enable_summer_time()
{
    write_via_dlms({{0, QVariant(date_time->is_summer_time_enabled()), REQUEST_WRITE, enable_summer_time}}, false);
}

// A counter's time of last event is reset by method 1; from 7.9 through an object of its own.
void widget_meter_settings::reset_counter(bool &pending, Info_Requesting_Data from_7_9, Info_Requesting_Data before)
{
    // The reference is the caller's own flag for its counter. It is raised before the request
    // leaves, so the answer can be matched to the counter being reset.
    pending = true;
    // Firmware 7.8 takes the object passed as before, 7.9 the one passed as from_7_9.
    const Info_Requesting_Data kind = version_communication_soft.is_at_least(7, 9) ? from_7_9 : before;
    // For REQUEST_METHOD the first number is the method to call, while the attribute writes put 0
    // there. The empty variant means that no argument is given.
    write_via_dlms({{1, QVariant(), REQUEST_METHOD, kind}}, false);
}

void widget_meter_settings::reset_counter_opening_terminal_block_cover()
{
    reset_counter(terminal_block_cover_reset_pending, terminal_block_cover_time_last_event_reset79,
                  terminal_block_cover_time_last_event);
}

void widget_meter_settings::reset_counter_opening_meter_box()
{
    reset_counter(meter_box_reset_pending, meter_box_time_last_event_reset79, meter_box_time_last_event);
}

void widget_meter_settings::reset_counter_mag_fields()
{
    reset_counter(mag_fields_reset_pending, mag_fields_time_last_event_reset79, mag_fields_time_last_event);
}

void widget_meter_settings::reset_counter_radio_freq_fileds()
{
    // The same object is passed for both cases, so the firmware version makes no difference to
    // this counter.
    reset_counter(radio_freq_fields_reset_pending, radio_freq_fields_time_last_event_reset,
                  radio_freq_fields_time_last_event_reset);
}

namespace {
// Four decimal numbers 0..255 joined by dots, nothing else: the meter parses the text itself.
bool is_ipv4_text(const QString &text)
{
    // Empty parts are kept by split, so a doubled or trailing dot yields an empty part, or a fifth
    // one, and the text is refused.
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        bool ok = false;
        const int value = part.toInt(&ok);
        // The range alone is not enough, because toInt accepts a sign: "+1" would read as 1 and
        // "-0" as 0. The length limit turns away padded forms such as "0001", which also reads as
        // 1.
        if (part.isEmpty() || part.size() > 3 || !ok || value < 0 || value > 255 || part.startsWith(QLatin1Char('+'))
            || part.startsWith(QLatin1Char('-')))
            return false;
    }
    return true;
}
} // namespace

void widget_meter_settings::write_push_settings()
{
    // Address and port are both checked before write_via_dlms, so a refused form clears no queue
    // and sends nothing.
    if (!is_ipv4_text(push->server_ip())) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Адрес сервера \"%1\" не является IPv4-адресом.").arg(push->server_ip()));
        return;
    }
    if (push->server_port() < 1 || push->server_port() > 65535) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Порт сервера должен быть от 1 до 65535."));
        return;
    }
    const QString destination = push->server_ip() + QLatin1Char(':') + QString::number(push->server_port());
    const QVariantMap zero{{QStringLiteral("unsigned"), 0}};
    // A structure of three members: the destination text between two unsigned zeros. The octet
    // string is given as hexadecimal text, so the characters "1.2" become "312e32";
    // typed_map_to_variant then builds the value for the link.
    const QVariantMap tree{
        {QStringLiteral("structure"),
         QVariantList{zero, QVariantMap{{QStringLiteral("octet-string"), to_cp1251(destination).toHex()}}, zero}}};
    write_via_dlms({{0, typed_map_to_variant(tree), REQUEST_WRITE, push_setup}}, true);
}

void widget_meter_settings::send_push(uint8_t push_num)
{
    qCDebug(lc_pages_settings) << "Sending push" << push_num;
    // Method 1 of the DLMS push setup starts a push. Its argument is a zero wrapped as char,
    // because a plain 0 would make an int variant and be written as another type.
    write_via_dlms({{1, QVariant::fromValue(char(0)), REQUEST_METHOD, push_setup}}, true);
}

void widget_meter_settings::write_security_setup_keys()
{
    const QByteArray transfer = encryption->kek_for_encrypt();
    const QByteArray authentication = encryption->authenticate_key();
    const QByteArray block_cipher = encryption->block_cipher_key();
    const QByteArray kek = encryption->new_kek();
    constexpr int key_digits = 32; // 16 bytes in hexadecimal
    // The transfer key is required, as it goes into the map in every case. Sizes count hexadecimal
    // digits, not bytes.
    bool sizes_ok = transfer.size() == key_digits;
    // An empty key here means it is not to be changed, so it passes; one that is filled in must
    // have the full 32 digits.
    for (const QByteArray *key : {&authentication, &block_cipher, &kek})
        sizes_ok = sizes_ok && (key->isEmpty() || key->size() == key_digits);
    if (!sizes_ok) {
        prompt().critical(nullptr, tr("Ошибка размера ключа"), tr("Размер ключа должен быть равен 16 байт."));
        return;
    }
    // Only keys that were filled in join the map, so an absent name tells that the key is left
    // alone.
    QVariantMap keys{{QStringLiteral("kek_for_encrypt"), QString::fromLatin1(transfer)}};
    if (!kek.isEmpty())
        keys.insert(QStringLiteral("kek"), QString::fromLatin1(kek));
    if (!block_cipher.isEmpty())
        keys.insert(QStringLiteral("block_cipher_key"), QString::fromLatin1(block_cipher));
    if (!authentication.isEmpty())
        keys.insert(QStringLiteral("authenticate_key"), QString::fromLatin1(authentication));
    // A size of 1 means the map holds nothing but the transfer key, so there would be nothing to
    // write with it.
    if (keys.size() == 1) {
        prompt().critical(nullptr, tr("Ошибка"), tr("Не задано ни одного ключа для записи."));
        return;
    }
    // Method 2 of the DLMS security setup transfers keys. One call carries all the chosen ones,
    // whatever the kind's name suggests.
    write_via_dlms({{2, QVariant(keys), REQUEST_METHOD, write_authentication_key}}, true);
}

void widget_meter_settings::write_spodes_params()
{
    // The lock and the answer delay are the maker's commands, and the reboot that makes the
    // meter take the new line settings: another maker's meter gets the two DLMS writes alone.
    const bool makers = meter_detected;
    // From 7.8 the write carries the radio page's packet translation too: never one unread.
    if (makers && version_communication_soft.is_at_least(7, 8) && !lumo->translation_packets_held()) {
        prompt().information(
            nullptr, tr("Параметры СПОДЭС"),
            tr("Трансляция пакетов через RS-485 не прочитана из ПУ: считайте группу перед записью."));
        return;
    }
    // Comes after the check above and before any queueing, since it empties both queues.
    // write_via_dlms does not fit here because the maker's commands must be queued as well before
    // the first send.
    start_dlms_route(true);
    reboot_after_writing = makers;
    // The speed attribute is an enum: the link writes a value as its variant's type.
    writing_queue_for_spodes1.push_back(
        {0, QVariant::fromValue(static_cast<signed char>(uint8_t(spodes_params->speed()))), REQUEST_WRITE,
         request_rs485_baudrate});
    // Queued behind the speed, so the address is written only once the speed was accepted.
    writing_queue_for_spodes1.push_back({0, u16(spodes_params->address()), REQUEST_WRITE, request_spodes_address});
    // The two version checks add up: firmware 7.5 gets neither command, 7.6 and 7.7 get the lock
    // alone, 7.8 gets both.
    if (makers && version_communication_soft.is_at_least(7, 6)) {
        // One byte of attempts, then the duration in four bytes, highest first: 5 attempts and 600
        // give 05 00 00 02 58.
        QByteArray payload(1, char(uint8_t(spodes_params->wrong_password_attempts())));
        append_be(payload, uint32_t(int32_t(spodes_params->lock_duration())), 4);
        // Only queued at this point; the DLMS head is what goes out first.
        current_writing_data.push_back(
            {command_with(login_attempts_count_ban_time, payload), REQUEST_WRITE, true, login_attempts_count_ban_time});
    }
    if (makers && version_communication_soft.is_at_least(7, 8)) {
        // The order of the two bytes is fixed: the translation flag, then the answer delay cut to
        // one byte. Translation on with a delay of 20 gives 01 14.
        QByteArray payload;
        payload.append(char(lumo->translation_packets_via_RS485() ? 1 : 0));
        payload.append(char(uint8_t(spodes_params->answer_delay())));
        current_writing_data.push_back({command_with(translate_packets_via_rs485, payload), REQUEST_WRITE, true,
                                        translate_packets_via_rs485});
    }
    // Sent last, when both queues are complete, so that the exchange cannot run ahead of entries
    // still to be added.
    send_spodes_head();
}
