// What the pages rely on, in-process: the object list per association, state kept across
// connections on demand, the trace with its secrets masked, the tunnel's stored, long,
// refused, silent and scripted answers, and the methods that act.
#include <QtTest>
#include <set>

#include "tests/meter_sim/sim_driver.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

namespace {

Obis obis(const char* text) {
  Obis o{};
  parseObis(text, o);
  return o;
}

Bytes hexBytes(const char* text) { return cosem::FromHex(text); }

// The trace lines, one string each.
QStringList traceLines(const CosemServer& s) {
  QStringList out;
  for (const auto& e : s.trace()) out << QString::fromStdString(e.line());
  return out;
}

// Answers one tunnel command, the way a firmware loader or a module would: "AB" followed by
// a counter of the commands it took.
class CountingDevice : public TunnelDevice {
 public:
  bool command(const Bytes& command, TunnelReply& reply, CosemServer& meter) override {
    if (command.empty() || command[0] != 0xAB) return false;
    ++taken;
    reply = {TunnelReply::Data, {0xAB, uint8_t(taken)}, 0};
    if (command.size() > 1)  // "AB xx" also changes what the meter reports
      meter.setAttribute(1, obis("0.0.96.1.2.255"), 2,
                         cosem::Value::OctetString(Bytes(command.begin() + 1, command.end())));
    return true;
  }
  int taken = 0;
};

}  // namespace

class TestState : public QObject {
  Q_OBJECT
 private slots:
  void objectList_data();
  void objectList();
  void keepState_data();
  void keepState();
  void trace();
  void tunnelRules_data();
  void tunnelRules();
  void tunnelPassword();
  void tunnelArchive();
  void tunnelDevice();
  void methods_data();
  void methods();
};

void TestState::objectList_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("password");
  QTest::addColumn<QString>("ln");        // read under this name
  QTest::addColumn<int>("secretAccess");  // attribute 7 of 0.0.40.0.2.255
  QTest::addColumn<bool>("hlsMethod");    // method 1 of 0.0.40.0.3.255
  QTest::newRow("public, current") << 16 << ""
                                   << "0.0.40.0.0.255" << 0 << false;
  QTest::newRow("public, own name") << 16 << ""
                                    << "0.0.40.0.1.255" << 0 << false;
  QTest::newRow("low, current") << 32 << "12345678"
                                << "0.0.40.0.0.255" << 2 << false;
  QTest::newRow("high, current") << 48 << "1234567812345678"
                                 << "0.0.40.0.0.255" << 2 << true;
  QTest::newRow("high, own name") << 48 << "1234567812345678"
                                  << "0.0.40.0.3.255" << 2 << true;
}

// Every object of the fixture once, with its class, version and rights; nothing else.
void TestState::objectList() {
  QFETCH(int, client);
  QFETCH(QString, password);
  QFETCH(QString, ln);
  QFETCH(int, secretAccess);
  QFETCH(bool, hlsMethod);
  const Fixture fx = namedFixture("maker-7.6");
  MeterSimulator sim(fx);
  SimDriver d(sim, client, password.toStdString());
  QCOMPARE(d.associate(), 0);
  auto association = makeObject(15, ln.toStdString());
  cosem::Value list;
  QCOMPARE(d.read(*association, 2, list), 0);
  QCOMPARE(int(list.Type()), int(cosem::DLMS_DATA_TYPE_ARRAY));

  std::set<std::pair<int, std::string>> expected, listed;
  for (const auto& a : fx.associations) expected.insert({15, obisText(a.ln)});
  for (const auto& kv : fx.attributes) expected.insert({kv.first.classId, obisText(kv.first.ln)});
  for (const auto& p : fx.profiles) expected.insert({7, obisText(p.ln)});
  for (const auto& m : fx.methods) expected.insert({m.classId, obisText(m.ln)});
  expected.insert({1, "0.0.96.1.254.255"});

  auto accessOf = [](const cosem::Value& rights, int which,
                     int id) {  // which 0 attributes, 1 methods
    for (const auto& r : rights.Items()[size_t(which)].Items())
      if (r.Items()[0].ToInt64() == id) return int(r.Items()[1].ToInt64());
    return -1;
  };
  for (const auto& item : list.Items()) {
    const auto& f = item.Items();
    QCOMPARE(f.size(), size_t(4));
    const int cls = int(f[0].ToInt64());
    Obis name{};
    const Bytes nameBytes = f[2].ToBytes();
    QCOMPARE(nameBytes.size(), size_t(6));
    std::copy(nameBytes.begin(), nameBytes.end(), name.begin());
    QVERIFY2(listed.insert({cls, obisText(name)}).second, "listed twice");
    const cosem::Value& rights = f[3];
    QCOMPARE(accessOf(rights, 0, 1), 1);  // logical_name read-only everywhere
    if (cls == 7) {
      QCOMPARE(int(f[1].ToInt64()), 1);
      const auto& buffer = rights.Items()[0].Items()[1].Items();
      QCOMPARE(buffer[2].Items().size(), size_t(2));  // by range and by entry
    }
    if (cls == 3 && obisText(name) == "1.0.1.8.0.255") {
      QCOMPARE(accessOf(rights, 0, 2), 3);
      QCOMPARE(accessOf(rights, 0, 3), 3);
    }
    if (cls == 15 && obisText(name) == "0.0.40.0.2.255")
      QCOMPARE(accessOf(rights, 0, 7), secretAccess);
    if (cls == 15 && obisText(name) == "0.0.40.0.3.255")
      QCOMPARE(accessOf(rights, 1, 1), hlsMethod ? 1 : 0);
    if (cls == 70) {
      QCOMPARE(accessOf(rights, 1, 1), 1);
      QCOMPARE(accessOf(rights, 1, 2), 1);
    }
    if (cls == 8) QCOMPARE(accessOf(rights, 1, 1), 0);  // the fixture declares no clock method
  }
  QVERIFY(listed == expected);
}

void TestState::keepState_data() {
  QTest::addColumn<bool>("keep");
  QTest::newRow("fresh meter per connection") << false;
  QTest::newRow("--keep-state") << true;
}

// A value written, a calendar activated and a password changed survive a new connection
// only when the meter keeps its state.
void TestState::keepState() {
  QFETCH(bool, keep);
  const Fixture fx = namedFixture("maker-7.6");
  auto first = std::make_unique<MeterSimulator>(fx);
  {
    SimDriver d(*first, 48, "1234567812345678");
    QCOMPARE(d.associate(), 0);
    auto limiter = makeObject(71, "0.0.17.0.2.255");
    cosem::ReplyData reply;
    QCOMPARE(d.write(*limiter, 3, cosem::Value::UInt32(250), reply), 0);
    auto calendar = makeObject(20, "0.0.13.0.0.255");
    QCOMPARE(d.call(*calendar, 1, cosem::Value::Int8(0)), 0);
    auto low = makeObject(15, "0.0.40.0.2.255");
    QCOMPARE(d.write(*low, 7, cosem::Value::OctetString(Bytes{'n', 'e', 'w'}), reply), 0);
    QCOMPARE(d.disconnect(), 0);
  }
  auto second = keep ? std::make_unique<MeterSimulator>(first->sharedServer())
                     : std::make_unique<MeterSimulator>(fx);
  SimDriver d(*second, 32, keep ? "new" : "12345678");
  QCOMPARE(d.associate(), 0);
  auto limiter = makeObject(71, "0.0.17.0.2.255");
  cosem::Value v;
  QCOMPARE(d.read(*limiter, 3, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(keep ? 250 : 265));
  auto calendar = makeObject(20, "0.0.13.0.0.255");
  QCOMPARE(d.read(*calendar, 2, v), 0);
  QCOMPARE(v.ToBytes(), keep ? hexBytes("50415353") : hexBytes("414354"));
  // The trace of a kept meter goes on from the first connection.
  QCOMPARE(second->server().trace().front().index, keep ? 48 : 32);
}

// One line per request: GET, SET, ACTION and a tunnel password command with its answer,
// the secrets masked.
void TestState::trace() {
  MeterSimulator sim(namedFixture("maker-6.1"));
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);
  auto limiter = makeObject(71, "0.0.17.0.1.255");
  cosem::ReplyData reply;
  QCOMPARE(d.write(*limiter, 3, cosem::Value::UInt32(60), reply), 0);
  auto relay = makeObject(70, "0.0.96.3.10.255");
  QCOMPARE(d.call(*relay, 1, cosem::Value::Int8(0)), 0);
  Bytes answer;
  QCOMPARE(d.tunnel(hexBytes("EF22616263"), answer), 0);
  auto low = makeObject(15, "0.0.40.0.2.255");
  QCOMPARE(d.write(*low, 7, cosem::Value::OctetString(Bytes{'x', 'y'}), reply), 0);
  QCOMPARE(d.disconnect(), 0);

  const QStringList lines = traceLines(sim.server());
  QCOMPARE(lines.value(0),
           QString("AARQ 15 0.0.40.0.2.255 32 mechanism 1 secret ** ** ** ** ** ** ** ** -> 0"));
  QCOMPARE(lines.value(1), QString("GET 3 1.0.1.8.0.255 2 -> 0"));
  QCOMPARE(lines.value(2), QString("SET 71 0.0.17.0.1.255 3 value 06 00 00 00 3C -> 0"));
  QCOMPARE(lines.value(3), QString("ACTION 70 0.0.96.3.10.255 1 param 0F 00 -> 0"));
  QCOMPARE(
      lines.value(4),
      QString("SET 1 0.0.96.1.254.255 2 tunnel EF 22 ** ** ** answer EF 22 ** ** ** ** ** ** ** "
              "** ** ** ** ** ** ** ** ** -> 0"));
  QCOMPARE(lines.value(5), QString("SET 15 0.0.40.0.2.255 7 value ** ** ** ** -> 0"));
  for (const QString& l : lines) {
    QVERIFY2(!l.contains("61 62 63") && !l.contains("31 32 33 34"), qPrintable(l));
  }
}

void TestState::tunnelRules_data() {
  QTest::addColumn<QString>("fixture");      // extra lines after the default meter
  QTest::addColumn<QByteArray>("commands");  // blank-separated, sent in turn
  QTest::addColumn<int>("result");           // of the last command
  QTest::addColumn<QByteArray>("answer");    // of the last command
  const QString longAnswer = "0D" + QString("AB").repeated(299);
  QTest::newRow("stored: read the initial data")
      << "tunnel-store ED4060030A04 1106" << QByteArray("ED4060030A04") << 0
      << QByteArray("ED4060030A041106");
  QTest::newRow("stored: a write is read back")
      << "tunnel-store ED4060030A04 1106" << QByteArray("ED4060030A041102 ED4060030A04") << 0
      << QByteArray("ED4060030A041102");
  QTest::newRow("stored: the write's answer")
      << "tunnel-store EF5100" << QByteArray("EF510001020304") << 0 << QByteArray("EF510001020304");
  QTest::newRow("300 bytes in the long form")
      << "tunnel 0D " + longAnswer << QByteArray("0D") << 0 << longAnswer.toLatin1();
  QTest::newRow("error result") << "tunnel 0E error:3" << QByteArray("0E") << 3 << QByteArray();
  QTest::newRow("silent") << "tunnel 0F silent" << QByteArray("0F") << int(SimDriver::kNoAnswer)
                          << QByteArray();
  QTest::newRow("a later rule wins")
      << "tunnel 0A01 0A09" << QByteArray("0A01") << 0 << QByteArray("0A09");
  QTest::newRow("unknown command: success without data")
      << "" << QByteArray("7777") << 0 << QByteArray();
}

void TestState::tunnelRules() {
  QFETCH(QString, fixture);
  QFETCH(QByteArray, commands);
  QFETCH(int, result);
  QFETCH(QByteArray, answer);
  Fixture fx = defaultFixture();
  Fixture extra;
  std::string error;
  QVERIFY2(Fixture::parse(fixture.toStdString(), extra, error), error.c_str());
  fx.tunnel.insert(fx.tunnel.end(), extra.tunnel.begin(), extra.tunnel.end());
  MeterSimulator sim(fx);
  SimDriver d(sim, 16);
  QCOMPARE(d.associate(), 0);
  Bytes got;
  int rc = 0;
  for (const QByteArray& c : commands.split(' '))
    rc = d.tunnel(cosem::FromHex(c.toStdString()), got);
  QCOMPARE(rc, result);
  QCOMPARE(QString::fromStdString(cosem::ToHex(got, false)), QString(answer));
  // The link is still sound afterwards.
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);
}

// The maker's password commands read and change the associations' secrets.
void TestState::tunnelPassword() {
  MeterSimulator sim(namedFixture("maker-6.1"));
  {
    SimDriver d(sim, 16);
    QCOMPARE(d.associate(), 0);
    Bytes answer;
    QCOMPARE(d.tunnel(hexBytes("EF23"), answer), 0);
    QCOMPARE(answer, hexBytes("EF2331323334353637383132333435363738"));
    Bytes write = hexBytes("EF22");
    const Bytes password{'q', 'w', 'e'};
    write.insert(write.end(), password.begin(), password.end());
    write.resize(18, 0);
    QCOMPARE(d.tunnel(write, answer), 0);
    QCOMPARE(answer, write);
    Bytes tooLong = hexBytes("EF22");
    tooLong.resize(2 + 17, 'z');
    QCOMPARE(d.tunnel(tooLong, answer), 250);
  }
  SimDriver low(sim, 32, "qwe");
  QCOMPARE(low.associate(), 0);
}

// A generated archive of the maker's protocol: its info names records 0 to 999, each record
// answers its own index and time, an index past the end and another archive are not its.
void TestState::tunnelArchive() {
  MeterSimulator sim(namedFixture("maker-6.1-archive-1000"));
  SimDriver d(sim, 16);
  QCOMPARE(d.associate(), 0);
  const struct {
    const char* command;
    const char* answer;
  } cases[] = {
      {"EF0F0F", "EF0F0F1E03E8000003E8000000000000"},
      {"EF100F0000", "42000065920080818900000000816800000000"},
      {"EF100F3E70", "423E7065AD70B881890002169F8168000195D8"},  // index 999
      {"EF100F3E80", ""},                                        // past the end
      {"EF0F0E", "EF0F0E1E006400000000000000000000"},            // the fixture's own rule
  };
  for (const auto& c : cases) {
    Bytes answer;
    QCOMPARE(d.tunnel(hexBytes(c.command), answer), 0);
    QCOMPARE(QString::fromStdString(cosem::ToHex(answer, false)), QString(c.answer));
  }
  Fixture fx;
  std::string error;
  QVERIFY(!Fixture::parse("tunnel-archive 0F 4096\n", fx, error));
  QVERIFY(!Fixture::parse("tunnel-archive 0F0E 10\n", fx, error));
}

// A scripted device behind the tunnel takes its commands before the fixture's rules and may
// change what the meter holds.
void TestState::tunnelDevice() {
  MeterSimulator sim(defaultFixture());
  auto device = std::make_shared<CountingDevice>();
  sim.server().addTunnelDevice(device);
  SimDriver d(sim, 16);
  QCOMPARE(d.associate(), 0);
  Bytes answer;
  QCOMPARE(d.tunnel(hexBytes("AB"), answer), 0);
  QCOMPARE(answer, hexBytes("AB01"));
  QCOMPARE(d.tunnel(hexBytes("AB3939"), answer), 0);
  QCOMPARE(answer, hexBytes("AB02"));
  QCOMPARE(d.tunnel(hexBytes("0A01"), answer), 0);  // not the device's: the fixture answers
  QCOMPARE(answer, hexBytes("0A0100020003"));
  auto version = makeObject(1, "0.0.96.1.2.255");
  cosem::Value v;
  QCOMPARE(d.read(*version, 2, v), 0);
  QCOMPARE(v.ToBytes(), hexBytes("3939"));
  QCOMPARE(device->taken, 2);
}

void TestState::methods_data() {
  QTest::addColumn<int>("mode");  // control_mode written first (-1: calendar case)
  QTest::addColumn<int>("startState");
  QTest::addColumn<int>("method");
  QTest::addColumn<int>("result");
  QTest::addColumn<int>("endState");  // control_state read afterwards
  QTest::newRow("disconnect from connected") << 1 << 1 << 1 << 0 << 0;
  QTest::newRow("disconnect from ready") << 2 << 2 << 1 << 0 << 0;
  QTest::newRow("mode 1 reconnects at once") << 1 << 0 << 2 << 0 << 1;
  QTest::newRow("mode 6 reconnects to ready") << 6 << 0 << 2 << 0 << 2;
  QTest::newRow("reconnect when connected") << 2 << 1 << 2 << 0 << 1;
  QTest::newRow("mode 0 refuses") << 0 << 1 << 1 << 2 << 1;
}

// Disconnect control's state machine, read back by GET; output_state follows.
void TestState::methods() {
  QFETCH(int, mode);
  QFETCH(int, startState);
  QFETCH(int, method);
  QFETCH(int, result);
  QFETCH(int, endState);
  MeterSimulator sim(namedFixture("maker-7.8"));
  sim.server().setAttribute(70, obis("0.0.96.3.10.255"), 3,
                            cosem::Value::Enum(uint8_t(startState)));
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  auto relay = makeObject(70, "0.0.96.3.10.255");
  cosem::ReplyData reply;
  QCOMPARE(d.write(*relay, 4, cosem::Value::Enum(uint8_t(mode)), reply), 0);
  QCOMPARE(d.call(*relay, method, cosem::Value::Int8(0)), result);
  cosem::Value v;
  QCOMPARE(d.read(*relay, 3, v), 0);
  QCOMPARE(int(v.ToInt64()), endState);
  QCOMPARE(d.read(*relay, 2, v), 0);
  QCOMPARE(v.ToInt64() != 0, endState == 1);

  // The calendar's passive part becomes the active one; an unknown method is refused.
  auto calendar = makeObject(20, "0.0.13.0.0.255");
  cosem::Value passiveSeasons, seasons;
  QCOMPARE(d.read(*calendar, 7, passiveSeasons), 0);
  QCOMPARE(d.call(*calendar, 1, cosem::Value::Int8(0)), 0);
  QCOMPARE(d.read(*calendar, 3, seasons), 0);
  QVERIFY(seasons == passiveSeasons);
  auto clock = makeObject(8, "0.0.1.0.0.255");
  QCOMPARE(d.call(*clock, 1, cosem::Value::Int8(0)), 3);
  QCOMPARE(d.call(*relay, 3, cosem::Value::Int8(0)), 3);
}

QTEST_GUILESS_MAIN(TestState)
#include "test_state.moc"
