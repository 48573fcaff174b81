#pragma once

// Byte and file forms of the IEC 60870-5-104 pages: the parameters record of command EF86,
// the telesignal channel record of EF52, the units byte and the IEC parameters file.

#include "common/types.h"

#include <QByteArray>
#include <QJsonObject>
#include <array>
#include <cstdint>
#include <optional>

struct IecAperture
{
    float delta = 0;
    float percent = 0;
};

constexpr int IEC_APERTURE_ROWS = 5;

struct IecParamsRecord
{
    uint16_t asdu = 1;
    float current_ratio = 1;
    float voltage_ratio = 1;
    uint64_t ts_inversion_mask = 0;
    std::array<IecAperture, IEC_APERTURE_ROWS> apertures{};
    uint8_t units = 0;
    uint64_t send_filter_mask = 0;
};

// Record lengths: 59 bytes, 67 from 7.6 (the filter mask appended).
constexpr int IEC_RECORD_SIZE = 59;
constexpr int IEC_RECORD_SIZE_WITH_FILTER = 67;

// All numbers, floats included, most significant byte first.
QByteArray pack_iec_record(const IecParamsRecord &record, bool with_filter);
// The fields after the ASDU are read only when the record is long enough for with_filter.
IecParamsRecord unpack_iec_record(const QByteArray &payload, bool with_filter);

struct TsChannelSettings
{
    bool polling = false;
    int channel = 1; // 1 to 48: four groups of twelve
};
QByteArray pack_ts_channel_record(const TsChannelSettings &settings);
// Nothing for a record shorter than three bytes or naming no channel of 1 to 48.
std::optional<TsChannelSettings> unpack_ts_channel_record(const QByteArray &payload);

// Bit 0 the voltage unit, bits 1 and 2 the power unit.
uint8_t iec_units_byte(int voltage_unit, int power_unit);
int iec_voltage_unit(uint8_t units);
int iec_power_unit(uint8_t units);

// The IEC parameters file. Masks are numbers up to 2^53 and decimal strings above, so that
// every bit survives; reading takes both.
QJsonObject iec_file_object(const IecParamsRecord &record);
// Missing keys count as 0; apertures gives the rows the file names (others untouched).
struct IecFileValues
{
    float current_ratio = 0;
    float voltage_ratio = 0;
    uint8_t units = 0;
    uint64_t ts_inversion_mask = 0;
    std::array<std::optional<IecAperture>, IEC_APERTURE_ROWS> apertures{};
    uint64_t send_filter_mask = 0;
};
IecFileValues parse_iec_file(const QByteArray &contents);
