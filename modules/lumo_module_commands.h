#pragma once

// The Lumo radio module's own commands, sent raw (no pseudo-HDLC frame) through the network
// server, and the module's codes of the RS-485 baud rates.

#include <QByteArray>
#include <QList>
#include <QMap>

enum LumoModuleCommand {
    LUMO_MODULE_INFO = 0,
    LUMO_METER_PASSWORD = 1,
    LUMO_METER_ADDRESS = 2,
    LUMO_RS485_SETTINGS = 3,
    LUMO_WORK_MODE = 4,
    LUMO_MODULE_FLAGS = 5,
    LUMO_REBOOT = 6,
    LUMO_DAY_PROFILE_ATTEMPTS = 7,
};

// Command key to command bytes; a read sends the bytes alone.
extern const QMap<int, QByteArray> lumo_module_commands;

// Baud code to baud rate, 0 (300) to 9 (115200).
extern const QMap<int, uint> lumo_baud_codes;

// The code of a rate; -1 when the module has none for it.
int lumo_baud_code(uint baud);

struct LumoModuleRequest
{
    int command = LUMO_MODULE_INFO; // key into lumo_module_commands
    QByteArray frame; // the bytes sent
};
