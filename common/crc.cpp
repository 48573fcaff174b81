/*
 * Computes three CRC-16 variants over byte ranges. X.25 goes through a table built at compile
 * time, while the other two work bit by bit. The X.25 and MODBUS loops call the same update steps
 * that are offered to outside writers, so a change to a step changes both uses.
 */
#include "common/crc.h"

#include <array>

namespace {
constexpr std::array<uint16_t, 256> make_x25_table()
{
    std::array<uint16_t, 256> table{};
    for (int i = 0; i < 256; ++i) {
        uint16_t crc = uint16_t(i);
        // Index 1, for example, becomes 0x8408 in the first step, 0x1081 after the fourth, 0x8C48
        // in the fifth and 0x1189 after the eighth.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? uint16_t(crc >> 1 ^ 0x8408) : uint16_t(crc >> 1);
        table[size_t(i)] = crc;
    }
    return table;
}
constexpr std::array<uint16_t, 256> x25_table = make_x25_table();
static_assert(x25_table[1] == 0x1189 && x25_table[3] == 0x329B, "reflected 0x1021 table");
} // namespace

uint16_t crc16_xmodem(const char *begin, const char *end)
{
    uint16_t crc = 0;
    // An end before the begin is an empty range, not a walk through memory.
    for (const char *p = begin; p < end; ++p) {
        // The register shifts left, so the byte enters at the top and bit 15 decides each step.
        crc ^= uint16_t(static_cast<uint8_t>(*p) << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t(crc << 1 ^ 0x1021) : uint16_t(crc << 1);
    }
    return crc;
}

uint16_t crc16_xmodem(const QByteArray &bytes)
{
    return crc16_xmodem(bytes.constData(), bytes.constData() + bytes.size());
}

uint16_t crc16_x25_update(uint16_t crc, uint8_t byte)
{
    return uint16_t(crc >> 8 ^ x25_table[(crc ^ byte) & 0xFF]);
}

uint16_t crc16_x25(const uint8_t *bytes, int length)
{
    // The loop would give 0 for no bytes as well, since the complement of 0xFFFF is 0.
    if (length <= 0)
        return 0;
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
        crc = crc16_x25_update(crc, bytes[i]);
    return uint16_t(~crc);
}

uint16_t crc16_x25(const QByteArray &bytes)
{
    return crc16_x25(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
}

uint16_t crc16_modbus_update(uint16_t crc, uint8_t byte)
{
    crc ^= byte;
    for (int bit = 0; bit < 8; ++bit)
        crc = (crc & 1) ? uint16_t(crc >> 1 ^ 0xA001) : uint16_t(crc >> 1);
    return crc;
}

uint16_t crc16_modbus(const uint8_t *bytes, int length)
{
    uint16_t crc = 0xFFFF;
    for (int i = 0; i < length; ++i)
        crc = crc16_modbus_update(crc, bytes[i]);
    return crc;
}

uint16_t crc16_modbus(const QByteArray &bytes)
{
    return crc16_modbus(reinterpret_cast<const uint8_t *>(bytes.constData()), bytes.size());
}
