// The fixture notation: values as their A-XDR bytes (written by hand), and faults
// reported with their line.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include "cosem/bytebuffer.h"
#include "tests/support/meter_sim/fixture.h"

using namespace meter_sim;

// Feeds fixture text to the parser at three depths: parseValue for a single value, Fixture::parse
// for directives in memory, and Fixture::load for files, where includes can be resolved. Good
// input is checked through the fields of the resulting Fixture or by re-encoding a value; bad
// input must return false and give the expected message. The shipped files are found through
// METER_SIM_FIXTURE_DIR, which the build must define, while the include test writes its own in a
// temporary directory.
class TestFixture : public QObject {
  Q_OBJECT
 private slots:
  void values_data();
  void values();
  void faults_data();
  void faults();
  void directives();
  void shippedFixtures_data();
  void shippedFixtures();
  void standardMeter();
  void includes();
};

// The axdr column is written as cosem::ToHex prints it, upper case with single blanks, because the
// two are compared as text.
void TestFixture::values_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QByteArray>("axdr");
  QTest::newRow("null") << "null" << QByteArray("00");
  QTest::newRow("u32") << "u32:1234567" << QByteArray("06 00 12 D6 87");
  QTest::newRow("hex i16") << "i16:-0x10" << QByteArray("10 FF F0");
  QTest::newRow("enum") << "enum:30" << QByteArray("16 1E");
  QTest::newRow("bool") << "bool:1" << QByteArray("03 01");
  QTest::newRow("octets") << "oct:0A0b" << QByteArray("09 02 0A 0B");
  // Inside quotes a # is data and starts no comment; the five characters give length 05.
  QTest::newRow("text with blanks and #") << "vis:\"a b#c\"" << QByteArray("0A 05 61 20 62 23 63");
  QTest::newRow("scaler and unit") << "{i8:-2 enum:30}" << QByteArray("02 02 0F FE 16 1E");
  // Two structures in an array: 01 02 opens the array, 02 02 each structure, 01 00 is the empty
  // inner array, and 01 01 12 00 03 an array holding one u16.
  QTest::newRow("nested") << "[{u8:1 [ ]} {u8:2 [u16:3]}]"
                          << QByteArray("01 02 02 02 11 01 01 00 02 02 11 02 01 01 12 00 03");
  // The text gives no weekday, hundredths or deviation, so these become FF, FF and 80 00, the DLMS
  // marks for not specified.
  QTest::newRow("date-time, UTC") << "dt:2024-05-01T10:00:00"
                                  << QByteArray("09 0C 07 E8 05 01 FF 0A 00 00 FF 80 00 00");
  // Twenty-four hex digits are taken byte for byte as the twelve octets, so weekday 03 and
  // deviation FF 88 (-120 minutes) survive.
  QTest::newRow("date-time bytes") << "dt:07E80501030A000000FF8800"
                                   << QByteArray("09 0C 07 E8 05 01 03 0A 00 00 00 FF 88 00");
  // Tag 19 has a fixed size, so no length byte follows it, unlike the octet string 09 0C above.
  QTest::newRow("date-time tag") << "datetime:2024-05-01T10:00:00"
                                 << QByteArray("19 07 E8 05 01 FF 0A 00 00 FF 80 00 00");
}

void TestFixture::values() {
  QFETCH(QString, text);
  QFETCH(QByteArray, axdr);
  cosem::Value v;
  std::string error;
  QVERIFY2(parseValue(text.toStdString(), v, error), error.c_str());
  QCOMPARE(QString::fromStdString(cosem::ToHex(cosem::EncodeValue(v))), QString(axdr));
}

void TestFixture::faults_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("error");
  // Lines count from 1, and the valid first line shows that the number is that of the faulty one.
  QTest::newRow("unknown directive") << "server 1 17\nfoo 1" << "line 2: unknown directive 'foo'";
  QTest::newRow("u8 out of range") << "attr 1 0.0.96.1.0.255 2 u8:256" << "line 1: bad u8 value: 256";
  QTest::newRow("bad logical name") << "attr 1 0.0.96.1.0 2 u8:1" << "line 1: expected: attr CLASS LN INDEX VALUE in 'attr'";
  QTest::newRow("impossible date") << "attr 8 0.0.1.0.0.255 2 dt:2024-02-30T00:00:00"
                                   << "line 1: bad value: dt:2024-02-30T00:00:00";
  QTest::newRow("unclosed structure") << "attr 3 1.0.1.8.0.255 3 {i8:-2 enum:30" << "line 1: missing '}'";
  QTest::newRow("column before profile") << "column 8 0.0.1.0.0.255 2 clock" << "line 1: column before any profile in 'column'";
  QTest::newRow("float column not a number")
      << "profile 1.0.99.1.0.255 2 2025-03-09T00:00:00 900\ncolumn 3 1.0.13.7.0.255 2 f32 -1 x"
      << "line 2: expected: column CLASS LN ATTR f32|f64 BASE STEP in 'column'";
  QTest::newRow("low without secret") << "association 0.0.40.0.2.255 32 low"
                                      << "line 1: expected: association LN CLIENT none|low SECRET|high SECRET in 'association'";
  // 4098 hex digits make 2049 bytes, one more than the limit.
  QTest::newRow("tunnel answer too long")
      << QString("tunnel 01 ") + QString(4098, 'A')
      << "line 1: expected: tunnel COMMAND[*] ANSWER|-|error:RESULT|silent (answer up to 2048 "
         "bytes) in 'tunnel'";
  // Result 0 means success, so it cannot be named as an error.
  QTest::newRow("tunnel error result 0")
      << "tunnel 01 error:0"
      << "line 1: expected: tunnel COMMAND[*] ANSWER|-|error:RESULT|silent (answer up to 2048 "
         "bytes) in 'tunnel'";
  // Fixture::parse gets text without a path, so there is nothing an include could be relative to.
  QTest::newRow("include without a file") << "include common.fixture"
                                          << "line 1: include outside a fixture file";
  QTest::newRow("method 0") << "method 70 0.0.96.3.10.255 0"
                            << "line 1: expected: method CLASS LN INDEX in 'method'";
  QTest::newRow("bad modulo")
      << "profile 0.0.99.98.0.255 1 2024-01-01T00:00:00 60\ncolumn 1 0.0.96.11.0.255 2 u16 1 1 mod "
         "0"
      << "line 2: expected: column CLASS LN ATTR clock|TYPE BASE STEP [mod N] in 'column'";
}

void TestFixture::faults() {
  QFETCH(QString, text);
  QFETCH(QString, error);
  Fixture fx;
  std::string why;
  QVERIFY(!Fixture::parse(text.toStdString(), fx, why));
  QCOMPARE(QString::fromStdString(why), error);
}

void TestFixture::directives() {
  Fixture fx;
  std::string error;
  // 300 does not fit in the seven bits that one HDLC address octet carries, hence the longer
  // address form. The conformance value is hex without a prefix.
  QVERIFY2(Fixture::parse("server 1 300  # four-octet lower address\n"
                          "hdlc 256 64\npdu-size 1024\nconformance 00181D\nhls-fail null\n"
                          "association 0.0.40.0.3.255 48 high hex:00112233\n"
                          "profile 1.0.99.1.0.255 10 2024-01-01T00:00:00 900\n"
                          "column 8 0.0.1.0.0.255 2 clock\ncolumn 3 1.0.1.29.0.255 2 u16 5 -1\n"
                          "tunnel 0A* -\nerror action 0.0.43.0.2.255 2 exception\n",
                          fx, error),
           error.c_str());
  QCOMPARE(fx.physicalAddress, uint16_t(300));
  QCOMPARE(fx.maxInfoTx, uint16_t(256));
  QCOMPARE(fx.maxInfoRx, uint16_t(64));
  QCOMPARE(fx.pduSize, uint16_t(1024));
  QCOMPARE(fx.conformance, 0x00181Du);
  QVERIFY(fx.hlsFailAsNull);
  QCOMPARE(fx.associations.at(0).secret, (Bytes{0x00, 0x11, 0x22, 0x33}));
  QCOMPARE(fx.profiles.at(0).columns.size(), size_t(2));
  QCOMPARE(fx.profiles.at(0).columns[1].step, int64_t(-1));
  // The star marks 0A as a prefix match, and the dash stands for an empty answer.
  QVERIFY(fx.tunnel.at(0).prefix && fx.tunnel.at(0).reply.data.empty());
  QCOMPARE(fx.errors.at(0).result, ErrorRule::kException);
}

// Every meter of fixtures/ loads, shares the common objects and tells its version apart.
void TestFixture::shippedFixtures_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QByteArray>("version");  // 0.0.96.1.3.255 as the meter holds it
  QTest::addColumn<bool>("tunnel");
  // Comparing encoded bytes covers the type as well as the text: tag 0A is a visible string, 09 an
  // octet string.
  QTest::newRow("default") << "meter" << QByteArray("0A 07 36 2E 34 2E 31 2E 30") << true;
  QTest::newRow("6.1") << "maker-6.1" << QByteArray("09 07 32 2E 30 2E 36 2E 31") << true;
  QTest::newRow("7.6") << "maker-7.6" << QByteArray("09 07 32 2E 30 2E 37 2E 36") << true;
  QTest::newRow("7.8") << "maker-7.8" << QByteArray("09 03 4F 52 4E") << true;
  QTest::newRow("foreign") << "foreign" << QByteArray("09 05 34 2E 32 2E 30") << false;
}

void TestFixture::shippedFixtures() {
  QFETCH(QString, name);
  QFETCH(QByteArray, version);
  QFETCH(bool, tunnel);
  Fixture fx;
  std::string error;
  const std::string path =
      std::string(METER_SIM_FIXTURE_DIR) + "/" + name.toStdString() + ".fixture";
  QVERIFY2(Fixture::load(path, fx, error), error.c_str());
  Obis ln{};
  parseObis("0.0.96.1.3.255", ln);
  QCOMPARE(QString::fromStdString(cosem::ToHex(cosem::EncodeValue(fx.attributes.at({1, ln, 2})))),
           QString(version));
  QCOMPARE(fx.hasTunnel, tunnel);
  QCOMPARE(fx.associations.size(), size_t(3));
  int journals = 0;
  // The comparison adds 1 for a profile whose name has 99 and 98 in its third and fourth groups,
  // as in 0.0.99.98.0.255.
  for (const auto& p : fx.profiles) journals += p.ln[2] == 99 && p.ln[3] == 98;
  QCOMPARE(journals, 13);
  for (int e = 2; e <= 5; ++e) {
    parseObis("0.0.17.0." + std::to_string(e) + ".255", ln);
    // Class 71 is the limiter: attribute 3 is the active threshold, 6 and 7 the minimum times over
    // and under it.
    QVERIFY(fx.attributes.count({71, ln, 3}) && fx.attributes.count({71, ln, 6}) &&
            fx.attributes.count({71, ln, 7}));
  }
}

// The meter of another maker holds the standard's objects only: none of the maker's
// identification objects, journals or tunnel, and scalers other than the maker's -3.
void TestFixture::standardMeter() {
  Fixture fx;
  std::string error;
  QVERIFY2(Fixture::load(std::string(METER_SIM_FIXTURE_DIR) + "/standard.fixture", fx, error), error.c_str());
  QVERIFY(!fx.hasTunnel);
  QVERIFY(fx.clockRuns);
  QCOMPARE(fx.associations.size(), size_t(3));
  for (const auto& a : fx.attributes) {
    const Obis& ln = a.first.ln;
    QVERIFY2(!(ln[0] == 0 && ln[1] == 0 && ln[2] == 96 && ln[3] == 1), obisText(ln).c_str());
  }
  Obis ln{};
  parseObis("0.0.42.0.0.255", ln);
  QVERIFY(fx.attributes.count({1, ln, 2}));
  int registers = 0;
  for (const auto& a : fx.attributes)
    if (a.first.classId == 3 && a.first.index == 3) {
      // Attribute 3 of a register is its scaler and unit, with the exponent first. The count
      // matters: without the total checked below, a file with no registers would pass this loop
      // unexamined.
      ++registers;
      QVERIFY(a.second.Items().at(0).ToInt() != -3);
    }
  QCOMPARE(registers, 3);
  QCOMPARE(fx.profiles.size(), size_t(1));
  QCOMPARE(obisText(fx.profiles.at(0).ln), std::string("1.0.99.1.0.255"));
  // Its profile holds an unsigned, a signed and a float column.
  const auto& columns = fx.profiles.at(0).columns;
  QCOMPARE(columns.size(), size_t(4));
  QCOMPARE(int(columns.at(3).type), int(cosem::DLMS_DATA_TYPE_FLOAT32));
  QCOMPARE(columns.at(3).realBase, -1.0);
  // 0.015625 is 1/64, which binary floating point holds exactly.
  QCOMPARE(columns.at(3).realStep, 0.015625);
}

// An include reads relative to the including file; a line below it overrides; a fault in
// the included file names that file and its line; a loop stops.
void TestFixture::includes() {
  QTemporaryDir dir;
  auto write = [&](const char* name, const char* text) {
    QFile f(dir.filePath(name));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(text);
  };
  write("base.fixture", "server 1 17\nattr 1 0.0.96.1.0.255 2 u8:1\n");
  QDir(dir.path()).mkpath("sub");
  // The ../ works only if the path is taken from sub, not from the working directory. The attr
  // line repeats the key of the base file, so 2 must replace 1.
  write("sub/meter.fixture", "include ../base.fixture\nattr 1 0.0.96.1.0.255 2 u8:2\n");
  write("bad.fixture", "# a comment\nattr 1 0.0.96.1.0.255 2 u8:300\n");
  write("uses-bad.fixture", "server 1 17\ninclude bad.fixture\n");
  write("loop.fixture", "include loop.fixture\n");
  write("missing.fixture", "include nowhere.fixture\n");

  Fixture fx;
  std::string error;
  QVERIFY2(Fixture::load(dir.filePath("sub/meter.fixture").toStdString(), fx, error),
           error.c_str());
  Obis ln{};
  parseObis("0.0.96.1.0.255", ln);
  QCOMPARE(fx.attributes.at({1, ln, 2}).ToInt64(), int64_t(2));

  QVERIFY(!Fixture::load(dir.filePath("uses-bad.fixture").toStdString(), fx, error));
  QCOMPARE(QString::fromStdString(error),
           dir.filePath("bad.fixture") + ": line 2: bad u8 value: 300");
  QVERIFY(!Fixture::load(dir.filePath("loop.fixture").toStdString(), fx, error));
  // Only the end is compared, as the text before it holds the temporary path.
  QVERIFY2(QString::fromStdString(error).endsWith("line 1: includes nested too deep (a loop?)"),
           error.c_str());
  QVERIFY(!Fixture::load(dir.filePath("missing.fixture").toStdString(), fx, error));
  // The fault is placed at the include line of the including file, and the path shown is the
  // resolved one.
  QCOMPARE(
      QString::fromStdString(error),
      dir.filePath("missing.fixture") + ": line 1: cannot open " + dir.path() + "/nowhere.fixture");
}

QTEST_GUILESS_MAIN(TestFixture)
#include "test_fixture.moc"
