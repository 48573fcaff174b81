/*
 * Keeps one table of COSEM objects with the request ids that use them, and derives from it the
 * lookup from id to attribute. A second lookup, from id to log name, is expanded from the id list
 * in the header, and a third leads from archive kind to the request for its records. All are built
 * during static initialisation, top to bottom, so each table has to stand below the ones it is
 * built from. The functions at the end only read them, and must not be called from another file's
 * static initialisers, whose order relative to these is not fixed.
 */
#include "dlms/request_catalogue.h"

#include <QHash>
#include <QMap>
#include <stdexcept>
#include <vector>

// The extern declarations in the header give these constants external linkage; a const pointer
// would otherwise be local to this file. Being constant-initialised, they are ready before the
// object table copies them into its strings.
const char *const tunnel_logical_name = "0.0.96.1.254.255";
const char *const spodes_version_logical_name = "0.0.96.1.6.255";
const char *const security_setup_logical_name = "0.0.43.0.2.255";

namespace {

// The 13 event journals: Profile generic 0.0.99.98.E.255, four ids each starting at
// first_id: entries in use (7), profile entries (8), buffer (2), capture objects (3).
struct JournalRows
{
    // The other three ids are found by adding 1, 2 and 3, so the four ids of a journal must stay
    // consecutive in the id list.
    int first_id;
    int e;
};
// The position of a row matters. build_journal_map() takes the index of the first ten as the
// archive kind, so they must stay in the order 0 to 9. The object table below also picks rows by
// index, so a row added here needs its own journal_object() line there, or its ids get no
// catalogue entry.
const JournalRows journal_rows[] = {
    {busy_records_event_U, 0},       {busy_records_event_I, 1},
    {busy_records_event_rele, 2},    {busy_records_event_prog, 3},
    {busy_records_event_ext, 4},     {busy_records_event_com, 5},
    {busy_records_event_access, 6},  {busy_records_event_diagnos, 7},
    {busy_records_event_tg_pow, 8},  {busy_records_event_quality, 9},
    {busy_records_event_time_correction, 13},
    {busy_records_event_blocking_relay, 18},
    {busy_records_event_quality_for_period, 15},
};
// In the order of the ids in each journal's group, not in numeric order. For the first journal
// this binds 198 to attribute 7, 199 to 8, 200 to 2 and 201 to 3; reordering either side would
// make a request read the wrong attribute.
const int journal_attributes[] = {7, 8, 2, 3};

// Builds the table entry of one journal from its row. The row {busy_records_event_I, 1} becomes
// class 7, "0.0.99.98.1.255", with ids 202 to 205.
CatalogueObject journal_object(const JournalRows &j)
{
    CatalogueObject o{7, "0.0.99.98." + std::to_string(j.e) + ".255", {}};
    for (int k = 0; k < 4; ++k)
        o.rows.push_back({j.first_id + k, journal_attributes[k]});
    return o;
}

// Every object the link registers, in registration order, with the rows that read, write or
// call it: {request id, attribute index}. An object without rows serves the library only.
const std::vector<CatalogueObject> objects = {
    {1, tunnel_logical_name, {{Frequency_range_Hardware_Type_ID, 2},
        {version_communication_soft_check_sums, 2}, {external_module, 2}, {lumo_parameters, 2},
        {impulse_outputs_LED_opto, 2}, {display_data_auto, 2}, {display_data_manual, 2},
        {relay_state, 2}, {relay_work_mode, 2}, {maximum_power, 2}, {timeout_to_disable, 2},
        {timeout_to_enable, 2}, {time_correction, 2}, {antenna_type, 2},
        {status_external_module, 2}, {calculate_day_and_hour, 2},
        {period_send_profile_instance, 2}, {request_sending_Lumo_state, 2},
        {request_period_switch_near_connection, 2}, {request_speed_params, 2},
        {request_active_SIM, 2}, {request_current_mode_v64, 2}, {supported_external_modules, 2},
        {enable_relay, 2}, {disable_relay, 2}, {request_frequency_external_display, 2},
        {set_auto_freq_external_display, 2}, {set_433_freq_external_display, 2},
        {iec104_asdu_common_address, 2}, {set_antenna_type_0, 2}, {set_antenna_type_1, 2},
        {switchOff_sending_Lumo, 2}, {switchOn_sending_Lumo, 2}, {switch_to_high_speed_mode, 2},
        {set_LUMO_FLG_FIXED_BAUD_RATE_no_change_high_speed, 2}, {switch_to_standart_speed, 2},
        {set_LUMO_FLG_FIXED_BAUD_RATE_no_change_standart_speed, 2},
        {switch_to_standart_mode_v64, 2}, {switch_to_standart_flags_v64, 2},
        {switch_to_standart_alternative_v64, 2}, {switch_to_standart_ack_timeout_v64, 2},
        {switch_to_standart_fplan_v64, 2}, {switch_to_high_speed_mode_v64, 2},
        {switch_to_high_speed_alternative_v64, 2}, {switch_to_short_range_forever_mode_v64, 2},
        {switch_to_short_range_forever_flags_v64, 2}, {switch_to_short_range_forever_fplan_v64, 2},
        {switch_to_short_range_forever_alternative_v64, 2},
        {switch_to_short_range_forever_ack_timeout_v64, 2}, {switch_to_off_sending_Lumo_v64, 2},
        {reset_to_factory_defaults_v64, 2}, {write_max_power, 2}, {write_period_calc_power, 2},
        {write_time_for_enable, 2}, {write_meter_date_time_tavro4, 2}, {request_low_password, 2},
        {request_high_password, 2}, {ClearFlash, 2}, {Verification, 2}, {GetFirmwareVersion, 2},
        {RebootMeter, 2}, {Talmirfix_reset_update_index, 2}, {Talmirfix_write_command, 2},
        {Talmirfix_apply_update, 2}, {Talmirfix_request_ext_flash, 2},
        {disable_near_connection, 2}, {request_active_tariffs_from_meter, 2},
        {request_passive_tariffs_from_meter, 2}, {RequestProfileTavro4, 2}, {ProfileDayTavro4, 2},
        {ProfileMonthTavro4, 2}, {ProfileHourTavro4, 2}, {request_tavro4, 2}}},
    {1, "0.0.96.1.0.255", {{meter_serial_number, 2}}},
    {1, "0.0.96.1.1.255", {{meter_type, 2}}},
    {1, "0.0.96.1.2.255", {{version_metrologic_soft, 2}}},
    {1, "0.0.96.1.3.255", {{version_communication_soft, 2}, {manufacturer_info, 2}}},
    {1, "0.0.96.1.8.255", {{version_communication_soft_spodes77, 2}}},
    {1, "0.0.96.1.128.255", {{checksum_non_metrological_vpo, 2}}},
    {1, "1.0.0.4.2.255", {{coeff_transform_i, 2}}},
    {1, "1.0.0.4.3.255", {{coeff_transform_u, 2}}},
    {1, "0.0.96.1.4.255", {{date_of_manufacture, 2}}},
    {8, "0.0.1.0.0.255", {{meter_system_time, 2}, {enable_summer_time, 8}, {meter_time_zone, 3}}},
    {3, "1.0.1.7.0.255", {{active_power, 2}}},
    {3, "1.0.1.8.0.255", {{active_total_power, 2}}},
    {3, "1.0.1.8.1.255", {{active_energy_T1, 2}}},
    {3, "1.0.1.8.2.255", {{active_energy_T2, 2}}},
    {3, "1.0.1.8.3.255", {{active_energy_T3, 2}}},
    {3, "1.0.1.8.4.255", {{active_energy_T4, 2}}},
    {3, "1.0.11.7.0.255", {{amperage, 2}}},
    {3, "1.0.3.8.0.255", {{reactive_energy_import, 2}}},
    {3, "1.0.4.8.0.255", {{reactive_energy_export, 2}}},
    {3, "1.0.0.8.4.255", {{power_profile_interval, 2}}},
    {1, spodes_version_logical_name, {{spodes_version, 2}}},
    {15, "0.0.40.0.0.255", {}},
    {15, "0.0.40.0.2.255", {{low_password_spodes, 7}}},
    {15, "0.0.40.0.3.255", {{high_password_spodes, 7}}},
    {3, "1.0.0.6.4.255", {{matched_voltage, 2}}},
    {3, "1.0.0.6.1.255", {{nominal_current, 2}}},
    {3, "1.0.0.6.3.255", {{max_current, 2}}},
    {3, "1.0.147.133.0.255", {{total_time_U_deviation_for_period, 2}}},
    {3, "1.0.148.36.0.255", {{overvoltage_count_for_period, 2}}},
    {3, "0.0.96.15.0.255", {{relay_operation_counter, 2}}},
    {3, "1.0.91.7.131.255", {{differetial_current_curr_value, 2}}},
    {3, "1.0.91.7.132.255", {{differetial_current_percent_current_value, 2}}},
    {3, "1.0.91.35.132.255", {{differetial_current_percent_threschold, 2}}},
    {3, "1.0.91.44.132.255", {{differetial_current_percent_threschold_by_time, 2}}},
    {23, "0.1.22.0.0.255", {{request_rs485_baudrate, 2}, {request_spodes_address, 9}}},
    {71, "0.0.17.0.1.255", {{current_active_threshold, 3}, {current_time_to_disable, 6},
        {current_time_to_enable, 7}}},
    {71, "0.0.17.0.2.255", {{voltage_active_threshold, 3}, {voltage_time_to_disable, 6},
        {voltage_time_to_enable, 7}}},
    {71, "0.0.17.0.3.255", {{magnetic_active_threshold, 3}, {magnetic_time_to_disable, 6},
        {magnetic_time_to_enable, 7}}},
    {71, "0.0.17.0.4.255", {{unbalance_current_active_threshold, 3},
        {unbalance_current_time_to_disable, 6}, {unbalance_current_time_to_enable, 7}}},
    {71, "0.0.17.0.5.255", {{temperature_active_threshold, 3}, {temperature_time_to_disable, 6},
        {temperature_time_to_enable, 7}}},
    {1, "0.0.97.98.11.255", {{filter_event_disable_relay, 2}}},
    {21, "0.0.16.1.1.255", {{relay_event_monitor, 2}}},
    {1, "0.0.96.20.5.255", {{terminal_block_cover_event_count, 2}}},
    {1, "0.0.96.20.6.255", {{terminal_block_cover_time_last_event, 2}}},
    {1, "0.0.96.220.6.255", {{terminal_block_cover_time_last_event_reset79, 2}}},
    {1, "0.0.96.20.7.255", {{terminal_block_cover_duration_last_event, 2}}},
    {1, "0.0.96.20.8.255", {{terminal_block_cover_total_time_events, 2}}},
    {1, "0.0.96.20.0.255", {{meter_box_event_count, 2}}},
    {1, "0.0.96.20.1.255", {{meter_box_time_last_event, 2}}},
    {1, "0.0.96.220.1.255", {{meter_box_time_last_event_reset79, 2}}},
    {1, "0.0.96.20.2.255", {{meter_box_duration_last_event, 2}}},
    {1, "0.0.96.20.3.255", {{meter_box_total_time_events, 2}}},
    {1, "0.0.96.20.15.255", {{mag_fields_event_count, 2}}},
    {1, "0.0.96.20.16.255", {{mag_fields_time_last_event, 2}}},
    {1, "0.0.96.220.16.255", {{mag_fields_time_last_event_reset79, 2}}},
    {1, "0.0.96.20.17.255", {{mag_fields_duration_last_event, 2}}},
    {1, "0.0.96.20.18.255", {{mag_fields_total_time_events, 2}}},
    {1, "0.0.96.20.10.255", {{radio_freq_fields_event_count, 2}}},
    {1, "0.0.96.20.11.255", {{radio_freq_fields_time_last_event, 2}}},
    {1, "0.0.96.220.11.255", {{radio_freq_fields_time_last_event_reset, 2}}},
    {1, "0.0.96.20.12.255", {{radio_freq_fields_duration_last_event, 2}}},
    {1, "0.0.96.20.13.255", {{radio_freq_fields_total_time_events, 2}}},
    {70, "0.0.96.3.10.255", {{relay_control_state, 3}, {relay_control_mode, 4}}},
    {7, "1.0.94.7.0.255", {{obis_1_0_94_7_0_255_atr2_obis_params, 2},
        {obis_1_0_94_7_0_255_atr3_obis_list, 3}, {obis_1_0_94_7_0_255_row_count, 7}}},
    {20, "0.0.13.0.0.255", {{request_name_active_calendar, 2}, {request_active_season_profile, 3},
        {request_active_week_profile, 4}, {request_active_day_profile, 5},
        {request_name_passive_calendar, 6}, {request_passive_season_profile, 7},
        {request_passive_week_profile, 8}, {request_passive_day_profile, 9},
        {request_date_activity_passive_calendar, 10}}},
    {11, "0.0.11.0.0.255", {{request_spec_days, 2}}},
    {11, "0.0.11.0.1.255", {{request_spec_days_passive, 2}}},
    {7, "1.0.99.1.0.255", {{capture_period, 4}, {busy_records, 7}, {total_records, 8},
        {get_records, 2}, {get_records_by_range, 2}, {get_captured_object_list, 3}}},
    {7, "1.0.98.1.0.255", {{capture_period_profile_month, 4}, {busy_records_profile_month, 7},
        {total_records_profile_month, 8}, {get_records_profile_month, 2},
        {get_records_by_range_profile_month, 2}, {get_captured_object_list_profile_month, 3}}},
    {7, "1.0.98.2.0.255", {{capture_period_profile_days, 4}, {busy_records_profile_days, 7},
        {total_records_profile_days, 8}, {get_records_profile_days, 2},
        {get_records_by_range_profile_days, 2}, {get_captured_object_list_profile_days, 3}}},
    journal_object(journal_rows[0]),
    journal_object(journal_rows[1]),
    journal_object(journal_rows[2]),
    journal_object(journal_rows[3]),
    journal_object(journal_rows[4]),
    journal_object(journal_rows[5]),
    journal_object(journal_rows[6]),
    journal_object(journal_rows[7]),
    journal_object(journal_rows[8]),
    journal_object(journal_rows[9]),
    journal_object(journal_rows[10]),
    journal_object(journal_rows[11]),
    journal_object(journal_rows[12]),
    {1, "0.0.96.1.5.255", {{request_serial_number_display, 2}}},
    {7, "0.0.21.0.1.255", {{display_list_objects, 3}, {display_list_period, 4}}},
    {7, "0.0.21.0.2.255", {{alternate_display_list_objects, 3}}},
    {40, "0.0.25.9.0.255", {{push_destination_and_method, 3}}},
    {40, "0.1.25.9.0.255", {}},
    {40, "0.2.25.9.0.255", {}},
    {64, security_setup_logical_name, {{server_system_title, 5}, {write_block_cipher_key, 2},
        {write_authentication_key, 2}, {write_kek, 2}}},
    {3, "1.0.12.39.0.255", {{threshold_voltage_for_fixing_power_interrut, 2},
        {threshold_voltage_for_fixing_power_interrut_scaler, 3}}},
    {3, "1.0.12.35.0.255", {{threshold_fixing_overvoltage, 2},
        {threshold_fixing_overvoltage_scaler, 3}}},
    {3, "1.0.12.31.0.255", {{threshold_fixing_low_voltage, 2},
        {threshold_fixing_low_voltage_scaler, 3}}},
    {3, "1.0.131.35.0.255", {{threshold_fixing_over_tg, 2}, {threshold_fixing_over_tg_scaler, 3}}},
    {3, "1.0.133.35.0.255", {{threshold_fixing_koeff_nonsymmetric_voltages, 2}}},
    {1, "0.0.42.0.0.255", {{logical_device_name, 2}}},
    // Another maker's meters keep their push setup here.
    {40, "0.7.25.9.0.255", {{push_destination_setup_7, 3}}},
};

// Turns the table round, from objects with their ids to ids with their object. Several ids may
// share one attribute, as get_records and get_records_by_range do, and each gets its own entry.
QHash<int, RequestCatalogueEntry> build_catalogue()
{
    QHash<int, RequestCatalogueEntry> map;
    // insert() replaces an entry that has the same key, so an id listed in two rows would silently
    // keep the later one. The entry takes the attribute index first and the class id second; both
    // are int, so swapping them would still compile. Example: meter_time_zone, id 64, becomes {3,
    // 8, "0.0.1.0.0.255"}.
    for (const CatalogueObject &o : objects)
        for (const CatalogueRow &row : o.rows)
            map.insert(row.id, {row.attribute_index, o.class_id, o.logical_name});
    return map;
}

// Expands the header's id list a second time. The enum uses the same macro for both kinds of row,
// so every id has an enumerator; here the two kinds differ, and only the X rows yield a name.
QMap<int, QString> build_names()
{
    QMap<int, QString> map;
// The # operator turns the enumerator into text, so X(meter_type, 0) becomes map.insert(0,
// QStringLiteral("meter_type")).
#define CONFIGURATOR_REQUEST_NAME(name, id) map.insert(id, QStringLiteral(#name));
// Expands to nothing: an N row such as enable_summer_time, id 8, leaves no entry in the map.
#define CONFIGURATOR_REQUEST_NO_NAME(name, id)
    // The single insert after this expansion has to stay after it. It replaces the name the list
    // gave id 15, so active_total_power is logged with its enum prefix; placed before, it would be
    // overwritten by the plain name.
    CONFIGURATOR_REQUEST_IDS(CONFIGURATOR_REQUEST_NAME, CONFIGURATOR_REQUEST_NO_NAME)
#undef CONFIGURATOR_REQUEST_NAME
#undef CONFIGURATOR_REQUEST_NO_NAME
    map.insert(active_total_power, QStringLiteral("Info_Requesting_Data::active_total_power"));
    return map;
}

// Joins two kinds of source: the three profiles requested through the tunnel object, and the
// journals read from their own Profile generic objects.
QHash<int, Info_Requesting_Data> build_journal_map()
{
    // Written out because the ids do not follow the kinds: 13, 14 and 15 lead to ids 167, 166 and
    // 168.
    QHash<int, Info_Requesting_Data> map{
        {13, ProfileMonthTavro4},
        {14, ProfileDayTavro4},
        {15, ProfileHourTavro4},
    };
    // Adding 2 to the first id gives the one bound to attribute 2, the buffer. For k = 3 that is
    // 210 + 2 = 212, get_records_event_prog. The loop stops at 9 because from index 10 on the
    // index no longer equals the journal's number, and kinds 13 and 15 already belong to the
    // profiles above.
    for (int k = 0; k <= 9; ++k)
        map.insert(k, Info_Requesting_Data(journal_rows[k].first_id + 2)); // get_records_event_*
    return map;
}

// Has to stand below the object table: variables of one file are initialised in the order of their
// definitions, and build_catalogue() would otherwise walk a vector not yet constructed.
const QHash<int, RequestCatalogueEntry> request_catalogue = build_catalogue();
const QMap<int, QString> request_names = build_names();
const QHash<int, Info_Requesting_Data> journal_records_requests = build_journal_map();

} // namespace

// Hands out the table itself, not a copy. Objects without rows are in it too, so they get
// registered although no id leads to them.
const std::vector<CatalogueObject> &catalogue_objects()
{
    return objects;
}

const RequestCatalogueEntry *request_catalogue_entry(int id)
{
    // Looks up with constFind() because the caller gets a pointer into the hash; value() would
    // return a copy whose address could not be handed out. The hash is not changed after start-up,
    // so the pointer stays good while the program runs. An id can be valid and still have no row,
    // as register_scaler has none, so callers have to check for nullptr.
    const auto it = request_catalogue.constFind(id);
    return it == request_catalogue.constEnd() ? nullptr : &it.value();
}

QString request_name(int id)
{
    // value() returns an empty string for a missing key, so an N row such as id 8 and an unused
    // number such as 190 look the same to the caller.
    return request_names.value(id);
}

Info_Requesting_Data records_request_for_journal(int kind)
{
    const auto it = journal_records_requests.constFind(kind);
    // A missing kind must not fall through to a default: a value-initialised Info_Requesting_Data
    // is 0, which is meter_type, and the caller would send a real but unrelated request. Kind 10,
    // for example, ends here.
    if (it == journal_records_requests.constEnd())
        throw std::out_of_range("no records request for archive kind " + std::to_string(kind));
    return it.value();
}
