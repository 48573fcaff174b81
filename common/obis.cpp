/*
 * Converts OBIS codes between the struct, dotted text, raw bytes and the three short forms.
 * encode_short_obis picks a length by packing and then unpacking again, so the unpack functions
 * decide what each form can hold, while decode_short_obis finds the length again from the top two
 * bits of the lead byte. The pack functions mask fields without reporting a loss, and a failed
 * unpack yields the all-zero code, so only the comparison in the encoder shows whether a form
 * fits.
 */
#include "common/obis.h"

#include "common/byte_order.h"

#include <QStringList>

#include <cstring>

namespace {
QByteArray from_list(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}
} // namespace

QString obis_to_string(const OBIS &o)
{
    return QStringLiteral("%1.%2.%3.%4.%5.%6").arg(o.a).arg(o.b).arg(o.c).arg(o.d).arg(o.e).arg(o.f);
}

QString obis_hex_to_string(const QString &hex)
{
    // fromHex skips characters that are not hex digits, so "01 00 01 08 00 FF" gives
    // "1.0.1.8.0.255" just as the unspaced text does.
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    if (bytes.size() < 6)
        return QString();
    return obis_to_string(OBIS{byte_at(bytes, 0), byte_at(bytes, 1), byte_at(bytes, 2), byte_at(bytes, 3),
                               byte_at(bytes, 4), byte_at(bytes, 5)});
}

QByteArray obis_to_bytes(const OBIS &o)
{
    return from_list({o.a, o.b, o.c, o.d, o.e, o.f});
}

OBIS obis_from_string(const QString &text, bool *ok)
{
    // Empty parts are kept, so "1.0..8.0.255" still counts six parts and fails as a non-number at
    // the third.
    const QStringList parts = text.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() != 6) {
        if (ok)
            *ok = false;
        return OBIS{};
    }
    uint8_t bytes[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool number = false;
        const uint value = parts[i].toUInt(&number, 10);
        // toUInt gives 0 on failure, and that 0 is stored when no ok was passed. With ok, the
        // bytes read so far are returned and the rest stay 0.
        if (!number && ok) {
            *ok = false;
            return OBIS{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
        }
        // A number above 255 wraps and is no error: 257 is stored as 1.
        bytes[i] = static_cast<uint8_t>(value & 0xFF);
    }
    if (ok)
        *ok = true;
    return OBIS{bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]};
}

QByteArray obis_string_to_bytes(const QString &text)
{
    return obis_to_bytes(obis_from_string(text));
}

QByteArray short_obis_pack2(const OBIS &o)
{
    // 1.0.1.8.0.255 packs to 0x81, 0x88: D gives 8 << 4 = 0x80 and A adds 0x08.
    return from_list({0x80 | (o.c & 0x7F), (o.d & 0x0F) << 4 | (o.a & 0x01) << 3 | (o.e & 0x07)});
}

QByteArray short_obis_pack4(const OBIS &o)
{
    return from_list({0x40 | (o.a & 0x07) << 3 | (o.b & 0x07), o.c, o.d, o.e});
}

QByteArray short_obis_pack6(const OBIS &o)
{
    return from_list({o.a & 0x3F, o.b, o.c, o.d, o.e, o.f});
}

OBIS short_obis_unpack2(const QByteArray &bytes)
{
    if (bytes.size() < 2 || (byte_at(bytes, 0) & 0x80) != 0x80)
        return OBIS{};
    const uint8_t b1 = byte_at(bytes, 1);
    return OBIS{uint8_t(b1 >> 3 & 0x01), 0, uint8_t(byte_at(bytes, 0) & 0x7F), uint8_t(b1 >> 4),
                uint8_t(b1 & 0x07), 255};
}

OBIS short_obis_unpack4(const QByteArray &bytes)
{
    if (bytes.size() < 4 || (byte_at(bytes, 0) & 0xC0) != 0x40)
        return OBIS{};
    const uint8_t b0 = byte_at(bytes, 0);
    return OBIS{uint8_t(b0 >> 3 & 0x07), uint8_t(b0 & 0x07), byte_at(bytes, 1), byte_at(bytes, 2),
                byte_at(bytes, 3), 255};
}

OBIS short_obis_unpack6(const QByteArray &bytes)
{
    if (bytes.size() < 6 || (byte_at(bytes, 0) & 0xC0) != 0x00)
        return OBIS{};
    return OBIS{byte_at(bytes, 0), byte_at(bytes, 1), byte_at(bytes, 2), byte_at(bytes, 3), byte_at(bytes, 4),
                byte_at(bytes, 5)};
}

int encode_short_obis(const OBIS &obis, uint8_t *out)
{
    // Its lead byte would read as a shorter form, so it could never come back.
    if (obis.a >= 64)
        return 0;
    // 1.0.94.7.8.255 fails the two-byte form because E = 8 is masked to 0, and goes out as 0x48,
    // 0x5E, 0x07, 0x08. 1.0.1.8.0.1 needs six bytes, since both shorter forms read F back as 255.
    QByteArray form = short_obis_pack2(obis);
    if (!obis_equal(short_obis_unpack2(form), obis)) {
        form = short_obis_pack4(obis);
        if (!obis_equal(short_obis_unpack4(form), obis))
            form = short_obis_pack6(obis);
    }
    std::memcpy(out, form.constData(), size_t(form.size()));
    return form.size();
}

int decode_short_obis(const uint8_t *in, int size, OBIS &out)
{
    out = OBIS{};
    if (size < 1)
        return 0;
    // Bit 7 is tested first, because when it is set bit 6 belongs to C: 0xE3 leads a two-byte form
    // with C = 99.
    const int length = (in[0] & 0x80) ? 2 : (in[0] & 0x40) ? 4 : 6;
    if (size < length)
        return 0;
    const QByteArray form(reinterpret_cast<const char *>(in), length);
    out = length == 2 ? short_obis_unpack2(form)
          : length == 4 ? short_obis_unpack4(form)
                        : short_obis_unpack6(form);
    return length;
}
