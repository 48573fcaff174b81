// The radio link page on the settings page: its signals wired to the writers, the writers with
// the answer each one waits for, and the radio-link answers of the maker's protocol (EF 44).

#include "pages/settings/widget_meter_settings.h"

#include "common/byte_order.h"
#include "pages/control/widget_lumo_settings.h"
#include "pages/settings/log.h"
#include "pages/settings/tavro4_commands.h"

namespace {

// A field that the answer does not hold reads as missing, not as zero.
bool holds(const QByteArray &a, int first, int count)
{
    return first >= 0 && a.size() >= first + count;
}

} // namespace

void widget_meter_settings::wire_radio_page()
{
    connect(lumo, &Widget_Lumo_Settings::signal_write_antenna_type, this,
            &widget_meter_settings::send_writing_choosed_antenna_type);
    connect(lumo, &Widget_Lumo_Settings::signal_request_sendingDataToLumoState, this,
            &widget_meter_settings::request_sendingDataToLumoState);
    connect(lumo, &Widget_Lumo_Settings::signal_write_sendingDataToLumoState, this,
            &widget_meter_settings::write_sendingDataToLumoState);
    connect(lumo, &Widget_Lumo_Settings::signal_write_period_switch_near_connection, this,
            &widget_meter_settings::write_period_switch_near_connection);
    connect(lumo, &Widget_Lumo_Settings::signal_write_connection_mode_param, this,
            &widget_meter_settings::write_lumo_connection_mode_param);
    connect(lumo, &Widget_Lumo_Settings::signal_reset_lumo_settings_to_factory, this,
            &widget_meter_settings::reset_lumo_settings_to_factory);
    connect(lumo, &Widget_Lumo_Settings::sgnWriteFreqExtDisplay, this,
            &widget_meter_settings::write_frequency_external_display);
    connect(lumo, &Widget_Lumo_Settings::sgnWriteTranslationPacketsViaRS385, this,
            &widget_meter_settings::write_translation_packets_via_RS385);
    connect(lumo, &Widget_Lumo_Settings::sgnWriteFixNumberDisplay, this,
            &widget_meter_settings::write_fix_number_display);
}

void widget_meter_settings::write_sendingDataToLumoState(Info_Requesting_Data info, QByteArray data)
{
    // The only radio writer that keeps what is still queued: its head goes out first.
    lumo_state_change_pending = true;
    read_back_unanswered = false;
    current_writing_data.push_back({data, REQUEST_WRITE, true, info});
    start_progress(30);
    const WritingDataItem &head = current_writing_data.front();
    send_data(head.info, head.request_type, head.data, head.through_tavro4);
}

void widget_meter_settings::start_radio_write(Info_Requesting_Data info, const QByteArray &command, bool &pending)
{
    pending = true;
    read_back_unanswered = false;
    write_makers_command(info, command);
}

void widget_meter_settings::request_sendingDataToLumoState(QByteArray data)
{
    write_makers_command(request_sending_Lumo_state, data);
}

void widget_meter_settings::write_period_switch_near_connection(QByteArray data)
{
    start_radio_write(request_period_switch_near_connection, data, near_connection_period_pending);
}

void widget_meter_settings::write_lumo_connection_mode_param(Info_Requesting_Data info, QByteArray data)
{
    start_radio_write(info, data, connection_mode_change_pending);
}

void widget_meter_settings::reset_lumo_settings_to_factory(QByteArray data)
{
    start_radio_write(reset_to_factory_defaults_v64, data, factory_reset_pending);
}

void widget_meter_settings::send_writing_choosed_antenna_type(Info_Requesting_Data info, QByteArray data)
{
    start_radio_write(info, data, antenna_writing);
}

void widget_meter_settings::write_frequency_external_display()
{
    // The page offers only automatic choice (0) and 433 MHz (0xCF5E).
    const Info_Requesting_Data kind =
        lumo->external_display_frequency() == 0 ? set_auto_freq_external_display : set_433_freq_external_display;
    start_radio_write(kind, tavro4_command(kind), external_display_frequency_written);
}

void widget_meter_settings::write_translation_packets_via_RS385()
{
    QByteArray command = tavro4_command(translate_packets_via_rs485);
    command.append(char(lumo->translation_packets_via_RS485() ? 1 : 0));
    write_makers_command(translate_packets_via_rs485, command);
}

void widget_meter_settings::write_fix_number_display()
{
    write_via_dlms({{0, QVariant(lumo->fix_number_display()), REQUEST_WRITE, request_serial_number_display}}, false);
}

void widget_meter_settings::read_radio_answer(const QByteArray &a)
{
    switch (uint8_t(a.size() > 2 ? a[2] : 0)) {
    case 0x80: {
        const bool mode_change_was_pending = connection_mode_change_pending;
        lumo_state_change_pending = false;
        connection_mode_change_pending = false;
        clear_current_writing_data();
        const uint8_t last = uint8_t(a.back());
        if (!version_communication_soft.is_at_least(6, 4)) {
            // A short answer carries no state: the form keeps saying it was not read.
            if (holds(a, 3, 1)) {
                lumo->set_sending_data_to_lumo_state(uint8_t(a[3]) == 4);
                // The speed codes (2 and 10) read the same signed or unsigned.
                lumo->set_speed_mode(last);
            }
        } else if (last == 0xFF) {
            factory_reset_pending = false;
            emit signal_reconnect(true);
        } else {
            qCDebug(lc_pages_settings).noquote() << "DATA 6.4+:" << QString::fromLatin1(a.toHex().toUpper());
            lumo->set_current_mode_v64(last);
            if (last == 0xE3) {
                if (holds(a, 5, 2))
                    lumo->set_gate_rate(uint16_t(be_at(a, 5, 2)));
                queue_requests.push_back({request_frequency_lumo_gate, true});
            }
        }
        // A next mode command is on its way and its answer carries the chain on; reading
        // the queue's head now would end the exchange under it.
        if (lumo->send_next_connection_mode_command())
            break;
        if (mode_change_was_pending)
            send_next_request();
        break;
    }
    case 0x83:
        if (holds(a, 3, 4))
            lumo->set_gate_ul_frequency(be_at(a, 3, 4));
        break;
    case 0x8B:
        if (holds(a, 3, 2))
            lumo->set_lumo_flags(uint16_t(be_at(a, 3, 2)));
        break;
    case 0x91:
        if (holds(a, 3, 2))
            lumo->set_external_display_frequency(uint16_t(be_at(a, 3, 2)));
        break;
    default:
        // The antenna answer.
        if (holds(a, 4, 2))
            lumo->set_antenna_type(be_at(a, 4, 2) != 0 ? 1 : 0);
        antenna_writing = false;
        clear_current_writing_data();
        break;
    }
}
