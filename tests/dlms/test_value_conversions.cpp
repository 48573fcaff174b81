// Plain values to library values (what reaches the meter) and read results to variants.

#include "dlms/typed_values.h"
#include "dlms/value_conversions.h"

#include <QDateTime>
#include <QtTest>

namespace {

// Turns a value into the hex text of its encoding, in lower case, so the expected bytes below must
// be lower case too.
QByteArray wire(const cosem::Value &v)
{
    const std::vector<uint8_t> bytes = cosem::EncodeValue(v);
    return QByteArray(reinterpret_cast<const char *>(bytes.data()), int(bytes.size())).toHex();
}

// The text must give no more than 12 bytes, since the copy goes into an array of that size without
// a check. Missing bytes at the end stay zero.
cosem::Value date_time(const char *hex)
{
    const QByteArray b = QByteArray::fromHex(hex);
    std::array<uint8_t, 12> a{};
    std::copy(b.begin(), b.end(), a.begin());
    return cosem::Value(cosem::DateTime(a));
}

} // namespace

// Needed for cosem::Value to be a test column, which is kept in a QVariant.
Q_DECLARE_METATYPE(cosem::Value)

class TestValueConversions : public QObject
{
    Q_OBJECT

private slots:
    // The variant's type alone chooses the tag here; no attribute type is given. Expected bytes
    // start with that tag: 05 for an int, 10 for a short, 0f for a char.
    void plain_to_library_data()
    {
        QTest::addColumn<QVariant>("plain");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("invalid") << QVariant() << QByteArray("00");
        QTest::newRow("bool") << QVariant(true) << QByteArray("0301");
        QTest::newRow("int") << QVariant(-2) << QByteArray("05fffffffe");
        QTest::newRow("uint") << QVariant(7u) << QByteArray("0600000007");
        QTest::newRow("qulonglong keeps 64 bits")
            << QVariant(qulonglong(0x0102030405060708ULL)) << QByteArray("150102030405060708");
        QTest::newRow("double") << QVariant(1.5) << QByteArray("183ff8000000000000");
        QTest::newRow("float") << QVariant(1.5f) << QByteArray("173fc00000");
        QTest::newRow("short") << QVariant::fromValue<short>(-2) << QByteArray("10fffe");
        QTest::newRow("ushort") << QVariant::fromValue<ushort>(300) << QByteArray("12012c");
        QTest::newRow("char") << QVariant::fromValue<char>(-1) << QByteArray("0fff");
        QTest::newRow("uchar") << QVariant::fromValue<uchar>(200) << QByteArray("11c8");
        // The signed char is what typed_map_to_variant gives for an enum, so this row and the char
        // row above keep the enum and integer tags apart.
        QTest::newRow("signed char is enum") << QVariant::fromValue<signed char>(3) << QByteArray("1603");
        QTest::newRow("bytes") << QVariant(QByteArray("\x01\x02", 2)) << QByteArray("09020102");
        // Array of two: the int 1 as 05 00000001, then the inner list as 01 00, an array without
        // items.
        QTest::newRow("list") << QVariant(QVariantList{1, QVariantList{}})
                              << QByteArray("0102050000000101" "00");
        QTest::newRow("structure") << QVariant(QVariantMap{{"structure", QVariantList{true}}})
                                   << QByteArray("02010301");
        // A map stands for a structure, and its items come from the "structure" key. Without that
        // key the result is a structure of no items, not null.
        QTest::newRow("map without structure") << QVariant(QVariantMap{{"x", 1}}) << QByteArray("0200");
        // The seconds are dropped: 12:30:45 goes out as 0c 1e 00. Day of week is ff and the
        // deviation 8000, both meaning not specified, and the 12 bytes travel as an octet-string.
        QTest::newRow("date-time, second 0")
            << QVariant(QDateTime(QDate(2024, 1, 2), QTime(12, 30, 45)))
            << QByteArray("090c07e80102ff0c1e00ff800000");
        // An invalid date-time still gives 12 bytes, all ff, so the meter gets every field as not
        // specified rather than a null.
        QTest::newRow("invalid date-time") << QVariant(QDateTime()) << QByteArray("090c" + QByteArray(24, 'f'));
        // Text has no counterpart and gives the same 00 as an invalid variant; the optional flag
        // of the conversion tells the two apart.
        QTest::newRow("unknown type") << QVariant(QStringLiteral("text")) << QByteArray("00");
    }
    void plain_to_library()
    {
        QFETCH(QVariant, plain);
        QFETCH(QByteArray, encoded);
        QCOMPARE(wire(qvariant_tree_to_dlms_variant(plain)), encoded);
    }

    // A tree turned into a plain value and written through the link reaches the meter as the
    // encoder writes the same tree.
    void tree_reaches_the_meter_with_its_types()
    {
        // Each scalar has its own plain type, which must lead back to the tag it started from.
        // Date-time is left out: its plain value is a byte array, which goes out as an
        // octet-string, while the encoder writes tag 19.
        const QVariantMap tree{{"structure", QVariantList{
            QVariantMap{{"unsigned", 1}}, QVariantMap{{"integer", -1}},
            QVariantMap{{"long-unsigned", 65535}}, QVariantMap{{"long", -300}},
            QVariantMap{{"boolean", true}}, QVariantMap{{"double-long", -5}},
            QVariantMap{{"double-long-unsigned", 5}}, QVariantMap{{"enum", 2}},
            QVariantMap{{"octet-string", "0A0B"}},
            QVariantMap{{"array", QVariantList{QVariantMap{{"unsigned", 9}}}}}}}};
        QCOMPARE(wire(qvariant_tree_to_dlms_variant(typed_map_to_variant(tree))),
                 typed_value_to_dlms(tree, false).toHex());
    }

    // Here the caller names the DLMS type, and the plain value is converted to it whatever its own
    // type is.
    void one_type_data()
    {
        QTest::addColumn<QVariant>("plain");
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("encoded");
        QTest::newRow("int16") << QVariant(-2) << int(cosem::DLMS_DATA_TYPE_INT16) << QByteArray("10fffe");
        // 0x1ff is cut to its low eight bits, ff, with no sign of the loss.
        QTest::newRow("uint8") << QVariant(0x1ff) << int(cosem::DLMS_DATA_TYPE_UINT8) << QByteArray("11ff");
        QTest::newRow("octets") << QVariant(QByteArray("ab")) << int(cosem::DLMS_DATA_TYPE_OCTET_STRING)
                                << QByteArray("09026162");
        // The same two bytes as in the row above; just the tag differs, 0a for a visible string
        // against 09 for octets.
        QTest::newRow("visible") << QVariant(QByteArray("ab")) << int(cosem::DLMS_DATA_TYPE_STRING)
                                 << QByteArray("0a026162");
        // An invalid variant gives null-data even when a type is asked for.
        QTest::newRow("null") << QVariant() << int(cosem::DLMS_DATA_TYPE_UINT8) << QByteArray("00");
        // A type the conversion does not handle also ends as null-data.
        QTest::newRow("other type") << QVariant(1) << int(cosem::DLMS_DATA_TYPE_BCD) << QByteArray("00");
    }
    void one_type()
    {
        QFETCH(QVariant, plain);
        QFETCH(int, type);
        QFETCH(QByteArray, encoded);
        QCOMPARE(wire(qvariant_to_dlms_variant(plain, cosem::DLMS_DATA_TYPE(type))), encoded);
    }

    // Integers of up to 32 bits all come back as int, whatever the meter's width; the 64-bit ones
    // keep their own type.
    void library_to_variant_data()
    {
        QTest::addColumn<cosem::Value>("value");
        QTest::addColumn<QVariant>("variant");
        QTest::newRow("boolean") << cosem::Value(true) << QVariant(true);
        QTest::newRow("int8") << cosem::Value::Int8(-1) << QVariant(-1);
        QTest::newRow("int16") << cosem::Value::Int16(-300) << QVariant(-300);
        QTest::newRow("int32") << cosem::Value(int32_t(-70000)) << QVariant(-70000);
        QTest::newRow("uint8") << cosem::Value::UInt8(255) << QVariant(255);
        QTest::newRow("uint16") << cosem::Value::UInt16(65535) << QVariant(65535);
        QTest::newRow("uint32") << cosem::Value(uint32_t(60)) << QVariant(60);
        // 3000000000 does not fit an int and wraps to 3000000000 - 4294967296 = -1294967296. A
        // reader gets the real number back with toUInt().
        QTest::newRow("uint32 above int range") << cosem::Value(uint32_t(3000000000u))
                                                << QVariant(int(-1294967296));
        QTest::newRow("int64") << cosem::Value(int64_t(-5000000000LL)) << QVariant(qlonglong(-5000000000LL));
        QTest::newRow("uint64") << cosem::Value(uint64_t(1) << 63) << QVariant(qulonglong(1) << 63);
        QTest::newRow("enum is a number") << cosem::Value::Enum(3) << QVariant(3);
        // Octets become upper-case hex text with a space between bytes, as a QString.
        QTest::newRow("octet-string") << cosem::Value(std::vector<uint8_t>{1, 2, 10})
                                      << QVariant(QStringLiteral("01 02 0A"));
        // Strings come as their bytes, so that they are not taken for an octet-string's hex text.
        QTest::newRow("visible") << cosem::Value::VisibleString("abc") << QVariant(QByteArray("abc"));
        QTest::newRow("utf8") << cosem::Value::Utf8String("\xD0\x9F\xD0\xA3")
                              << QVariant(QByteArray("\xD0\x9F\xD0\xA3"));
        QTest::newRow("float32") << cosem::Value(1.5f) << QVariant(1.5f);
        QTest::newRow("float64") << cosem::Value(-2.25) << QVariant(-2.25);
        // Arrays are not converted by this function and give an invalid variant, as null does.
        QTest::newRow("array") << cosem::Value::Array({cosem::Value(true)}) << QVariant();
        QTest::newRow("null") << cosem::Value() << QVariant();
    }
    void library_to_variant()
    {
        QFETCH(cosem::Value, value);
        QFETCH(QVariant, variant);
        const QVariant v = dlms_variant_to_qvariant(value);
        // QVariant may find an int and a wider number equal, so the type is compared first.
        QCOMPARE(v.userType(), variant.userType());
        QCOMPARE(v, variant);
        // Holds for every UINT32 row, the wrapped one included: the bits are kept, and toUInt()
        // gives the number the meter sent.
        if (value.Type() == cosem::DLMS_DATA_TYPE_UINT32)
            QCOMPARE(v.toUInt(), uint(value.ToUInt64()));
    }

    // The octets a reader takes from a string answer: an octet-string's bytes, a visible
    // string's own characters even when they look like hexadecimal.
    void string_answer_octets_data()
    {
        // Each value goes through two steps: dlms_variant_to_qvariant makes hex text of an
        // octet-string and a byte array of a visible string, and answer_octets must bring both
        // back to the bytes the meter sent.
        QTest::addColumn<cosem::Value>("value");
        QTest::addColumn<QByteArray>("octets");
        // The bytes 30 31 41 pass as the text "30 31 41" and come out as the characters 01A.
        QTest::newRow("octet-string of text") << cosem::Value(std::vector<uint8_t>{0x30, 0x31, 0x41})
                                              << QByteArray("01A");
        QTest::newRow("octet-string of bytes") << cosem::Value(std::vector<uint8_t>{0x1A, 0x00, 0xFF})
                                               << QByteArray("\x1A\x00\xFF", 3);
        // Read as hexadecimal, these twelve digits would shrink to six bytes; they must stay
        // twelve characters.
        QTest::newRow("visible digits") << cosem::Value::VisibleString("012345678901")
                                        << QByteArray("012345678901");
        QTest::newRow("visible text") << cosem::Value::VisibleString("TM-3F-100") << QByteArray("TM-3F-100");
        QTest::newRow("empty visible") << cosem::Value::VisibleString("") << QByteArray();
    }
    void string_answer_octets()
    {
        QFETCH(cosem::Value, value);
        QFETCH(QByteArray, octets);
        QCOMPARE(answer_octets(dlms_variant_to_qvariant(value)), octets);
    }

    // Readers take year to second and expect deviation bytes as the meter sent them.
    void date_time_to_variant_data()
    {
        QTest::addColumn<QByteArray>("received");
        QTest::addColumn<QByteArray>("bytes");
        // Twelve bytes of ff, the result for a date-time that lacks any field the rows below leave
        // out.
        const QByteArray blank(24, 'f');
        // Year to second and the deviation ffc4 are kept. Day of week 02 and hundredths 05 become
        // ff, and the status 80 becomes 00.
        QTest::newRow("complete") << QByteArray("07e8010202 0c1e2d 05 ffc4 80")
                                  << QByteArray("07e80102ff0c1e2dffffc400");
        QTest::newRow("only hundredths unspecified") << QByteArray("07e8010202 0c1e2d ff ffc4 00")
                                                     << QByteArray("07e80102ff0c1e2dffffc400");
        // Fields that readers do not use may be unspecified without blanking the result; the
        // deviation 8000 is passed on as it came.
        QTest::newRow("day of week, deviation, status unspecified")
            << QByteArray("07e80102ff 0c1e2d ff 8000 ff") << QByteArray("07e80102ff0c1e2dff800000");
        // From here on one field between year and second is missing in each row, and that blanks
        // the whole value rather than giving a partly filled date.
        QTest::newRow("year unspecified") << QByteArray("ffff010202 0c1e2d 00 0000 00") << blank;
        QTest::newRow("month unspecified") << QByteArray("07e8ff0202 0c1e2d 00 0000 00") << blank;
        // fe in the month and fd in the day are special markers, not calendar numbers, so they
        // count as missing too.
        QTest::newRow("month marker") << QByteArray("07e8fe0202 0c1e2d 00 0000 00") << blank;
        QTest::newRow("day marker") << QByteArray("07e801fd02 0c1e2d 00 0000 00") << blank;
        QTest::newRow("hour unspecified") << QByteArray("07e8010202 ff1e2d 00 0000 00") << blank;
        QTest::newRow("minute unspecified") << QByteArray("07e8010202 0cff2d 00 0000 00") << blank;
        QTest::newRow("second unspecified") << QByteArray("07e8010202 0c1eff 00 0000 00") << blank;
    }
    void date_time_to_variant()
    {
        QFETCH(QByteArray, received);
        QFETCH(QByteArray, bytes);
        // The spaces are there to make the rows readable; they are removed before the text is
        // decoded.
        const QVariant v = dlms_variant_to_qvariant(date_time(received.replace(' ', "").constData()));
        QCOMPARE(v.userType(), int(QMetaType::QByteArray));
        QCOMPARE(v.toByteArray().toHex(), bytes);
    }
    // A type without DLMS counterpart is refused, also deep inside a tree.
    void unconvertible_tree_is_flagged_data()
    {
        QTest::addColumn<QVariant>("plain");
        QTest::addColumn<bool>("ok");
        // Null-data is a proper value for an invalid variant, so it is not flagged, though its
        // encoding is the same 00 that refused text gives.
        QTest::newRow("invalid is null-data") << QVariant() << true;
        QTest::newRow("int") << QVariant(5) << true;
        QTest::newRow("text") << QVariant(QStringLiteral("5")) << false;
        // The int before it converts, but one bad item is enough to flag the whole tree.
        QTest::newRow("text in an array") << QVariant(QVariantList{1, QStringLiteral("x")}) << false;
        QTest::newRow("size in a structure")
            << QVariant(QVariantMap{{"structure", QVariantList{QVariant(QSize(1, 1))}}}) << false;
    }
    void unconvertible_tree_is_flagged()
    {
        QFETCH(QVariant, plain);
        QFETCH(bool, ok);
        // Starts as the opposite of the expected result, so the test fails if the conversion
        // leaves the flag untouched in either case.
        bool flag = !ok;
        qvariant_tree_to_dlms_variant(plain, &flag);
        QCOMPARE(flag, ok);
    }

    // The rows of the read table that no meter read in the link tests reaches.
    void attribute_table_edges_data()
    {
        // The return value tells whether the read has a result to pass on. That is separate from
        // the result being valid: the first row returns true with an invalid variant.
        QTest::addColumn<int>("class_id");
        QTest::addColumn<int>("attribute");
        QTest::addColumn<bool>("emitted");
        QTest::newRow("register unit: invalid value") << 3 << 4 << true;
        QTest::newRow("profile status: nothing") << 7 << 6 << false;
        QTest::newRow("push setup service: nothing") << 40 << 2 << false;
        QTest::newRow("data, no such attribute: nothing") << 1 << 9 << false;
    }
    void attribute_table_edges()
    {
        QFETCH(int, class_id);
        QFETCH(int, attribute);
        QFETCH(bool, emitted);
        const auto object = cosem::ObjectFactory::CreateObject(class_id, "0.0.96.1.0.255");
        QVERIFY(object);
        // Starts with a valid value, so the last check proves that the call clears it, also when
        // it returns false.
        QVariant out(42);
        QCOMPARE(object_attribute_to_qvariant(*object, attribute, out), emitted);
        QVERIFY(!out.isValid());
    }

    // A profile entry keeps each value's sign and type: unsigned above 2^31 stays positive,
    // a signed value negative, a float a float.
    void profile_entries_keep_sign_and_type()
    {
        const auto object = cosem::ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
        QVERIFY(object);
        // A profile buffer is an array of rows and each row a structure, so the row is built first
        // and then appended.
        cosem::Value row = cosem::Value::Structure();
        row.Append(cosem::Value::UInt32(4294967295u));
        row.Append(cosem::Value::Int32(-7));
        row.Append(cosem::Value::Float32(2.5f));
        row.Append(cosem::Value::Int16(-300));
        cosem::Value buffer = cosem::Value::Array();
        buffer.Append(row);
        // Attribute 2 is the buffer; the object has to hold it before the read below. SetValue
        // returns 0 on success.
        QCOMPARE(object->SetValue(2, std::move(buffer)), 0);
        QVariant out;
        QVERIFY(object_attribute_to_qvariant(*object, 2, out));
        // value(0) gives an invalid variant if there are no rows, which turns into an empty list
        // and fails the size check before at() is reached.
        const QVariantList entry = out.toList().value(0).toList();
        QCOMPARE(entry.size(), 4);
        QCOMPARE(entry.at(0).toDouble(), 4294967295.0);
        QCOMPARE(entry.at(0).toUInt(), 4294967295u);
        QCOMPARE(entry.at(1).toDouble(), -7.0);
        QCOMPARE(entry.at(2).toDouble(), 2.5);
        QCOMPARE(entry.at(3).toDouble(), -300.0);
    }

    // A write takes the types the meter gave the attribute: a whole number in the meter's width
    // and signedness when it fits there, a list or structure item by item; what has no read
    // type to follow, or is no whole number, goes as given.
    void write_in_read_types_data()
    {
        using V = cosem::Value;
        // In each row "ours" is the value to write and "as_read" the one the meter gave. "encoded"
        // is what the value holds after the call, also when "fits" is false.
        QTest::addColumn<V>("ours");
        QTest::addColumn<V>("as_read");
        QTest::addColumn<bool>("fits");
        QTest::addColumn<QByteArray>("encoded");
        // With nothing read there is no type to follow, and that counts as a fit.
        QTest::newRow("never read") << V::UInt16(100) << V() << true << QByteArray("120064");
        QTest::newRow("same type") << V::UInt16(100) << V::UInt16(7) << true << QByteArray("120064");
        QTest::newRow("u16 to u32") << V::UInt16(100) << V::UInt32(6000) << true << QByteArray("0600000064");
        QTest::newRow("i16 to u16") << V::Int16(6) << V::UInt16(2) << true << QByteArray("120006");
        QTest::newRow("u32 to u16") << V::UInt32(50) << V::UInt16(50) << true << QByteArray("120032");
        // -180 is ffffff4c in 32 bits: the sign is extended into the wider type.
        QTest::newRow("i16 to i32") << V::Int16(-180) << V::Int32(0) << true << QByteArray("05ffffff4c");
        QTest::newRow("u16 to enum") << V::UInt16(5) << V::Enum(1) << true << QByteArray("1605");
        // A number that does not fit is left as it was, here still a 16-bit signed -1, and the
        // call returns false instead of cutting it.
        QTest::newRow("negative to unsigned")
            << V::Int16(-1) << V::UInt16(2) << false << QByteArray("10ffff");
        QTest::newRow("above u8") << V::UInt16(256) << V::UInt8(1) << false << QByteArray("120100");
        // 32768 is one above the largest 16-bit signed number, 32767; the next row has -32768, the
        // smallest, which still fits.
        QTest::newRow("above i16") << V::UInt32(32768) << V::Int16(0) << false << QByteArray("0600008000");
        QTest::newRow("i16 bounds") << V::Int32(-32768) << V::Int16(0) << true << QByteArray("108000");
        // 2^63 is one above the largest signed 64-bit number, so the range check must not go
        // through a signed type, where it would turn negative.
        QTest::newRow("u64 to i64") << V::UInt64(uint64_t(1) << 63) << V::Int64(0) << false
                                    << QByteArray("158000000000000000");
        // A boolean is no whole number here, so it keeps its tag 03 even if the meter gave an
        // unsigned; this still counts as a fit.
        QTest::newRow("boolean kept") << V::Boolean(true) << V::UInt8(0) << true << QByteArray("0301");
        QTest::newRow("float kept") << V::UInt32(1) << V::Float32(0.5f) << true << QByteArray("0600000001");
        // The bytes stay the same and the tag changes from 09 to 0a, because the meter gave this
        // attribute as a visible string.
        QTest::newRow("octets as the meter's text")
            << V::OctetString({0x41, 0x42}) << V::VisibleString("ab") << true << QByteArray("0a024142");
        // The read value is a date-time, not a text, so the 12 octets go out as the octet-string
        // they are.
        QTest::newRow("date-time octets kept")
            << V::OctetString(std::vector<uint8_t>(12, 0xFF)) << date_time("07e80501ff0a000000800000") << true
            << QByteArray("090c" + QByteArray(24, 'f'));
        // The items of an array share one type, so the first item read serves for each item
        // written, however many there are.
        QTest::newRow("array items as the first read")
            << V::Array({V::UInt32(0), V::UInt32(2)}) << V::Array({V::UInt16(100), V::UInt16(200)}) << true
            << QByteArray("0102120000120002");
        // An empty array shows no item type, so the item keeps its own 32 bits.
        QTest::newRow("array read empty")
            << V::Array({V::UInt32(0)}) << V::Array() << true << QByteArray("01010600000000");
        // Structure items can differ in type, so each follows the read item at the same position:
        // the two numbers become enums, tag 16, and the octets stay.
        QTest::newRow("structure item by item")
            << V::Structure({V::UInt8(0), V::OctetString({0x31}), V::UInt8(0)})
            << V::Structure({V::Enum(0), V::OctetString({0x32}), V::Enum(0)}) << true
            << QByteArray("020316000901311600");
        // With one item against two the positions cannot be paired, so the structure goes as given
        // and still counts as a fit.
        QTest::newRow("structure of another shape")
            << V::Structure({V::UInt8(0)}) << V::Structure({V::Enum(0), V::Enum(0)}) << true
            << QByteArray("02011100");
        // 1 becomes an 8-bit 11 01, but 300 is above 255 and stays 12 012c. The call returns false
        // with the array partly converted, so a caller that wants the original must keep a copy.
        QTest::newRow("an item that does not fit")
            << V::Array({V::UInt16(1), V::UInt16(300)}) << V::Array({V::UInt8(1)}) << false
            << QByteArray("010212000112012c");
    }

    void write_in_read_types()
    {
        QFETCH(cosem::Value, ours);
        QFETCH(cosem::Value, as_read);
        QFETCH(bool, fits);
        QFETCH(QByteArray, encoded);
        // The call changes its first argument in place, hence the copy.
        cosem::Value value = ours;
        QCOMPARE(value_in_read_types(value, as_read), fits);
        QCOMPARE(wire(value), encoded);
    }
};



QTEST_GUILESS_MAIN(TestValueConversions)
#include "test_value_conversions.moc"
