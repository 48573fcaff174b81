/*
 * Maps request kinds to command codes kept as hex text and turns a code into bytes on demand. The
 * mapping works one way only: several kinds share a code, such as request_sending_Lumo_state and
 * request_speed_params, so a code alone does not identify its kind. Some entries extend another
 * one: enable_relay and disable_relay are the code of relay_state followed by 1101 or 1102. The
 * table is built during start-up, so initialisers of globals in other source files must not rely
 * on it.
 */
#include "pages/settings/tavro4_commands.h"

#include "dlms/request_catalogue.h"

// Kinds 41 and 43 share a code: the kind at the head of the read queue tells their answers apart.
const std::unordered_map<int, QString> tavro4_commands = {
    {external_module, QStringLiteral("EF46")},
    {translate_packets_via_rs485, QStringLiteral("EF50")},
    {impulse_outputs_LED_opto, QStringLiteral("EF17")},
    {display_data_auto, QStringLiteral("EF1B")},
    {display_data_manual, QStringLiteral("EF1C")},
    {relay_state, QStringLiteral("ED4060030A03")},
    {relay_work_mode, QStringLiteral("ED4060030A04")},
    {maximum_power, QStringLiteral("ED910003")},
    {timeout_to_disable, QStringLiteral("ED910006")},
    {timeout_to_enable, QStringLiteral("ED910007")},
    {time_correction, QStringLiteral("EF0C")},
    {antenna_type, QStringLiteral("EF4405FFFFFF000000")},
    {status_external_module, QStringLiteral("EF47")},
    {calculate_day_and_hour, QStringLiteral("ED8F0004")},
    {period_send_profile_instance, QStringLiteral("ED4800080902")},
    {request_sending_Lumo_state, QStringLiteral("EF4400FFFFFF000000")},
    {request_period_switch_near_connection, QStringLiteral("EF41")},
    {request_speed_params, QStringLiteral("EF4400FFFFFF000000")},
    {request_active_SIM, QStringLiteral("EF48")},
    {request_current_mode_v64, QStringLiteral("EF4400FFFFFFFFFFFF")},
    {supported_external_modules, QStringLiteral("EF4C")},
    {enable_relay, QStringLiteral("ED4060030A031101")},
    {disable_relay, QStringLiteral("ED4060030A031102")},
    {request_relay_cheduler1, QStringLiteral("EF5100")},
    {request_relay_cheduler2, QStringLiteral("EF5101")},
    {request_relay_cheduler3, QStringLiteral("EF5102")},
    {request_relay_cheduler4, QStringLiteral("EF5103")},
    {request_frequency_external_display, QStringLiteral("EF44110000000000")},
    {set_auto_freq_external_display, QStringLiteral("EF44D10000000000")},
    {set_433_freq_external_display, QStringLiteral("EF44D1CF5E000000")},
    {iec104_asdu_common_address, QStringLiteral("EF86")},
    {write_list_send_data, QStringLiteral("ED4060501002")},
    {telesignalisation_channel_settings, QStringLiteral("EF52")},
    {login_attempts_count_ban_time, QStringLiteral("EF53")},
    {request_frequency_lumo_gate, QStringLiteral("EF4403000000000000")},
    {request_lumo_flags, QStringLiteral("EF440B000000000000")},
    {request_rate_ul_frequency, QStringLiteral("EF56")},
    {request_send_event_filter, QStringLiteral("EF12")},
    {chain_relay_control, QStringLiteral("EF58")},
    {request_ext_module_talmir4g2g_firmware_version, QStringLiteral("B7")},
};

// Two digits make one byte: "EF46" becomes the two bytes EF 46, and relay_state gives six bytes.
// The caller has to test for an empty result before appending a payload, or the payload would
// stand without a command.
QByteArray tavro4_command(int kind)
{
    const auto found = tavro4_commands.find(kind);
    if (found == tavro4_commands.end())
        return {};
    // fromHex skips characters that are no hex digits without an error, so a mistyped entry in the
    // table would yield a different code, not an empty one.
    return QByteArray::fromHex(found->second.toLatin1());
}
