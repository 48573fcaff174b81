#pragma once

// The update and restart commands of the maker's command protocol, shared by every updater
// and by the meter restart. Each entry is the command's code as upper-case hexadecimal text;
// binary senders decode it, the modem board's text mode sends the text itself.

#include <QByteArray>

enum Fw_Update_Command : int {
    FW_CMD_PLAIN_START = 0, // EF30
    FW_CMD_PLAIN_VERIFY = 1, // EF32
    FW_CMD_IDENTIFICATION = 2, // EF06
    FW_CMD_RESTART = 3, // DA16F9B2: main controller, radio module, meter restart
    FW_CMD_RESET_INDEXES = 4, // D5
    FW_CMD_APPLY_BOOTLOADER = 5, // D8
    FW_CMD_WRITE = 6, // D4
    FW_CMD_READ_HEADER = 7, // D6
    FW_CMD_CHIP_WRITE = 8, // DA
    FW_CMD_CHIP_RESET_INDEXES = 9, // DB
    FW_CMD_CHIP_READ_HEADER = 10, // DC
    FW_CMD_CHIP_APPLY = 11, // DE
    FW_CMD_CHIP_RESTART = 12, // EF82AA55
    FW_CMD_MODULE_WRITE = 13, // B4
    FW_CMD_MODULE_RESET_INDEXES = 14, // B5
    FW_CMD_MODULE_READ_HEADER = 15, // B6
    FW_CMD_MODULE_APPLY = 16, // B8
    FW_CMD_RESTART_COPY = 17, // DA16F9B2
    FW_CMD_COUNT = 18,
};

// The text of a key of the table; a key outside 0..17 is a programming error (asserted; an
// empty text in release builds).
QByteArray fw_update_command_text(int key);
// The same decoded from hexadecimal.
QByteArray fw_update_command_bytes(int key);
