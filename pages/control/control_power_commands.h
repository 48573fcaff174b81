#pragma once

// Byte forms of the load control page: the power limiter commands, the relay timer records
// and the pair of meter values behind the cover and terminal-block option.

#include "pages/control/scheduler_params.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

// Power limiter attributes the page writes.
enum PowerLimiterAttribute : uint8_t {
    POWER_LIMITER_MAX_POWER = 3,
    POWER_LIMITER_PERIOD = 6,
    POWER_LIMITER_TIME_FOR_ENABLE = 7,
};

// ED 91 00 <attribute> 12 <value, most significant byte first>.
QByteArray power_limiter_command(PowerLimiterAttribute attribute, uint16_t value);

// EF 51 <timer 0-3>: the read command of one relay timer.
QByteArray scheduler_read_command(uint8_t timer);
// The 16-byte write of a record produced by a box (index 1 to 4); empty for any other index.
QByteArray scheduler_write_command(const SchedulerParams &params);
// The meter's 16-byte answer; nothing when it is short or not a timer answer.
std::optional<SchedulerParams> parse_scheduler_answer(const QByteArray &answer);

// Cover and terminal-block option 0-4 from the value of the event filter and the first
// element of the monitor's list (-1 when the list is empty).
int terminal_block_option(int filter_value, int monitor_first);
struct TerminalBlockValues
{
    int filter_value = 0;
    std::optional<int> monitor_first; // nothing: the monitor is not written
};
TerminalBlockValues terminal_block_values(int option);
