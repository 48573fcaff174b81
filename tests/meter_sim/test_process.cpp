// meter-sim as a process on loopback TCP: state kept across connections on demand, the trace
// file, the control channel, and the four line faults it survives (a client that never
// reads, no free file handle, a client that half-closes, frames above 2030 bytes), each
// followed by a good connection that is still served.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

#include "cosem/hdlc.h"
#include "tests/meter_sim/meter_process.h"
#include "tests/meter_sim/sim_driver.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

namespace {

constexpr int kWaitMs = kProcessWaitMs;

quint16 portOf(const QString& where) { return quint16(where.section(':', 1).toUInt()); }

// A connected socket and a driver on it.
struct Connection {
  QTcpSocket socket;
  std::unique_ptr<SimDriver> d;
  Connection(quint16 port, int client, const std::string& password, int timeoutMs = kWaitMs) {
    socket.connectToHost(QHostAddress::LocalHost, port);
    socket.waitForConnected(kWaitMs);
    d = std::make_unique<SimDriver>(socket, timeoutMs, client, password, 17);
  }
};

// Associates, reads the energy register and disconnects: the meter still serves.
void served(quint16 port) {
  Connection c(port, 16, "");
  QCOMPARE(c.d->associate(), 0);
  auto reg = makeObject(3, "1.0.1.8.0.255");
  cosem::Value v;
  QCOMPARE(c.d->read(*reg, 2, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(1234567));
  QCOMPARE(c.d->disconnect(), 0);
}

// A blocking raw socket to the meter.
int rawConnect(quint16 port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  timeval tv{3, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
  ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &tv, sizeof tv);
  return fd;
}

// Everything the meter sends until it closes the connection (or 3 s of silence).
QByteArray readToEnd(int fd) {
  QByteArray all;
  char buf[4096];
  for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, int(n));
  return all;
}

// The first whole frame the meter sends (or what came within 3 s).
QByteArray readFrame(int fd) {
  QByteArray all;
  char buf[4096];
  auto whole = [&] {
    return all.size() >= 3 && all.size() >= (((quint8(all[1]) & 0x07) << 8) | quint8(all[2])) + 2;
  };
  for (ssize_t n; !whole() && (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) all.append(buf, int(n));
  return all;
}

// A frame from client 16 to the meter, its information field `info` bytes long (the
// length field goes up to 2047 octets: with these addresses up to 2037 of information).
QByteArray frameWithInfo(int info) {
  QByteArray f;
  const int length = 2 + 2 + 1 + 1 + 2 + info + 2;  // format, addresses, control, HCS, info, FCS
  f.append(char(0xA0 | ((length >> 8) & 0x07)));
  f.append(char(length & 0xFF));
  f.append(char(0x02)).append(char(0x23)).append(char(0x21)).append(char(0x10));
  uint16_t hcs =
      cosem::hdlc::Crc16(reinterpret_cast<const uint8_t*>(f.constData()), size_t(f.size()));
  f.append(char(hcs & 0xFF)).append(char(hcs >> 8));
  f.append(QByteArray(info, 0x55));
  uint16_t fcs =
      cosem::hdlc::Crc16(reinterpret_cast<const uint8_t*>(f.constData()), size_t(f.size()));
  f.append(char(fcs & 0xFF)).append(char(fcs >> 8));
  return char(0x7E) + f + char(0x7E);
}

// SNRM from client 16 to the meter, without parameters.
QByteArray snrm() {
  cosem::hdlc::Address dst, src;
  dst.upper = 1;
  dst.lower = 17;
  dst.size = 2;
  src.upper = 16;
  src.size = 1;
  std::vector<uint8_t> out;
  cosem::hdlc::EncodeFrame(dst, src, cosem::hdlc::kControlSnrm, nullptr, 0, false, out);
  return QByteArray(reinterpret_cast<const char*>(out.data()), int(out.size()));
}

long rssKb(qint64 pid) {
  QFile f(QString("/proc/%1/status").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
  return -1;
}

// User and system CPU time of a process, in clock ticks.
long cpuTicks(qint64 pid) {
  QFile f(QString("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray s = f.readAll();
  const QList<QByteArray> fields = s.mid(s.lastIndexOf(')') + 2).split(' ');
  return fields.value(11).toLong() + fields.value(12).toLong();  // utime, stime
}

// Sends a control command and waits for its answer line.
QString command(QProcess& meter, const QByteArray& line) {
  meter.write(line + "\n");
  QByteArray answer;
  while (!answer.contains('\n') && meter.waitForReadyRead(kWaitMs))
    answer += meter.readAllStandardOutput();
  return QString::fromUtf8(answer.trimmed());
}

}  // namespace

class TestProcess : public QObject {
  Q_OBJECT
 private slots:
  void keepState_data();
  void keepState();
  void traceFile();
  void control();
  void clientThatNeverReads();
  void noFreeFileHandle();
  void halfClosedClient_data();
  void halfClosedClient();
  void oversizedFrames_data();
  void oversizedFrames();
};

void TestProcess::keepState_data() {
  QTest::addColumn<bool>("keep");
  QTest::newRow("fresh meter per connection") << false;
  QTest::newRow("--keep-state") << true;
}

void TestProcess::keepState() {
  QFETCH(bool, keep);
  QProcess meter;
  QStringList args{"--tcp", "0", "--fixture", QString::fromStdString(fixturePath("maker-7.6"))};
  if (keep) args << "--keep-state";
  const quint16 port = portOf(startMeter(meter, args));
  QVERIFY(port);
  {
    Connection c(port, 32, "12345678");
    QCOMPARE(c.d->associate(), 0);
    auto limiter = makeObject(71, "0.0.17.0.2.255");
    cosem::ReplyData reply;
    QCOMPARE(c.d->write(*limiter, 3, cosem::Value::UInt32(250), reply), 0);
    auto low = makeObject(15, "0.0.40.0.2.255");
    QCOMPARE(c.d->write(*low, 7, cosem::Value::OctetString(Bytes{'n', 'e', 'w'}), reply), 0);
    QCOMPARE(c.d->disconnect(), 0);
  }
  Connection c(port, 32, keep ? "new" : "12345678");
  QCOMPARE(c.d->associate(), 0);
  auto limiter = makeObject(71, "0.0.17.0.2.255");
  cosem::Value v;
  QCOMPARE(c.d->read(*limiter, 3, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(keep ? 250 : 265));
  stop(meter);
}

void TestProcess::traceFile() {
  QTemporaryDir dir;
  const QString path = dir.filePath("trace.txt");
  QProcess meter;
  const quint16 port =
      portOf(startMeter(meter, {"--tcp", "0", "--trace", path, "--fixture",
                                QString::fromStdString(fixturePath("maker-6.1"))}));
  QVERIFY(port);
  {
    Connection c(port, 48, "1234567812345678");
    QCOMPARE(c.d->associate(), 0);
    auto reg = makeObject(3, "1.0.1.8.0.255");
    cosem::Value v;
    QCOMPARE(c.d->read(*reg, 2, v), 0);
    auto limiter = makeObject(71, "0.0.17.0.3.255");
    cosem::ReplyData reply;
    QCOMPARE(c.d->write(*limiter, 6, cosem::Value::UInt32(20), reply), 0);
    auto calendar = makeObject(20, "0.0.13.0.0.255");
    QCOMPARE(c.d->call(*calendar, 1, cosem::Value::Int8(0)), 0);
    Bytes answer;
    QCOMPARE(c.d->tunnel(cosem::FromHex("EF2373656372657431"), answer), 0);
    QCOMPARE(c.d->disconnect(), 0);
  }
  stop(meter);
  QFile f(path);
  QVERIFY(f.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(f.readAll());
  const QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  QVERIFY2(lines.value(0).startsWith("AARQ 15 0.0.40.0.3.255 48 mechanism 2 secret ** "),
           qPrintable(text));
  QVERIFY2(lines.value(1).startsWith("ACTION 15 0.0.40.0.0.255 1 param ** "), qPrintable(text));
  QVERIFY2(lines.contains("GET 3 1.0.1.8.0.255 2 -> 0"), qPrintable(text));
  QVERIFY2(lines.contains("SET 71 0.0.17.0.3.255 6 value 06 00 00 00 14 -> 0"), qPrintable(text));
  QVERIFY2(lines.contains("ACTION 20 0.0.13.0.0.255 1 param 0F 00 -> 0"), qPrintable(text));
  QVERIFY2(
      lines.contains("SET 1 0.0.96.1.254.255 2 tunnel EF 23 ** ** ** ** ** ** ** answer EF 23 " +
                     QString("** ").repeated(15) + "** -> 0"),
      qPrintable(text));
  QCOMPARE(lines.size(), 6);
  QVERIFY(!text.contains("73 65 63") && !text.contains("31 32 33 34"));
}

// The serial number changes between two reads, a value is set, the meter goes mute and
// speaks again, holds an answer until released, answers later than the client waits and then
// at once, and the line drops.
void TestProcess::control() {
  QProcess meter;
  const quint16 port =
      portOf(startMeter(meter, {"--tcp", "0", "--control", "--fixture",
                                QString::fromStdString(fixturePath("maker-7.8"))}));
  QVERIFY(port);
  Connection c(port, 16, "", 300);
  QCOMPARE(c.d->associate(), 0);
  auto serial = makeObject(1, "0.0.96.1.0.255");
  cosem::Value v;
  QCOMPARE(c.d->read(*serial, 2, v), 0);
  QCOMPARE(v.ToBytes(), Bytes({'0', '0', '0', '0', '0', '0', '0', '7', '8', '0', '0', '1'}));
  QCOMPARE(command(meter, "serial 000000099999"), QString("meter-sim: ok"));
  QCOMPARE(c.d->read(*serial, 2, v), 0);
  QCOMPARE(v.ToBytes(), Bytes({'0', '0', '0', '0', '0', '0', '0', '9', '9', '9', '9', '9'}));
  QCOMPARE(command(meter, "set 3 1.0.1.8.0.255 2 u32:5"), QString("meter-sim: ok"));
  auto reg = makeObject(3, "1.0.1.8.0.255");
  QCOMPARE(c.d->read(*reg, 2, v), 0);
  QCOMPARE(v.ToInt64(), int64_t(5));
  QCOMPARE(command(meter, "mute"), QString("meter-sim: ok"));
  QCOMPARE(c.d->read(*reg, 2, v), int(SimDriver::kNoAnswer));
  QCOMPARE(command(meter, "speak"), QString("meter-sim: ok"));
  // A held answer comes once released, with the answers to the client's two repeats of it.
  QCOMPARE(command(meter, "fault hold"), QString("meter-sim: ok"));
  QCOMPARE(c.d->read(*reg, 2, v), int(SimDriver::kNoAnswer));
  QCOMPARE(command(meter, "release"), QString("meter-sim: ok"));
  const QByteArray answer = QByteArray::fromHex("C401C1000600000005");
  QByteArray late;
  while (late.count(answer) < 3 && c.socket.waitForReadyRead(kWaitMs)) late += c.socket.readAll();
  QCOMPARE(late.count(answer), 3);
  QCOMPARE(command(meter, "frobnicate"), QString("meter-sim: error unknown command 'frobnicate'"));
  QCOMPARE(command(meter, "set 3 1.0.1.8.0.255 2 u8:300"),
           QString("meter-sim: error bad u8 value: 300"));
  QCOMPARE(command(meter, "set 15 0.0.40.0.2.255 7 oct:xyz"),
           QString("meter-sim: error bad secret"));
  QCOMPARE(command(meter, "set 15 0.0.40.0.2.255 7 oct:414243"), QString("meter-sim: ok"));
  QCOMPARE(command(meter, "delay 5000"), QString("meter-sim: ok"));
  QCOMPARE(c.d->read(*reg, 2, v), int(SimDriver::kNoAnswer));
  QCOMPARE(command(meter, "delay x"), QString("meter-sim: error expected: delay MS"));
  QCOMPARE(command(meter, "delay 0"), QString("meter-sim: ok"));
  QCOMPARE(command(meter, "drop"), QString("meter-sim: ok"));
  QVERIFY(c.socket.state() == QAbstractSocket::UnconnectedState ||
          c.socket.waitForDisconnected(kWaitMs));
  // A new connection meets the changed serial number and password (set for the meters to
  // come as well).
  Connection again(port, 32, "ABC");
  QCOMPARE(again.d->associate(), 0);
  QCOMPARE(again.d->read(*serial, 2, v), 0);
  QCOMPARE(v.ToBytes(), Bytes({'0', '0', '0', '0', '0', '0', '0', '9', '9', '9', '9', '9'}));
  stop(meter);
}

// A client that sends and never reads: the meter closes it once 1 MiB of replies is owed,
// and stays small.
void TestProcess::clientThatNeverReads() {
  QProcess meter;
  const quint16 port = portOf(startMeter(meter, {"--tcp", "0"}));
  QVERIFY(port);
  const long before = rssKb(meter.processId());
  const int fd = rawConnect(port);
  QVERIFY(fd >= 0);
  QByteArray block;
  while (block.size() < 65536) block += snrm();
  qint64 sent = 0;
  bool cut = false;
  while (sent < 48ll << 20) {
    const ssize_t n = ::send(fd, block.constData(), size_t(block.size()), MSG_NOSIGNAL);
    if (n <= 0) {
      cut = true;
      break;
    }
    sent += n;
  }
  ::close(fd);
  QVERIFY2(cut, "the meter kept taking requests it could not answer");
  const long after = rssKb(meter.processId());
  QVERIFY2(after < before + 32 * 1024,
           qPrintable(QString("%1 kB -> %2 kB").arg(before).arg(after)));
  served(port);
  stop(meter);
}

// With its file handles used up the meter waits instead of spinning, and serves again once
// a connection closes.
void TestProcess::noFreeFileHandle() {
#ifdef __SANITIZE_ADDRESS__
  // Under the sanitizer runtime the meter process runs several times slower, so its CPU budget
  // and its recovery within the handle limit no longer measure the simulator; the plain build
  // runs this test.
  QSKIP("not meaningful under AddressSanitizer");
#endif
  QProcess meter;
  const QString where = startMeter(
      meter, {"-c", QString("ulimit -n 24 && exec '%1' --tcp 0").arg(METER_SIM_EXE)}, "sh");
  const quint16 port = portOf(where);
  QVERIFY2(port, qPrintable(where));
  std::vector<int> held;
  for (int i = 0; i < 40; ++i) {
    const int fd = rawConnect(port);
    if (fd >= 0) held.push_back(fd);
  }
  QTest::qWait(200);
  const long start = cpuTicks(meter.processId());
  QTest::qWait(1000);
  const long used = cpuTicks(meter.processId()) - start;
  QVERIFY2(used < 30, qPrintable(QString("%1 ticks of CPU in one second").arg(used)));
  for (int fd : held) ::close(fd);
  // The handles come free once the meter has seen the closes and its accept back-off (at most
  // 1 s) has run out; on a loaded machine (the sanitizer run) that can take more than one try.
  QElapsedTimer waited;
  waited.start();
  while (Connection(port, 16, "").d->associate() != 0)
    QVERIFY2(waited.elapsed() < 15000, "the meter never accepted again");
  served(port);
  stop(meter);
}

void TestProcess::halfClosedClient_data() {
  QTest::addColumn<QString>("delay");
  QTest::newRow("no delay") << "0";
  QTest::newRow("reply after 200 ms") << "200";
}

// `printf SNRM | nc -q1`: the request, then the client's half of the connection closes;
// the reply still comes, then the meter closes.
void TestProcess::halfClosedClient() {
  QFETCH(QString, delay);
  QProcess meter;
  const quint16 port = portOf(startMeter(meter, {"--tcp", "0", "--delay", delay}));
  QVERIFY(port);
  const int fd = rawConnect(port);
  QVERIFY(fd >= 0);
  const QByteArray request = snrm();
  QCOMPARE(::send(fd, request.constData(), size_t(request.size()), MSG_NOSIGNAL),
           ssize_t(request.size()));
  ::shutdown(fd, SHUT_WR);
  const QByteArray reply = readToEnd(fd);
  ::close(fd);
  QVERIFY2(reply.size() > 8 && quint8(reply[0]) == 0x7E && quint8(reply[6]) == 0x73,  // UA
           qPrintable(reply.toHex(' ')));
  served(port);
  stop(meter);
}

void TestProcess::oversizedFrames_data() {
  QTest::addColumn<int>("info");
  for (int n : {129, 2030, 2031, 2035, 2037}) QTest::addRow("%d information bytes", n) << n;
}

// Every frame above the meter's limit gets FRMR, up to the largest the length field allows.
void TestProcess::oversizedFrames() {
  QFETCH(int, info);
  QProcess meter;
  const quint16 port = portOf(startMeter(meter, {"--tcp", "0"}));
  QVERIFY(port);
  const int fd = rawConnect(port);
  QVERIFY(fd >= 0);
  const QByteArray frame = frameWithInfo(info);
  QCOMPARE(frame.size(), info + 12);
  QCOMPARE(::send(fd, frame.constData(), size_t(frame.size()), MSG_NOSIGNAL),
           ssize_t(frame.size()));
  const QByteArray reply = readFrame(fd);
  ::close(fd);
  QVERIFY2(reply.size() > 8 && quint8(reply[6]) == 0x97, qPrintable(reply.toHex(' ')));  // FRMR
  served(port);
  stop(meter);
}

QTEST_GUILESS_MAIN(TestProcess)
#include "test_process.moc"
