// meter-sim: the simulated meter as a program, on a loopback TCP port, a new
// pseudo-terminal or an existing tty (for example one end of a socat pty pair).
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QTcpServer>
#include <QTcpSocket>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

#include "tests/support/meter_sim/sim_pipe.h"
#include "tests/support/meter_sim/tool/pacer.h"

using namespace meter_sim;

namespace {

const char* const kDescription =
    "Simulated DLMS/COSEM meter (HDLC, logical names, LOW and HIGH mechanism 2 authentication).\n"
    "Serves one of: --tcp PORT (127.0.0.1; 0 picks a free port), --pty (a new pseudo-terminal) or\n"
    "--serial PATH (an existing tty, e.g. one end of `socat -d -d pty,raw,echo=0 pty,raw,echo=0`).\n"
    "On start it prints one line to stdout: \"meter-sim: tcp 127.0.0.1:PORT\", \"meter-sim: pty PATH\"\n"
    "or \"meter-sim: serial PATH\". Each TCP connection meets a fresh meter; a tty keeps one.\n"
    "\n"
    "Fault names for --fault: drop (reply lost), lose (request lost), dm, frmr, rej, rnr, bad-fcs,\n"
    "oversize (reply in one frame above the negotiated length), garbage, delay (needs :MS).\n"
    "NAME@N hits the N-th frame from now (1 = the next, the default); NAME@N:MS gives delay its time.\n"
    "--error SERVICE:LN:INDEX:RESULT answers a result code (or 'exception') for one attribute or\n"
    "method, e.g. get:1.0.1.8.0.255:2:11.";

struct Options {
  Fixture fixture;
  LineFaults line;
  struct Once {
    Fault fault;
    int skip;
    int argument;
  };
  std::vector<Once> once;
  struct Error {
    Service service;
    Obis ln;
    int index;
    int result;
  };
  std::vector<Error> errors;
  bool verbose = false;

  std::unique_ptr<MeterSimulator> makeMeter() const {
    auto sim = std::make_unique<MeterSimulator>(fixture);
    sim->faults() = line;
    for (const auto& o : once) sim->inject(o.fault, o.skip, o.argument);
    for (const auto& e : errors) sim->server().setError(e.service, e.ln, e.index, e.result);
    return sim;
  }
};

[[noreturn]] void fail(const QString& text) {
  std::fprintf(stderr, "meter-sim: %s\n", qPrintable(text));
  std::exit(2);
}

void announce(const QString& text) {
  std::printf("meter-sim: %s\n", qPrintable(text));
  std::fflush(stdout);
}

int intOption(const QCommandLineParser& p, const QString& name, int min, int max) {
  bool ok = false;
  const int v = p.value(name).toInt(&ok);
  if (!ok || v < min || v > max) fail(QString("--%1 wants a number %2..%3").arg(name).arg(min).arg(max));
  return v;
}

Options::Once parseOnce(const QString& text) {
  // NAME[@N][:MS]
  QString name = text, count = "1", ms = "0";
  const int colon = name.indexOf(':');
  if (colon >= 0) {
    ms = name.mid(colon + 1);
    name = name.left(colon);
  }
  const int at = name.indexOf('@');
  if (at >= 0) {
    count = name.mid(at + 1);
    name = name.left(at);
  }
  Options::Once o{Fault::Delay, 0, 0};
  bool ok1 = false, ok2 = false;
  const int n = count.toInt(&ok1);
  o.argument = ms.toInt(&ok2);
  if (!parseFault(name.toStdString(), o.fault) || !ok1 || !ok2 || n < 1 || o.argument < 0)
    fail("bad --fault " + text);
  o.skip = n - 1;
  return o;
}

Options::Error parseError(const QString& text) {
  const QStringList parts = text.split(':');
  Options::Error e{Service::Get, {}, 0, 0};
  bool ok = parts.size() == 4 && parseObis(parts[1].toStdString(), e.ln);
  const QString s = parts.value(0);
  if (s == "get") e.service = Service::Get;
  else if (s == "set") e.service = Service::Set;
  else if (s == "action") e.service = Service::Action;
  else ok = false;
  bool okIndex = false, okResult = false;
  e.index = parts.value(2).toInt(&okIndex);
  if (parts.value(3) == "exception") {
    e.result = ErrorRule::kException;
    okResult = true;
  } else {
    e.result = parts.value(3).toInt(&okResult);
    okResult = okResult && e.result > 0 && e.result < 256;
  }
  if (!ok || !okIndex || !okResult) fail("bad --error " + text);
  return e;
}

// A raw tty: 8N1, no echo, no line editing, reads return what is there.
bool makeRaw(int fd, int baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  speed_t speed = B9600;
  switch (baud) {
    case 300: speed = B300; break;
    case 1200: speed = B1200; break;
    case 2400: speed = B2400; break;
    case 4800: speed = B4800; break;
    case 19200: speed = B19200; break;
    case 38400: speed = B38400; break;
    case 57600: speed = B57600; break;
    case 115200: speed = B115200; break;
    default: break;
  }
  cfsetispeed(&t, speed);
  cfsetospeed(&t, speed);
  return tcsetattr(fd, TCSANOW, &t) == 0;
}

// One meter on a file descriptor (a pty master or a tty).
class FdLine : public QObject {
 public:
  FdLine(int fd, std::unique_ptr<MeterSimulator> sim, bool verbose, int pace)
      : fd_(fd), pipe_(std::move(sim)), notifier_(fd, QSocketNotifier::Read), verbose_(verbose) {
    toMeter_ = paced(pace, [this](const QByteArray& b) { pipe_.toMeter(b); }, this);
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
    connect(&pipe_, &SimPipe::fromMeter, this, paced(pace, [this](const QByteArray& b) { writeAll(b); }, this));
  }

 private:
  void readSome() {
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      if (verbose_) std::fprintf(stderr, "meter-sim: %zd bytes in\n", n);
      toMeter_(QByteArray(buf, int(n)));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The far end of the tty went away (socat ended): nothing more will come.
      announce("line closed");
      QCoreApplication::exit(0);
      notifier_.setEnabled(false);
    }
  }
  void writeAll(const QByteArray& b) {
    if (verbose_) std::fprintf(stderr, "meter-sim: %d bytes out\n", b.size());
    const char* p = b.constData();
    qint64 left = b.size();
    while (left > 0) {
      const ssize_t n = ::write(fd_, p, size_t(left));
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n < 0) return;  // the other side went away; the next request finds a fresh start
      p += n;
      left -= n;
    }
  }

  int fd_;
  SimPipe pipe_;
  QSocketNotifier notifier_;
  bool verbose_;
  Pacer::Sink toMeter_;
};

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName("meter-sim");
  QCommandLineParser p;
  p.setApplicationDescription(kDescription);
  p.addHelpOption();
  p.addOptions({
      {"tcp", "Listen on 127.0.0.1:<port> (0: any free port).", "port"},
      {"pty", "Create a pseudo-terminal and serve on it."},
      {"serial", "Serve on an existing tty.", "path"},
      {"baud", "Baud rate for --serial (default 9600).", "rate", "9600"},
      {"fixture", "Meter fixture file (default: the tests' meter.fixture).", "file",
       METER_SIM_FIXTURE_DIR "/meter.fixture"},
      {"delay", "Wait before every reply.", "ms", "0"},
      {"chunk", "Send replies in chunks of this many bytes.", "bytes", "0"},
      {"chunk-delay", "Wait between those chunks.", "ms", "0"},
      {"echo", "Echo every received byte first, as an optical head does."},
      {"mute", "Never answer."},
      {"fault", "One-shot fault NAME[@N][:MS] (repeatable, see above).", "fault"},
      {"error", "Result code SERVICE:LN:INDEX:RESULT (repeatable, see above).", "error"},
      {"verbose", "Report byte counts on stderr."},
      {"pace", "Carry bytes both ways at this speed, as a slow line does (0: no limit).", "bytes-per-s", "0"},
  });
  p.process(app);

  Options o;
  std::string error;
  if (!Fixture::load(p.value("fixture").toStdString(), o.fixture, error)) fail(QString::fromStdString(error));
  o.line.delayMs = intOption(p, "delay", 0, 600000);
  o.line.chunkSize = size_t(intOption(p, "chunk", 0, 4096));
  o.line.chunkDelayMs = intOption(p, "chunk-delay", 0, 600000);
  o.line.echo = p.isSet("echo");
  o.line.mute = p.isSet("mute");
  for (const QString& f : p.values("fault")) o.once.push_back(parseOnce(f));
  for (const QString& e : p.values("error")) o.errors.push_back(parseError(e));
  o.verbose = p.isSet("verbose");
  const int pace = intOption(p, "pace", 0, 10000000);

  const int modes = int(p.isSet("tcp")) + int(p.isSet("pty")) + int(p.isSet("serial"));
  if (modes != 1) fail("give exactly one of --tcp, --pty, --serial (see --help)");

  QTcpServer server;
  std::unique_ptr<FdLine> line;
  if (p.isSet("tcp")) {
    const int port = intOption(p, "tcp", 0, 65535);
    if (!server.listen(QHostAddress::LocalHost, quint16(port))) fail("listen: " + server.errorString());
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
      while (QTcpSocket* socket = server.nextPendingConnection()) {
        auto* pipe = new SimPipe(o.makeMeter(), socket);  // lives as long as the connection
        const auto toMeter = paced(pace, [pipe](const QByteArray& b) { pipe->toMeter(b); }, pipe);
        QObject::connect(socket, &QTcpSocket::readyRead, pipe, [socket, toMeter] { toMeter(socket->readAll()); });
        QObject::connect(pipe, &SimPipe::fromMeter, socket,
                         paced(pace, [socket](const QByteArray& b) { socket->write(b); }, pipe));
        QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
      }
    });
    announce(QString("tcp 127.0.0.1:%1").arg(server.serverPort()));
  } else if (p.isSet("pty")) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot create a pseudo-terminal");
    const char* name = ptsname(master);
    if (!name) fail("cannot name the pseudo-terminal");
    const QString path = QString::fromLocal8Bit(name);
    // Holding the slave open keeps the master readable while clients come and go.
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    if (slave < 0 || !makeRaw(slave, 9600)) fail("cannot set up " + path);
    line = std::make_unique<FdLine>(master, o.makeMeter(), o.verbose, pace);
    announce("pty " + path);
  } else {
    const QString path = p.value("serial");
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) fail(QString("cannot open %1: %2").arg(path, std::strerror(errno)));
    if (!makeRaw(fd, intOption(p, "baud", 300, 115200))) fail("cannot set up " + path);
    line = std::make_unique<FdLine>(fd, o.makeMeter(), o.verbose, pace);
    announce("serial " + path);
  }
  return app.exec();
}
