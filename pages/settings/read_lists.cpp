/*
 * Chooses which objects to request from the meter for a settings page. read_rows lists the
 * candidates with their version limits, and read_list filters them by page, firmware version,
 * extra condition and whether the maker's meter was detected. read_list_mode separately tells the
 * caller what to do with its existing list, and has to be consulted as well, because read_list can
 * return rows for a page whose mode is untouched. The functions keep no state; the answer depends
 * on the arguments and the constant tables.
 */
#include "pages/settings/read_lists.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

// Conditions that a from/below pair of versions cannot express. A new one needs its own case in
// extra_holds.
enum class Extra {
    none,
    makers_meter,       // only on the maker's meters
    ratio_readable,     // foreign meters, or the maker's three-phase builds 2, 3 and 6
    spodes_version_set, // the SPODES version is known (major above 0)
    not_7_0,            // any version but 7.0 itself
};

// One-letter names keep the table's third column narrow. read_list drops T rows when the maker's
// meter was not detected.
constexpr bool T = true;  // the maker's command through the tunnel
constexpr bool D = false; // a DLMS GET

struct Gate
{
    int16_t major = 0;
    int16_t minor = 0;
};
// Open ends of a version range: 0.0 as the lower bound admits any reported version, and 32767.0 as
// the upper bound is out of reach in practice.
constexpr Gate any{0, 0};
constexpr Gate never{std::numeric_limits<int16_t>::max(), 0};

// Rows are filled by position, so the order of these members is the table's syntax. Trailing
// members may be left out, but a row that needs extra has to spell out both gates first, as
// maximum_power does with any and never.
struct ReadRow
{
    int page;
    Info_Requesting_Data info;
    bool tavro4;
    Gate from = any;   // read from this version on
    // Exclusive, so adjoining ranges can share a number: request_sending_Lumo_state ends below 6.4
    // and request_current_mode_v64 starts at 6.4, and no version gets both.
    Gate below = never; // and while below this one
    Extra extra = Extra::none;
};

// Groups whose list is built only for the maker's meters (the event filter is a tunnel command).
constexpr int makers_groups[] = {0, 1, 3, 6, 7, 8, 9, 10, 17};

// Groups of the standard's objects alone, each gated as a whole by a maker's version.
constexpr int standard_groups[] = {14, 15, 16, 18};

// Requests go out in the order of the rows, so moving a row within its page changes the read
// sequence. An object may appear under two pages with different limits:
// translate_packets_via_rs485 is read from 7.3 on page 1 and from 7.8 on page 12.
const ReadRow read_rows[] = {
    {0, impulse_outputs_LED_opto, T},

    {1, antenna_type, T},
    {1, request_period_switch_near_connection, T},
    {1, request_sending_Lumo_state, T, any, {6, 4}},
    {1, request_speed_params, T, {5, 9}, {6, 0}},
    {1, request_frequency_external_display, T, {5, 11}, {6, 0}},
    {1, request_current_mode_v64, T, {6, 4}},
    {1, translate_packets_via_rs485, T, {7, 3}},
    {1, request_lumo_flags, T, {6, 9}},
    {1, request_serial_number_display, D, {7, 7}},

    {3, time_correction, T},

    {4, meter_system_time, D},
    {4, meter_time_zone, D},
    {4, enable_summer_time, D, {7, 6}},

    {5, relay_control_state, D},
    {5, relay_control_mode, D},
    {5, maximum_power, T, any, never, Extra::makers_meter},
    {5, timeout_to_disable, T, any, never, Extra::makers_meter},
    {5, timeout_to_enable, T, any, never, Extra::makers_meter},
    {5, current_active_threshold, D, any, never, Extra::spodes_version_set},
    {5, current_time_to_disable, D, any, never, Extra::spodes_version_set},
    {5, current_time_to_enable, D, any, never, Extra::spodes_version_set},
    {5, voltage_active_threshold, D, any, never, Extra::spodes_version_set},
    {5, voltage_time_to_disable, D, any, never, Extra::spodes_version_set},
    {5, voltage_time_to_enable, D, any, never, Extra::spodes_version_set},
    {5, magnetic_active_threshold, D, any, never, Extra::spodes_version_set},
    {5, magnetic_time_to_disable, D, any, never, Extra::spodes_version_set},
    {5, magnetic_time_to_enable, D, any, never, Extra::spodes_version_set},
    {5, unbalance_current_active_threshold, D, any, never, Extra::spodes_version_set},
    {5, unbalance_current_time_to_disable, D, any, never, Extra::spodes_version_set},
    {5, unbalance_current_time_to_enable, D, any, never, Extra::spodes_version_set},
    {5, temperature_active_threshold, D, any, never, Extra::spodes_version_set},
    {5, temperature_time_to_disable, D, any, never, Extra::spodes_version_set},
    {5, temperature_time_to_enable, D, any, never, Extra::spodes_version_set},
    {5, filter_event_disable_relay, D, any, never, Extra::spodes_version_set},
    {5, relay_event_monitor, D, any, never, Extra::spodes_version_set},
    {5, relay_operation_counter, D, {6, 9}},
    {5, request_relay_cheduler1, T, {7, 3}},
    {5, request_relay_cheduler2, T, {7, 3}},
    {5, request_relay_cheduler3, T, {7, 3}},
    {5, request_relay_cheduler4, T, {7, 3}},
    {5, chain_relay_control, T, {7, 8}},

    {6, display_data_auto, T},
    {6, display_data_manual, T},

    {7, supported_external_modules, T, {6, 5}},
    {7, external_module, T, {6, 0}},
    {7, status_external_module, T, {6, 0}},
    {7, request_active_SIM, T, {6, 2}},
    {7, request_rate_ul_frequency, T, {7, 7}},

    {8, power_profile_interval, D},
    {8, period_send_profile_instance, T},
    {8, write_list_send_data, T, {6, 11}, never, Extra::not_7_0},

    {9, request_send_event_filter, T},

    {10, calculate_day_and_hour, T},

    {12, request_rs485_baudrate, D},
    {12, request_spodes_address, D},
    {12, login_attempts_count_ban_time, T, {7, 6}},
    {12, translate_packets_via_rs485, T, {7, 8}},

    {13, nominal_current, D, {6, 7}},
    {13, max_current, D, {6, 7}},
    {13, coeff_transform_i, D, any, never, Extra::ratio_readable},
    {13, coeff_transform_u, D, any, never, Extra::ratio_readable},

    {14, differetial_current_curr_value, D, {6, 7}},
    {14, differetial_current_percent_current_value, D, {6, 7}},
    {14, differetial_current_percent_threschold, D, {6, 7}},
    {14, differetial_current_percent_threschold_by_time, D, {6, 7}},

    // In each group: event count, duration of the last event, total time, time of the last.
    {15, terminal_block_cover_event_count, D, {6, 7}},
    {15, terminal_block_cover_duration_last_event, D, {6, 7}},
    {15, terminal_block_cover_total_time_events, D, {6, 7}},
    {15, terminal_block_cover_time_last_event, D, {6, 7}},
    {15, meter_box_event_count, D, {6, 7}},
    {15, meter_box_duration_last_event, D, {6, 7}},
    {15, meter_box_total_time_events, D, {6, 7}},
    {15, meter_box_time_last_event, D, {6, 7}},
    {15, mag_fields_event_count, D, {6, 7}},
    {15, mag_fields_duration_last_event, D, {6, 7}},
    {15, mag_fields_total_time_events, D, {6, 7}},
    {15, mag_fields_time_last_event, D, {6, 7}},
    {15, radio_freq_fields_event_count, D, {8, 0}},
    {15, radio_freq_fields_duration_last_event, D, {8, 0}},
    {15, radio_freq_fields_total_time_events, D, {8, 0}},
    {15, radio_freq_fields_time_last_event, D, {8, 0}},

    // Each scaler before its value.
    {16, matched_voltage, D, {6, 7}},
    {16, threshold_voltage_for_fixing_power_interrut_scaler, D, {7, 8}},
    {16, threshold_voltage_for_fixing_power_interrut, D, {7, 8}},
    {16, threshold_fixing_overvoltage_scaler, D, {7, 8}},
    {16, threshold_fixing_overvoltage, D, {7, 8}},
    {16, threshold_fixing_low_voltage_scaler, D, {7, 8}},
    {16, threshold_fixing_low_voltage, D, {7, 8}},
    {16, threshold_fixing_over_tg_scaler, D, {7, 8}},
    {16, threshold_fixing_over_tg, D, {7, 8}},
    {16, threshold_fixing_koeff_nonsymmetric_voltages, D, {7, 8}},
    {16, total_time_U_deviation_for_period, D, {6, 9}},
    {16, overvoltage_count_for_period, D, {6, 9}},

    {17, iec104_asdu_common_address, T, {7, 2}},
    {17, telesignalisation_channel_settings, T, {7, 6}},

    {18, push_destination_and_method, D, {8, 0}},

    {19, server_system_title, D},
};

bool extra_holds(Extra extra, const ReadListContext &c)
{
    switch (extra) {
    case Extra::none:
        return true;
    case Extra::makers_meter:
        return c.meter_detected;
    // An undetected meter passes whatever its build. For a detected one both parts have to match:
    // three-phase build 3 passes, while three-phase build 4 and a build 3 of another phase type do
    // not.
    case Extra::ratio_readable: {
        const int build = c.phase_build.build;
        return !c.meter_detected
               || (c.phase_build.phase == METER_TYPE_3PH && (build == 2 || build == 3 || build == 6));
    }
    case Extra::spodes_version_set:
        return c.spodes_major > 0;
    case Extra::not_7_0:
        return !(c.version.major == 7 && c.version.minor == 0);
    }
    // Reached only by a value without a case above; its rows are then never requested.
    return false;
}

} // namespace

// Tells the caller whether to leave its list alone, add to it or replace it. Page 8 shows why this
// is asked apart from read_list: for an undetected meter the mode is untouched, although read_list
// would still return power_profile_interval, a plain GET with no version limit.
ReadListMode read_list_mode(int page, bool meter_detected)
{
    if (page == 2 || page == 11)
        return ReadListMode::untouched;
    if (page == 18 || page == 19)
        return ReadListMode::append;
    for (int makers : makers_groups)
        if (page == makers && !meter_detected)
            return ReadListMode::untouched;
    return ReadListMode::replace;
}

// Both parts are needed. A detected meter at 0.0 still goes through the version gates, and so does
// an undetected one that reports a version.
bool reads_without_version(const ReadListContext &context)
{
    return !context.meter_detected && context.version.major == 0 && context.version.minor == 0;
}

bool standard_group(int page)
{
    return std::find(std::begin(standard_groups), std::end(standard_groups), page)
           != std::end(standard_groups);
}

// Returns the page's rows that pass every filter, in table order; a page without rows gives an
// empty list. For a detected meter at 6.3, page 1 gives antenna_type,
// request_period_switch_near_connection and request_sending_Lumo_state, and the other rows fall to
// their version limits.
std::vector<meter_settings::RequestItem> read_list(int page, const ReadListContext &context)
{
    // The gates are the maker's firmware versions. Another maker's meter reports none: these
    // groups ask for every object they show, and the meter answers for what it holds.
    const bool ungated = reads_without_version(context) && standard_group(page);
    std::vector<meter_settings::RequestItem> items;
    for (const ReadRow &row : read_rows) {
        if (row.page != page)
            continue;
        if (!ungated && !context.version.is_at_least(row.from.major, row.from.minor))
            continue;
        if (!ungated && context.version.is_at_least(row.below.major, row.below.minor))
            continue;
        // Applied even when the version gates are lifted, as is the tunnel test below.
        if (!extra_holds(row.extra, context))
            continue;
        // Another maker's meter has no tunnel: its commands would only come back refused.
        if (row.tavro4 && !context.meter_detected)
            continue;
        items.push_back({row.info, row.tavro4});
    }
    return items;
}
