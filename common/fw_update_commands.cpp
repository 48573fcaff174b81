/*
 * Keeps the command codes as hex text and returns them as that text or decoded to bytes.
 */
#include "common/fw_update_commands.h"

#include <QtGlobal>

namespace {
// The key is the index, so the order here has to follow Fw_Update_Command.
const char *const command_texts[FW_CMD_COUNT] = {
    "EF30", "EF32", "EF06", "DA16F9B2", "D5", "D8", "D4", "D6", "DA",
    "DB",   "DC",   "DE",   "EF82AA55", "B4", "B5", "B6", "B8", "DA16F9B2",
};
} // namespace

QByteArray fw_update_command_text(int key)
{
    Q_ASSERT_X(key >= 0 && key < FW_CMD_COUNT, "fw_update_command_text", "key not in the table");
    if (key < 0 || key >= FW_CMD_COUNT)
        return {};
    return QByteArray(command_texts[key]);
}

QByteArray fw_update_command_bytes(int key)
{
    return QByteArray::fromHex(fw_update_command_text(key));
}
