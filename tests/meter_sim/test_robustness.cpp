// Line faults between cosem::Client and the simulated meter: each gives the result a DLMS
// stack is expected to give (recovered by a repeat, or a distinct error code).
#include <QtTest>

#include "tests/meter_sim/sim_driver.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

Q_DECLARE_METATYPE(meter_sim::Fault)

namespace {

// GET of the register (short answer) or of ten profile rows (about 300 bytes: three
// HDLC segments in one GET response).
int readTarget(SimDriver& d, bool longRead, cosem::Value& out) {
  if (!longRead) {
    auto reg = makeObject(3, "1.0.1.8.0.255");
    return d.read(*reg, 2, out);
  }
  auto obj = makeObject(7, "1.0.99.1.0.255");
  cosem::Frames frames;
  cosem::ReplyData reply;
  if (int rc = d.client().ReadRowsByEntry(static_cast<cosem::ProfileGeneric&>(*obj), 1, 10, frames)) return rc;
  const int rc = d.transact(frames, reply);
  out = reply.GetValue();
  return rc;
}

}  // namespace

class TestRobustness : public QObject {
  Q_OBJECT
 private slots:
  void faults_data();
  void faults();
  void flagInsideFcs();
  void oversizedClientFrame();
};

void TestRobustness::faults_data() {
  QTest::addColumn<QString>("line");     // a line fault set before the association
  QTest::addColumn<int>("fault");        // a one-shot fault after it (-1: none)
  QTest::addColumn<int>("skip");
  QTest::addColumn<bool>("longRead");
  QTest::addColumn<int>("expected");
  QTest::addColumn<int>("repeats");
  const int none = -1;
  QTest::newRow("adapter echo") << "echo" << none << 0 << true << 0 << 0;
  QTest::newRow("short reads: one byte per chunk") << "chunk1" << none << 0 << true << 0 << 0;
  QTest::newRow("split chunks of 7 bytes") << "chunk7" << none << 0 << false << 0 << 0;
  QTest::newRow("garbage before the reply") << "" << int(Fault::Garbage) << 0 << false << 0 << 0;
  QTest::newRow("bad FCS: dropped, repeated") << "" << int(Fault::BadFcs) << 0 << false << 0 << 1;
  QTest::newRow("lost reply: repeated") << "" << int(Fault::DropReply) << 0 << false << 0 << 1;
  QTest::newRow("lost request: repeated") << "" << int(Fault::LoseRequest) << 0 << false << 0 << 1;
  QTest::newRow("lost middle segment: RR repeated") << "" << int(Fault::DropReply) << 1 << true << 0 << 1;
  QTest::newRow("bad FCS on a segment") << "" << int(Fault::BadFcs) << 2 << true << 0 << 1;
  QTest::newRow("DM") << "" << int(Fault::Dm) << 0 << false << int(cosem::DLMS_ERROR_CODE_DISCONNECTED_MODE) << 0;
  QTest::newRow("FRMR") << "" << int(Fault::Frmr) << 0 << false << int(cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME) << 0;
  QTest::newRow("REJ") << "" << int(Fault::Rej) << 0 << false << int(cosem::DLMS_ERROR_CODE_REJECTED) << 0;
  QTest::newRow("RNR") << "" << int(Fault::Rnr) << 0 << false << int(cosem::DLMS_ERROR_CODE_REJECTED) << 0;
  QTest::newRow("oversized frame") << "" << int(Fault::Oversize) << 0 << true
                                   << int(cosem::DLMS_ERROR_CODE_FRAME_TOO_LONG) << 0;
  QTest::newRow("silent meter") << "mute" << none << 0 << false << SimDriver::kNoAnswer << 2;
}

void TestRobustness::faults() {
  QFETCH(QString, line);
  QFETCH(int, fault);
  QFETCH(int, skip);
  QFETCH(bool, longRead);
  QFETCH(int, expected);
  QFETCH(int, repeats);
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim, 32, "12345678");
  if (line == "echo") sim.faults().echo = true;
  if (line.startsWith("chunk")) sim.faults().chunkSize = size_t(line.mid(5).toInt());
  QCOMPARE(d.associate(), 0);
  if (line == "mute") sim.faults().mute = true;
  if (fault >= 0) sim.inject(Fault(fault), skip);
  cosem::Value v;
  QCOMPARE(readTarget(d, longRead, v), expected);
  QCOMPARE(d.repeats, repeats);
  if (expected != 0) return;
  if (longRead) {
    QCOMPARE(v.Items().size(), size_t(10));
    QCOMPARE(v.Items()[9].Items()[1].ToInt64(), int64_t(100 + 3 * 9));
  } else {
    QCOMPARE(v.ToInt64(), int64_t(1234567));
  }
  // And the link goes on.
  QCOMPARE(readTarget(d, false, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(1234567));
}

// Frames are delimited by their length: a 7E inside the FCS or the data must not cut one.
void TestRobustness::flagInsideFcs() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  Obis ln{};
  parseObis("1.0.1.8.0.255", ln);
  int flagsInFcs = 0;
  for (uint32_t value = 0x7E7E0000; value < 0x7E7E0000 + 3000 && flagsInFcs < 3; ++value) {
    cosem::ReplyData reply;
    QCOMPARE(d.write(*reg, 2, cosem::Value::UInt32(value), reply), 0);
    const size_t before = d.received.size();
    cosem::Value v;
    QCOMPARE(d.read(*reg, 2, v), 0);
    QCOMPARE(v.ToUInt64(), uint64_t(value));
    QCOMPARE(d.received.size(), before + 1);
    const Bytes& frame = d.received.back();
    if (frame[frame.size() - 3] == 0x7E || frame[frame.size() - 2] == 0x7E) ++flagsInFcs;
  }
  QCOMPARE(flagsInFcs, 3);
}

// A frame above the meter's receive limit gets FRMR, which the client reports.
void TestRobustness::oversizedClientFrame() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Frames frames;
  QCOMPARE(d.client().Read(*reg, 2, frames), 0);
  // The same GET padded far beyond 128 bytes of information, with sound checks.
  cosem::hdlc::Frame f;
  size_t pos = 0;
  QCOMPARE(cosem::hdlc::DecodeFrame(frames[0].data(), frames[0].size(), pos, f), cosem::DLMS_ERROR_CODE_OK);
  f.info.resize(300, 0);
  Bytes big;
  QCOMPARE(cosem::hdlc::EncodeFrame(f, big), cosem::DLMS_ERROR_CODE_OK);
  const auto chunks = sim.receive(big);
  QCOMPARE(chunks.size(), size_t(1));
  std::vector<uint8_t> rx = chunks[0].bytes;
  cosem::ReplyData reply;
  QCOMPARE(d.client().GetData(rx, reply), int(cosem::DLMS_ERROR_CODE_UNACCEPTABLE_FRAME));
  QCOMPARE(sim.counters().frmrOut, 1);
}

QTEST_GUILESS_MAIN(TestRobustness)
#include "test_robustness.moc"
