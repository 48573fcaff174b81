#pragma once

// OBIS codes as text and bytes, and the 2/4/6-byte short forms of the maker's protocol.

#include <QByteArray>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <cstdint>

struct OBIS
{
    uint8_t a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
};

inline bool obis_equal(const OBIS &l, const OBIS &r)
{
    return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.e == r.e && l.f == r.f;
}
// A..E equal; F ignored.
inline bool obis_equal5(const OBIS &l, const OBIS &r)
{
    return l.a == r.a && l.b == r.b && l.c == r.c && l.d == r.d && l.e == r.e;
}
inline bool operator==(const OBIS &l, const OBIS &r)
{
    return obis_equal(l, r);
}
inline bool operator!=(const OBIS &l, const OBIS &r)
{
    return !obis_equal(l, r);
}

// The six bytes as one 48-bit number, A most significant: the order of maps keyed by OBIS.
inline uint64_t obis_key(const OBIS &o)
{
    return uint64_t(o.a) << 40 | uint64_t(o.b) << 32 | uint64_t(o.c) << 24 | uint64_t(o.d) << 16
           | uint64_t(o.e) << 8 | uint64_t(o.f);
}
inline bool operator<(const OBIS &l, const OBIS &r)
{
    return obis_key(l) < obis_key(r);
}

// QMap<OBIS, QVariant> (the extra values of a journal record) follows from it; both are
// registered by register_common_meta_types().
Q_DECLARE_METATYPE(OBIS)

// "A.B.C.D.E.F" in decimal.
QString obis_to_string(const OBIS &obis);
// The first six bytes of a hex text as "A.B.C.D.E.F"; fewer than six bytes give an empty text.
QString obis_hex_to_string(const QString &hex);
QByteArray obis_to_bytes(const OBIS &obis);
// Exactly six dot-separated parts, each byte the low 8 bits of a decimal number.
// With `ok` given, reading stops at the first part that is not a number (ok = false);
// without it such a part counts 0. A text without six parts gives the all-zero code.
OBIS obis_from_string(const QString &text, bool *ok = nullptr);
QByteArray obis_string_to_bytes(const QString &text);

// Short forms: the lead byte tells the form.
//   2 bytes: 0x80 | C, D << 4 | A << 3 | E   (A 0..1, C 0..127, D 0..15, E 0..7; B = 0, F = 255)
//   4 bytes: 0x40 | A << 3 | B, C, D, E      (A 0..7, B 0..7; F = 255)
//   6 bytes: A, B, C, D, E, F                (A 0..63)
constexpr int short_obis_max_size = 6;

// Writes the shortest form that decodes back to the same code into `out` (room for six bytes)
// and returns its length. An OBIS whose A is 64 or more fits no form: returns 0, writes nothing.
int encode_short_obis(const OBIS &obis, uint8_t *out);
// Reads one short form from `in` (`size` bytes available) and returns the bytes used,
// or 0 when the form does not fit in `size` (then `out` is the all-zero code).
int decode_short_obis(const uint8_t *in, int size, OBIS &out);

// One form each; fields masked to the form's widths.
QByteArray short_obis_pack2(const OBIS &obis);
QByteArray short_obis_pack4(const OBIS &obis);
QByteArray short_obis_pack6(const OBIS &obis);
// A lead byte of another form, or too few bytes, gives the all-zero code.
OBIS short_obis_unpack2(const QByteArray &bytes);
OBIS short_obis_unpack4(const QByteArray &bytes);
OBIS short_obis_unpack6(const QByteArray &bytes);
