/*
 * Looks up what differs between the update targets: command keys, header addresses, block size,
 * restart key and transport. The functions keep no state. For the main controller the addresses
 * also depend on the device version, which therefore has to be known before a header is built or
 * read.
 */
#include "firmware/fw_targets.h"

#include "common/fw_update_commands.h"

// Source texts: the list is made before a translation is installed (context widget_update_fw).
const QStringList fw_target_names = {
    QStringLiteral("Nuvoton"),
    QString::fromUtf8(QT_TRANSLATE_NOOP("widget_update_fw", "Rarer-измеритель")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("widget_update_fw", "Универсальный внешний модуль")),
    QString::fromUtf8(QT_TRANSLATE_NOOP("widget_update_fw", "МС Lumo")),
};

// With the permission on, FW_CMD_WRITE for the measuring chip becomes FW_CMD_CHIP_WRITE. Other
// keys, and all keys of the main controller and radio module, come back unchanged.
int remap_command(Firmware_Target target, int key, bool measuring_chip_permission)
{
    if (!measuring_chip_permission)
        return key;
    if (target != Firmware_Target::measuring_chip && target != Firmware_Target::external_module)
        return key;
    const bool chip = target == Firmware_Target::measuring_chip;
    switch (key) {
    case FW_CMD_RESET_INDEXES: return chip ? FW_CMD_CHIP_RESET_INDEXES : FW_CMD_MODULE_RESET_INDEXES;
    case FW_CMD_APPLY_BOOTLOADER: return chip ? FW_CMD_CHIP_APPLY : FW_CMD_MODULE_APPLY;
    case FW_CMD_WRITE: return chip ? FW_CMD_CHIP_WRITE : FW_CMD_MODULE_WRITE;
    case FW_CMD_READ_HEADER: return chip ? FW_CMD_CHIP_READ_HEADER : FW_CMD_MODULE_READ_HEADER;
    default: return key;
    }
}

uint32_t diff_start_address(Firmware_Target target, const Version_Communication_Soft &version)
{
    switch (target) {
    case Firmware_Target::main_controller: return version.is_at_least(7, 0) ? 0x00001000u : 0x08001000u;
    case Firmware_Target::measuring_chip:
    case Firmware_Target::external_module: return 0x00002000u;
    case Firmware_Target::radio_module: return 0x00001000u;
    }
    // Reached only by a value outside the enumerators.
    return 0;
}

QList<uint32_t> header_read_addresses(Firmware_Target target, const Version_Communication_Soft &version)
{
    switch (target) {
    case Firmware_Target::main_controller:
        if (version.is_at_least(7, 0))
            return {0x3C0000u};
        // Two candidates: the conversation reads the second when the first gives no header to
        // resume from.
        if (version.is_at_least(6, 0))
            return {0x3D0000u, 0x3E0000u};
        return {0x060000u};
    case Firmware_Target::measuring_chip: return {0x040000u};
    case Firmware_Target::external_module: return {0x020000u};
    case Firmware_Target::radio_module: return {0x3C0000u};
    }
    return {};
}

int fw_block_size(Firmware_Target target)
{
    // Block index, offset and resume point are all computed from this size, so it has to stay the
    // same throughout a write.
    return target == Firmware_Target::radio_module ? 220 : 80;
}

int fw_restart_command_key(Firmware_Target target)
{
    switch (target) {
    case Firmware_Target::main_controller:
    case Firmware_Target::radio_module: return FW_CMD_RESTART;
    case Firmware_Target::measuring_chip: return FW_CMD_CHIP_RESTART;
    // The conversation's check packet for this module is the one that restarts it, so no separate
    // command follows.
    case Firmware_Target::external_module: return -1;
    }
    return -1;
}

bool fw_target_uses_tunnel(Firmware_Target target)
{
    return target == Firmware_Target::main_controller || target == Firmware_Target::external_module;
}
