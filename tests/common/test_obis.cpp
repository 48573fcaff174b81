/*
 * Checks the six-part OBIS code in all its shapes: dotted text, raw bytes, hex text, a short
 * binary form of 2, 4 or 6 bytes, and a key in sorted maps and variants. The short form is chosen
 * by the values. The top bits of the first byte tell the decoder which form follows, so encoding
 * and decoding need no separate length mark. The tests take each form both ways, then try cut,
 * refused and mismatched input, where the result is a zero code or a length of 0.
 */
#include "common/meta_types.h"
#include "common/obis.h"
#include "tests/support/hex.h"

#include <QtTest>

namespace {
// Builds a code from a literal for the test tables. The assertion stops a debug build on a
// mistyped literal, which would otherwise pass as a partly zero code.
OBIS code(const char *text)
{
    bool ok = false;
    const OBIS o = obis_from_string(QString::fromLatin1(text), &ok);
    Q_ASSERT(ok);
    return o;
}
} // namespace

class TestObis : public QObject
{
    Q_OBJECT
private slots:
    void text_and_bytes()
    {
        const OBIS o{1, 0, 1, 8, 0, 255};
        QCOMPARE(obis_to_string(o), QStringLiteral("1.0.1.8.0.255"));
        QCOMPARE(obis_to_bytes(o), hex("0100010800FF"));
        QCOMPARE(obis_string_to_bytes(QStringLiteral("0.0.96.1.254.255")), hex("00006001FEFF"));
        QCOMPARE(obis_hex_to_string(QStringLiteral("0100010800FF")), QStringLiteral("1.0.1.8.0.255"));
        // Bytes after the sixth are ignored, while fewer than six give an empty text.
        QCOMPARE(obis_hex_to_string(QStringLiteral("0100010800FF77")),
                 QStringLiteral("1.0.1.8.0.255"));
        QVERIFY(obis_hex_to_string(QString()).isEmpty());
        QVERIFY(obis_hex_to_string(QStringLiteral("0100010800")).isEmpty());
        // The two codes differ only in F, 255 against 101, which obis_equal5 leaves out and
        // obis_equal does not.
        QVERIFY(obis_equal5(o, OBIS{1, 0, 1, 8, 0, 101}));
        QVERIFY(!obis_equal(o, OBIS{1, 0, 1, 8, 0, 101}));
    }

    void from_string_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("with_flag");    // the code read with the flag given
        QTest::addColumn<QString>("without_flag"); // the code read without it
        QTest::newRow("plain") << "1.0.1.8.0.255" << true << "1.0.1.8.0.255" << "1.0.1.8.0.255";
        // 300 is 0x12C, and its low byte 0x2C is 44. An oversized part is cut, not reported as an
        // error.
        QTest::newRow("low 8 bits") << "1.0.1.8.0.300" << true << "1.0.1.8.0.44" << "1.0.1.8.0.44";
        QTest::newRow("five parts") << "1.0.1.8.0" << false << "0.0.0.0.0.0" << "0.0.0.0.0.0";
        QTest::newRow("seven parts") << "1.0.1.8.0.255.1" << false << "0.0.0.0.0.0"
                                     << "0.0.0.0.0.0";
        // With the flag, reading stops at the first bad part and the rest stays zero. Without it,
        // the bad part counts as 0 and reading goes on, so 8 and 255 still arrive. A wrong number
        // of parts gives all zeros either way.
        QTest::newRow("empty part stops") << "1..1.8.0.255" << false << "1.0.0.0.0.0"
                                          << "1.0.1.8.0.255";
        QTest::newRow("not a number") << "1.0.x.8.0.255" << false << "1.0.0.0.0.0"
                                      << "1.0.0.8.0.255";
        QTest::newRow("negative") << "1.0.-1.8.0.255" << false << "1.0.0.0.0.0"
                                  << "1.0.0.8.0.255";
    }
    void from_string()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(QString, with_flag);
        QFETCH(QString, without_flag);
        // Starts as the opposite of the expected answer, so a flag that is never written fails the
        // test.
        bool got_ok = !ok;
        QCOMPARE(obis_to_string(obis_from_string(text, &got_ok)), with_flag);
        QCOMPARE(got_ok, ok);
        QCOMPARE(obis_to_string(obis_from_string(text)), without_flag);
    }

    void short_forms_data()
    {
        QTest::addColumn<OBIS>("obis");
        QTest::addColumn<QByteArray>("form");
        // The 2-byte form holds a set top bit, C in 7 bits, D in 4, A in 1 and E in 3. Here C = 1
        // gives 0x81, and D = 8 with A = 1 and E = 0 gives 0x88. B = 0 and F = 255 are implied.
        QTest::newRow("1.0.1.8.0.255") << code("1.0.1.8.0.255") << hex("8188");
        QTest::newRow("0.0.96.1.0.255") << code("0.0.96.1.0.255") << hex("E010");
        QTest::newRow("1.0.99.1.0.255") << code("1.0.99.1.0.255") << hex("E318");
        QTest::newRow("0.0.40.0.2.255") << code("0.0.40.0.2.255") << hex("A802");
        QTest::newRow("1.0.32.7.0.255") << code("1.0.32.7.0.255") << hex("A078");
        // B has no place in the 2-byte form. The 4-byte form starts with bits 01, then A shifted
        // left by 3 and B, followed by whole bytes for C, D and E: 0x40 + 1 = 0x41.
        QTest::newRow("B = 1") << code("0.1.94.7.0.255") << hex("415E0700");
        QTest::newRow("E above 7") << code("0.0.96.1.254.255") << hex("406001FE");
        QTest::newRow("C above 127") << code("0.0.200.1.0.255") << hex("40C80100");
        // A = 2 needs more than one bit: 0x40 + (2 << 3) = 0x50.
        QTest::newRow("A = 2") << code("2.0.1.8.0.255") << hex("50010800");
        // Only the 6-byte form carries F, so any F other than 255 leads to it.
        QTest::newRow("F not 255") << code("1.0.1.8.0.101") << hex("010001080065");
        // 63 is the largest A that leaves the top two bits clear, which is how the 6-byte form is
        // recognised.
        QTest::newRow("A = 63") << code("63.0.1.8.0.255") << hex("3F00010800FF");
    }
    void short_forms()
    {
        QFETCH(OBIS, obis);
        QFETCH(QByteArray, form);
        uint8_t out[short_obis_max_size] = {};
        const int n = encode_short_obis(obis, out);
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(out), n), form);

        OBIS back;
        // The return value is the number of bytes used, here the whole form.
        QCOMPARE(decode_short_obis(reinterpret_cast<const uint8_t *>(form.constData()),
                                   form.size(), back),
                 form.size());
        QCOMPARE(obis_to_string(back), obis_to_string(obis));
    }

    void a_of_64_or_more_is_refused()
    {
        // The filler shows that a refused code leaves the buffer alone. An A of 64 would set the
        // bit that marks the 4-byte form, and 200 the bit that marks the 2-byte form.
        uint8_t out[short_obis_max_size] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
        QCOMPARE(encode_short_obis(code("64.0.1.8.0.255"), out), 0);
        QCOMPARE(encode_short_obis(code("200.0.1.8.0.1"), out), 0);
        QCOMPARE(out[0], uint8_t(0xAA));
    }

    void decode_needs_the_whole_form_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("2-byte lead alone") << hex("81");
        QTest::newRow("4-byte form cut") << hex("415E07");
        QTest::newRow("6-byte form cut") << hex("0100010800");
    }
    void decode_needs_the_whole_form()
    {
        QFETCH(QByteArray, bytes);
        // Starts non-zero to show that a failed decode clears the result.
        OBIS out{1, 2, 3, 4, 5, 6};
        QCOMPARE(decode_short_obis(reinterpret_cast<const uint8_t *>(bytes.constData()),
                                   bytes.size(), out),
                 0);
        QVERIFY(obis_equal(out, OBIS{}));
    }

    void maps_order_by_the_six_bytes_a_first()
    {
        // A outweighs every later byte, F counts least.
        QMap<OBIS, QVariant> map;
        // Keys go in out of order, and each value is the place its key should take in the sorted
        // map.
        map.insert(code("0.0.255.255.255.255"), 3);
        map.insert(code("1.0.0.0.0.0"), 4);
        map.insert(code("0.0.12.7.4.255"), 2);
        map.insert(code("0.0.12.7.0.255"), 1);
        map.insert(code("0.0.12.7.0.0"), 0);
        // A repeated key replaces its entry, so six inserts leave five.
        map.insert(code("0.0.12.7.0.255"), 1);
        QCOMPARE(map.size(), 5);
        int expected = 0;
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            QCOMPARE(it.value().toInt(), expected++);
        // QMap needs a strict order: a key that compared less than itself would not be found
        // again.
        QVERIFY(!(code("0.0.1.0.0.255") < code("0.0.1.0.0.255")));
    }

    void travels_in_variants_by_name()
    {
        // Must come before the lookups by name below.
        register_common_meta_types();
        QVERIFY(QMetaType::type("OBIS") != QMetaType::UnknownType);
        const int map_type = QMetaType::type("QMap<OBIS,QVariant>");
        using ExtData = QMap<OBIS, QVariant>;
        QCOMPARE(map_type, qMetaTypeId<ExtData>());
        ExtData ext;
        ext.insert(code("0.0.12.7.0.255"), 23012);
        const QVariant v = QVariant::fromValue(ext);
        QCOMPARE(v.value<ExtData>().value(code("0.0.12.7.0.255")).toInt(), 23012);
    }

    void unpack_refuses_other_lead_bytes()
    {
        // Each unpacker accepts only its own lead bits and length. 0x41 starts a 4-byte form, so
        // the 2-byte unpacker returns zeros.
        QVERIFY(obis_equal(short_obis_unpack2(hex("415E")), OBIS{}));
        QVERIFY(obis_equal(short_obis_unpack4(hex("8188AABB")), OBIS{}));
        QVERIFY(obis_equal(short_obis_unpack6(hex("415E07000000")), OBIS{}));
        QVERIFY(obis_equal(short_obis_unpack6(hex("0100")), OBIS{}));
        // The packers mask each field to the form's width.
        QCOMPARE(short_obis_pack2(code("3.5.200.20.9.1")), hex("C849"));
        // A keeps 6 bits here, so 65 becomes 1. The packers report nothing when they cut, which
        // leaves the range check on A to encode_short_obis.
        QCOMPARE(short_obis_pack6(code("65.1.2.3.4.5")), hex("010102030405"));
    }
};

QTEST_GUILESS_MAIN(TestObis)
#include "test_obis.moc"
