// Typed value trees to A-XDR bytes and back, and to plain values.

#include "dlms/typed_values.h"
#include "tests/support/hex.h"

#include <QtTest>

namespace {

// Builds a tree node: a map with one key, the type name, holding the value. Arrays and structures
// hold a list of such nodes.
QVariantMap n(const QString &key, const QVariant &v)
{
    return {{key, v}};
}

} // namespace

class TestTypedValues : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a tree, the length mode and the exact bytes expected. The mode matters from
    // 128 bytes up, where a length no longer fits the one-byte form of A-XDR.
    void encode_data()
    {
        QTest::addColumn<QVariantMap>("tree");
        QTest::addColumn<bool>("long_lengths");
        QTest::addColumn<QByteArray>("bytes");
        const QByteArray b200(200, '\x5A');
        const QString h200 = QString::fromLatin1(b200.toHex());
        QTest::newRow("long -2") << n("long", -2) << false << hex("10FFFE");
        // 70000 is 0x11170; the upper bits are dropped and 0x1170 is written, without an error.
        QTest::newRow("long-unsigned low 16 bits") << n("long-unsigned", 70000) << false << hex("121170");
        // Long lengths change nothing for a short string: the length 2 is still one byte.
        QTest::newRow("octet 0102 long") << n("octet-string", "0102") << true << hex("09020102");
        QTest::newRow("octet skips non-hex") << n("octet-string", "01 0a") << false << hex("0902010A");
        // 200 is 0xC8, above 127, so long mode puts 81 before it. The next row has the same string
        // in short mode, where C8 stands alone.
        QTest::newRow("octet 200 long") << n("octet-string", h200) << true << hex("0981C8") + b200;
        QTest::newRow("octet 200 short") << n("octet-string", h200) << false << hex("09C8") + b200;
        // 600 hex digits make 300 bytes; 300 is 0x012C, so the length takes two bytes after 82.
        QTest::newRow("octet 300 long") << n("octet-string", QString(600, '0')) << true
                                        << hex("0982012C") + QByteArray(300, '\0');
        // The long form applies to the outermost value and is not passed down: inside an array the
        // same 200 bytes get the bare length C8, even with the flag set.
        QTest::newRow("octet 200 in array")
            << n("array", QVariantList{n("octet-string", h200)}) << true << hex("010109C8") + b200;
        QTest::newRow("array of two")
            << n("array", QVariantList{n("unsigned", 1), n("octet-string", "AB")}) << false
            << hex("0102110109 01AB");
        QTest::newRow("structure") << n("structure", QVariantList{n("boolean", true), n("enum", 3)})
                                   << false << hex("020203011603");
        // The length counts bits, not bytes. Bits fill each byte from the top and the rest is
        // zero: 101 becomes 10100000, A0.
        QTest::newRow("bit-string 101") << n("bit-string", "101") << false << hex("0403A0");
        // A character other than 1 counts as a 0 bit, so x keeps its place. Nine bits need two
        // bytes: 10000000 and then the last 1 at the top of the second, giving 80 80.
        QTest::newRow("bit-string 9 bits") << n("bit-string", "1x0000001") << false << hex("04098080");
        // QMap sorts "integer" before "unsigned", yet the unsigned comes out first: the encoder
        // goes by its own order of types, not by that of the keys.
        QTest::newRow("two keys, fixed order")
            << QVariantMap{{"integer", -1}, {"unsigned", 1}} << false << hex("11010FFF");
        QTest::newRow("double-long") << n("double-long", -2) << false << hex("05FFFFFFFE");
        QTest::newRow("double-long-unsigned") << n("double-long-unsigned", 0x01020304u) << false
                                              << hex("0601020304");
        QTest::newRow("integer low 8 bits") << n("integer", 0x1FF) << false << hex("0FFF");
        // A date-time has a fixed size, so its 12 bytes follow the tag 19 with no length byte.
        QTest::newRow("date-time") << n("date-time", "07E80102FF0C1E00FF800000") << false
                                   << hex("1907E80102FF0C1E00FF800000");
        // Neither key writes a byte, not even the 00 tag. Decoding 00 does give a null-data node,
        // so that value does not survive a round trip.
        QTest::newRow("null and unknown keys") << QVariantMap{{"null-data", {}}, {"foo", 1}} << false
                                               << QByteArray();
    }
    void encode()
    {
        QFETCH(QVariantMap, tree);
        QFETCH(bool, long_lengths);
        QFETCH(QByteArray, bytes);
        QCOMPARE(typed_value_to_dlms(tree, long_lengths).toHex(), bytes.toHex());
    }

    // The last column is the number of bytes the decoder says it used, which a caller needs to
    // find the next value.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<int>("consumed");
        QTest::newRow("empty") << QByteArray() << QVariant() << 0;
        QTest::newRow("null") << hex("00") << QVariant(n("null-data", QVariant())) << 1;
        QTest::newRow("integer -1") << hex("0FFF") << QVariant(n("integer", -1)) << 2;
        QTest::newRow("unsigned 255") << hex("11FF") << QVariant(n("unsigned", 255)) << 2;
        QTest::newRow("long -32768") << hex("108000") << QVariant(n("long", -32768)) << 3;
        QTest::newRow("long-unsigned") << hex("12FFFF") << QVariant(n("long-unsigned", 65535)) << 3;
        QTest::newRow("enum") << hex("1607") << QVariant(n("enum", 7)) << 2;
        // Any non-zero byte is true; here it is 02.
        QTest::newRow("boolean") << hex("0302") << QVariant(n("boolean", true)) << 2;
        QTest::newRow("double-long") << hex("05FFFFFFFE") << QVariant(n("double-long", -2)) << 5;
        QTest::newRow("double-long-unsigned")
            << hex("06FFFFFFFF") << QVariant(n("double-long-unsigned", 0xFFFFFFFFu)) << 5;
        QTest::newRow("octet upper hex")
            << hex("09030A0B0C") << QVariant(n("octet-string", QByteArray("0A0B0C"))) << 5;
        // The length says five but one byte is left. The value holds what was there, while
        // consumed is 2 + 5 = 7, more than the 3 bytes of input, so it must not be used as an
        // index unchecked.
        QTest::newRow("octet short input")
            << hex("09050A") << QVariant(n("octet-string", QByteArray("0A"))) << 7;
        // 12 bits take two bytes; the low four bits of C0 are padding and do not reach the text.
        QTest::newRow("bit-string 12")
            << hex("040CABC0") << QVariant(n("bit-string", "101010111100")) << 4;
        QTest::newRow("date-time") << hex("1907E80102FF0C1E00FF800000")
                                   << QVariant(n("date-time", QByteArray("07E80102FF0C1E00FF800000")))
                                   << 13;
        // The size of an unknown type cannot be known, so just its tag is used up and the value is
        // invalid.
        QTest::newRow("unknown tag") << hex("1401") << QVariant() << 1;
        // The unknown tag 17 uses one byte and leaves an invalid item in its place; decoding goes
        // on at 1101, so the second item is still found.
        QTest::newRow("structure with unknown item")
            << hex("0202 17 1101")
            << QVariant(n("structure", QVariantList{QVariant(), n("unsigned", 1)})) << 5;
        // Three items are announced and one is present. The missing two become invalid items and
        // use no bytes, so the list keeps its announced size.
        QTest::newRow("exhausted array")
            << hex("01031101")
            << QVariant(n("array", QVariantList{n("unsigned", 1), QVariant(), QVariant()})) << 4;
        QTest::newRow("nested")
            << hex("0101 0201 0900")
            << QVariant(n("array", QVariantList{n("structure", QVariantList{n("octet-string", QByteArray(""))})}))
            << 6;
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QVariant, value);
        QFETCH(int, consumed);
        const TypedValueDecoding d = dlms_to_typed_value(bytes);
        QCOMPARE(d.consumed, consumed);
        QCOMPARE(d.value, value);
    }

    void decode_long_counts()
    {
        // 82 announces a two-byte count, 0100, which is 256. With two bytes per item the whole
        // input is 4 + 512 bytes.
        QByteArray bytes = hex("01820100");
        for (int i = 0; i < 256; ++i)
            bytes += hex("1101");
        TypedValueDecoding d = dlms_to_typed_value(bytes);
        QCOMPARE(d.consumed, bytes.size());
        QCOMPARE(d.value.toMap().value("array").toList().size(), 256);

        // Here 81 is itself the count, 129, and not a mark that a count byte follows. Each item is
        // the pair 0F 0F, an integer of 15.
        d = dlms_to_typed_value(hex("0281") + QByteArray(129 * 2, '\x0F'));
        QCOMPARE(d.value.toMap().value("structure").toList().size(), 129);
    }

    // Malformed input must still give a valid value: first 10000 arrays nested in one another,
    // then an array that announces 65535 items and holds none.
    void hostile_input_is_bounded()
    {
        QByteArray deep;
        for (int i = 0; i < 10000; ++i)
            deep += hex("0101");
        QVERIFY(dlms_to_typed_value(deep).value.isValid());
        QVERIFY(dlms_to_typed_value(hex("0182FFFF")).value.isValid());
    }

    void round_trip()
    {
        const QVariantMap tree = n("structure", QVariantList{
            n("long-unsigned", 8), n("octet-string", QByteArray("0000010000FF")), n("integer", 2),
            n("array", QVariantList{n("double-long", -7), n("bit-string", "1100")})});
        const QByteArray bytes = typed_value_to_dlms(tree, false);
        const TypedValueDecoding d = dlms_to_typed_value(bytes);
        QCOMPARE(d.consumed, bytes.size());
        // The bytes are compared rather than the trees, since decoded nodes may hold their numbers
        // and text in other variant types than those written here.
        QCOMPARE(typed_value_to_dlms(d.value.toMap(), false), bytes);
    }

    // The exact variant type is part of the result, because the type is what later decides the
    // DLMS tag when the value is written.
    void plain_values_data()
    {
        QTest::addColumn<QVariantMap>("tree");
        QTest::addColumn<int>("type");
        QTest::addColumn<QVariant>("value");
        QTest::newRow("octet") << n("octet-string", "0a0B") << int(QMetaType::QByteArray) << QVariant(hex("0A0B"));
        QTest::newRow("unsigned") << n("unsigned", 200) << int(QMetaType::UChar) << QVariant::fromValue<uchar>(200);
        // An integer becomes char and an enum signed char. C++ keeps these as separate types, and
        // that is how the two stay apart.
        QTest::newRow("integer") << n("integer", -3) << int(QMetaType::Char) << QVariant::fromValue<char>(-3);
        QTest::newRow("long-unsigned") << n("long-unsigned", 5) << int(QMetaType::UShort) << QVariant::fromValue<ushort>(5);
        QTest::newRow("long") << n("long", -5) << int(QMetaType::Short) << QVariant::fromValue<short>(-5);
        QTest::newRow("boolean") << n("boolean", 1) << int(QMetaType::Bool) << QVariant(true);
        QTest::newRow("double-long") << n("double-long", -9) << int(QMetaType::Int) << QVariant(-9);
        QTest::newRow("double-long-unsigned") << n("double-long-unsigned", 9) << int(QMetaType::UInt) << QVariant(9u);
        QTest::newRow("enum") << n("enum", 4) << int(QMetaType::SChar) << QVariant::fromValue<signed char>(4);
        // The types are tried in the encoder's order, not in that of the map: unsigned comes
        // first, then integer replaces it, so the result is the char -1.
        QTest::newRow("last key wins") << QVariantMap{{"unsigned", 1}, {"integer", -1}} << int(QMetaType::Char)
                                       << QVariant::fromValue<char>(-1);
        QTest::newRow("date-time as its bytes") << n("date-time", "07E80102FF0C1E00FF800000")
                                                << int(QMetaType::QByteArray)
                                                << QVariant(hex("07E80102FF0C1E00FF800000"));
        QTest::newRow("nothing known") << n("null-data", 0) << int(QMetaType::UnknownType) << QVariant();
    }
    void plain_values()
    {
        QFETCH(QVariantMap, tree);
        QFETCH(int, type);
        QFETCH(QVariant, value);
        const QVariant v = typed_map_to_variant(tree);
        // Checked apart from the value, because QVariant can compare numbers of different types as
        // equal.
        QCOMPARE(v.userType(), type);
        QCOMPARE(v, value);
    }

    // An array becomes a plain list, but a structure stays a map with the one key "structure";
    // without that key the two could not be told apart when the value is written.
    void plain_compound_values()
    {
        const QVariant v = typed_map_to_variant(
            n("array", QVariantList{n("structure", QVariantList{n("unsigned", 1), n("octet-string", "FF")})}));
        QCOMPARE(v.userType(), int(QMetaType::QVariantList));
        const QVariantMap s = v.toList().value(0).toMap();
        QCOMPARE(s.keys(), QStringList{"structure"});
        const QVariantList items = s.value("structure").toList();
        QCOMPARE(items.size(), 2);
        QCOMPARE(items[0].userType(), int(QMetaType::UChar));
        QCOMPARE(items[1], QVariant(hex("FF")));
    }
};

QTEST_GUILESS_MAIN(TestTypedValues)
#include "test_typed_values.moc"
