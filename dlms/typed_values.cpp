/*
 * Translates typed value trees into A-XDR bytes and back, and into plain Qt values. encode tests a
 * tree for each key it knows and appends tag and content, calling itself for the items of arrays
 * and structures. decode works by offset: each call reports how many bytes its element took, and
 * the caller adds that to find the next item. typed_map_to_variant skips the bytes and expresses
 * the DLMS type through the C++ type it stores in the variant, which tree_to_value in
 * value_conversions.cpp reads back.
 */
#include "dlms/typed_values.h"

#include "common/byte_order.h"
#include "dlms/log.h"

#include <QVariantList>

namespace {

const QString k_null = QStringLiteral("null-data");
const QString k_array = QStringLiteral("array");
const QString k_structure = QStringLiteral("structure");
const QString k_boolean = QStringLiteral("boolean");
const QString k_bit_string = QStringLiteral("bit-string");
const QString k_double_long = QStringLiteral("double-long");
const QString k_double_long_unsigned = QStringLiteral("double-long-unsigned");
const QString k_octet_string = QStringLiteral("octet-string");
const QString k_integer = QStringLiteral("integer");
const QString k_long = QStringLiteral("long");
const QString k_unsigned = QStringLiteral("unsigned");
const QString k_long_unsigned = QStringLiteral("long-unsigned");
const QString k_enum = QStringLiteral("enum");
const QString k_date_time = QStringLiteral("date-time");

QByteArray encode(const QVariantMap &tree, bool long_lengths)
{
    QByteArray out;
    if (tree.contains(k_octet_string)) {
        const QByteArray bytes = QByteArray::fromHex(tree.value(k_octet_string).toByteArray());
        const int n = bytes.size();
        out.append('\x09');
        // With long_lengths, a length of 128 or more gets a marker byte that tells how many length
        // bytes follow: 200 is written as 81 C8, 300 as 82 01 2C. Lengths up to 127 take one byte
        // in both modes.
        if (!long_lengths || n < 0x80) {
            out.append(char(n));
        } else if (n <= 0xFF) {
            out.append('\x81');
            out.append(char(n));
        } else if (n <= 0xFFFF) {
            out.append('\x82');
            append_be(out, quint32(n), 2);
        } else {
            out.append('\x84');
            append_be(out, quint32(n), 4);
        }
        out.append(bytes);
    }
    for (const QString *key : {&k_array, &k_structure}) {
        if (!tree.contains(*key))
            continue;
        const QVariantList items = tree.value(*key).toList();
        out.append(key == &k_array ? '\x01' : '\x02');
        out.append(char(items.size()));
        for (const QVariant &item : items)
            out.append(encode(item.toMap(), false));
    }
    // One row per fixed-size type: key, tag, number of content bytes, and whether the variant is
    // read as signed. Another type of up to four bytes takes one more row here and a case in
    // decode.
    struct Scalar
    {
        const QString *key;
        char tag;
        int bytes;
        bool is_signed;
    };
    static const Scalar scalars[] = {
        {&k_unsigned, 0x11, 1, false},     {&k_integer, 0x0F, 1, true},
        {&k_long_unsigned, 0x12, 2, false}, {&k_long, 0x10, 2, true},
        {&k_boolean, 0x03, 1, false},      {&k_double_long, 0x05, 4, true},
        {&k_double_long_unsigned, 0x06, 4, false}, {&k_enum, 0x16, 1, false},
    };
    for (const Scalar &s : scalars) {
        if (!tree.contains(*s.key))
            continue;
        const QVariant v = tree.value(*s.key);
        // Signed values go through toInt, so a negative one keeps its two's complement bits: -2
        // becomes 0xFFFFFFFE, and s.bytes then sets the width written. Booleans go through toBool
        // so that any non-zero number counts as 1.
        const quint32 raw = s.key == &k_boolean ? quint32(v.toBool())
                            : s.is_signed      ? quint32(v.toInt())
                                               : v.toUInt();
        out.append(s.tag);
        append_be(out, raw, s.bytes);
    }
    if (tree.contains(k_bit_string)) {
        const QString bits = tree.value(k_bit_string).toString();
        const int n = bits.size();
        QByteArray content((n + 7) / 8, '\0');
        // The first character lands in the highest bit: "101" gives A0. Any character other than 1
        // leaves its bit at 0, as do the unused bits of the last byte.
        for (int i = 0; i < n; ++i)
            if (bits.at(i) == QLatin1Char('1'))
                content[i / 8] = char(quint8(content[i / 8]) | (0x80 >> (i % 8)));
        out.append('\x04');
        out.append(char(n));
        out.append(content);
    }
    if (tree.contains(k_date_time)) {
        // No length byte follows this tag: decode takes a fixed 12 bytes after it, so the hex text
        // must hold exactly 12 bytes.
        out.append('\x19');
        out.append(QByteArray::fromHex(tree.value(k_date_time).toByteArray()));
    }
    return out;
}

QVariant node(const QString &key, const QVariant &content)
{
    return QVariantMap{{key, content}};
}

void log_unknown_tag(int tag, const QByteArray &bytes)
{
    switch (tag) {
    case 10: case 12: case 13: case 19:
        qCDebug(lc_dlms) << "unknown" << tag;
        break;
    case 20:
        qCDebug(lc_dlms) << "unknown" << tag;
        qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_INT64!!!! UNKNOWN TYPE DATA!!!";
        break;
    case 21:
        qCDebug(lc_dlms) << "unknown" << tag;
        qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_UINT64!!!! UNKNOWN TYPE DATA!!!";
        break;
    case 23: qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_FLOAT32!!!! UNKNOWN TYPE DATA!!!"; break;
    case 24: qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_FLOAT64!!!! UNKNOWN TYPE DATA!!!"; break;
    case 26: qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_DATE!!!! UNKNOWN TYPE DATA!!!"; break;
    case 27: qCDebug(lc_dlms) << "RECIEVED DLMS_PDU_DATA_TYPE_TIME!!!! UNKNOWN TYPE DATA!!!"; break;
    default:
        qCDebug(lc_dlms) << "unknown !!!!! " << tag << bytes.toHex().toUpper();
    }
}

// Decodes the element at offset o; items of arrays and structures are read in place.
TypedValueDecoding decode(const QByteArray &in, int o, int depth)
{
    if (o >= in.size())
        return {};
    // Bytes beyond the end of the input read as 0: the decoder never fails hard.
    auto byte = [&](int i) { return byte_at(in, o + i); };
    auto word = [&](int i, int n) { return be_at(in, o + i, n); };
    const int tag = byte(0);
    switch (tag) {
    case 0x00:
        return {1, node(k_null, QVariant())};
    case 0x01:
    case 0x02: {
        int count = byte(1);
        int pos = 2;
        // A count byte of 0x82 announces a two-byte count: after the tag, 82 01 2C means 300
        // items, the first at offset 4.
        if (count == 0x82) {
            count = int(word(2, 2));
            pos = 4;
        }
        QVariantList items;
        // The count comes from the input and may be as high as 65535, so the memory reserved is
        // capped by the input size.
        items.reserve(qMin(count, in.size()));
        for (int i = 0; i < count; ++i) {
            // Nesting is bounded: a hostile input cannot recurse without limit.
            const TypedValueDecoding item =
                depth < 64 ? decode(in, o + pos, depth + 1) : TypedValueDecoding{};
            // The list gets one entry per announced item, an invalid one where the item is cut
            // off, too deep or of an unknown tag. For 02 02 11 05 0F FF, pos goes from 2 to 4 to
            // 6, giving unsigned 5 and integer -1.
            items.append(item.value);
            pos += item.consumed;
        }
        return {pos, node(tag == 1 ? k_array : k_structure, items)};
    }
    case 0x03:
        return {2, node(k_boolean, byte(1) != 0)};
    case 0x04: {
        const int n = byte(1);
        QString bits;
        for (int i = 0; i < n && o + 2 + i / 8 < in.size(); ++i)
            bits.append(byte(2 + i / 8) & (0x80 >> (i % 8)) ? QLatin1Char('1') : QLatin1Char('0'));
        return {2 + (n + 7) / 8, node(k_bit_string, bits)};
    }
    case 0x05:
        return {5, node(k_double_long, int(qint32(word(1, 4))))};
    case 0x06:
        return {5, node(k_double_long_unsigned, uint(word(1, 4)))};
    case 0x09: {
        const int n = byte(1);
        // mid returns fewer bytes when the input ends early, yet consumed still counts the
        // announced length, so it can exceed what is left of the input.
        return {2 + n, node(k_octet_string, in.mid(o + 2, n).toHex().toUpper())};
    }
    case 0x0F:
        return {2, node(k_integer, int(qint8(byte(1))))};
    case 0x10:
        return {3, node(k_long, int(qint16(word(1, 2))))};
    case 0x11:
        return {2, node(k_unsigned, int(byte(1)))};
    case 0x12:
        return {3, node(k_long_unsigned, int(word(1, 2)))};
    case 0x16:
        return {2, node(k_enum, int(byte(1)))};
    case 0x19:
        return {13, node(k_date_time, in.mid(o + 1, 12).toHex().toUpper())};
    default:
        log_unknown_tag(tag, in.mid(o));
        return {1, QVariant()};
    }
}

} // namespace

QByteArray typed_value_to_dlms(const QVariantMap &tree, bool long_lengths)
{
    return encode(tree, long_lengths);
}

TypedValueDecoding dlms_to_typed_value(const QByteArray &bytes)
{
    return decode(bytes, 0, 0);
}

// Each check overwrites result, so with several keys the last one tested would win. A tree with
// null-data or no known key gives an invalid variant, which tree_to_value turns into an empty
// Value.
QVariant typed_map_to_variant(const QVariantMap &tree)
{
    QVariant result;
    auto has = [&](const QString &key) { return tree.contains(key); };
    auto item = [&](const QString &key) { return tree.value(key); };
    if (has(k_octet_string))
        result = QByteArray::fromHex(item(k_octet_string).toByteArray());
    for (const QString *key : {&k_array, &k_structure}) {
        if (!has(*key))
            continue;
        QVariantList list;
        for (const QVariant &v : item(*key).toList())
            list.append(typed_map_to_variant(v.toMap()));
        // Both kinds hold a list, so a structure is wrapped in a map under its key to keep it
        // apart from an array; tree_to_value looks for that same key.
        result = key == &k_array ? QVariant(list) : QVariant(QVariantMap{{k_structure, list}});
    }
    if (has(k_unsigned))
        result = QVariant::fromValue(static_cast<unsigned char>(item(k_unsigned).toUInt()));
    if (has(k_integer))
        result = QVariant::fromValue(static_cast<char>(item(k_integer).toInt()));
    if (has(k_long_unsigned))
        result = QVariant::fromValue(static_cast<unsigned short>(item(k_long_unsigned).toUInt()));
    if (has(k_long))
        result = QVariant::fromValue(static_cast<short>(item(k_long).toInt()));
    if (has(k_boolean))
        result = item(k_boolean).toBool();
    if (has(k_double_long))
        result = item(k_double_long).toInt();
    if (has(k_double_long_unsigned))
        result = item(k_double_long_unsigned).toUInt();
    // signed char serves as the mark of an enum, since char already stands for integer. An enum of
    // 200 is stored as -56, and tree_to_value casts it back to uint8_t, giving 200 again.
    if (has(k_enum))
        result = QVariant::fromValue(static_cast<signed char>(item(k_enum).toInt()));
    // The 12 date-time bytes go out as an octet-string, which is how the link writes date-times.
    if (has(k_date_time))
        result = QByteArray::fromHex(item(k_date_time).toByteArray());
    return result;
}
