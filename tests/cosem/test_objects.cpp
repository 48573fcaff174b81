// The interface classes: factory, collection, and what each class stores and delivers.
#include <QtTest>

#include "cosem/objects.h"

using namespace cosem;

namespace {

std::vector<uint8_t> bytes(const char* hex) { return FromHex(hex); }
// Turning the bytes into a QString lets QCOMPARE print both sides when they differ.
QString hx(const std::vector<uint8_t>& v) { return QString::fromStdString(ToHex(v)); }

// Builds the twelve octets of a date-time in which nothing but the seventh, the minute, varies;
// clock() passes 45 and reads 45 back through GetTime().Minute(). It stays a plain octet string
// here, so turning it into a DATETIME is left to the object under test.
Value dateOctets(uint8_t minute) {
  return Value::OctetString(
      {0x07, 0xE4, 0x06, 0x01, 0x01, 0x00, minute, 0x00, 0xFF, 0x80, 0x00, 0x00});
}

// One entry of a profile's capture object list: class id, logical name, attribute index, and a
// last field that is zero here. The entry carries the name as octets, so the dotted text is parsed
// first; profileBufferWithCaptureObjects() gets the text back through LogicalNameText().
Value capture(uint16_t classId, const char* ln, int8_t attribute) {
  LogicalName b;
  ParseLogicalName(ln, b);
  return Value::Structure({Value::UInt16(classId), Value::OctetString(b.data(), b.size()),
                           Value::Int8(attribute), Value::UInt16(0)});
}

// QVERIFY and QCOMPARE leave the enclosing function with a bare return, which a function returning
// a Value cannot do. A refused attribute therefore ends the whole run through qFatal instead of
// failing a single test.
Value value(const Object& o, int index) {
  Value v;
  if (o.GetValue(index, v) != DLMS_ERROR_CODE_OK) qFatal("attribute refused");
  return v;
}

}  // namespace

// Each slot gets its objects from ObjectFactory and drives them by attribute index through
// SetValue and GetValue, so no state passes between tests. The static_casts to Register, Clock and
// the other classes are right only as long as the class id given to the factory matches the type
// named in the cast.
class TestObjects : public QObject {
  Q_OBJECT

 private slots:
  void factory_data() {
    QTest::addColumn<int>("classId");
    QTest::addColumn<int>("attributes");
    // The second number is the highest attribute index, the logical name at index 1 included.
    // Class 1 with 2 attributes therefore answers indexes 1 and 2 and refuses 0 and 3.
    for (auto [id, n] : std::vector<std::pair<int, int>>{{1, 2},
                                                         {3, 3},
                                                         {7, 8},
                                                         {8, 9},
                                                         {11, 2},
                                                         {15, 11},
                                                         {20, 10},
                                                         {21, 4},
                                                         {23, 9},
                                                         {40, 7},
                                                         {64, 6},
                                                         {70, 4},
                                                         {71, 11}})
      QTest::addRow("class %d", id) << id << n;
  }
  void factory() {
    QFETCH(int, classId);
    QFETCH(int, attributes);
    // The last two parts are above 127 on purpose: they must come back as the octets FE FF at
    // attribute 1, which parts kept as signed numbers could spoil.
    auto o = ObjectFactory::CreateObject(classId, "0.0.96.1.254.255");
    QVERIFY(o);
    QCOMPARE(int(o->GetObjectType()), classId);
    QCOMPARE(o->GetLogicalName(), std::string("0.0.96.1.254.255"));
    QCOMPARE(o->GetAttributeCount(), attributes);
    // Nothing but the logical name is set.
    QCOMPARE(hx(value(*o, 1).ToBytes()), hx(bytes("00 00 60 01 FE FF")));
    // Starts at 2 because attribute 1, the name, is already set by the factory.
    for (int i = 2; i <= attributes; ++i) {
      const Value v = value(*o, i);
      QVERIFY(v.IsNull() || (v.IsCompound() && v.Items().empty()));  // an empty buffer
    }
    Value v;
    // Indexes count from 1, so both neighbours of the valid range are tried, and reading and
    // writing past the end give the same code.
    QCOMPARE(o->GetValue(attributes + 1, v), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    QCOMPARE(o->GetValue(0, v), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    QCOMPARE(o->SetValue(attributes + 1, Value::UInt8(1)), int(DLMS_ERROR_CODE_INVALID_PARAMETER));
    // The texts count from 0 while the attributes count from 1, so the text of attribute i is
    // element i - 1 and the logical name comes first.
    QCOMPARE(int(o->GetValueTexts().size()), attributes);
    QCOMPARE(o->GetValueTexts()[0], std::string("0.0.96.1.254.255"));
  }

  // The first two rows pair a good name with a class the factory does not make; the others pair
  // class 1, which it does make, with a bad name. Each row can thus fail for one reason only.
  void factoryRefuses_data() {
    QTest::addColumn<int>("classId");
    QTest::addColumn<QString>("ln");
    QTest::newRow("unknown class") << 2 << "0.0.1.0.0.255";
    QTest::newRow("class 0") << 0 << "0.0.1.0.0.255";
    QTest::newRow("five parts") << 1 << "0.0.1.0.0";
    QTest::newRow("seven parts") << 1 << "0.0.1.0.0.255.1";
    QTest::newRow("above 255") << 1 << "0.0.1.0.0.256";
    QTest::newRow("empty part") << 1 << "0..1.0.0.255";
    QTest::newRow("trailing dot") << 1 << "0.0.1.0.0.255.";
    QTest::newRow("letters") << 1 << "0.0.a.0.0.255";
    // Common number parsers such as strtol skip leading blanks, so this row holds the parser to
    // refusing them.
    QTest::newRow("blank") << 1 << " 0.0.1.0.0.255";
    QTest::newRow("empty") << 1 << "";
  }
  void factoryRefuses() {
    QFETCH(int, classId);
    QFETCH(QString, ln);
    // A refusal is an empty pointer, so callers have to test the result before using it.
    QVERIFY(!ObjectFactory::CreateObject(classId, ln.toStdString()));
  }

  void collection() {
    ObjectCollection objects;
    // A null object is turned away and not stored: four push_back calls leave a size of 3, and the
    // first real object sits at index 0.
    QVERIFY(objects.push_back(nullptr) == nullptr);
    // push_back returns a plain pointer to the stored object. The pointers taken here are compared
    // after later pushes, so growing the collection must not move the objects themselves.
    Object* data = objects.push_back(ObjectFactory::CreateObject(1, "0.0.96.1.0.255"));
    Object* reg = objects.push_back(ObjectFactory::CreateObject(3, "1.0.1.8.0.255"));
    Object* second = objects.push_back(ObjectFactory::CreateObject(1, "0.0.96.1.0.255"));
    QCOMPARE(int(objects.size()), 3);
    QCOMPARE(objects.at(1), reg);
    QCOMPARE(objects.FindByLN(1, "0.0.96.1.0.255"), data);  // the first of equal ones
    QVERIFY(second != data);
    QCOMPARE(objects.FindByLN(3, "1.0.1.8.0.255"), reg);
    QVERIFY(objects.FindByLN(3, "0.0.96.1.0.255") == nullptr);  // other class
    QVERIFY(objects.FindByLN(1, "0.0.96.1.1.255") == nullptr);
    QVERIFY(objects.FindByLN(1, "garbage") == nullptr);
    int n = 0;
    // Adds up the class ids, 1 + 3 + 1 = 5, which shows that iteration visits the duplicate as
    // well.
    for (const auto& o : objects) n += o->GetObjectType();
    QCOMPARE(n, 5);
  }

  // The factor is ten to the power of the scaler, so -2 gives 0.01 and 3 gives 1000.
  void registerScaler_data() {
    QTest::addColumn<int>("scaler");
    QTest::addColumn<double>("factor");
    QTest::newRow("-2") << -2 << 0.01;
    QTest::newRow("-3") << -3 << 0.001;
    QTest::newRow("-1") << -1 << 0.1;
    QTest::newRow("0") << 0 << 1.0;
    QTest::newRow("3") << 3 << 1000.0;
  }
  void registerScaler() {
    QFETCH(int, scaler);
    QFETCH(double, factor);
    auto o = ObjectFactory::CreateObject(3, "1.0.1.8.0.255");
    auto& reg = static_cast<Register&>(*o);
    // Until attribute 3 arrives the factor is 1.0, so a caller can multiply by it without asking
    // whether a scaler was read.
    QCOMPARE(reg.GetScaler(), 1.0);
    // Scaler and unit come together as one structure, the scaler first. The row "-3" sends {-3,
    // 30} and must read back as factor 0.001 and unit 30.
    QCOMPARE(reg.SetValue(3, Value::Structure({Value::Int8(int8_t(scaler)), Value::Enum(30)})),
             int(DLMS_ERROR_CODE_OK));
    // QCOMPARE lets nearly equal doubles pass. A factor built by repeated multiplication can miss
    // the literal: 0.1 * 0.1 gives 0.010000000000000002, not the double written 0.01.
    QVERIFY(reg.GetScaler() == factor);  // exactly, not fuzzily
    QCOMPARE(int(reg.GetUnit()), 30);
    // The value stays as received, unscaled.
    QCOMPARE(reg.SetValue(2, Value::UInt32(123456)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(reg.GetValue().ToInt64(), int64_t(123456));
    QCOMPARE(reg.GetValue().Type(), DLMS_DATA_TYPE_UINT32);
  }

  // The shape must be checked before anything is stored: a bare integer and a structure with the
  // scaler alone are both refused, and the factor stays 1.0 where a stored -2 would have made it
  // 0.01.
  void registerRefusesBadScalerUnit() {
    auto o = ObjectFactory::CreateObject(3, "1.0.1.8.0.255");
    QCOMPARE(o->SetValue(3, Value::Int8(-2)), int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
    QCOMPARE(o->SetValue(3, Value::Structure({Value::Int8(-2)})),
             int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
    QCOMPARE(static_cast<Register&>(*o).GetScaler(), 1.0);
  }

  // With no capture objects to name the columns, a cell is judged by its content: the 12-octet
  // string becomes a DATETIME, while the 2-octet string and the number keep their types.
  void profileBufferBeforeCaptureObjects() {
    auto o = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    auto& pg = static_cast<ProfileGeneric&>(*o);
    const auto rows = Value::Array(
        {Value::Structure({dateOctets(0), Value::UInt32(7), Value::OctetString(bytes("01 02"))})});
    QCOMPARE(pg.SetValue(2, rows), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(pg.GetBuffer().size()), 1);
    const auto& row = pg.GetBuffer()[0];
    QCOMPARE(row[0].Type(), DLMS_DATA_TYPE_DATETIME);
    QCOMPARE(row[1].Type(), DLMS_DATA_TYPE_UINT32);
    QCOMPARE(row[2].Type(), DLMS_DATA_TYPE_OCTET_STRING);
  }

  void profileBufferWithCaptureObjects() {
    auto o = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    auto& pg = static_cast<ProfileGeneric&>(*o);
    // The capture objects go in before the buffer so that the columns' classes are known when the
    // rows are handled. Here column 1 belongs to class 8, the clock, and columns 0 and 2 do not.
    QCOMPARE(
        pg.SetValue(3, Value::Array({capture(3, "1.0.1.8.0.255", 2), capture(8, "0.0.1.0.0.255", 2),
                                     capture(1, "0.0.96.1.0.255", 2)})),
        int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(pg.GetCaptureObjects().size()), 3);
    QCOMPARE(pg.GetCaptureObjects()[1].LogicalNameText(), std::string("0.0.1.0.0.255"));
    QCOMPARE(int(pg.GetCaptureObjects()[1].classId), 8);
    // Only the clock column becomes a date-time; a 12-byte string elsewhere stays bytes.
    QCOMPARE(pg.SetValue(2, Value::Array({Value::Structure(
                                {Value::UInt16(5), dateOctets(15), dateOctets(30)})})),
             int(DLMS_ERROR_CODE_OK));
    const auto& row = pg.GetBuffer()[0];
    QCOMPARE(row[0].Type(), DLMS_DATA_TYPE_UINT16);
    QCOMPARE(row[1].Type(), DLMS_DATA_TYPE_DATETIME);
    QCOMPARE(row[2].Type(), DLMS_DATA_TYPE_OCTET_STRING);
    // Delivered back as an array of structures.
    const Value buffer = value(pg, 2);
    // One row of three cells went in, so one structure of three items must come out.
    QCOMPARE(int(buffer.Items().size()), 1);
    QCOMPARE(int(buffer.Items()[0].Items().size()), 3);
    pg.ClearBuffer();
    QVERIFY(pg.GetBuffer().empty());
  }

  void profileScalars() {
    auto o = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    auto& pg = static_cast<ProfileGeneric&>(*o);
    QCOMPARE(pg.SetValue(4, Value::UInt32(1800)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(pg.SetValue(5, Value::Enum(1)), int(DLMS_ERROR_CODE_OK));
    // 4000000000 lies above 2147483647, the largest signed 32-bit number, so the count has to be
    // kept unsigned to come back whole.
    QCOMPARE(pg.SetValue(7, Value::UInt32(4000000000u)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(pg.SetValue(8, Value::UInt32(5000)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(pg.GetCapturePeriod(), 1800u);
    QCOMPARE(int(pg.GetSortMethod()), 1);
    QCOMPARE(pg.GetEntriesInUse(), 4000000000u);
    QCOMPARE(pg.GetProfileEntries(), 5000u);
    QCOMPARE(value(pg, 5).ToInt64(), int64_t(1));
  }

  // Each call breaks the expected shape at another depth: no array at all, an array whose item is
  // not a structure, a capture entry with one field instead of four, and octets where a number
  // belongs. All four give UNMATCHED_TYPE.
  void profileRefusesMalformed() {
    auto o = ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
    QCOMPARE(o->SetValue(2, Value::UInt8(1)), int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
    QCOMPARE(o->SetValue(2, Value::Array({Value::UInt8(1)})), int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
    QCOMPARE(o->SetValue(3, Value::Array({Value::Structure({Value::UInt16(8)})})),
             int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
    QCOMPARE(o->SetValue(7, Value::OctetString(bytes("01"))), int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
  }

  void clock() {
    auto o = ObjectFactory::CreateObject(8, "0.0.1.0.0.255");
    auto& clock = static_cast<Clock&>(*o);
    // The clock takes its time as octets and keeps it as a DATETIME, which is the type attribute 2
    // then delivers.
    QCOMPARE(clock.SetValue(2, dateOctets(45)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(value(clock, 2).Type(), DLMS_DATA_TYPE_DATETIME);
    QCOMPARE(int(clock.GetTime().Minute()), 45);
    QCOMPARE(clock.SetValue(3, Value::Int16(-180)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(clock.GetTimeZone(), int16_t(-180));
    QCOMPARE(clock.SetValue(8, Value::Boolean(true)), int(DLMS_ERROR_CODE_OK));
    QVERIFY(clock.GetEnabled());
    // Two octets cannot be a date-time, so the clock refuses them instead of keeping them as raw
    // bytes.
    QCOMPARE(clock.SetValue(2, Value::OctetString(bytes("01 02"))),
             int(DLMS_ERROR_CODE_UNMATCHED_TYPE));
  }

  // Tables in these classes are not kept as arrays: SetValue takes the array, and GetValue returns
  // one octet string holding its encoding, the same bytes EncodeValue gives for it.
  void calendarsAsEncodedOctets() {
    // A season profile table {name, start, week name} comes back as its A-XDR bytes.
    const auto seasons = Value::Array({Value::Structure(
        {Value::OctetString(bytes("01")), dateOctets(0), Value::OctetString(bytes("02"))})});
    const auto encoded = EncodeValue(seasons);
    auto cal = ObjectFactory::CreateObject(20, "0.0.13.0.0.255");
    // Indexes 2 and 10 are left out because they are not tables; the checks after the loop show
    // that 2 stays an octet string and 10 becomes a DATETIME.
    for (int index : {3, 4, 5, 7, 8, 9}) {
      QCOMPARE(cal->SetValue(index, seasons), int(DLMS_ERROR_CODE_OK));
      const Value v = value(*cal, index);
      QCOMPARE(v.Type(), DLMS_DATA_TYPE_OCTET_STRING);
      QCOMPARE(hx(v.ToBytes()), hx(encoded));
    }
    QCOMPARE(cal->SetValue(2, Value::OctetString(bytes("41 42"))), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(value(*cal, 2).Type(), DLMS_DATA_TYPE_OCTET_STRING);
    QCOMPARE(cal->SetValue(10, dateOctets(0)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(value(*cal, 10).Type(), DLMS_DATA_TYPE_DATETIME);

    auto days = ObjectFactory::CreateObject(11, "0.0.11.0.0.255");
    const auto entries = Value::Array({Value::Structure(
        {Value::UInt16(1), Value::OctetString(bytes("FF FF 01 01 FF")), Value::UInt8(1)})});
    QCOMPARE(days->SetValue(2, entries), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(hx(value(*days, 2).ToBytes()), hx(EncodeValue(entries)));
  }

  void pushDestinationAsText() {
    auto o = ObjectFactory::CreateObject(40, "0.0.25.9.0.255");
    auto& push = static_cast<PushSetup&>(*o);
    // Before attribute 3 is set the destination is an empty text, not an error.
    QCOMPARE(push.GetDestination(), std::string());
    const std::string dest = "10.0.0.1:4059";
    // The destination is the middle field of the three; its octets are taken one by one as the
    // characters of the text.
    QCOMPARE(
        push.SetValue(
            3, Value::Structure({Value::Enum(0),
                                 Value::OctetString(std::vector<uint8_t>(dest.begin(), dest.end())),
                                 Value::Enum(0)})),
        int(DLMS_ERROR_CODE_OK));
    QCOMPARE(push.GetDestination(), dest);
  }

  // The array becomes a list of values in the order received, so index 1 holds the 5. A new
  // monitor has an empty list.
  void registerMonitorThresholds() {
    auto o = ObjectFactory::CreateObject(21, "0.0.16.1.1.255");
    auto& monitor = static_cast<RegisterMonitor&>(*o);
    QVERIFY(monitor.GetThresholds().empty());
    QCOMPARE(monitor.SetValue(2, Value::Array({Value::UInt8(2), Value::UInt8(5)})),
             int(DLMS_ERROR_CODE_OK));
    QCOMPARE(int(monitor.GetThresholds().size()), 2);
    QCOMPARE(monitor.GetThresholds()[1].ToInt64(), int64_t(5));
  }

  void valuesKeptAsReceived_data() {
    QTest::addColumn<int>("classId");
    QTest::addColumn<int>("index");
    QTest::newRow("data value") << 1 << 2;
    QTest::newRow("association secret") << 15 << 7;
    QTest::newRow("hdlc speed") << 23 << 2;
    QTest::newRow("hdlc address") << 23 << 9;
    QTest::newRow("server system title") << 64 << 5;
    QTest::newRow("control state") << 70 << 3;
    QTest::newRow("control mode") << 70 << 4;
    QTest::newRow("limiter threshold") << 71 << 3;
    QTest::newRow("limiter over duration") << 71 << 6;
    QTest::newRow("limiter under duration") << 71 << 7;
  }
  // These attributes take a value of whatever type and give it back equal. The same object is
  // overwritten with an enum, a 64-bit number, an octet string and a 16-bit number, so an earlier
  // type must not bind a later one.
  void valuesKeptAsReceived() {
    QFETCH(int, classId);
    QFETCH(int, index);
    auto o = ObjectFactory::CreateObject(classId, "0.0.96.1.254.255");
    for (const Value& v :
         {Value::Enum(2), Value::UInt64(0x1122334455667788ull),
          Value::OctetString(bytes("4D 4D 4D 00 00 BC 61 4E")), Value::UInt16(0x1234)}) {
      QCOMPARE(o->SetValue(index, v), int(DLMS_ERROR_CODE_OK));
      QVERIFY(value(*o, index) == v);
    }
    // Enums and 64-bit integers read as integers.
    QCOMPARE(o->SetValue(index, Value::Enum(2)), int(DLMS_ERROR_CODE_OK));
    bool ok = false;
    QCOMPARE(value(*o, index).ToInt64(&ok), int64_t(2));
    QVERIFY(ok);
    // -5000000000 does not fit in 32 bits, so narrowing on the way in or out would show.
    QCOMPARE(o->SetValue(index, Value::Int64(-5000000000ll)), int(DLMS_ERROR_CODE_OK));
    QCOMPARE(value(*o, index).ToInt64(&ok), int64_t(-5000000000ll));
  }
};

// Runs on a QCoreApplication, so no display is needed. The include after it brings in the moc
// output, which a Q_OBJECT class declared in a .cpp file needs.
QTEST_GUILESS_MAIN(TestObjects)
#include "test_objects.moc"
