#pragma once

// The CRC-16 variants of the system. Bytes count as unsigned.

#include <QByteArray>
#include <cstdint>

// CRC-16/XMODEM: poly 0x1021, init 0, not reflected, no final XOR (firmware images, headers).
// An empty range, or an end that is not after the begin, gives 0.
uint16_t crc16_xmodem(const char *begin, const char *end);
uint16_t crc16_xmodem(const QByteArray &bytes);

// CRC-16/X.25: poly 0x1021 reflected, init 0xFFFF, final XOR 0xFFFF (pseudo-HDLC frames,
// firmware blocks). Length 0 gives 0.
uint16_t crc16_x25(const uint8_t *bytes, int length);
uint16_t crc16_x25(const QByteArray &bytes);
// One table step without the initial value and the final complement, for writers that seed,
// step and complement themselves.
uint16_t crc16_x25_update(uint16_t crc, uint8_t byte);

// CRC-16/MODBUS: poly 0x8005 reflected (0xA001), init 0xFFFF, no final XOR (the modem
// board's TCP frames). Length 0 gives 0xFFFF.
uint16_t crc16_modbus(const uint8_t *bytes, int length);
uint16_t crc16_modbus(const QByteArray &bytes);
// One byte folded into a running value, for writers that stuff as they go.
uint16_t crc16_modbus_update(uint16_t crc, uint8_t byte);
