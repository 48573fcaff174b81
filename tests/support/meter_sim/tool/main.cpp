// meter-sim: the simulated meter as a program, on a loopback TCP port, a new
// pseudo-terminal or an existing tty (for example one end of a socat pty pair).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QSocketNotifier>
#include <QTimer>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <sstream>

#include "tests/support/fw_device/fw_tunnel_device.h"
#include "tests/support/meter_sim/sim_pipe.h"
#include "tests/support/meter_sim/tool/pacer.h"

using namespace meter_sim;

namespace {

const char* const kDescription =
    "Simulated DLMS/COSEM meter (HDLC, logical names, LOW and HIGH mechanism 2 authentication).\n"
    "Serves one of: --tcp PORT (127.0.0.1; 0 picks a free port), --pty (a new pseudo-terminal) or\n"
    "--serial PATH (an existing tty, e.g. one end of `socat -d -d pty,raw,echo=0 "
    "pty,raw,echo=0`).\n"
    "On start it prints one line to stdout: \"meter-sim: tcp 127.0.0.1:PORT\", \"meter-sim: pty "
    "PATH\"\n"
    "or \"meter-sim: serial PATH\". Each TCP connection meets a fresh meter unless --keep-state "
    "is\n"
    "given (then one meter serves them all, a new connection taking the line over); a tty keeps "
    "one.\n"
    "\n"
    "Fault names for --fault: drop (reply lost), lose (request lost), dm, frmr, rej, rnr, "
    "bad-fcs,\n"
    "oversize (reply in one frame above the negotiated length), garbage, delay (needs :MS),\n"
    "hold (that reply and every later one kept back, in order, until the control command release:\n"
    "an answer that comes after the client's repeats, with the answers to those repeats).\n"
    "NAME@N hits the N-th frame from now (1 = the next, the default); NAME@N:MS gives delay its "
    "time.\n"
    "--error SERVICE:LN:INDEX:RESULT answers a result code (or 'exception') for one attribute or\n"
    "method, e.g. get:1.0.1.8.0.255:2:11.\n"
    "\n"
    "--trace FILE writes one line per request the meter took and its result, secrets as \"**\".\n"
    "--control reads commands from stdin, one per line, each answered \"meter-sim: ok\" or\n"
    "\"meter-sim: error REASON\": set CLASS LN INDEX VALUE (fixture notation), serial TEXT,\n"
    "mute, speak, delay MS (the wait before every reply from now on), drop (the line goes down:\n"
    "TCP connections are closed), fault SPEC, error SPEC, release (the replies a hold kept back\n"
    "go out); get CLASS LN INDEX is answered \"meter-sim: value HEX\", the attribute's A-XDR\n"
    "bytes (the one meter's with --keep-state).\n"
    "--firmware hosts the scripted firmware device behind the tunnel (update and restart\n"
    "commands); --firmware-image FILE is the image it runs, the base of a differential update.\n"
    "--firmware-check CODE answers every check with CODE; --firmware-refuse SEQ:STATUS refuses\n"
    "the data packet SEQ with STATUS for ever; --firmware-last-sequence N answers the needed-\n"
    "index request with N (65535: FF FF). Each implies --firmware.\n"
    "A TCP connection whose unsent replies pass --max-unsent bytes (the client does not read) is\n"
    "closed.";

// The longest wait between tries to accept. The waits start at 10 ms and double, 20, 40 and so on
// to 640, then stay at 1000.
constexpr int kMaxBackoffMs = 1000;

// One --fault option or fault command after parsing, in the terms of MeterSimulator::inject(). The
// count in the text starts at 1 and skip at 0, so drop@3 is held as skip 2.
struct Once {
  Fault fault;
  int skip;
  int argument;
};
// A result to answer for one attribute or method. result is 1 to 255, or ErrorRule::kException for
// the word exception; parseError() accepts nothing else.
struct ErrorSpec {
  Service service;
  Obis ln;
  int index;
  int result;
};

// Everything the command line sets; what every meter is made from.
struct Options {
  // What new meters start from. The set and serial commands write into it too, so a meter made
  // later starts with the changed values.
  Fixture fixture;
  LineFaults line;
  // Injected into every simulator makeMeter() returns, so each new TCP connection meets these
  // faults again, even under --keep-state.
  std::vector<Once> once;
  std::vector<ErrorSpec> errors;
  bool verbose = false;
  bool keepState = false;
  size_t maxUnsent = 1 << 20;
  int pace = 0;                         // bytes per second on the line, both ways (0: no limit)
  // Null until makeMeter() first runs under --keep-state; before that, commands change the fixture
  // and the error list it will be built from.
  std::shared_ptr<CosemServer> shared;  // the one meter of --keep-state
  // The scripted firmware device of --firmware: one for the process, so that what it was
  // written survives a new connection.
  std::shared_ptr<fw_device::FirmwareDevice> firmware;
  std::function<void(const CosemServer::TraceEntry&)> trace;

  // Builds the simulator for one line. Under --keep-state the CosemServer is made on the first
  // call and reused, so error rules, trace sink and tunnel device go in once; otherwise each call
  // makes a new server and applies them again. Line faults belong to the MeterSimulator, so they
  // are set on every call either way.
  std::unique_ptr<MeterSimulator> makeMeter() {
    std::unique_ptr<MeterSimulator> sim;
    if (keepState) {
      if (!shared) {
        shared = std::make_shared<CosemServer>(fixture);
        applyServer(*shared);
      }
      sim = std::make_unique<MeterSimulator>(shared);
    } else {
      sim = std::make_unique<MeterSimulator>(fixture);
      applyServer(sim->server());
    }
    sim->faults() = line;
    for (const auto& o : once) sim->inject(o.fault, o.skip, o.argument);
    return sim;
  }

 private:
  void applyServer(CosemServer& server) {
    for (const auto& e : errors) server.setError(e.service, e.ln, e.index, e.result);
    if (trace) server.setTraceSink(trace);
    if (firmware) server.addTunnelDevice(std::make_shared<fw_device::FwTunnelDevice>(firmware));
  }
};

// Ends the program with status 2 and puts the reason on stderr, which leaves stdout to the lines
// of announce().
[[noreturn]] void fail(const QString& text) {
  std::fprintf(stderr, "meter-sim: %s\n", qPrintable(text));
  std::exit(2);
}

void announce(const QString& text) {
  std::printf("meter-sim: %s\n", qPrintable(text));
  // Into a pipe stdout is block-buffered; without the flush a program waiting for this line would
  // not see it.
  std::fflush(stdout);
}

// Takes a whole decimal number and ends the program when it is malformed or outside min..max, both
// limits included. Default values go through the same check.
int intOption(const QCommandLineParser& p, const QString& name, int min, int max) {
  bool ok = false;
  const int v = p.value(name).toInt(&ok);
  if (!ok || v < min || v > max) fail(QString("--%1 wants a number %2..%3").arg(name).arg(min).arg(max));
  return v;
}

// NAME[@N][:MS]; false on a fault.
bool parseOnce(const QString& text, Once& o) {
  QString name = text, count = "1", ms = "0";
  // The time is cut off first, then the count: delay@3:500 gives ms 500, then count 3 and name
  // delay, so skip is 2 and argument 500. Written as delay:500@3 the time would be 500@3, which is
  // no number, and the text is refused.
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
  o = Once{Fault::Delay, 0, 0};
  bool ok1 = false, ok2 = false;
  const int n = count.toInt(&ok1);
  o.argument = ms.toInt(&ok2);
  if (!parseFault(name.toStdString(), o.fault) || !ok1 || !ok2 || n < 1 || o.argument < 0)
    return false;
  o.skip = n - 1;
  return true;
}

// SERVICE:LN:INDEX:RESULT; false on a fault.
bool parseError(const QString& text, ErrorSpec& e) {
  // get:1.0.1.8.0.255:2:11 becomes Service::Get, that logical name, index 2 and result 11.
  // value(i) gives an empty string for a part that is not there, so a short text fails the checks
  // instead of reading past the list.
  const QStringList parts = text.split(':');
  e = ErrorSpec{Service::Get, {}, 0, 0};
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
    // A result code is one byte on the wire, and 0 would mean success.
    okResult = okResult && e.result > 0 && e.result < 256;
  }
  return ok && okIndex && okResult;
}

// A raw tty: 8N1, no echo, no line editing, reads return what is there.
bool makeRaw(int fd, int baud) {
  termios t{};
  if (tcgetattr(fd, &t) != 0) return false;
  cfmakeraw(&t);
  // CLOCAL ignores the modem control lines, so a cable without carrier detect works; CREAD turns
  // the receiver on.
  t.c_cflag |= CLOCAL | CREAD;
  // read() returns as soon as one byte is there, so a frame may come in several pieces; the
  // simulator keeps bytes that do not make a frame yet.
  t.c_cc[VMIN] = 1;
  t.c_cc[VTIME] = 0;
  // 9600 has no case of its own below, since speed starts with it.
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

// A line to one meter: a tty, or one TCP connection.
class Line : public QObject {
 public:
  // pace: bytes per second both ways (0: as fast as they come).
  Line(std::unique_ptr<MeterSimulator> sim, int pace) : pipe_(std::move(sim)), pace_(pace) {
    // Client bytes reach the pipe through this sink. replyTo() makes a second one for the way
    // back, which is why pace_ is kept past the constructor.
    toMeter_ = paced(
        pace, [this](const QByteArray& b) { pipe_.toMeter(b); }, this);
  }
  MeterSimulator& meter() { return pipe_.simulator(); }
  // The line goes down: a connection closes, a tty forgets the link.
  virtual void drop() = 0;
  // The replies a hold kept back go out.
  void release() { pipe_.release(); }

 protected:
  // Bytes that came in on the line, and where the meter's replies go out.
  void fromLine(const QByteArray& b) { toMeter_(b); }
  // Called once, from the derived class's constructor, when the members its sink writes with are
  // in place. A second call would connect a second sink and send each reply twice.
  void replyTo(Pacer::Sink out) {
    connect(&pipe_, &SimPipe::fromMeter, this, paced(pace_, std::move(out), this));
  }

  SimPipe pipe_;

 private:
  int pace_;
  Pacer::Sink toMeter_;
};

// One meter on a file descriptor (a pty master or a tty).
class FdLine : public Line {
 public:
  FdLine(int fd, std::unique_ptr<MeterSimulator> sim, bool verbose, int pace)
      : Line(std::move(sim), pace),
        fd_(fd),
        notifier_(fd, QSocketNotifier::Read),
        verbose_(verbose) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
    replyTo([this](const QByteArray& b) { writeAll(b); });
  }
  // Waiting chunks are thrown away and the meter ends link and association, but the descriptor
  // stays open: the client can connect again on the same tty with a new SNRM.
  void drop() override {
    pipe_.clear();
    meter().dropLine();
  }

 private:
  void readSome() {
    char buf[4096];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      if (verbose_) std::fprintf(stderr, "meter-sim: %zd bytes in\n", n);
      fromLine(QByteArray(buf, int(n)));
    } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
      // The far end of the tty went away (socat ended): nothing more will come.
      announce("line closed");
      // exit() only tells the event loop to stop and then returns here. The notifier goes off
      // because a closed tty stays readable and would call this again.
      QCoreApplication::exit(0);
      notifier_.setEnabled(false);
    }
  }
  // write() may take only part of the bytes, so p and left move on by what it took: of 100 bytes
  // with 60 taken, the next turn offers the last 40.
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
  QSocketNotifier notifier_;
  bool verbose_;
};

// One TCP connection, on a non-blocking socket. Replies the client does not read wait in
// an outbox; past `maxUnsent` bytes owed the connection is closed, so a client that sends
// and never reads cannot grow the simulator. A client that half-closes after its request
// still gets every reply owed (delays included) before the connection closes.
class TcpLine : public Line {
 public:
  TcpLine(int fd, std::unique_ptr<MeterSimulator> sim, size_t maxUnsent, bool verbose, int pace,
          std::function<void(TcpLine*)> closed)
      : Line(std::move(sim), pace),
        fd_(fd),
        reader_(fd, QSocketNotifier::Read),
        writer_(fd, QSocketNotifier::Write),
        maxUnsent_(maxUnsent),
        verbose_(verbose),
        closed_(std::move(closed)) {
    // A socket with room in its send buffer counts as writable all the time, so this notifier
    // stays off until flush() leaves something in the outbox.
    writer_.setEnabled(false);
    connect(&reader_, &QSocketNotifier::activated, this, [this] { readSome(); });
    connect(&writer_, &QSocketNotifier::activated, this, [this] { flush(); });
    replyTo([this](const QByteArray& b) {
      outbox_ += b;
      flush();
    });
  }
  ~TcpLine() override {
    // close() sets fd_ to -1, so this acts only on a connection still open when its line is
    // destroyed. The server is not told through closed_ here.
    if (fd_ >= 0) ::close(fd_);
  }
  void drop() override { close("dropped"); }

 private:
  // Adds the bytes the socket has not taken to the chunks whose delay has not passed; both count
  // against --max-unsent.
  size_t owed() const { return size_t(outbox_.size()) + pipe_.queuedBytes(); }

  void readSome() {
    char buf[65536];
    const ssize_t n = ::read(fd_, buf, sizeof buf);
    if (n > 0) {
      if (verbose_) std::fprintf(stderr, "meter-sim: %zd bytes in\n", n);
      fromLine(QByteArray(buf, int(n)));
      // Checked here as well as in flush(), since with long delays replies can pile up in the pipe
      // while nothing is being sent.
      if (owed() > maxUnsent_) close("client does not read its replies");
    } else if (n == 0) {
      peerDone_ = true;  // half-closed: answer what was asked, then close
      // After the end of input the socket stays readable and the notifier would fire without end.
      // If replies are still due, finishIfDone() does nothing yet and flush() calls it again
      // later.
      reader_.setEnabled(false);
      finishIfDone();
    } else if (errno != EAGAIN && errno != EINTR) {
      close(std::strerror(errno));
    }
  }

  // Sends what the socket takes now; bytes leave outbox_ only once send() has accepted them. On
  // EAGAIN the loop stops and the write notifier calls back when there is room. MSG_NOSIGNAL turns
  // a write to a closed connection into an error here instead of a SIGPIPE that would end the
  // process.
  void flush() {
    while (fd_ >= 0 && !outbox_.isEmpty()) {
      const ssize_t n = ::send(fd_, outbox_.constData(), size_t(outbox_.size()), MSG_NOSIGNAL);
      if (n > 0) {
        if (verbose_) std::fprintf(stderr, "meter-sim: %zd bytes out\n", n);
        outbox_.remove(0, int(n));
      } else if (n < 0 && errno == EINTR) {
        continue;
      } else if (n < 0 && errno == EAGAIN) {
        break;
      } else {
        close(std::strerror(errno));
        return;
      }
    }
    // With fd_ at -1 the loop above sent nothing, and the notifier must not be turned on for a
    // handle number already given back.
    if (fd_ < 0) return;
    writer_.setEnabled(!outbox_.isEmpty());
    if (owed() > maxUnsent_)
      close("client does not read its replies");
    else
      finishIfDone();
  }

  // Closes once the client has ended its side, no chunk waits in the pipe and the outbox is empty.
  // The null reason marks the normal end, which close() does not report.
  void finishIfDone() {
    if (peerDone_ && pipe_.idle() && outbox_.isEmpty()) close(nullptr);
  }

  // Takes effect once per connection; later calls return at the first check. The notifiers go off
  // before the handle is closed, since the next accept may get the same number. closed_ comes last
  // because it takes this line out of the server's set, and after that the object lives only as
  // long as others still hold it.
  void close(const char* why) {
    if (fd_ < 0) return;
    if (why && verbose_) std::fprintf(stderr, "meter-sim: connection closed: %s\n", why);
    reader_.setEnabled(false);
    writer_.setEnabled(false);
    pipe_.clear();
    ::close(fd_);
    fd_ = -1;
    closed_(this);
  }

  int fd_;
  QSocketNotifier reader_, writer_;
  size_t maxUnsent_;
  bool verbose_;
  std::function<void(TcpLine*)> closed_;
  QByteArray outbox_;
  bool peerDone_ = false;
};

// The listening socket on 127.0.0.1. When no file handle is free, accepting pauses and is
// tried again after a back-off (or as soon as a connection closes), instead of spinning on
// a listening socket that stays readable.
class TcpServer : public QObject {
 public:
  // Keeps a reference, so what the control commands change in the options reaches the next
  // connection. The options must outlive the server.
  TcpServer(Options& options) : options_(options) {
    retry_.setSingleShot(true);
    connect(&retry_, &QTimer::timeout, this, [this] { resume(); });
  }
  ~TcpServer() override {
    lines_.clear();
    if (fd_ >= 0) ::close(fd_);
  }

  // The port listened on, or 0 with errno set.
  int listen(int port) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd_ < 0) return 0;
    // SO_REUSEADDR lets a restarted simulator take the same port while old connections are still
    // in TIME_WAIT.
    const int one = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    // With port 0 bind() picks a free one, and getsockname() reads the real number back into a.
    // That number is not 0, which leaves 0 to mean failure; the destructor then closes fd_.
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
      return 0;
    notifier_ = std::make_unique<QSocketNotifier>(fd_, QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { acceptSome(); });
    return ntohs(a.sin_port);
  }

  template <typename F>
  void forEachLine(F f) {
    const auto lines = lines_;  // f may close a line
    for (auto& l : lines) f(*l);
  }

 private:
  void acceptSome() {
    // One event may stand for several waiting connections, so this accepts until there are none
    // left.
    for (;;) {
      const int c = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
      if (c >= 0) {
        backoffMs_ = 10;
        open(c);
        continue;
      }
      // These concern one interrupted call or one connection that died while waiting; the next in
      // the queue may be fine.
      if (errno == EINTR || errno == ECONNABORTED || errno == EPROTO) continue;
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        notifier_->setEnabled(false);
        retry_.start(backoffMs_);
        // Doubled after use: the first pause lasts 10 ms, the second in a row 20. A successful
        // accept sets it back to 10.
        backoffMs_ = std::min(backoffMs_ * 2, kMaxBackoffMs);
        if (options_.verbose)
          std::fprintf(stderr, "meter-sim: accept paused: %s\n", std::strerror(errno));
      }
      return;  // EAGAIN: nothing more waiting
    }
  }

  // Also called from closed() before the timer has run out, hence the stop. Connections still
  // waiting make the notifier fire again at once.
  void resume() {
    retry_.stop();
    if (notifier_) notifier_->setEnabled(true);
  }

  void open(int fd) {
    // The pacer hands over each slice when the line would have carried it; Nagle's algorithm
    // would hold it back until the client acknowledges the previous one (up to a delayed ACK).
    const int one = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Done before makeMeter() puts a new simulator on the shared server, so that two links never
    // work on one meter at the same time.
    if (options_.keepState)  // one meter, one line: the newcomer takes it over
      forEachLine([](Line& l) { l.drop(); });
    auto line =
        std::make_shared<TcpLine>(fd, options_.makeMeter(), options_.maxUnsent, options_.verbose,
                                  options_.pace, [this](TcpLine* l) { closed(l); });
    lines_.insert(line);
  }

  // TcpLine::close() calls this after giving its handle back, which is why a paused accept can go
  // on without waiting for the timer.
  void closed(TcpLine* l) {
    for (auto it = lines_.begin(); it != lines_.end(); ++it)
      if (it->get() == l) {
        // Destroyed once the event that closed it has been handled.
        std::shared_ptr<TcpLine> keep = *it;
        lines_.erase(it);
        QTimer::singleShot(0, this, [keep] {});
        break;
      }
    if (retry_.isActive()) resume();  // a handle is free again
  }

  Options& options_;
  int fd_ = -1;
  std::unique_ptr<QSocketNotifier> notifier_;
  QTimer retry_;
  int backoffMs_ = 10;
  std::set<std::shared_ptr<TcpLine>> lines_;
};

// Commands on stdin (--control), one per line.
class Control : public QObject {
 public:
  // eachLine runs a function on every line there is now, TCP or tty, so the commands need not know
  // the mode. Commands run in the same event loop as the meters and need no locks.
  Control(Options& options, std::function<void(std::function<void(Line&)>)> eachLine)
      : options_(options),
        eachLine_(std::move(eachLine)),
        notifier_(STDIN_FILENO, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] { readSome(); });
  }

 private:
  void readSome() {
    char buf[4096];
    const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
    if (n <= 0) {
      // At the end of stdin the commands stop, but the meter goes on serving.
      if (n == 0 || (errno != EAGAIN && errno != EINTR)) notifier_.setEnabled(false);
      return;
    }
    // A read can end inside a command or hold several: after "mute", a newline and "spe", mute
    // runs and spe waits here for its rest.
    pending_.append(buf, size_t(n));
    for (size_t nl; (nl = pending_.find('\n')) != std::string::npos;) {
      std::string line = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      reply_.clear();
      const std::string error = run(line);
      announce(!error.empty()   ? "error " + QString::fromStdString(error)
               : reply_.empty() ? QString("ok")
                                : QString::fromStdString(reply_));
    }
  }

  // Every meter now on a line and the meters to come.
  void eachMeter(const std::function<void(CosemServer&)>& f) {
    // The shared meter may have no line at the moment, so it is visited by itself and skipped
    // among the lines. Without one the pointer is null and each line's server is visited.
    if (options_.shared) f(*options_.shared);
    eachLine_([&](Line& l) {
      if (&l.meter().server() != options_.shared.get()) f(l.meter().server());
    });
  }

  // CLASS LN INDEX at the start of `words`; false when they are not.
  static bool parseKey(std::istringstream& words, AttributeKey& key) {
    std::string cls, ln, index;
    words >> cls >> ln >> index;
    bool ok1 = false, ok2 = false;
    const int c = QString::fromStdString(cls).toInt(&ok1),
              i = QString::fromStdString(index).toInt(&ok2);
    // A missing word stays empty and fails toInt() or parseObis(), so one check covers short and
    // malformed text. The range check on the class makes the cast to 16 bits below exact.
    if (!ok1 || !ok2 || c < 0 || c > 0xFFFF || i < 1 || i > 127 || !parseObis(ln, key.ln))
      return false;
    key.classId = uint16_t(c);
    key.index = i;
    return true;
  }

  // Runs one command and returns the error text, empty on success. set, serial, mute, speak, delay
  // and error change both options_, for meters still to come, and the meters there are now; drop,
  // release and fault touch only the present lines.
  std::string run(const std::string& text) {
    std::istringstream in(text);
    std::string verb;
    in >> verb;
    std::string rest;
    // rest keeps its inner spaces, which a text value may need; a verb alone leaves it empty.
    std::getline(in >> std::ws, rest);
    if (verb == "get") {
      // What a client would read, in its A-XDR bytes: a test compares the meter's state byte
      // for byte, not as its own decoder sees it.
      AttributeKey key;
      std::istringstream words(rest);
      if (!parseKey(words, key)) return "expected: get CLASS LN INDEX";
      cosem::Value v;
      // Without a shared meter the answer is what a new meter would start with: the fixture with
      // set and serial applied, not what a client wrote over its own connection.
      if (options_.shared) {
        if (!options_.shared->attribute(key.classId, key.ln, key.index, v))
          return "no such attribute";
      } else {
        const auto it = options_.fixture.attributes.find(key);
        if (it == options_.fixture.attributes.end()) return "no such attribute";
        v = it->second;
      }
      reply_ = "value " + cosem::ToHex(cosem::EncodeValue(v), false);
      return {};
    }
    if (verb == "set" || verb == "serial") {
      // serial writes this attribute; set replaces the key with the one it is given.
      AttributeKey key{1, {{0, 0, 96, 1, 0, 255}}, 2};
      std::string value = rest;
      if (verb == "set") {
        std::istringstream words(rest);
        if (!parseKey(words, key)) return "expected: set CLASS LN INDEX VALUE";
        std::getline(words >> std::ws, value);
      } else {
        // The serial number in the type the meter holds it.
        auto it = options_.fixture.attributes.find(key);
        const bool octets = it != options_.fixture.attributes.end() &&
                            it->second.Type() == cosem::DLMS_DATA_TYPE_OCTET_STRING;
        // The text is put between quotes for parseValue(), so a quote inside would end it early.
        // A12 becomes vis:"A12", or oct:413132 when the fixture holds an octet string.
        if (rest.empty() || rest.find('"') != std::string::npos) return "expected: serial TEXT";
        value = octets ? "oct:" + cosem::ToHex(Bytes(rest.begin(), rest.end()), false)
                       : "vis:\"" + rest + "\"";
      }
      cosem::Value v;
      std::string error;
      // Attribute 7 of class 15 is an association's secret. The fixture keeps it with the
      // associations, not among the attributes, and each association of that logical name gets the
      // new one.
      const bool secret = key.classId == 15 && key.index == 7;
      if (!parseValue(value, v, error)) return secret ? "bad secret" : error;  // never echoed
      if (secret) {
        for (auto& a : options_.fixture.associations)
          if (a.ln == key.ln) a.secret = v.ToBytes();
      } else {
        options_.fixture.attributes[key] = v;
      }
      eachMeter([&](CosemServer& s) { s.setAttribute(key.classId, key.ln, key.index, v); });
      return {};
    }
    if (verb == "mute" || verb == "speak") {
      // Kept in the options as well, so a connection opened later is mute too.
      options_.line.mute = verb == "mute";
      eachLine_([&](Line& l) { l.meter().faults().mute = options_.line.mute; });
      return {};
    }
    if (verb == "delay") {
      bool ok = false;
      const int ms = QString::fromStdString(rest).toInt(&ok);
      if (!ok || ms < 0 || ms > 600000) return "expected: delay MS";
      // Chunks already queued keep the wait they were made with.
      options_.line.delayMs = ms;
      eachLine_([&](Line& l) { l.meter().faults().delayMs = ms; });
      return {};
    }
    if (verb == "drop") {
      eachLine_([](Line& l) { l.drop(); });
      return {};
    }
    if (verb == "release") {
      eachLine_([](Line& l) { l.release(); });
      return {};
    }
    if (verb == "fault") {
      // Each present line counts N from this moment by itself. Unlike --fault, the command is not
      // stored for later connections.
      Once o;
      if (!parseOnce(QString::fromStdString(rest), o)) return "bad fault " + rest;
      eachLine_([&](Line& l) { l.meter().inject(o.fault, o.skip, o.argument); });
      return {};
    }
    if (verb == "error") {
      ErrorSpec e;
      if (!parseError(QString::fromStdString(rest), e)) return "bad error " + rest;
      // applyServer() gives the stored rules to servers made later; eachMeter() covers those that
      // exist.
      options_.errors.push_back(e);
      eachMeter([&](CosemServer& s) { s.setError(e.service, e.ln, e.index, e.result); });
      return {};
    }
    return "unknown command '" + verb + "'";
  }

  Options& options_;
  std::function<void(std::function<void(Line&)>)> eachLine_;
  QSocketNotifier notifier_;
  std::string pending_;
  std::string reply_;  // a command's answer other than "ok"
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
      {"keep-state", "One meter for every TCP connection: what was written stays."},
      {"trace", "Write one line per request the meter took to this file.", "file"},
      {"control", "Take commands on stdin (see above)."},
      {"max-unsent", "Close a TCP connection owing more reply bytes than this (default 1 MiB).",
       "bytes", "1048576"},
      {"delay", "Wait before every reply.", "ms", "0"},
      {"chunk", "Send replies in chunks of this many bytes.", "bytes", "0"},
      {"chunk-delay", "Wait between those chunks.", "ms", "0"},
      {"echo", "Echo every received byte first, as an optical head does."},
      {"mute", "Never answer."},
      {"fault", "One-shot fault NAME[@N][:MS] (repeatable, see above).", "fault"},
      {"error", "Result code SERVICE:LN:INDEX:RESULT (repeatable, see above).", "error"},
      {"verbose", "Report byte counts on stderr."},
      {"pace", "Carry bytes both ways at this speed, as a slow line does (0: no limit).",
       "bytes-per-s", "0"},
      {"firmware", "Host the scripted firmware device behind the tunnel."},
      {"firmware-image", "The image the firmware device runs (implies --firmware).", "file"},
      {"firmware-check", "Answer every firmware check with this code.", "code"},
      {"firmware-refuse", "Refuse the data packet SEQ with STATUS for ever.", "seq:status"},
      {"firmware-last-sequence", "Answer the needed-index request with this sequence.", "n"},
  });
  p.process(app);

  // The server and the control commands hold references to this. It is declared before them and so
  // destroyed after them.
  Options o;
  std::string error;
  if (!Fixture::load(p.value("fixture").toStdString(), o.fixture, error)) fail(QString::fromStdString(error));
  o.line.delayMs = intOption(p, "delay", 0, 600000);
  o.line.chunkSize = size_t(intOption(p, "chunk", 0, 4096));
  o.line.chunkDelayMs = intOption(p, "chunk-delay", 0, 600000);
  o.line.echo = p.isSet("echo");
  o.line.mute = p.isSet("mute");
  for (const QString& f : p.values("fault")) {
    Once once;
    if (!parseOnce(f, once)) fail("bad --fault " + f);
    o.once.push_back(once);
  }
  for (const QString& e : p.values("error")) {
    ErrorSpec spec;
    if (!parseError(e, spec)) fail("bad --error " + e);
    o.errors.push_back(spec);
  }
  o.verbose = p.isSet("verbose");
  o.pace = intOption(p, "pace", 0, 10000000);
  o.keepState = p.isSet("keep-state");
  if (p.isSet("firmware") || p.isSet("firmware-image") || p.isSet("firmware-check") ||
      p.isSet("firmware-refuse") || p.isSet("firmware-last-sequence")) {
    // One device whichever of these options is given; applyServer() hangs it behind each server's
    // tunnel.
    o.firmware = std::make_shared<fw_device::FirmwareDevice>();
    if (p.isSet("firmware-check")) o.firmware->set_check_result(intOption(p, "firmware-check", 0, 255));
    if (p.isSet("firmware-last-sequence"))
      o.firmware->set_last_sequence(intOption(p, "firmware-last-sequence", 0, 0xFFFF));
    if (p.isSet("firmware-refuse")) {
      const QStringList parts = p.value("firmware-refuse").split(':');
      bool seq_ok = false;
      bool status_ok = false;
      const int seq = parts.value(0).toInt(&seq_ok);
      // Base 0 also takes hexadecimal, so 12:0x03 means packet 12 and status 3.
      const int status = parts.value(1).toInt(&status_ok, 0);
      if (parts.size() != 2 || !seq_ok || !status_ok || seq < 0 || seq > 0xFFFF || status < 0 || status > 255)
        fail("bad --firmware-refuse " + p.value("firmware-refuse"));
      // 1 << 30 refusals serve as the "for ever" of the help text.
      o.firmware->refuse_block(seq, uint8_t(status), 1 << 30);
    }
    if (p.isSet("firmware-image")) {
      QFile image(p.value("firmware-image"));
      if (!image.open(QIODevice::ReadOnly)) fail("cannot read " + p.value("firmware-image"));
      const QByteArray bytes = image.readAll();
      o.firmware->set_installed_image(fw_device::Bytes(bytes.begin(), bytes.end()));
    }
  }
  o.maxUnsent = size_t(intOption(p, "max-unsent", 256, 1 << 30));

  // The trace sink writes to this file through a reference, so it is declared before server and
  // line and outlives them.
  QFile traceFile;
  if (p.isSet("trace")) {
    traceFile.setFileName(p.value("trace"));
    if (!traceFile.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
      fail("cannot write " + p.value("trace"));
    o.trace = [&traceFile](const CosemServer::TraceEntry& e) {
      traceFile.write(QByteArray::fromStdString(e.line() + "\n"));
      // Flushed per request, so the file can be read while the simulator still runs.
      traceFile.flush();
    };
  }

  const int modes = int(p.isSet("tcp")) + int(p.isSet("pty")) + int(p.isSet("serial"));
  if (modes != 1) fail("give exactly one of --tcp, --pty, --serial (see --help)");

  std::unique_ptr<TcpServer> server;
  std::unique_ptr<FdLine> line;
  if (p.isSet("tcp")) {
    server = std::make_unique<TcpServer>(o);
    const int port = server->listen(intOption(p, "tcp", 0, 65535));
    if (!port) fail(QString("listen: ") + std::strerror(errno));
    // The socket is already listening, so a client may connect as soon as it reads this line.
    announce(QString("tcp 127.0.0.1:%1").arg(port));
  } else if (p.isSet("pty")) {
    // O_NOCTTY keeps the terminal from becoming this process's controlling one, which could send
    // it signals.
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) fail("cannot create a pseudo-terminal");
    const char* name = ptsname(master);
    if (!name) fail("cannot name the pseudo-terminal");
    const QString path = QString::fromLocal8Bit(name);
    // Holding the slave open keeps the master readable while clients come and go.
    const int slave = ::open(name, O_RDWR | O_NOCTTY);
    // A new pseudo-terminal echoes and edits lines: the meter would get its own replies back and
    // binary bytes would be changed. Raw mode on the slave side turns that off.
    if (slave < 0 || !makeRaw(slave, 9600)) fail("cannot set up " + path);
    line = std::make_unique<FdLine>(master, o.makeMeter(), o.verbose, o.pace);
    announce("pty " + path);
  } else {
    const QString path = p.value("serial");
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
    if (fd < 0) fail(QString("cannot open %1: %2").arg(path, std::strerror(errno)));
    if (!makeRaw(fd, intOption(p, "baud", 300, 115200))) fail("cannot set up " + path);
    line = std::make_unique<FdLine>(fd, o.makeMeter(), o.verbose, o.pace);
    announce("serial " + path);
  }

  // Declared last and so destroyed first, since its callback refers to server and line. Exactly
  // one of those two is set, as the check on modes ensures.
  std::unique_ptr<Control> control;
  if (p.isSet("control"))
    control = std::make_unique<Control>(o, [&](std::function<void(Line&)> f) {
      if (server) server->forEachLine(f);
      if (line) f(*line);
    });
  return app.exec();
}
