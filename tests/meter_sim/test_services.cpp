// GET with blocks and segments, selective access, SET with blocks and segments, the
// maker's tunnel, methods and key transfer, through cosem::Client in-process.
#include <QtTest>

#include "cosem/security.h"
#include "tests/meter_sim/sim_driver.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

namespace {

// Runs DLMS services against an in-process meter and checks both ends: what the client decoded,
// and what the simulator counted, stored or recorded. A test builds a MeterSimulator from a
// fixture, puts a SimDriver on it and associates before using a service. Requests are either built
// by the client as frames and passed to transact, or sent by driver shortcuts such as read and
// write. Profile replies end up in a ProfileGeneric, whose rows are compared with a formula based
// on the row number. Meter state lasts as long as its simulator, so several drivers can share it
// within one test.
constexpr qint64 kProfileStart = 1704067200;  // 2024-01-01 00:00:00 UTC, as in the fixture
// Seconds between two rows: 86400 / 1800 gives 48 rows a day.
constexpr qint64 kPeriod = 1800;

// The fixture's load profile, 1.0.99.1.0.255.
std::unique_ptr<cosem::ProfileGeneric> loadProfile() {
  // Moves ownership from the factory's base-class pointer to a typed one. The cast is unchecked
  // and holds only because class 7 creates a ProfileGeneric.
  return std::unique_ptr<cosem::ProfileGeneric>(
      static_cast<cosem::ProfileGeneric*>(makeObject(7, "1.0.99.1.0.255").release()));
}

// Checks rows [first, first + count) of the fixture's load profile.
void checkLoadProfileRows(const std::vector<std::vector<cosem::Value>>& rows, uint32_t first, uint32_t count) {
  // A failed QCOMPARE returns from this helper only; the test is marked failed but its caller runs
  // on. Checking the size first keeps rows[i] below within bounds.
  QCOMPARE(rows.size(), size_t(count));
  for (uint32_t i = 0; i < count; ++i) {
    const auto& row = rows[i];
    // Zero-based row number, from which all four cells follow. Row 10 is captured 18000 s after
    // the start and holds 130, 10 and 70.
    const int64_t r = first + i;
    QCOMPARE(row.size(), size_t(4));
    QCOMPARE(row[0].Type(), cosem::DLMS_DATA_TYPE_DATETIME);
    cosem::DateTime t;
    int64_t unix = 0;
    QVERIFY(row[0].GetDateTime(t) && t.ToUnixUtc(unix));
    QCOMPARE(unix, kProfileStart + r * kPeriod);
    QCOMPARE(row[1].ToInt64(), 100 + 3 * r);
    QCOMPARE(row[2].ToInt64(), r);
    QCOMPARE(row[3].ToInt64(), 50 + 2 * r);
  }
}

}  // namespace

class TestServices : public QObject {
  Q_OBJECT
 private slots:
  void profileByEntryInBlocksAndSegments();
  // Qt Test calls the slot with the _data suffix first, then runs its partner once per row, so the
  // two names must stay paired.
  void profileByRange_data();
  void profileByRange();
  void profileBeforeCaptureObjects();
  void setInBlocksAndSegments();
  void setRefused();
  void tunnel_data();
  void tunnel();
  void methodAndKeyTransfer();
  void passwordChanges();
  void runningClock();
  void meterVariants_data();
  void meterVariants();
};

void TestServices::profileByEntryInBlocksAndSegments() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  const auto profile = loadProfile();
  QCOMPARE(d.update(*profile, 3), 0);
  QCOMPARE(profile->GetCaptureObjects().size(), size_t(4));
  QCOMPARE(QString::fromStdString(profile->GetCaptureObjects()[0].LogicalNameText()), QString("0.0.1.0.0.255"));

  // 100 rows of 30 bytes: about 3 kB, in 512-byte GET blocks of 128-byte HDLC segments.
  cosem::Frames frames;
  cosem::ReplyData reply;
  // Entries count from 1 and rows from 0, so entry 11 is row 10, the first row checked at the end.
  QCOMPARE(d.client().ReadRowsByEntry(*profile, 11, 100, frames), 0);
  QCOMPARE(d.transact(frames, reply), 0);
  // The lower bounds follow from about 3000 bytes: 3000 / 512 needs 6 blocks, and 3000 / 128 needs
  // 24 segments.
  QVERIFY(sim.server().counters().getBlocksSent >= 6);
  QVERIFY(sim.counters().segmentsOut >= 24);
  QCOMPARE(sim.counters().frmrOut, 0);
  QCOMPARE(cosem::Client::UpdateValue(*profile, 2, reply.GetValue()), 0);
  checkLoadProfileRows(profile->GetBuffer(), 10, 100);
}

void TestServices::profileByRange_data() {
  QTest::addColumn<qint64>("from");
  QTest::addColumn<qint64>("to");
  QTest::addColumn<int>("first");
  QTest::addColumn<int>("count");
  // Row 48 opens the second day. The end lies one second before row 96, so rows 48 to 95 match.
  QTest::newRow("one day") << kProfileStart + 86400 << kProfileStart + 2 * 86400 - 1 << 48 << 48;
  // Row 0 lies 100 s too early and row 3, at 5400 s, too late; rows 1 and 2, at 1800 and 3600 s,
  // remain.
  QTest::newRow("between captures") << kProfileStart + 100 << kProfileStart + 3700 << 1 << 2;
  // The range ends exactly on row 0, which must be returned: the upper bound is inclusive.
  QTest::newRow("before the first row") << kProfileStart - 86400 << kProfileStart << 0 << 1;
  // An empty result is a success with no rows, not an error; first has no meaning here.
  QTest::newRow("after the last row") << kProfileStart + 4800 * kPeriod << kProfileStart + 4900 * kPeriod << 0 << 0;
}

void TestServices::profileByRange() {
  QFETCH(qint64, from);
  QFETCH(qint64, to);
  QFETCH(int, first);
  QFETCH(int, count);
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  const auto profile = loadProfile();
  QCOMPARE(d.update(*profile, 3), 0);
  cosem::Frames frames;
  cosem::ReplyData reply;
  QCOMPARE(d.client().ReadRowsByRange(*profile, cosem::DateTime::FromUnixUtc(from), cosem::DateTime::FromUnixUtc(to),
                                      frames),
           0);
  QCOMPARE(d.transact(frames, reply), 0);
  QCOMPARE(cosem::Client::UpdateValue(*profile, 2, reply.GetValue()), 0);
  checkLoadProfileRows(profile->GetBuffer(), uint32_t(first), uint32_t(count));
}

// The link may read a buffer before its capture objects: a 12-byte octet-string cell
// counts as a date-time then.
void TestServices::profileBeforeCaptureObjects() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  auto obj = makeObject(7, "1.0.98.2.0.255");
  auto& profile = static_cast<cosem::ProfileGeneric&>(*obj);
  QCOMPARE(d.readRows(profile, 0, 0), 0);  // the whole buffer
  // One row a day through the leap year 2024. The last has index 365, so its time is 365 days
  // after the first and its value 1000000 + 365 * 640 = 1233600.
  QCOMPARE(profile.GetBuffer().size(), size_t(366));
  cosem::DateTime t;
  int64_t unix = 0;
  QVERIFY(profile.GetBuffer().back()[0].GetDateTime(t) && t.ToUnixUtc(unix));
  QCOMPARE(unix, kProfileStart + 365 * 86400);
  QCOMPARE(profile.GetBuffer().back()[1].ToInt64(), int64_t(1000000 + 365 * 640));
}

void TestServices::setInBlocksAndSegments() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  // A passive season table of 80 seasons: about 1.8 kB, above the meter's 512-byte PDU.
  std::vector<cosem::Value> seasons;
  for (int i = 0; i < 80; ++i) {
    Bytes start = cosem::FromHex("FFFF0101FFFFFFFFFF800000");
    // Octet 2 of a COSEM date-time is the month, which cycles through 1 to 12. The last field
    // carries i itself, so no two seasons are equal and a lost or swapped one shows in the final
    // comparison.
    start[2] = uint8_t(1 + i % 12);
    seasons.push_back(cosem::Value::Structure({cosem::Value::OctetString(Bytes{'S', uint8_t('0' + i % 10)}),
                                               cosem::Value::OctetString(start),
                                               cosem::Value::OctetString(Bytes{uint8_t(i)})}));
  }
  const cosem::Value table = cosem::Value::Array(seasons);
  const size_t encoded = cosem::EncodeValue(table).size();
  // A season encodes to 23 bytes: 2 for the structure header, then 4, 14 and 3 for its fields.
  // With the array header that makes 1842 bytes, more than three 512-byte blocks can hold, hence
  // the four blocks expected below.
  QVERIFY(encoded > 3 * 512);
  auto calendar = makeObject(20, "0.0.13.0.0.255");
  cosem::Frames frames;
  QCOMPARE(d.client().Write(*calendar, 7, table, frames), 0);
  cosem::ReplyData reply;
  QCOMPARE(d.transact(frames, reply), 0);
  QCOMPARE(reply.GetCommand(), cosem::DLMS_COMMAND_SET_RESPONSE);
  // Every segment was acknowledged by an RR, every block by a SET response.
  // 4 blocks of at most 512 bytes, each in 110-byte segments (the link's limit after the UA).
  QCOMPARE(sim.server().counters().setBlocksReceived, 4);
  // Only frames with the segmentation bit count as segments. The last frame of each of the 4
  // blocks goes without it, hence the subtraction.
  QCOMPARE(sim.counters().segmentsIn, int(frames.size()) - 4);
  QVERIFY(sim.counters().segmentsIn >= 12);
  QCOMPARE(sim.counters().rrOut, sim.counters().segmentsIn);
  QCOMPARE(sim.counters().frmrOut, 0);
  QCOMPARE(d.repeats, 0);
  QVERIFY(stored(sim, 20, "0.0.13.0.0.255", 7) == table);
  // Frames that reached the meter after SNRM and AARQ: the write's own, one per
  // acknowledgement. N(S) steps per I frame; N(R) steps once per block, since only a
  // block's last frame draws an I frame (the SET response) from the meter.
  QCOMPARE(d.sent.size() - 2, frames.size());
  const uint8_t first = frames[0][6];  // 7E, format 2, server address 2, client 1, control
  int finals = 0;
  for (size_t k = 0; k < frames.size(); ++k) {
    const uint8_t control = frames[k][6];
    QCOMPARE((control >> 1) & 7, int(((first >> 1) + k) & 7));
    QCOMPARE(control >> 5, ((first >> 5) + finals) & 7);
    // Bit 0x08 of the first format octet marks a segment with more to follow. The count rises
    // after the comparison, because a block's last frame is sent before the response that advances
    // N(R).
    if (!(frames[k][1] & 0x08)) ++finals;
  }
  QCOMPARE(finals, 4);
}

void TestServices::setRefused() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::ReplyData reply;
  // Wrong type for a double-long-unsigned register, and a read-only logical name.
  QCOMPARE(d.write(*reg, 2, cosem::Value::UInt16(5), reply), 12);
  QCOMPARE(d.write(*reg, 1, cosem::Value::OctetString(Bytes(6, 1)), reply), 3);
  Obis ln{};
  parseObis("1.0.1.8.0.255", ln);
  // Forces result 3 for SET on this one attribute, so that even a value of the right type is
  // refused. Setting 0 below lifts it, and the same write then goes through.
  sim.server().setError(Service::Set, ln, 2, 3);
  QCOMPARE(d.write(*reg, 2, cosem::Value::UInt32(5), reply), 3);
  sim.server().setError(Service::Set, ln, 2, 0);
  QCOMPARE(d.write(*reg, 2, cosem::Value::UInt32(5), reply), 0);
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(5));
}

void TestServices::tunnel_data() {
  QTest::addColumn<QByteArray>("command");
  QTest::addColumn<QByteArray>("answer");
  QTest::newRow("exact") << QByteArray::fromHex("0A01") << QByteArray::fromHex("0A0100020003");
  QTest::newRow("prefix") << QByteArray::fromHex("0B112233") << QByteArray::fromHex("0B00");
  // Expects the same as the unknown command below: the write succeeds and no answer bytes follow.
  QTest::newRow("empty answer") << QByteArray::fromHex("0C01") << QByteArray();
  QTest::newRow("unknown command") << QByteArray::fromHex("7F") << QByteArray();
}

void TestServices::tunnel() {
  QFETCH(QByteArray, command);
  QFETCH(QByteArray, answer);
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  auto obj = makeObject(1, "0.0.96.1.254.255");
  cosem::ReplyData reply;
  // The answer travels in the response to this SET itself; no read follows.
  QCOMPARE(d.write(*obj, 2, cosem::Value::OctetString(Bytes(command.begin(), command.end())), reply), 0);
  QCOMPARE(reply.GetCommand(), cosem::DLMS_COMMAND_SET_RESPONSE);
  const Bytes& data = reply.GetData().Bytes();
  // The link drops the first six bytes: C5 01 <invoke-id> 00 09 <len>.
  if (data.size() > 6) {
    QCOMPARE(data[0], uint8_t(0xC5));
    QCOMPARE(data[1], uint8_t(0x01));
    QCOMPARE(data[3], uint8_t(0x00));
    QCOMPARE(data[4], uint8_t(0x09));
    QCOMPARE(int(data[5]), answer.size());
  }
  const QByteArray got = data.size() > 6 ? QByteArray(reinterpret_cast<const char*>(data.data()) + 6, int(data.size() - 6))
                                         : QByteArray();
  QCOMPARE(got.toHex(), answer.toHex());
}

void TestServices::methodAndKeyTransfer() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim, 48, "1234567812345678");
  QCOMPARE(d.associate(), 0);
  auto data =
      makeObject(1, "0.0.96.20.6.255");  // a tamper counter's reset, declared by the fixture
  cosem::Frames frames;
  cosem::ReplyData reply;
  QCOMPARE(d.client().Method(*data, 1, cosem::Value::Int8(0), frames), 0);
  QCOMPARE(d.transact(frames, reply), 0);
  QCOMPARE(reply.GetCommand(), cosem::DLMS_COMMAND_METHOD_RESPONSE);
  // The simulator records the calls it receives, which shows that the method number and parameter
  // arrived as sent, beyond the success code.
  QCOMPARE(sim.server().invocations().back().method, 1);
  QVERIFY(sim.server().invocations().back().parameter == cosem::Value::Int8(0));

  const Bytes kek = cosem::FromHex("000102030405060708090A0B0C0D0E0F");
  const Bytes unicast = cosem::FromHex("00112233445566778899AABBCCDDEEFF");
  const Bytes auth = cosem::FromHex("D0D1D2D3D4D5D6D7D8D9DADBDCDDDEDF");
  const Bytes newKek = cosem::FromHex("F0E0D0C0B0A090807060504030201000");
  auto setup = makeObject(64, "0.0.43.0.2.255");
  // All three keys, the new KEK among them, are wrapped under the current KEK. The meter must
  // therefore unwrap the whole list with the old one, whatever the order of the entries.
  QCOMPARE(d.client().GlobalKeyTransfer(*setup, kek,
                                        {{cosem::DLMS_GLOBAL_KEY_TYPE_KEK, newKek},
                                         {cosem::DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION, unicast},
                                         {cosem::DLMS_GLOBAL_KEY_TYPE_AUTHENTICATION, auth}},
                                        frames),
           0);
  QCOMPARE(d.transact(frames, reply), 0);
  const auto& keys = sim.server().transferredKeys();
  QCOMPARE(keys.size(), size_t(3));
  // The map is indexed by the key id of the transfer: 0 is unicast encryption, 2 authentication
  // and 3 the KEK.
  QCOMPARE(keys.at(0), unicast);
  QCOMPARE(keys.at(2), auth);
  QCOMPARE(keys.at(3), newKek);
  // The old KEK no longer unwraps: the meter refuses with other-reason.
  QCOMPARE(d.client().GlobalKeyTransfer(*setup, kek, {{cosem::DLMS_GLOBAL_KEY_TYPE_UNICAST_ENCRYPTION, auth}}, frames),
           0);
  QCOMPARE(d.transact(frames, reply), 250);
  // The refused transfer carried auth for this slot, so finding unicast shows that nothing was
  // overwritten.
  QCOMPARE(sim.server().transferredKeys().at(0), unicast);
}

// The password controller's writes: LOW by attribute 7, HIGH by change_HLS_secret.
void TestServices::passwordChanges() {
  // Outlives the drivers below, so the secrets changed through the first one are those the later
  // associations are checked against.
  MeterSimulator sim(defaultFixture());
  {
    SimDriver d(sim, 48, "1234567812345678");
    QCOMPARE(d.associate(), 0);
    auto low = makeObject(15, "0.0.40.0.2.255");
    auto high = makeObject(15, "0.0.40.0.3.255");
    cosem::ReplyData reply;
    QCOMPARE(d.write(*low, 7, cosem::Value::OctetString(Bytes{'a', 'b', 'c'}), reply), 0);
    cosem::Frames frames;
    QCOMPARE(d.client().Method(*high, 2, cosem::Value::OctetString(Bytes(16, 'x')), frames), 0);
    QCOMPARE(d.transact(frames, reply), 0);
    cosem::Value v;
    QCOMPARE(d.read(*low, 7, v), 3);  // secrets are not readable
  }
  SimDriver low(sim, 32, "abc");
  QCOMPARE(low.associate(), 0);
  SimDriver high(sim, 48, std::string(16, 'x'));
  QCOMPARE(high.associate(), 0);
  // The new password replaces the old one rather than being accepted beside it.
  SimDriver old(sim, 32, "12345678");
  QCOMPARE(old.associate(), int(cosem::DLMS_ERROR_CODE_AUTHENTICATION_FAILURE));
}

// Meters with other addresses and limits: the same session must work with each.
// A fixture with clock-runs: the clock's time goes on from its value, and from a value written.
void TestServices::runningClock() {
  Fixture fx = namedFixture("standard");
  QVERIFY(fx.clockRuns);
  MeterSimulator sim(fx);
  auto now = std::chrono::steady_clock::time_point{};
  // The lambda reads now by reference, so adding to the variable moves the meter's time at once
  // and the test never has to sleep.
  sim.server().setClockSource([&now] { return now; });
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  auto clock = makeObject(8, "0.0.1.0.0.255");
  // Gives -1 when the read fails or the value is not 12 bytes long, which then fails the
  // comparison with the expected time.
  const auto time_of = [&] {
    cosem::Value v;
    int64_t t = -1;
    std::array<uint8_t, cosem::DateTime::kSize> b{};
    if (d.read(*clock, 2, v) == 0 && v.ToBytes().size() == b.size()) {
      const Bytes bytes = v.ToBytes();
      std::copy(bytes.begin(), bytes.end(), b.begin());
      cosem::DateTime(b).ToUnixUtc(t);
    }
    return t;
  };
  const int64_t start = time_of();
  QCOMPARE(start, int64_t(1741608000));  // 2025-03-10 12:00:00 UTC
  now += std::chrono::seconds(95);
  QCOMPARE(time_of(), start + 95);
  // Set to an hour later, it runs on from there.
  cosem::ReplyData reply;
  const cosem::DateTime later = cosem::DateTime::FromUnixUtc(start + 3600);
  QCOMPARE(d.write(*clock, 2, cosem::Value::OctetString(later.Data(), cosem::DateTime::kSize), reply), 0);
  now += std::chrono::seconds(10);
  // 3600 + 10: time runs from the moment of the write, and the 95 s that passed before it are not
  // added again.
  QCOMPARE(time_of(), start + 3610);
  // Without clock-runs the clock keeps its value.
  MeterSimulator still(defaultFixture());
  // Uses the same moving time source, so the unchanged reading below comes from the fixture's
  // setting and not from time standing still.
  still.server().setClockSource([&now] { return now; });
  SimDriver s(still, 32, "12345678");
  QCOMPARE(s.associate(), 0);
  cosem::Value before, after;
  QCOMPARE(s.read(*clock, 2, before), 0);
  now += std::chrono::seconds(60);
  QCOMPARE(s.read(*clock, 2, after), 0);
  QVERIFY(before == after);
}

void TestServices::meterVariants_data() {
  QTest::addColumn<int>("physical");      // the meter's
  QTest::addColumn<int>("clientPhysical");  // what the client addresses
  QTest::addColumn<int>("maxInfo");
  QTest::addColumn<int>("pdu");
  QTest::newRow("defaults") << 17 << 17 << 128 << 512;
  // An HDLC address octet carries 7 bits, so 5000 does not fit the one-octet lower part of a
  // two-octet address and needs the four-octet form.
  QTest::newRow("four-octet address") << 5000 << 5000 << 128 << 512;
  QTest::newRow("client without a physical address") << 17 << 0 << 128 << 512;
  QTest::newRow("64-byte frames") << 17 << 17 << 64 << 512;
  QTest::newRow("small PDU") << 17 << 17 << 128 << 128;
  QTest::newRow("large frames and PDU") << 17 << 17 << 2030 << 4096;
}

void TestServices::meterVariants() {
  QFETCH(int, physical);
  QFETCH(int, clientPhysical);
  QFETCH(int, maxInfo);
  QFETCH(int, pdu);
  Fixture fx = defaultFixture();
  fx.physicalAddress = uint16_t(physical);
  // Set before the simulator is built from the fixture, and used for both directions, so replies
  // and requests are cut to the same size.
  fx.maxInfoTx = fx.maxInfoRx = uint16_t(maxInfo);
  fx.pduSize = uint16_t(pdu);
  MeterSimulator sim(fx);
  SimDriver d(sim, 32, "12345678");
  // Has to come before associate, whose very first frame already carries the address.
  d.client().SetServerAddress(cosem::Client::GetServerAddress(1, clientPhysical));
  QCOMPARE(d.associate(), 0);
  QCOMPARE(d.client().GetMaxServerPDUSize(), uint16_t(pdu));
  const auto profile = loadProfile();
  QCOMPARE(d.readRows(*profile, 1, 100), 0);
  checkLoadProfileRows(profile->GetBuffer(), 0, 100);
  cosem::ReplyData reply;
  // 40 seasons of 22 bytes plus the array header make 882 bytes: several blocks with a PDU of 128
  // or 512, a single request with 4096.
  std::vector<cosem::Value> seasons(40, cosem::Value::Structure({cosem::Value::OctetString(Bytes{'S'}),
                                                                  cosem::Value::OctetString(Bytes(12, 0xFF)),
                                                                  cosem::Value::OctetString(Bytes{'W'})}));
  auto calendar = makeObject(20, "0.0.13.0.0.255");
  QCOMPARE(d.write(*calendar, 7, cosem::Value::Array(seasons), reply), 0);
  // No FRMR and no repeat means the client kept to the meter's limits from the start, rather than
  // recovering after a refused frame.
  QCOMPARE(sim.counters().frmrOut, 0);
  QCOMPARE(d.repeats, 0);
  QVERIFY(stored(sim, 20, "0.0.13.0.0.255", 7) == cosem::Value::Array(seasons));
}

QTEST_GUILESS_MAIN(TestServices)
#include "test_services.moc"
