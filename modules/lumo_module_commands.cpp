/*
 * Defines the two tables behind the Lumo page's frames, command bytes by key and baud rates by
 * code, plus the reverse lookup from a rate to its code.
 */
#include "modules/lumo_module_commands.h"

const QMap<int, QByteArray> lumo_module_commands{
    {LUMO_MODULE_INFO, QByteArray::fromHex("EF06")},
    {LUMO_METER_PASSWORD, QByteArray::fromHex("EF23")},
    {LUMO_METER_ADDRESS, QByteArray::fromHex("EF88")},
    {LUMO_RS485_SETTINGS, QByteArray::fromHex("EF8B")},
    {LUMO_WORK_MODE, QByteArray::fromHex("EF89")},
    {LUMO_MODULE_FLAGS, QByteArray::fromHex("EF8A")},
    {LUMO_REBOOT, QByteArray::fromHex("DA16F9B2")},
    {LUMO_DAY_PROFILE_ATTEMPTS, QByteArray::fromHex("ED4060501102")},
};

const QMap<int, uint> lumo_baud_codes{
    {0, 300},  {1, 600},   {2, 1200},  {3, 2400},  {4, 4800},
    {5, 9600}, {6, 19200}, {7, 38400}, {8, 57600}, {9, 115200},
};

int lumo_baud_code(uint baud)
{
    // A linear scan over the table's values: 9600 gives 5, while 14400 matches nothing and falls
    // through.
    for (auto it = lumo_baud_codes.cbegin(); it != lumo_baud_codes.cend(); ++it)
        if (it.value() == baud)
            return it.key();
    return -1;
}
