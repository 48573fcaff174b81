#pragma once

// Request ids: every value a page reads, writes or calls on a meter, and every command of the
// maker's protocol, is named by one id. The numbers are stored in the pages' queues and carried
// in signals, so they never change. The catalogue binds an id to a COSEM object attribute.

#include <QMetaType>
#include <QString>
#include <string>
#include <vector>

// X(name, id): an id whose log name is its enumerator name; N(name, id): an id without a log
// name. Ids 190 to 197 are unused. register_scaler has no fixed object: it reads attribute 3
// (scaler and unit) of the register whose logical name comes with the request, and answers
// {"factor", "scaler", "unit"} (register_scaler_answer).
#define CONFIGURATOR_REQUEST_IDS(X, N) \
    X(meter_type, 0) \
    X(meter_serial_number, 1) \
    X(version_metrologic_soft, 2) \
    X(version_communication_soft, 3) \
    X(coeff_transform_i, 4) \
    X(coeff_transform_u, 5) \
    X(date_of_manufacture, 6) \
    X(meter_system_time, 7) \
    N(enable_summer_time, 8) \
    X(checksum_non_metrological_vpo, 9) \
    X(version_communication_soft_spodes77, 10) \
    X(manufacturer_info, 11) \
    X(Frequency_range_Hardware_Type_ID, 12) \
    X(active_power, 13) \
    X(amperage, 14) \
    X(active_total_power, 15) \
    X(active_energy_T1, 16) \
    X(active_energy_T2, 17) \
    X(active_energy_T3, 18) \
    X(active_energy_T4, 19) \
    X(reactive_energy_import, 20) \
    X(reactive_energy_export, 21) \
    X(power_profile_interval, 22) \
    X(spodes_version, 23) \
    X(version_communication_soft_check_sums, 24) \
    X(external_module, 25) \
    X(lumo_parameters, 26) \
    X(translate_packets_via_rs485, 27) \
    X(impulse_outputs_LED_opto, 28) \
    X(display_data_auto, 29) \
    X(display_data_manual, 30) \
    X(relay_state, 31) \
    X(relay_work_mode, 32) \
    X(maximum_power, 33) \
    X(timeout_to_disable, 34) \
    X(timeout_to_enable, 35) \
    X(time_correction, 36) \
    X(antenna_type, 37) \
    X(status_external_module, 38) \
    X(calculate_day_and_hour, 39) \
    X(period_send_profile_instance, 40) \
    X(request_sending_Lumo_state, 41) \
    X(request_period_switch_near_connection, 42) \
    X(request_speed_params, 43) \
    X(request_active_SIM, 44) \
    X(request_current_mode_v64, 45) \
    X(request_rs485_baudrate, 46) \
    X(request_spodes_address, 47) \
    X(supported_external_modules, 48) \
    X(current_active_threshold, 49) \
    X(current_time_to_disable, 50) \
    X(current_time_to_enable, 51) \
    X(voltage_active_threshold, 52) \
    X(voltage_time_to_disable, 53) \
    X(voltage_time_to_enable, 54) \
    X(magnetic_active_threshold, 55) \
    X(magnetic_time_to_disable, 56) \
    X(magnetic_time_to_enable, 57) \
    X(unbalance_current_active_threshold, 58) \
    X(unbalance_current_time_to_disable, 59) \
    X(unbalance_current_time_to_enable, 60) \
    X(temperature_active_threshold, 61) \
    X(temperature_time_to_disable, 62) \
    X(temperature_time_to_enable, 63) \
    X(meter_time_zone, 64) \
    X(filter_event_disable_relay, 65) \
    X(relay_event_monitor, 66) \
    X(nominal_current, 67) \
    X(max_current, 68) \
    X(differetial_current_curr_value, 69) \
    X(differetial_current_percent_current_value, 70) \
    X(differetial_current_percent_threschold, 71) \
    X(differetial_current_percent_threschold_by_time, 72) \
    X(matched_voltage, 73) \
    X(obis_1_0_94_7_0_255_atr2_obis_params, 74) \
    X(obis_1_0_94_7_0_255_atr3_obis_list, 75) \
    X(obis_1_0_94_7_0_255_row_count, 76) \
    X(enable_relay, 77) \
    X(disable_relay, 78) \
    X(relay_control_state, 79) \
    X(relay_control_mode, 80) \
    X(request_relay_cheduler1, 81) \
    X(request_relay_cheduler2, 82) \
    X(request_relay_cheduler3, 83) \
    X(request_relay_cheduler4, 84) \
    X(terminal_block_cover_event_count, 85) \
    X(terminal_block_cover_duration_last_event, 86) \
    X(terminal_block_cover_total_time_events, 87) \
    X(terminal_block_cover_time_last_event, 88) \
    X(terminal_block_cover_time_last_event_reset79, 89) \
    X(meter_box_event_count, 90) \
    X(meter_box_duration_last_event, 91) \
    X(meter_box_total_time_events, 92) \
    X(meter_box_time_last_event, 93) \
    X(meter_box_time_last_event_reset79, 94) \
    X(mag_fields_event_count, 95) \
    X(mag_fields_duration_last_event, 96) \
    X(mag_fields_total_time_events, 97) \
    X(mag_fields_time_last_event, 98) \
    X(mag_fields_time_last_event_reset79, 99) \
    X(radio_freq_fields_event_count, 100) \
    X(radio_freq_fields_duration_last_event, 101) \
    X(radio_freq_fields_total_time_events, 102) \
    X(radio_freq_fields_time_last_event, 103) \
    X(radio_freq_fields_time_last_event_reset, 104) \
    X(request_frequency_external_display, 105) \
    X(set_auto_freq_external_display, 106) \
    X(set_433_freq_external_display, 107) \
    X(total_time_U_deviation_for_period, 108) \
    X(overvoltage_count_for_period, 109) \
    X(relay_operation_counter, 110) \
    X(iec104_asdu_common_address, 111) \
    N(write_list_send_data, 112) \
    N(set_antenna_type_0, 113) \
    N(set_antenna_type_1, 114) \
    X(switchOff_sending_Lumo, 115) \
    X(switchOn_sending_Lumo, 116) \
    X(switch_to_high_speed_mode, 117) \
    X(set_LUMO_FLG_FIXED_BAUD_RATE_no_change_high_speed, 118) \
    X(switch_to_standart_speed, 119) \
    X(set_LUMO_FLG_FIXED_BAUD_RATE_no_change_standart_speed, 120) \
    X(switch_to_standart_mode_v64, 121) \
    X(switch_to_standart_flags_v64, 122) \
    X(switch_to_standart_alternative_v64, 123) \
    X(switch_to_standart_ack_timeout_v64, 124) \
    X(switch_to_standart_fplan_v64, 125) \
    X(switch_to_high_speed_mode_v64, 126) \
    X(switch_to_high_speed_alternative_v64, 127) \
    X(switch_to_short_range_forever_mode_v64, 128) \
    X(switch_to_short_range_forever_flags_v64, 129) \
    X(switch_to_short_range_forever_fplan_v64, 130) \
    X(switch_to_short_range_forever_alternative_v64, 131) \
    X(switch_to_short_range_forever_ack_timeout_v64, 132) \
    X(switch_to_off_sending_Lumo_v64, 133) \
    X(reset_to_factory_defaults_v64, 134) \
    X(write_max_power, 135) \
    X(write_period_calc_power, 136) \
    X(write_time_for_enable, 137) \
    X(write_meter_date_time_tavro4, 138) \
    X(request_low_password, 139) \
    X(request_high_password, 140) \
    N(low_password_spodes, 141) \
    N(high_password_spodes, 142) \
    X(ClearFlash, 143) \
    X(Verification, 144) \
    X(GetFirmwareVersion, 145) \
    X(RebootMeter, 146) \
    X(Talmirfix_reset_update_index, 147) \
    X(Talmirfix_write_command, 148) \
    X(Talmirfix_apply_update, 149) \
    X(Talmirfix_request_ext_flash, 150) \
    X(disable_near_connection, 151) \
    X(request_active_tariffs_from_meter, 152) \
    X(request_passive_tariffs_from_meter, 153) \
    X(request_name_active_calendar, 154) \
    X(request_active_season_profile, 155) \
    X(request_active_week_profile, 156) \
    X(request_active_day_profile, 157) \
    X(request_name_passive_calendar, 158) \
    X(request_passive_season_profile, 159) \
    X(request_passive_week_profile, 160) \
    X(request_passive_day_profile, 161) \
    X(request_date_activity_passive_calendar, 162) \
    X(request_spec_days, 163) \
    X(request_spec_days_passive, 164) \
    X(RequestProfileTavro4, 165) \
    X(ProfileDayTavro4, 166) \
    X(ProfileMonthTavro4, 167) \
    X(ProfileHourTavro4, 168) \
    X(capture_period, 169) \
    X(busy_records, 170) \
    X(total_records, 171) \
    X(get_records, 172) \
    X(get_records_by_range, 173) \
    X(get_captured_object_list, 174) \
    X(capture_period_profile_month, 175) \
    X(busy_records_profile_month, 176) \
    X(total_records_profile_month, 177) \
    X(get_records_profile_month, 178) \
    X(get_records_by_range_profile_month, 179) \
    X(get_captured_object_list_profile_month, 180) \
    X(capture_period_profile_days, 181) \
    X(busy_records_profile_days, 182) \
    X(total_records_profile_days, 183) \
    X(get_records_profile_days, 184) \
    X(get_records_by_range_profile_days, 185) \
    X(get_captured_object_list_profile_days, 186) \
    X(logical_device_name, 187) \
    X(register_scaler, 188) \
    X(push_destination_setup_7, 189) \
    X(busy_records_event_U, 198) \
    X(total_records_event_U, 199) \
    X(get_records_event_U, 200) \
    X(get_captured_object_list_event_U, 201) \
    X(busy_records_event_I, 202) \
    X(total_records_event_I, 203) \
    X(get_records_event_I, 204) \
    X(get_captured_object_list_event_I, 205) \
    X(busy_records_event_rele, 206) \
    X(total_records_event_rele, 207) \
    X(get_records_event_rele, 208) \
    X(get_captured_object_list_event_rele, 209) \
    X(busy_records_event_prog, 210) \
    X(total_records_event_prog, 211) \
    X(get_records_event_prog, 212) \
    X(get_captured_object_list_event_prog, 213) \
    X(busy_records_event_ext, 214) \
    X(total_records_event_ext, 215) \
    X(get_records_event_ext, 216) \
    X(get_captured_object_list_event_ext, 217) \
    X(busy_records_event_com, 218) \
    X(total_records_event_com, 219) \
    X(get_records_event_com, 220) \
    X(get_captured_object_list_event_com, 221) \
    X(busy_records_event_access, 222) \
    X(total_records_event_access, 223) \
    X(get_records_event_access, 224) \
    X(get_captured_object_list_event_access, 225) \
    X(busy_records_event_diagnos, 226) \
    X(total_records_event_diagnos, 227) \
    X(get_records_event_diagnos, 228) \
    X(get_captured_object_list_event_diagnos, 229) \
    X(busy_records_event_tg_pow, 230) \
    X(total_records_event_tg_pow, 231) \
    X(get_records_event_tg_pow, 232) \
    X(get_captured_object_list_event_tg_pow, 233) \
    X(busy_records_event_quality, 234) \
    X(total_records_event_quality, 235) \
    X(get_records_event_quality, 236) \
    X(get_captured_object_list_event_quality, 237) \
    X(busy_records_event_time_correction, 238) \
    X(total_records_event_time_correction, 239) \
    X(get_records_event_time_correction, 240) \
    X(get_captured_object_list_event_time_correction, 241) \
    X(busy_records_event_blocking_relay, 242) \
    X(total_records_event_blocking_relay, 243) \
    X(get_records_event_blocking_relay, 244) \
    X(get_captured_object_list_event_blocking_relay, 245) \
    X(busy_records_event_quality_for_period, 246) \
    X(total_records_event_quality_for_period, 247) \
    X(get_records_event_quality_for_period, 248) \
    X(get_captured_object_list_event_quality_for_period, 249) \
    X(telesignalisation_channel_settings, 250) \
    X(login_attempts_count_ban_time, 251) \
    X(request_frequency_lumo_gate, 252) \
    X(request_lumo_flags, 253) \
    X(request_rate_ul_frequency, 254) \
    X(set_lumo_gate_rate, 255) \
    X(set_ul_frequency_lumo_gate, 256) \
    X(set_fixed_rate_lumo_gate, 257) \
    X(switch_to_fplan_lumo_gate, 258) \
    X(request_send_event_filter, 259) \
    X(request_serial_number_display, 260) \
    N(display_list_objects, 261) \
    N(display_list_period, 262) \
    N(alternate_display_list_objects, 263) \
    X(chain_relay_control, 264) \
    N(push_destination_and_method, 265) \
    N(server_system_title, 266) \
    X(write_block_cipher_key, 267) \
    X(write_authentication_key, 268) \
    X(write_kek, 269) \
    X(threshold_voltage_for_fixing_power_interrut, 270) \
    X(threshold_voltage_for_fixing_power_interrut_scaler, 271) \
    X(threshold_fixing_overvoltage, 272) \
    X(threshold_fixing_overvoltage_scaler, 273) \
    X(threshold_fixing_low_voltage, 274) \
    X(threshold_fixing_low_voltage_scaler, 275) \
    X(threshold_fixing_over_tg, 276) \
    X(threshold_fixing_over_tg_scaler, 277) \
    X(threshold_fixing_koeff_nonsymmetric_voltages, 278) \
    X(request_ext_module_talmir4g2g_firmware_version, 279) \
    X(request_tavro4, 280)

enum Info_Requesting_Data : int {
#define CONFIGURATOR_REQUEST_ENUM(name, id) name = id,
    CONFIGURATOR_REQUEST_IDS(CONFIGURATOR_REQUEST_ENUM, CONFIGURATOR_REQUEST_ENUM)
#undef CONFIGURATOR_REQUEST_ENUM
};

Q_DECLARE_METATYPE(Info_Requesting_Data)

// The COSEM object attribute a request id stands for. For a method call the caller gives the
// method index and attribute_index is not used.
struct RequestCatalogueEntry
{
    int attribute_index = 0;
    int object_type = 0;      // COSEM interface class id
    std::string logical_name; // "a.b.c.d.e.f"
};

inline bool operator==(const RequestCatalogueEntry &l, const RequestCatalogueEntry &r)
{
    return l.attribute_index == r.attribute_index && l.object_type == r.object_type
           && l.logical_name == r.logical_name;
}

// Logical names shared by the catalogue, the registered objects and the link.
extern const char *const tunnel_logical_name;         // Data object carrying the maker's commands
extern const char *const spodes_version_logical_name; // undefined in older meters
extern const char *const security_setup_logical_name; // global key transfer

// A request row of a catalogue object: the id and the attribute it reads or writes (for a
// method call the caller gives the method index).
struct CatalogueRow
{
    int id;
    int attribute_index;
};

// One COSEM object behind the catalogue and every row that uses it. The catalogue entries and
// the objects the link registers are both taken from these, so a row and its object are
// written once.
struct CatalogueObject
{
    int class_id;
    std::string logical_name;
    std::vector<CatalogueRow> rows;
};

// Every object, each class and logical name once, in the order the link registers them.
const std::vector<CatalogueObject> &catalogue_objects();

// The catalogue row of an id, or nullptr when the id has none.
const RequestCatalogueEntry *request_catalogue_entry(int id);

// Log name of an id; empty when it has none.
QString request_name(int id);

// Id that reads the records of an archive kind (Log_Types 0 to 9, 13, 14, 15). Any other kind
// throws std::out_of_range; callers never pass one.
Info_Requesting_Data records_request_for_journal(int kind);
