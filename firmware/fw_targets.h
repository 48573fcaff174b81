#pragma once

// The four update targets: their command codes, block sizes, header addresses and restart
// commands.

#include "common/types.h"
#include "firmware/fw_types.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <cstdint>

// Texts of the page's target combo, by target value.
extern const QStringList fw_target_names;

// The command-table key a D-family step asks for (reset, apply, write, read header) turned
// into the key of the target: with the measuring-chip permission on, the measuring chip and
// the external module have codes of their own.
int remap_command(Firmware_Target target, int key, bool measuring_chip_permission);

// Start address of the plain and talmirfix headers.
uint32_t diff_start_address(Firmware_Target target, const Version_Communication_Soft &version);
// Where the device may keep a stored header, in the order they are read.
QList<uint32_t> header_read_addresses(Firmware_Target target, const Version_Communication_Soft &version);
// Size of a D-family data block.
int fw_block_size(Firmware_Target target);
// Command-table key of the restart command; -1 when the target has none.
int fw_restart_command_key(Firmware_Target target);
// True when the target's commands travel through the DLMS tunnel, false for pseudo-HDLC
// frames (or the radio-module connector).
bool fw_target_uses_tunnel(Firmware_Target target);
