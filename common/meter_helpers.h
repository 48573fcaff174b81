#pragma once

// Meter phase and build helpers, firmware file-name prefixes, radio message state names,
// the radio-link state reader and the firmware header comparison.

#include "common/types.h"

#include <QByteArray>
#include <QChar>
#include <QString>
#include <cstdint>

// "a.b.c.d": phase from a (1 -> 49, 3 -> 51, 0 -> 0), build from b (0..6 or 9); anything else
// gives {0, 0}.
Meter_Phase_Build_Types phase_build_from_version(const QByteArray &text);
// The text form: at least two parts "a.b..."; phase "1" -> 49, "3" -> 51, build "1".."6" or
// "9"; each part that is anything else gives 0 for its field alone.
Meter_Phase_Build_Types phase_build_from_version(const QString &text);
// prefix + "1"/"3" by phase + separator (unless null) + build: ("tl", 49, 2) gives "tl12".
QString phase_build_file_prefix(const QString &prefix, Meter_type phase, int build,
                                QChar separator = QChar());
// prefix + "1"/"2" by hardware version + separator (unless null).
QString hw_version_file_prefix(int hw_version, const QString &prefix, QChar separator = QChar());
// 49 "1ph", 51 "3ph", anything else "unknown".
QString meter_type_to_text(Meter_type type);
// "1ph" 49, "3ph" 51, anything else 0.
Meter_type meter_type_from_text(const QString &text);

// State of a downlink packet reported by the v5 USB radio modem.
QString message_state_name(int state);

// The 52 bytes after the first byte of the reply; a shorter reply gives a zeroed record and
// ok = false.
lumo_state_t lumo_state_from_bytes(const QByteArray &reply, bool *ok = nullptr);

// The 20-byte header of a firmware image.
struct FirmwareHeader
{
    uint16_t word1 = 0;
    uint16_t word2 = 0;
    uint32_t start_address = 0;
    uint32_t end_address = 0;
    uint16_t image_crc = 0;
    uint32_t reserved = 0;
    uint16_t header_crc = 0;
};
// Every field but the reserved word equal.
bool firmware_version_equal(const FirmwareHeader &l, const FirmwareHeader &r);
// The same over the raw headers as the device and the update file hold them: bytes 14..17
// (the reserved word) are skipped; fewer than 20 bytes never compare equal.
bool firmware_version_equal(const QByteArray &l, const QByteArray &r);

// One debug line.
void debug_print(const QString &text);
