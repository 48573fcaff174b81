// A-XDR values and COSEM date-times: encodings written by hand from IEC 62056-6-2,
// round trips of every type, and refusals of truncated, oversized and too deep input.
#include <QtTest>

#include <random>
#ifdef Q_OS_UNIX
#include <sys/resource.h>
#endif

#include "cosem/axdr.h"

using namespace cosem;

namespace {
// Takes a QString because the data tables hold their hex in that type.
std::vector<uint8_t> bytes(const QString& hex) { return FromHex(hex.toStdString()); }
// Gives upper-case octets separated by single spaces. Several tests compare this text directly
// with a literal or cut it by character position, so its format matters.
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v)); }
// A DateTime exposes a fixed buffer of kSize octets without a type tag.
QString hx(const DateTime& d) {
  return QString::fromStdString(ToHex(d.Data(), DateTime::kSize));
}
}  // namespace

// Two properties run through these tests: a decoded value encodes back to the bytes it came from,
// and a refused input leaves both the position and the output value as they were. Table rows come
// from the _data slot of the same name.
class TestAxdr : public QObject {
  Q_OBJECT

 private slots:
  // Each row is checked in both directions, so the instant must survive whichever fields the skip
  // mask leaves out.
  void dateTimeFromUnix_data() {
    QTest::addColumn<qint64>("unix");
    QTest::addColumn<uint>("skip");
    QTest::addColumn<QString>("wire");
    // Skipped fields get their unspecified markers on the wire: FF for weekday and hundredths, 80
    // 00 for the deviation. The status is not skipped and stays 00.
    const uint link = DLMS_DATE_TIME_SKIP_DAY_OF_WEEK | DLMS_DATE_TIME_SKIP_HUNDREDTHS |
                      DLMS_DATE_TIME_SKIP_DEVIATION;
    QTest::newRow("epoch") << qint64(0) << link << "07 B2 01 01 FF 00 00 00 FF 80 00 00";
    QTest::newRow("2023-11-14 22:13:20") << qint64(1700000000) << link
                                         << "07 E7 0B 0E FF 16 0D 14 FF 80 00 00";
    // 07 E8 02 1D is 2024-02-29.
    QTest::newRow("leap day") << qint64(1709208000) << link << "07 E8 02 1D FF 0C 00 00 FF 80 00 00";
    // One second before the epoch is 1969-12-31 23:59:59. Splitting into days and seconds has to
    // round down, since rounding toward zero would give day 0 with a negative time.
    QTest::newRow("before 1970") << qint64(-1) << link << "07 B1 0C 1F FF 17 3B 3B FF 80 00 00";
    QTest::newRow("all fields, Thursday") << qint64(0) << 0u << "07 B2 01 01 04 00 00 00 00 00 00 00";
    // Weekdays count from Monday as 1, so Sunday is 7 and not 0.
    QTest::newRow("Sunday 2023-11-12")
        << qint64(1699747200) << 0u << "07 E7 0B 0C 07 00 00 00 00 00 00 00";
    QTest::newRow("status unset") << qint64(0) << (link | DLMS_DATE_TIME_SKIP_STATUS)
                                  << "07 B2 01 01 FF 00 00 00 FF 80 00 FF";
  }

  void dateTimeFromUnix() {
    QFETCH(qint64, unix);
    QFETCH(uint, skip);
    QFETCH(QString, wire);
    const DateTime d = DateTime::FromUnixUtc(unix, uint16_t(skip));
    QCOMPARE(hx(d), wire);
    int64_t back = 0;
    QVERIFY(d.ToUnixUtc(back));
    // Holds for the rows with a skipped deviation too: an unspecified deviation is then taken as
    // UTC.
    QCOMPARE(qint64(back), unix);
  }

  // Reading bytes and judging them are separate steps. FromBytes accepts any field values given
  // enough octets, and IsCalendarComplete or ToUnixUtc then decides whether they name a real
  // moment.
  void dateTimeDecodeMarksUnspecifiedFields() {
    DateTime d;
    const std::vector<uint8_t> all = bytes("FF FF FF FF FF FF FF FF FF 80 00 FF");
    QVERIFY(DateTime::FromBytes(all.data(), all.size(), d));
    // A default-constructed DateTime is thus the one with every field unspecified.
    QCOMPARE(d, DateTime());
    const uint16_t everything = DLMS_DATE_TIME_SKIP_YEAR | DLMS_DATE_TIME_SKIP_MONTH |
                                DLMS_DATE_TIME_SKIP_DAY | DLMS_DATE_TIME_SKIP_DAY_OF_WEEK |
                                DLMS_DATE_TIME_SKIP_HOUR | DLMS_DATE_TIME_SKIP_MINUTE |
                                DLMS_DATE_TIME_SKIP_SECOND | DLMS_DATE_TIME_SKIP_HUNDREDTHS |
                                DLMS_DATE_TIME_SKIP_DEVIATION | DLMS_DATE_TIME_SKIP_STATUS;
    QCOMPARE(d.Skip(), everything);
    int64_t t;
    QVERIFY(!d.ToUnixUtc(t));

    // Last Sunday of the DST-begin month, CET deviation -60, DST status bit.
    const std::vector<uint8_t> rule = bytes("FF FF FE FE 07 02 00 00 00 FF C4 80");
    QVERIFY(DateTime::FromBytes(rule.data(), rule.size(), d));
    // FE in the month and the day are special markers, not plain skips, and get flags of their
    // own. The weekday, time, deviation and status are given, so no flag is set for them.
    QCOMPARE(d.Skip(), uint16_t(DLMS_DATE_TIME_SKIP_YEAR | DLMS_DATE_TIME_MONTH_DST_BEGIN |
                                DLMS_DATE_TIME_DAY_LAST));
    // FF C4 is 65476 unsigned; as a signed 16-bit number it is -60.
    QCOMPARE(int(d.Deviation()), -60);
    QCOMPARE(int(d.Status()), 0x80);
    QVERIFY(!d.IsCalendarComplete());
    // One octet short of a full date-time.
    QVERIFY(!DateTime::FromBytes(rule.data(), 11, d));

    // The 30th is in range for a day octet, so only a check against the length of February can
    // reject it.
    const std::vector<uint8_t> feb30 = bytes("07 E8 02 1E FF 00 00 00 FF 80 00 00");
    QVERIFY(DateTime::FromBytes(feb30.data(), feb30.size(), d));
    QVERIFY(!d.IsCalendarComplete());
    // 3C is second 60. The bytes are accepted, but there is no conversion to Unix time.
    const std::vector<uint8_t> sec60 = bytes("07 E8 02 1D FF 00 00 3C FF 80 00 00");
    QVERIFY(DateTime::FromBytes(sec60.data(), sec60.size(), d));
    QVERIFY(!d.ToUnixUtc(t));
    QCOMPARE(QString::fromStdString(DateTime().ToString()), QString("****-**-** **:**:**"));
  }

  // The integer rows sit at the ends of their ranges, where a wrong sign or width would show in
  // the text.
  void roundTrips_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    QTest::newRow("null-data") << "00" << int(DLMS_DATA_TYPE_NONE) << "";
    QTest::newRow("boolean") << "03 01" << int(DLMS_DATA_TYPE_BOOLEAN) << "true";
    QTest::newRow("integer") << "0F FF" << int(DLMS_DATA_TYPE_INT8) << "-1";
    QTest::newRow("long") << "10 80 00" << int(DLMS_DATA_TYPE_INT16) << "-32768";
    QTest::newRow("unsigned") << "11 FF" << int(DLMS_DATA_TYPE_UINT8) << "255";
    QTest::newRow("long-unsigned") << "12 12 34" << int(DLMS_DATA_TYPE_UINT16) << "4660";
    QTest::newRow("double-long") << "05 FF FF FF FE" << int(DLMS_DATA_TYPE_INT32) << "-2";
    QTest::newRow("double-long-unsigned") << "06 FF FF FF FF" << int(DLMS_DATA_TYPE_UINT32)
                                          << "4294967295";
    QTest::newRow("long64") << "14 80 00 00 00 00 00 00 00" << int(DLMS_DATA_TYPE_INT64)
                            << "-9223372036854775808";
    QTest::newRow("long64-unsigned") << "15 FF FF FF FF FF FF FF FF" << int(DLMS_DATA_TYPE_UINT64)
                                     << "18446744073709551615";
    QTest::newRow("enum") << "16 03" << int(DLMS_DATA_TYPE_ENUM) << "3";
    // The octet is printed as a plain number: 12 hex gives 18, not 12.
    QTest::newRow("bcd") << "0D 12" << int(DLMS_DATA_TYPE_BCD) << "18";
    QTest::newRow("float32") << "17 3F C0 00 00" << int(DLMS_DATA_TYPE_FLOAT32) << "1.5";
    QTest::newRow("float64") << "18 C0 00 00 00 00 00 00 00" << int(DLMS_DATA_TYPE_FLOAT64) << "-2";
    QTest::newRow("octet-string") << "09 03 01 02 0A" << int(DLMS_DATA_TYPE_OCTET_STRING)
                                  << "01 02 0A";
    QTest::newRow("empty octet-string") << "09 00" << int(DLMS_DATA_TYPE_OCTET_STRING) << "";
    QTest::newRow("visible-string") << "0A 03 61 62 63" << int(DLMS_DATA_TYPE_STRING) << "abc";
    QTest::newRow("utf8-string") << "0C 02 D0 AF" << int(DLMS_DATA_TYPE_STRING_UTF8)
                                 << QString::fromUtf8("\xD0\xAF");
    // The length 0C counts bits, not octets: 12 bits take two octets, and the low four bits of the
    // second are padding.
    QTest::newRow("bit-string") << "04 0C AB C0" << int(DLMS_DATA_TYPE_BIT_STRING)
                                << "101010111100";
    QTest::newRow("date-time") << "19 07 E7 0B 0E FF 16 0D 14 FF 80 00 00"
                               << int(DLMS_DATA_TYPE_DATETIME) << "2023-11-14 22:13:20";
    // Date and time on their own print as raw octets, unlike the full date-time above.
    QTest::newRow("date") << "1A 07 E7 0B 0E 02" << int(DLMS_DATA_TYPE_DATE) << "07 E7 0B 0E 02";
    QTest::newRow("time") << "1B 0C 1E 00 FF" << int(DLMS_DATA_TYPE_TIME) << "0C 1E 00 FF";
    QTest::newRow("dont-care") << "FF" << int(DLMS_DATA_TYPE_DONT_CARE) << "";
    QTest::newRow("array") << "01 02 11 01 09 01 AB" << int(DLMS_DATA_TYPE_ARRAY) << "{1, AB}";
    QTest::newRow("nested structure") << "02 02 12 00 08 01 01 02 00" << int(DLMS_DATA_TYPE_STRUCTURE)
                                      << "{8, {{}}}";
    // The type description 02 02 11 12 comes once, then the content length 06. An element takes 1
    // + 2 octets without tags, so six octets make two elements.
    QTest::newRow("compact array of structures")
        << "13 02 02 11 12 06 01 00 01 02 00 02" << int(DLMS_DATA_TYPE_COMPACT_ARRAY)
        << "{{1, 1}, {2, 2}}";
    // Elements of variable size keep their own length octet: 02 AA BB, then 01 CC, five octets in
    // all.
    QTest::newRow("compact array of octet-strings")
        << "13 09 05 02 AA BB 01 CC" << int(DLMS_DATA_TYPE_COMPACT_ARRAY) << "{AA BB, CC}";
    // In a type description an array has a two-octet count, here 00 02, followed by its element
    // type. Four content octets therefore make two arrays.
    QTest::newRow("compact array of arrays")
        << "13 01 00 02 11 04 01 02 03 04" << int(DLMS_DATA_TYPE_COMPACT_ARRAY)
        << "{{1, 2}, {3, 4}}";
  }

  void roundTrips() {
    QFETCH(QString, wire);
    QFETCH(int, type);
    QFETCH(QString, text);
    const std::vector<uint8_t> in = bytes(wire);
    size_t pos = 0;
    Value v;
    QCOMPARE(DecodeValue(in.data(), in.size(), pos, v), DLMS_ERROR_CODE_OK);
    // Bytes left over would mean that a length was misread, even if the value looked right.
    QCOMPARE(pos, in.size());
    QCOMPARE(int(v.Type()), type);
    QCOMPARE(QString::fromStdString(v.ToString()), text);
    // Also proves that the compact array form is remembered and not expanded into a plain array.
    QCOMPARE(hx(EncodeValue(v)), hx(in));
    const Value copy = v;
    QVERIFY(copy == v);
  }

  void lengthForms() {
    // Sizes on both sides of each change in the length form.
    for (size_t n : {size_t(0), size_t(127), size_t(128), size_t(255), size_t(256), size_t(70000)}) {
      const Value v = Value::OctetString(std::vector<uint8_t>(n, 0x5A));
      const std::vector<uint8_t> wire = EncodeValue(v);
      // Tag plus length: below 128 the length is one octet, then 81 with one, 82 with two and 84
      // with four. The encoder goes from two length octets to four, so 70000 needs a header of 6.
      const size_t header = n < 0x80 ? 2 : n <= 0xFF ? 3 : n <= 0xFFFF ? 4 : 6;
      QCOMPARE(wire.size(), header + n);
      size_t pos = 0;
      Value back;
      QCOMPARE(DecodeValue(wire.data(), wire.size(), pos, back), DLMS_ERROR_CODE_OK);
      QVERIFY(back == v);
      QCOMPARE(back.Size(), n);
    }
    const std::vector<uint8_t> w = EncodeValue(Value::OctetString(std::vector<uint8_t>(200, 1)));
    QCOMPARE(hx({w.begin(), w.begin() + 3}), QString("09 81 C8"));
    // 256 items behind the 0x82 count form.
    std::vector<uint8_t> arr = bytes("01 82 01 00");
    // Two octets for each item; the last value, 255, shows that none was lost or shifted.
    for (int i = 0; i < 256; ++i) arr.insert(arr.end(), {0x11, uint8_t(i)});
    size_t pos = 0;
    Value a;
    QCOMPARE(DecodeValue(arr.data(), arr.size(), pos, a), DLMS_ERROR_CODE_OK);
    QCOMPARE(a.Items().size(), size_t(256));
    QCOMPARE(a.Items()[255].ToInt(), 255);
  }

  // The counts and lengths come from outside, so each must be checked against the bytes that are
  // left before it is used.
  void refusals_data() {
    QTest::addColumn<QString>("wire");
    QTest::addColumn<int>("error");
    const int bad = DLMS_ERROR_CODE_MALFORMED_DATA;
    QTest::newRow("empty") << "" << bad;
    QTest::newRow("truncated double-long") << "05 00 00" << bad;
    QTest::newRow("truncated date-time") << "19 07 E7 0B" << bad;
    QTest::newRow("octet-string longer than input") << "09 05 01 02" << bad;
    // 80 announces no length octets at all, a form that is not accepted here.
    QTest::newRow("length form 0x80") << "09 80" << bad;
    QTest::newRow("length form 0x85") << "09 85 00 00 00 00 01 AA" << bad;
    QTest::newRow("huge 4-byte length") << "09 84 FF FF FF FF 00" << bad;
    QTest::newRow("truncated length") << "09 82 01" << bad;
    QTest::newRow("array count above bytes left") << "01 82 FF FF 11 00" << bad;
    QTest::newRow("array item missing") << "01 02 11 01" << bad;
    // 255 bits need 32 octets and only one is there.
    QTest::newRow("bit count above bytes left") << "04 81 FF 00" << bad;
    QTest::newRow("unknown tag") << "07 00" << int(DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE);
    QTest::newRow("unknown tag inside array") << "01 02 11 01 1C" << int(DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE);
    // A null element takes no content octets, so the two content octets can never be divided into
    // elements.
    QTest::newRow("compact array of null elements") << "13 00 02 00 00" << bad;
    QTest::newRow("compact array count above bytes") << "13 01 FF FF 11 02 01 02" << bad;
    // An empty structure takes no content either. Here 65535 of them would fit into zero octets,
    // so comparing the count with the bytes left needs this case covered separately.
    QTest::newRow("compact array of empty structures") << "13 01 FF FF 02 00 00" << bad;
    QTest::newRow("compact array nested counts above bytes")
        << "13 01 00 02 01 FF FF 11 02 01 02" << bad;
    QTest::newRow("compact array contents past end") << "13 11 05 01 02" << bad;
    // An element is two octets wide; three leave half an element over.
    QTest::newRow("compact array partial element") << "13 12 03 00 01 02" << bad;
    QTest::newRow("compact array of compact arrays") << "13 13 00" << int(DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE);
    QString deep;
    // The bound is inclusive, which gives one level more than allowed. deepestAcceptedNesting uses
    // the exclusive bound, and together they pin the limit exactly.
    for (int i = 0; i <= kMaxNestingDepth; ++i) deep += "01 01 ";
    QTest::newRow("nesting too deep") << deep + "00" << int(DLMS_ERROR_CODE_NESTING_TOO_DEEP);
    // A type description recurses before any content is read, so it needs the depth limit as well.
    QString deepDesc = "13 ";
    for (int i = 0; i <= kMaxNestingDepth; ++i) deepDesc += "02 01 ";
    QTest::newRow("type description too deep") << deepDesc + "11 00" << int(DLMS_ERROR_CODE_NESTING_TOO_DEEP);
  }

  void refusals() {
    QFETCH(QString, wire);
    QFETCH(int, error);
    const std::vector<uint8_t> in = bytes(wire);
    size_t pos = 0;
    // A recognisable value put in beforehand: the last check fails if a refused decode has written
    // part of its result.
    Value v = Value::UInt8(7);
    QCOMPARE(int(DecodeValue(in.data(), in.size(), pos, v)), error);
    QCOMPARE(pos, size_t(0));
    QVERIFY(v == Value::UInt8(7));
  }

  // The innermost null-data sits inside kMaxNestingDepth arrays and must still be accepted.
  void deepestAcceptedNesting() {
    QString deep;
    for (int i = 0; i < kMaxNestingDepth; ++i) deep += "01 01 ";
    const std::vector<uint8_t> in = bytes(deep + "00");
    size_t pos = 0;
    Value v;
    QCOMPARE(DecodeValue(in.data(), in.size(), pos, v), DLMS_ERROR_CODE_OK);
  }

  void peekDoesNotConsume() {
    ByteBuffer b(bytes("C4 01 C1 00 11 05 12 00 01"));
    // Skips the four header octets of the GET response, the same offset that DecodeResponse
    // reports for such a frame.
    QVERIFY(b.SetPosition(4));
    Value v;
    QCOMPARE(PeekValue(b, v), DLMS_ERROR_CODE_OK);
    QCOMPARE(v.ToInt(), 5);
    QCOMPARE(b.Position(), size_t(4));
    QCOMPARE(DecodeValue(b, v), DLMS_ERROR_CODE_OK);
    // The unsigned took two octets, so 4 becomes 6; the long-unsigned then takes the last three,
    // up to 9.
    QCOMPARE(b.Position(), size_t(6));
    QCOMPARE(DecodeValue(b, v), DLMS_ERROR_CODE_OK);
    QCOMPARE(v.Type(), DLMS_DATA_TYPE_UINT16);
    QCOMPARE(b.Position(), b.Size());
    // At the end there is no tag to read. The decode fails and the position stays, so a loop over
    // a buffer can stop on the error.
    QCOMPARE(DecodeValue(b, v), DLMS_ERROR_CODE_MALFORMED_DATA);
    QCOMPARE(b.Position(), b.Size());
  }

  // The accessors convert between the numeric types. A value that is not a number gives 0, which
  // only the ok flag tells apart from a real zero.
  void integerAndDoubleAccess() {
    bool ok = false;
    QCOMPARE(Value::UInt64(0xFFFFFFFFFFFFFFFFull).ToUInt64(&ok), 0xFFFFFFFFFFFFFFFFull);
    QVERIFY(ok);
    QCOMPARE(Value::Int64(-5).ToInt64(), int64_t(-5));
    QCOMPARE(Value::Int8(-1).ToInt64(), int64_t(-1));
    QCOMPARE(Value::Enum(200).ToInt(), 200);
    QCOMPARE(Value(true).ToInt(), 1);
    QCOMPARE(Value(uint32_t(4000000000u)).ToInt64(), int64_t(4000000000));
    // Fractions are cut off, not rounded.
    QCOMPARE(Value(2.75).ToInt(), 2);
    QCOMPARE(Value::Int16(-3).ToDouble(), -3.0);
    // 2^63 is beyond int64, so going through a signed number would turn it negative.
    QCOMPARE(Value::UInt64(1ull << 63).ToDouble(), 9223372036854775808.0);
    QCOMPARE(Value(std::vector<uint8_t>{1}).ToInt(&ok), 0);
    QVERIFY(!ok);
    QVERIFY(Value(1.0).IsNumber() && !Value(1.0).IsInteger());
  }

  // Narrowing wraps silently instead of being refused; a refusal is for types with no sensible
  // conversion or text that does not parse.
  void changeType_data() {
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QString>("result");  // empty: refused
    // 00 01 11 70 is 70000; its low 16 bits, 11 70, are 4464.
    QTest::newRow("int32 to long-unsigned keeps low bits")
        << "05 00 01 11 70" << int(DLMS_DATA_TYPE_UINT16) << "12 11 70";
    QTest::newRow("int32 -2 to long") << "05 FF FF FF FE" << int(DLMS_DATA_TYPE_INT16) << "10 FF FE";
    QTest::newRow("uint32 300 to unsigned") << "06 00 00 01 2C" << int(DLMS_DATA_TYPE_UINT8) << "11 2C";
    QTest::newRow("uint32 to enum") << "06 00 00 00 02" << int(DLMS_DATA_TYPE_ENUM) << "16 02";
    QTest::newRow("int32 to long64-unsigned") << "05 00 00 00 07" << int(DLMS_DATA_TYPE_UINT64)
                                              << "15 00 00 00 00 00 00 00 07";
    QTest::newRow("int32 to boolean") << "05 00 00 00 07" << int(DLMS_DATA_TYPE_BOOLEAN) << "03 01";
    QTest::newRow("int32 to float32") << "05 00 00 00 02" << int(DLMS_DATA_TYPE_FLOAT32)
                                      << "17 40 00 00 00";
    // The input is 2.5 and becomes 2.
    QTest::newRow("float64 to double-long") << "18 40 04 00 00 00 00 00 00" << int(DLMS_DATA_TYPE_INT32)
                                            << "05 00 00 00 02";
    QTest::newRow("int32 to visible-string") << "05 FF FF FF FB" << int(DLMS_DATA_TYPE_STRING)
                                             << "0A 02 2D 35";
    QTest::newRow("text to double-long") << "0A 03 31 32 33" << int(DLMS_DATA_TYPE_INT32)
                                         << "05 00 00 00 7B";
    QTest::newRow("text to octet-string") << "0A 02 41 42" << int(DLMS_DATA_TYPE_OCTET_STRING)
                                          << "09 02 41 42";
    // Converted because the length is exactly that of a date-time; the three-octet row further
    // down is refused.
    QTest::newRow("octet-string(12) to date-time")
        << "09 0C 07 B2 01 01 FF 00 00 00 FF 80 00 00" << int(DLMS_DATA_TYPE_DATETIME)
        << "19 07 B2 01 01 FF 00 00 00 FF 80 00 00";
    QTest::newRow("date-time to octet-string")
        << "19 07 B2 01 01 FF 00 00 00 FF 80 00 00" << int(DLMS_DATA_TYPE_OCTET_STRING)
        << "09 0C 07 B2 01 01 FF 00 00 00 FF 80 00 00";
    QTest::newRow("array to structure") << "01 01 11 01" << int(DLMS_DATA_TYPE_STRUCTURE) << "02 01 11 01";
    QTest::newRow("to null") << "11 01" << int(DLMS_DATA_TYPE_NONE) << "00";
    QTest::newRow("octet-string(3) to date-time refused") << "09 03 01 02 03" << int(DLMS_DATA_TYPE_DATETIME) << "";
    QTest::newRow("text not a number refused") << "0A 02 31 78" << int(DLMS_DATA_TYPE_INT32) << "";
    QTest::newRow("array to integer refused") << "01 00" << int(DLMS_DATA_TYPE_INT32) << "";
    QTest::newRow("integer to array refused") << "11 01" << int(DLMS_DATA_TYPE_ARRAY) << "";
    // Refused even for a single octet: an octet-string is never read as a number.
    QTest::newRow("octet-string to integer refused") << "09 01 05" << int(DLMS_DATA_TYPE_UINT8) << "";
  }

  void changeType() {
    QFETCH(QString, from);
    QFETCH(int, to);
    QFETCH(QString, result);
    const std::vector<uint8_t> in = bytes(from);
    size_t pos = 0;
    Value v;
    QCOMPARE(DecodeValue(in.data(), in.size(), pos, v), DLMS_ERROR_CODE_OK);
    const Value before = v;
    // An empty expected text means refusal. The row to null-data expects 00, so it is not mistaken
    // for one.
    QCOMPARE(v.ChangeType(DLMS_DATA_TYPE(to)), !result.isEmpty());
    // A refused conversion must leave the value whole, so a caller can go on using the original.
    if (result.isEmpty()) QVERIFY(v == before);
    else QCOMPARE(hx(EncodeValue(v)), result);
  }

  void valueIsCheapAndIndependent() {
    static_assert(sizeof(Value) <= 16, "a decoded profile must stay within a few times its wire bytes");
    Value rows = Value::Array({Value::Structure({Value::UInt16(1), Value(std::vector<uint8_t>(40, 7))})});
    // Whether or not the copy shares memory with the original, editing it through MutableItems
    // must not show in rows.
    Value copy = rows;
    (*(*copy.MutableItems())[0].MutableItems())[0] = Value::UInt16(2);
    QCOMPARE(rows.Items()[0].Items()[0].ToInt(), 1);
    QCOMPARE(copy.Items()[0].Items()[1].Size(), size_t(40));
    Value moved = std::move(copy);
    QCOMPARE(moved.Items()[0].Items()[0].ToInt(), 2);
    QVERIFY(copy.IsNull());  // NOLINT: a moved-from value is null-data
    QVERIFY(moved.Append(Value::Int8(1)));
    // A scalar has no items: MutableItems gives null and Append gives false, so callers have to
    // check before dereferencing.
    QVERIFY(!Value::Int8(1).MutableItems());
    QVERIFY(!Value::UInt8(1).Append(Value()));
    DateTime dt;
    // Twelve octets are enough to be read as a date-time, even with the octet-string tag.
    QVERIFY(Value(std::vector<uint8_t>(12, 0)).GetDateTime(dt));
    QVERIFY(!Value(std::vector<uint8_t>(11, 0)).GetDateTime(dt));
    // Unused bits of a bit-string are cleared, so equal strings compare equal.
    QCOMPARE(hx(EncodeValue(Value::BitString({0xFF}, 3))), QString("04 03 E0"));
  }

  // A load profile of 1000 rows, each with a time as octet-string, a counter and a negative long,
  // must come back with types and bytes unchanged.
  void profileBufferKeepsTypes() {
    std::vector<uint8_t> wire = bytes("01 82 03 E8");
    for (int r = 0; r < 1000; ++r) {
      const DateTime t = DateTime::FromUnixUtc(1700000000 + r * 1800);
      wire.insert(wire.end(), {0x02, 0x03, 0x09, 0x0C});
      wire.insert(wire.end(), t.Bytes().begin(), t.Bytes().end());
      // The counter is big-endian with its two high octets zero: r = 999 is 00 00 03 E7. The last
      // three octets are a long of -1.
      wire.insert(wire.end(), {0x06, 0, 0, uint8_t(r >> 8), uint8_t(r), 0x10, 0xFF, 0xFF});
    }
    size_t pos = 0;
    Value v;
    QCOMPARE(DecodeValue(wire.data(), wire.size(), pos, v), DLMS_ERROR_CODE_OK);
    QCOMPARE(v.Items().size(), size_t(1000));
    const Value& last = v.Items().back();
    DateTime dt;
    QVERIFY(last.Items()[0].GetDateTime(dt));
    int64_t t = 0;
    QVERIFY(dt.ToUnixUtc(t));
    QCOMPARE(t, int64_t(1700000000 + 999 * 1800));
    QCOMPARE(last.Items()[1].ToInt(), 999);
    QCOMPARE(last.Items()[2].ToInt(), -1);
    QCOMPARE(hx(EncodeValue(v)), hx(wire));
  }

  // A decoded tree lives in one block owned by its root: every copy, move or edit taken from
  // it must stand on its own once the root is gone and its memory is reused.
  void decodedTreePartsOutliveTheirRoot_data() {
    QTest::addColumn<QString>("take");
    // Two rows of {long octet-string, date-time, bit-string, compact array of uint16}, then
    // a long string.
    for (const char* t : {"copy-root", "move-root", "copy-row", "copy-cell", "assign-cell",
                          "edit-root", "edit-row", "append", "row-replaces-root"})
      QTest::newRow(t) << t;
  }

  // Each branch takes something out of root in a different way and notes the expected text. The
  // check comes after the block, when root has been destroyed.
  void decodedTreePartsOutliveTheirRoot() {
    QFETCH(QString, take);
    const std::vector<uint8_t> wire = bytes(
        "01 03"
        " 02 04 09 10 00 01 02 03 04 05 06 07 08 09 0A 0B 0C 0D 0E 0F"
        "   19 07 E8 01 01 FF 00 1E 00 FF 80 00 00"
        "   04 0B FF E0"
        "   13 12 08 00 01 00 02 00 03 00 04"
        " 02 04 09 00 19 07 E8 01 02 FF 00 1E 00 FF 80 00 00 04 00 13 12 02 00 05"
        " 0A 0E 6C 6F 6E 67 65 72 20 74 68 61 6E 20 31 32");
    // Each octet takes three characters here, except the last, which has no space after it. The
    // offsets below are therefore octet counts times 3, less 1 where a piece ends the text.
    const QString whole = hx(wire);
    Value kept;
    QString expected;
    {
      size_t pos = 0;
      Value root;
      QCOMPARE(DecodeValue(wire.data(), wire.size(), pos, root), DLMS_ERROR_CODE_OK);
      QCOMPARE(hx(EncodeValue(root)), whole);
      if (take == "copy-root") {
        kept = root;
        expected = whole;
      } else if (take == "move-root") {
        kept = std::move(root);
        expected = whole;
      } else if (take == "copy-row") {
        kept = root.Items()[0];
        // Skips the array header 01 03, six characters, and takes the first row of 2 + 18 + 13 + 4
        // + 11 = 48 octets.
        expected = whole.mid(6, 48 * 3 - 1);
      } else if (take == "copy-cell") {
        const Value cell = root.Items()[2];
        kept = cell;
        expected = "0A 0E 6C 6F 6E 67 65 72 20 74 68 61 6E 20 31 32";
      } else if (take == "assign-cell") {
        Value cell = Value::UInt8(1);
        // Assigns over a value that already holds something, unlike the copies above, which
        // construct a new one.
        cell = root.Items()[0].Items()[2];  // the bit-string
        kept = std::move(cell);
        expected = "04 0B FF E0";
      } else if (take == "edit-root") {
        (*root.MutableItems())[1] = Value::UInt8(7);
        kept = std::move(root);
        // Header and first row, then the new 11 07 in place of the second row, then the string of
        // 2 + 14 octets at the end.
        expected = whole.left(6 + 48 * 3) + "11 07 " + whole.right(16 * 3 - 1);
      } else if (take == "edit-row") {
        Value row = root.Items()[0];
        (*row.MutableItems())[1] = Value::Null();
        kept = row;
        // The first 20 octets are the structure header and the octet-string. A single 00 replaces
        // the 13 of the date-time, and the remaining 15 start at octet 33 of the row.
        expected = whole.mid(6, 20 * 3) + "00 " + whole.mid(6 + 33 * 3, 15 * 3 - 1);
      } else if (take == "row-replaces-root") {
        // The source must be taken out before the target is released, or the move would read freed
        // memory.
        root = std::move((*root.MutableItems())[0]);  // the row lives in what root releases
        kept = std::move(root);
        expected = whole.mid(6, 48 * 3 - 1);
      } else {
        Value copy = root;
        QVERIFY(copy.Append(Value::Int8(-1)));
        kept = std::move(copy);
        // The count goes from 3 to 4, and the rest follows from character 5, the space after the
        // old count.
        expected = "01 04" + whole.mid(5) + " 0F FF";
      }
    }
    // The freed block is handed out again, filled with other bytes.
    std::vector<std::vector<uint8_t>> reuse;
    // Blocks of many sizes make it likely that one lands on the freed memory, whatever its size
    // was. A value still pointing there would then encode AA bytes.
    for (size_t n = 8; n <= 1024; n += 8) reuse.emplace_back(n, 0xAA);
    QCOMPARE(hx(EncodeValue(kept)), expected);
  }

  // Damaged copies of a realistic value: every decode either refuses without moving or
  // gives a value that re-encodes to a stable form.
  void claimedCountsCostNoMemoryUpFront() {
#ifdef Q_OS_UNIX
    // A compact array whose type description nests 15 structures, each claiming about a
    // million members, in 1 MB that end in an unknown type: refused without building the
    // claimed members first (that took 700 MB here; a 64 MiB reply would take 57 GB).
    std::vector<uint8_t> in = {DLMS_DATA_TYPE_COMPACT_ARRAY};
    // The length form 83 0F FF 00 claims 1048320 members at each of the 15 levels.
    for (int i = 0; i < 15; ++i) in.insert(in.end(), {DLMS_DATA_TYPE_STRUCTURE, 0x83, 0x0F, 0xFF, 0x00});
    // Pads to 1 MiB with 07, which is no known type tag. The innermost description thus fails,
    // after all the claimed counts have been read.
    in.resize(1 << 20, 0x07);
    auto peakKb = [] {
      rusage u{};
      getrusage(RUSAGE_SELF, &u);
      return long(u.ru_maxrss);
    };
    // The figure is a high-water mark of the process and never falls, so only its growth across
    // the decode says something about this input.
    const long before = peakKb();
    size_t pos = 0;
    Value v;
    QCOMPARE(DecodeValue(in.data(), in.size(), pos, v), DLMS_ERROR_CODE_UNKNOWN_DATA_TYPE);
    // Memory is allowed to grow with the input, but not with the counts it claims.
    QVERIFY2(peakKb() - before < 64 * 1024, "decoding grew the peak memory by 64 MB or more");
#else
    QSKIP("peak memory is read with getrusage");
#endif
  }

  void damagedEncodingsNeverFault() {
    const std::vector<uint8_t> clean = bytes(
        "01 03 02 03 09 0C 07 E7 0B 0E FF 16 0D 14 FF 80 00 00 06 00 00 01 00 13 02 02 11 12 06 01 "
        "00 01 02 00 02 02 02 04 0C AB C0 0A 03 61 62 63 02 02 17 3F C0 00 00 01 01 01 00");
    // The fixed seed makes every run damage the same bytes, so a failure can be repeated.
    std::mt19937 rng(11);
    for (int round = 0; round < 20000; ++round) {
      std::vector<uint8_t> in = clean;
      // Overwrites one to four octets. The same position can be hit twice, or get its old value
      // back, so some rounds are barely damaged or intact.
      for (int k = 1 + int(rng() % 4); k > 0; --k) in[rng() % in.size()] = uint8_t(rng());
      // Cuts off zero to nine octets, fewer than the value has, so the size cannot wrap below
      // zero.
      in.resize(in.size() - rng() % 10);
      size_t pos = 0;
      Value v;
      if (DecodeValue(in.data(), in.size(), pos, v) != DLMS_ERROR_CODE_OK) {
        QCOMPARE(pos, size_t(0));
        continue;
      }
      // The damaged input itself is not compared with this encoding. What is required is that the
      // encoder's own output decodes again and then encodes to the same bytes.
      const std::vector<uint8_t> once = EncodeValue(v);
      size_t p = 0;
      Value w;
      QCOMPARE(DecodeValue(once.data(), once.size(), p, w), DLMS_ERROR_CODE_OK);
      QCOMPARE(hx(EncodeValue(w)), hx(once));
    }
  }
};

// Needs no GUI either, as nothing here uses one.
QTEST_GUILESS_MAIN(TestAxdr)
#include "test_axdr.moc"
