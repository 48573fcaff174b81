#pragma once

// Commands of the radio link page in the maker's protocol, as pure functions: the page builds
// them from these and hands them to the settings page, which sends them.

#include "common/types.h"
#include "dlms/request_catalogue.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

struct ConnectionModeCommand
{
    Info_Requesting_Data id = Info_Requesting_Data(0);
    QByteArray command; // table prefix plus any payload
};

// Id -> hexadecimal text of the command.
extern const QHash<int, QString> lumo_commands;

// The table's bytes of id; empty for an id the table lacks.
QByteArray lumo_command(Info_Requesting_Data id);

// EF 41, then the period and twice the period, each 16 bits low byte first; all zero when the
// switch to near connection is prohibited.
QByteArray period_switch_near_connection_command(uint16_t seconds, bool prohibited);
// Slider 0 internal (113), 1 external (114).
ConnectionModeCommand antenna_command(int slider);
// Slider 0 "on" (116), 1 "off" (115).
ConnectionModeCommand sending_state_command(int slider);

// The gateway's four commands with their payloads.
QByteArray gate_rate_command(uint16_t rate);
QByteArray gate_ul_frequency_command(uint32_t hz);
// Bit 3 (fixed rate) cleared, bit 8 set.
QByteArray gate_flags_command(uint16_t lumo_flags);

// What a speed write before 6.4 sends: slider 1 accelerated, 0 standard.
QList<ConnectionModeCommand> speed_mode_chain(int slider);

struct GateParams
{
    uint16_t rate = 0;
    uint32_t ul_frequency = 0;
    uint16_t lumo_flags = 0;
};
// What a mode write from 6.4 sends for the mode code; empty for a mode that cannot be written
// (129, the gateway mode before 6.9, an unknown code).
QList<ConnectionModeCommand> mode_chain_v64(int code, Version_Communication_Soft version,
                                            const GateParams &gate);
