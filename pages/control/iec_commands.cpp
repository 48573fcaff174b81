/*
 * Converts IEC parameter and telesignal channel records between structs, big-endian byte strings
 * and JSON. Packing appends the fields in wire order, and unpacking reads the same fields at fixed
 * offsets, so a change to one side must be made in the other. The JSON pair shares the mask
 * helpers, which keep 64-bit masks exact although JSON numbers are handled as doubles.
 */
#include "pages/control/iec_commands.h"

#include "common/byte_order.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QtEndian>
#include <cstring>
#include <map>

namespace {

// Copies the bit pattern through memcpy, because reading a float through an integer pointer is
// undefined in C++.
void append_float(QByteArray &bytes, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    append_be(bytes, bits, 4);
}

float read_float(const uchar *p)
{
    const uint32_t bits = qFromBigEndian<quint32>(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

// Above 2^53 a double can no longer hold every integer: 2^53 + 1 would be rounded and lose its
// lowest bit, so such a mask is written as the string "9007199254740993".
const qint64 largest_exact_double = qint64(1) << 53;

QJsonValue mask_value(uint64_t mask)
{
    if (mask <= uint64_t(largest_exact_double))
        return QJsonValue(double(mask));
    return QJsonValue(QString::number(mask));
}

// Accepts both forms mask_value writes. Text that is not a whole decimal number, or does not fit
// in 64 bits, gives 0.
uint64_t read_mask(const QJsonValue &v)
{
    if (v.isString()) {
        bool ok = false;
        const uint64_t mask = v.toString().toULongLong(&ok);
        return ok ? mask : 0;
    }
    const double d = v.toDouble();
    // Written as a negation so that NaN is caught together with zero and negative numbers.
    if (!(d > 0))
        return 0;
    // The literal rounds to 2^64 as a double. Converting a value that large to uint64_t is
    // undefined, so it is capped first.
    if (d >= 18446744073709551615.0)
        return UINT64_MAX;
    return uint64_t(d);
}

} // namespace

// The length adds up to 2 + 4 + 4 + 8 + 5 * 8 + 1 = 59 bytes, and the filter mask brings it to 67.
QByteArray pack_iec_record(const IecParamsRecord &r, bool with_filter)
{
    QByteArray bytes;
    append_be(bytes, r.asdu, 2);
    append_float(bytes, r.current_ratio);
    append_float(bytes, r.voltage_ratio);
    append_be(bytes, r.ts_inversion_mask, 8);
    for (const IecAperture &a : r.apertures) {
        append_float(bytes, a.delta);
        append_float(bytes, a.percent);
    }
    bytes.append(char(r.units));
    if (with_filter)
        append_be(bytes, r.send_filter_mask, 8);
    return bytes;
}

IecParamsRecord unpack_iec_record(const QByteArray &payload, bool with_filter)
{
    IecParamsRecord r;
    const auto *p = reinterpret_cast<const uchar *>(payload.constData());
    if (payload.size() >= 2)
        r.asdu = qFromBigEndian<quint16>(p);
    // A short payload keeps the ASDU just read and leaves the other fields at the struct's
    // defaults.
    if (payload.size() < IEC_RECORD_SIZE)
        return r;
    r.current_ratio = read_float(p + 2);
    r.voltage_ratio = read_float(p + 6);
    r.ts_inversion_mask = qFromBigEndian<quint64>(p + 10);
    // Each row takes eight bytes from offset 18, so row 4 has its percent at 54 to 57, right
    // before the units byte at 58.
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row) {
        r.apertures[size_t(row)].delta = read_float(p + 18 + 8 * row);
        r.apertures[size_t(row)].percent = read_float(p + 22 + 8 * row);
    }
    r.units = p[58];
    // With 59 to 66 bytes the mask stays 0 while the rest of the record is still filled.
    if (with_filter && payload.size() >= IEC_RECORD_SIZE_WITH_FILTER)
        r.send_filter_mask = qFromBigEndian<quint64>(p + 59);
    return r;
}

QByteArray pack_ts_channel_record(const TsChannelSettings &s)
{
    // Out-of-range channels are clamped to 1 or 48. Channel 30 has index 29 and is sent as group
    // 2, position 5.
    const int index = qBound(1, s.channel, 48) - 1;
    QByteArray bytes;
    bytes.append(char(s.polling ? 0 : 1));
    bytes.append(char(index / 12));
    bytes.append(char(index % 12));
    return bytes;
}

std::optional<TsChannelSettings> unpack_ts_channel_record(const QByteArray &payload)
{
    // Four groups of twelve: a record naming no channel of them is not shown as another one.
    if (payload.size() <= 2 || uint8_t(payload[1]) > 3 || uint8_t(payload[2]) > 11)
        return std::nullopt;
    TsChannelSettings s;
    // The flag is inverted on the wire: 0 means polling is on, and any other value reads as off.
    s.polling = payload[0] == 0;
    s.channel = uint8_t(payload[1]) * 12 + uint8_t(payload[2]) + 1;
    return s;
}

uint8_t iec_units_byte(int voltage_unit, int power_unit)
{
    // Kilovolts (1) with power unit 2 give (2 << 1) | 1 = 5. Higher bits of either argument are
    // masked off so that they cannot spill into the other field.
    return uint8_t(((power_unit & 3) << 1) | (voltage_unit & 1));
}

int iec_voltage_unit(uint8_t units)
{
    return units & 1;
}

int iec_power_unit(uint8_t units)
{
    return (units >> 1) & 3;
}

// The ASDU is left out of the file. Aperture rows are keyed by their number, "0" to "4".
QJsonObject iec_file_object(const IecParamsRecord &r)
{
    QJsonObject apertures;
    for (int row = 0; row < IEC_APERTURE_ROWS; ++row) {
        QJsonObject pair;
        pair.insert(QStringLiteral("delta"), double(r.apertures[size_t(row)].delta));
        pair.insert(QStringLiteral("percent"), double(r.apertures[size_t(row)].percent));
        apertures.insert(QString::number(row), pair);
    }
    QJsonObject root;
    root.insert(QStringLiteral("coeff_transformI"), double(r.current_ratio));
    root.insert(QStringLiteral("coeff_transformU"), double(r.voltage_ratio));
    root.insert(QStringLiteral("UP_units"), int(r.units));
    root.insert(QStringLiteral("ts_inv"), mask_value(r.ts_inversion_mask));
    root.insert(QStringLiteral("apertures"), apertures);
    root.insert(QStringLiteral("send_to_scada"), mask_value(r.send_filter_mask));
    return root;
}

IecFileValues parse_iec_file(const QByteArray &contents)
{
    const QJsonObject root = QJsonDocument::fromJson(contents).object();
    IecFileValues v;
    v.current_ratio = float(root.value(QStringLiteral("coeff_transformI")).toDouble());
    v.voltage_ratio = float(root.value(QStringLiteral("coeff_transformU")).toDouble());
    v.units = uint8_t(read_mask(root.value(QStringLiteral("UP_units"))) & 0xFF);
    v.ts_inversion_mask = read_mask(root.value(QStringLiteral("ts_inv")));
    // Members in ascending order of their number; a later one wins for the same row.
    const QJsonObject apertures = root.value(QStringLiteral("apertures")).toObject();
    // Keys such as "01" and "1" both mean row 1. The multimap keeps equal rows in the order they
    // were inserted, so the last one visited overwrites the earlier.
    std::multimap<int, QJsonObject> rows;
    for (auto it = apertures.begin(); it != apertures.end(); ++it)
        rows.emplace(it.key().toInt(), it.value().toObject());
    for (const auto &[row, pair] : rows) {
        if (row < 0 || row >= IEC_APERTURE_ROWS)
            continue;
        v.apertures[size_t(row)] = IecAperture{float(pair.value(QStringLiteral("delta")).toDouble()),
                                               float(pair.value(QStringLiteral("percent")).toDouble())};
    }
    v.send_filter_mask = read_mask(root.value(QStringLiteral("send_to_scada")));
    return v;
}
