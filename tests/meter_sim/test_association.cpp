// Associations with the client library at every access level, and the reads that
// follow, against the simulated meter in-process.
#include <QtTest>

#include "tests/meter_sim/sim_driver.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

// Drives the client library through SimDriver against a MeterSimulator in the same process and
// checks result codes and decoded values. Test functions build their own simulator and driver, so
// no association or injected error carries over between rows. The order is fixed: simulator from a
// fixture, driver on top, associate, then reads. One int carries the outcome: 0 is success, small
// positive numbers are results sent by the meter, and cosem constants are errors of the client.
class TestAssociation : public QObject {
  Q_OBJECT
 private slots:
  void associate_data();
  void associate();
  void readsAfterAssociation();
  void keepAliveAndDisconnect();
  void errorResults_data();
  void errorResults();
};

void TestAssociation::associate_data() {
  QTest::addColumn<int>("client");
  QTest::addColumn<QString>("password");
  QTest::addColumn<int>("expected");
  QTest::addColumn<bool>("hlsFailAsNull");
  const int authFailure = cosem::DLMS_ERROR_CODE_AUTHENTICATION_FAILURE;
  // The client address selects the access level in the default fixture: 16 none, 32 low, 48 high.
  // The password column holds the low-level password or the high-level secret.
  QTest::newRow("none") << 16 << "" << 0 << false;
  QTest::newRow("low") << 32 << "12345678" << 0 << false;
  QTest::newRow("high") << 48 << "1234567812345678" << 0 << false;
  QTest::newRow("low, wrong password") << 32 << "12345679" << authFailure << false;
  // Pass 3 refused with read-write-denied, or answered with null-data (pass 4 fails).
  QTest::newRow("high, wrong secret, refused") << 48 << "1234567812345679" << 3 << false;
  // The meter reports success here but sends no proof of the secret, so the client itself has to
  // reject it; hence a client error code instead of the meter's 3.
  QTest::newRow("high, wrong secret, null answer") << 48 << "1234567812345679" << authFailure << true;
}

void TestAssociation::associate() {
  QFETCH(int, client);
  QFETCH(QString, password);
  QFETCH(int, expected);
  QFETCH(bool, hlsFailAsNull);
  Fixture fx = defaultFixture();
  fx.hlsFailAsNull = hlsFailAsNull;
  MeterSimulator sim(fx);
  SimDriver d(sim, client, password.toStdString());
  QCOMPARE(d.associate(), expected);
  // Both ends must agree: a refused association may not leave either side believing it is open.
  QCOMPARE(sim.server().state() == CosemServer::State::Associated, expected == 0);
  QCOMPARE(d.client().IsAuthenticated(), expected == 0);
  if (expected == 0) {
    QCOMPARE(d.client().GetMaxServerPDUSize(), uint16_t(512));
    QCOMPARE(d.client().GetNegotiatedConformance() & 0x001000u, 0x001000u);  // block transfer with get
  }
}

void TestAssociation::readsAfterAssociation() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim, 32, "12345678");
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);
  QCOMPARE(v.Type(), cosem::DLMS_DATA_TYPE_UINT32);
  // This is the raw register number, read before attribute 3 brings the scaler; with 0.01 it
  // stands for 12345.67.
  QCOMPARE(v.ToInt64(), int64_t(1234567));
  QCOMPARE(d.update(*reg, 3), 0);
  QCOMPARE(static_cast<cosem::Register&>(*reg).GetScaler(), 0.01);
  auto clock = makeObject(8, "0.0.1.0.0.255");
  QCOMPARE(d.read(*clock, 2, v), 0);
  cosem::DateTime t;
  QVERIFY(v.GetDateTime(t));
  int64_t unix = 0;
  QVERIFY(t.ToUnixUtc(unix));
  QCOMPARE(unix, int64_t(1714557600));  // 2024-05-01 10:00:00 UTC
  auto serial = makeObject(1, "0.0.96.1.0.255");
  QCOMPARE(d.read(*serial, 2, v), 0);
  QCOMPARE(QString::fromStdString(v.ToString()), QString("012345678901"));
}

void TestAssociation::keepAliveAndDisconnect() {
  MeterSimulator sim(defaultFixture());
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  cosem::Frames frames;
  cosem::ReplyData reply;
  QCOMPARE(d.client().GetKeepAlive(frames), 0);
  QCOMPARE(d.transact(frames, reply), 0);
  QCOMPARE(reply.GetCommand(), cosem::DLMS_COMMAND_GET_RESPONSE);
  // The keep-alive is a GET whose answer is the logical name 0.0.40.0.0.255, that of the current
  // association.
  QCOMPARE(reply.GetValue().ToBytes(), (Bytes{0, 0, 40, 0, 0, 255}));
  QCOMPARE(d.disconnect(), 0);
  QVERIFY(!sim.connected());
  // A read now meets a meter in disconnected mode.
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), int(cosem::DLMS_ERROR_CODE_DISCONNECTED_MODE));
}

void TestAssociation::errorResults_data() {
  QTest::addColumn<QString>("ln");
  QTest::addColumn<int>("classId");
  QTest::addColumn<int>("injected");
  QTest::addColumn<int>("expected");
  QTest::newRow("unknown object") << "0.0.96.1.200.255" << 1 << 0 << 4;
  QTest::newRow("class inconsistent") << "1.0.1.8.0.255" << 1 << 0 << 9;
  QTest::newRow("hardware fault on demand") << "1.0.1.8.1.255" << 3 << 1 << 1;
  QTest::newRow("unavailable on demand") << "0.0.96.1.6.255" << 1 << 11 << 11;
  // An exception response carries no data access result, so the client reports its own error code.
  QTest::newRow("exception response on demand")
      << "1.0.1.8.2.255" << 3 << ErrorRule::kException << int(cosem::DLMS_ERROR_CODE_EXCEPTION_RESPONSE);
}

void TestAssociation::errorResults() {
  QFETCH(QString, ln);
  QFETCH(int, classId);
  QFETCH(int, injected);
  QFETCH(int, expected);
  MeterSimulator sim(defaultFixture());
  Obis obis{};
  QVERIFY(parseObis(ln.toStdString(), obis));
  // Zero installs no rule, so the first two rows test the server's own lookup. The rule is set for
  // GET of attribute 2, the one read below.
  if (injected) sim.server().setError(Service::Get, obis, 2, injected);
  SimDriver d(sim);
  QCOMPARE(d.associate(), 0);
  auto obj = makeObject(classId, ln.toStdString());
  cosem::Value v;
  QCOMPARE(d.read(*obj, 2, v), expected);
}

QTEST_GUILESS_MAIN(TestAssociation)
#include "test_association.moc"
