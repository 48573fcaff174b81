// meter-sim as a program: over loopback TCP, over a socat pty pair (meter-sim on one
// end, QSerialPort on the other) and over its own pseudo-terminal, driven by
// cosem::Client.
#include <QProcess>
#include <QSerialPort>
#include <QTcpSocket>
#include <QtTest>

#include "tests/meter_sim/meter_process.h"
#include "tests/meter_sim/sim_driver.h"

using namespace meter_sim;

namespace {

// Upper limit in milliseconds for each wait on a process or socket here. It is also handed to
// SimDriver, except in tcpWithFaults, which passes 300.
constexpr int kWaitMs = kProcessWaitMs;

// On false the reason stays in the port's errorString(), which the callers print.
bool openPort(QSerialPort& port, const QString& path) {
  port.setPortName(path);
  port.setBaudRate(QSerialPort::Baud9600);
  port.setDataBits(QSerialPort::Data8);
  port.setParity(QSerialPort::NoParity);
  port.setStopBits(QSerialPort::OneStop);
  port.setFlowControl(QSerialPort::NoFlowControl);
  return port.open(QIODevice::ReadWrite);
}

// Association, a register, ~3 kB of profile in blocks and segments, the tunnel.
void session(SimDriver& d) {
  // A failing QCOMPARE or QVERIFY returns from this helper only, so the calling test still goes on
  // to close its port and stop its processes.
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(1234567));
  auto obj = makeObject(7, "1.0.99.1.0.255");
  // The cast is unchecked: it relies on makeObject giving a ProfileGeneric for class 7.
  auto& profile = static_cast<cosem::ProfileGeneric&>(*obj);
  QCOMPARE(d.readRows(profile, 1, 100), 0);
  QCOMPARE(profile.GetBuffer().size(), size_t(100));
  cosem::DateTime t;
  int64_t unix = 0;
  // The && matters: t is converted only once GetDateTime has filled it.
  QVERIFY(profile.GetBuffer()[99][0].GetDateTime(t) && t.ToUnixUtc(unix));
  // Rows are 1800 s apart, so index 99, the hundredth row, lies 99 * 1800 = 178200 s after the
  // first: 1704245400.
  QCOMPARE(unix, int64_t(1704067200 + 99 * 1800));
  auto tunnel = makeObject(1, "0.0.96.1.254.255");
  cosem::ReplyData reply;
  QCOMPARE(d.write(*tunnel, 2, cosem::Value::OctetString(cosem::FromHex("0A01")), reply), 0);
  const Bytes& data = reply.GetData().Bytes();
  // The first six bytes stand before the tunnel's answer and are left out of the comparison.
  QCOMPARE(Bytes(data.begin() + 6, data.end()), cosem::FromHex("0A0100020003"));
  QCOMPARE(d.disconnect(), 0);
}

}  // namespace

// Qt Test runs each private slot as a test of its own, in declaration order. Each test starts its
// own processes, so none depends on another.
class TestStandalone : public QObject {
  Q_OBJECT
 private slots:
  void help();
  void tcp();
  void tcpWithFaults();
  void socatPtyPair();
  void ownPty();
};

void TestStandalone::help() {
  QProcess p;
  p.start(METER_SIM_EXE, {"--help"});
  QVERIFY(p.waitForFinished(kWaitMs));
  const QString text = QString::fromUtf8(p.readAllStandardOutput());
  for (const char* option : {"--tcp", "--pty", "--serial", "--fixture", "--fault", "--error", "--delay", "--echo",
                             "--keep-state", "--trace", "--control", "--max-unsent"})
    QVERIFY2(text.contains(option), option);
  QProcess bad;
  // Two transports at once must be refused with exit code 2.
  bad.start(METER_SIM_EXE, {"--tcp", "0", "--pty"});
  QVERIFY(bad.waitForFinished(kWaitMs));
  QCOMPARE(bad.exitCode(), 2);
}

void TestStandalone::tcp() {
  QProcess meter;
  // Port 0 lets the system pick a free port, so the real number has to be taken from the returned
  // text: the part after the colon, 54321 in "tcp host:54321".
  const QString where = startMeter(meter, {"--tcp", "0"});
  QVERIFY2(where.startsWith("tcp 127.0.0.1:"), qPrintable(where));
  const quint16 port = quint16(where.section(':', 1).toUInt());
  for (int connection = 0; connection < 2; ++connection) {  // each connection meets a fresh meter
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    QVERIFY(socket.waitForConnected(kWaitMs));
    SimDriver d(socket, kWaitMs, 32, "12345678", 17);
    session(d);
  }
  stop(meter);
}

void TestStandalone::tcpWithFaults() {
  QProcess meter;
  const QString where = startMeter(meter, {"--tcp", "0", "--echo", "--chunk", "5", "--delay", "5", "--fault",
                                           "drop@3", "--error", "get:1.0.1.8.1.255:2:11"});
  QVERIFY2(where.startsWith("tcp 127.0.0.1:"), qPrintable(where));
  QTcpSocket socket;
  socket.connectToHost(QHostAddress::LocalHost, quint16(where.section(':', 1).toUInt()));
  QVERIFY(socket.waitForConnected(kWaitMs));
  // The short wait keeps the dropped answer cheap, as the driver has to sit it out before it
  // repeats the request.
  SimDriver d(socket, 300, 16, "", 17);
  QCOMPARE(d.associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(d.read(*reg, 2, v), 0);  // its first answer is lost: one repeat
  QCOMPARE(d.repeats, 1);
  QCOMPARE(v.ToInt64(), int64_t(1234567));
  auto t1 = makeObject(3, "1.0.1.8.1.255");
  // The --error option above names this object, attribute 2 and result 11, which must come back
  // unchanged.
  QCOMPARE(d.read(*t1, 2, v), 11);
  stop(meter);
}

void TestStandalone::socatPtyPair() {
  QProcess socat;
  socat.setReadChannel(QProcess::StandardError);  // socat names the ptys on stderr
  socat.start("socat", {"-d", "-d", "pty,raw,echo=0", "pty,raw,echo=0"});
  if (!socat.waitForStarted(kWaitMs)) QSKIP("socat is not installed");
  QStringList ptys;
  QByteArray err;
  // Output may arrive in pieces, so the whole text so far is parsed again on each pass. Clearing
  // the list first keeps a pty found earlier from counting twice.
  while (ptys.size() < 2 && socat.waitForReadyRead(kWaitMs)) {
    err += socat.readAllStandardError();
    ptys.clear();
    for (const QByteArray& line : err.split('\n'))
      if (line.contains("PTY is ")) ptys << QString::fromUtf8(line.mid(line.indexOf("PTY is ") + 7)).trimmed();
  }
  QCOMPARE(ptys.size(), 2);
  QProcess meter;
  QCOMPARE(startMeter(meter, {"--serial", ptys[0]}), "serial " + ptys[0]);
  QSerialPort port;
  QVERIFY2(openPort(port, ptys[1]), qPrintable(port.errorString()));
  SimDriver d(port, kWaitMs, 48, "1234567812345678", 17);
  session(d);
  port.close();
  // The pair ends with socat; meter-sim notices and ends too.
  stop(socat);
  QVERIFY(meter.waitForFinished(kWaitMs));
  QCOMPARE(meter.exitCode(), 0);
}

void TestStandalone::ownPty() {
  QProcess meter;
  const QString where = startMeter(meter, {"--pty"});
  QVERIFY2(where.startsWith("pty /dev/"), qPrintable(where));
  QSerialPort port;
  // Drops the four characters "pty " to leave the device path.
  QVERIFY2(openPort(port, where.mid(4)), qPrintable(port.errorString()));
  SimDriver d(port, kWaitMs, 16, "", 17);
  session(d);
  port.close();
  stop(meter);
}

// Runs the tests under QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestStandalone)
#include "test_standalone.moc"
