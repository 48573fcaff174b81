#pragma once

// IPv4 addresses as text and numbers, and the HDLC server address of a meter number.

#include <QString>
#include <cstdint>

// The whole text is four decimal octets 0..255 (leading zeros allowed) joined by ".".
bool is_valid_ipv4(const QString &text);
// Most significant byte first; 0 gives an empty text.
QString ipv4_to_string(uint32_t address);
// Fewer than four parts give 0; a part that is not a number counts 0; parts after the fourth
// are ignored.
uint32_t ipv4_from_string(const QString &text);

// Physical part of the meter's HDLC server address: 16..16380.
int hdlc_address_from_meter_number(uint32_t meter_number);
