// SimPipe, the Qt face of the simulated meter: replies come from the event loop, in
// order, after their delays, and a client driven by signals gets through a session.
#include <QtTest>

#include "cosem/client.h"
#include "tests/support/meter_sim/sim_pipe.h"

using namespace meter_sim;

namespace {

// Exercises SimPipe through signals and the event loop. Bytes go in through toMeter and come back
// as fromMeter chunks, so the tests wait with QTRY_COMPARE on state that a slot changes.
// SignalClient closes the loop for a whole session: it gathers chunks until the client has a full
// frame, then sends an acknowledgement or the next queued frame, or counts the exchange as done.
QByteArray qbytes(const Bytes& b) { return QByteArray(reinterpret_cast<const char*>(b.data()), int(b.size())); }

const Bytes kSnrm = cosem::FromHex("7E A0 0A 00 02 00 23 21 93 18 71 7E");
const char* const kUa =
    "7E A0 23 21 00 02 00 23 73 F6 C5 81 80 14 05 02 00 80 06 02 00 80 07 04 00 00 00 01 08 04 00 00 00 01 CE 6A 7E";

// A client that answers each completed frame from the signal, as the DLMS link does.
class SignalClient : public QObject {
 public:
  SignalClient(SimPipe& pipe) : pipe_(pipe) {
    client.SetClientAddress(32);
    client.SetAuthentication(cosem::DLMS_AUTHENTICATION_LOW);
    client.SetPassword(Bytes{'1', '2', '3', '4', '5', '6', '7', '8'});
    client.SetServerAddress(cosem::Client::GetServerAddress(1, 17));
    connect(&pipe, &SimPipe::fromMeter, this, &SignalClient::onBytes);
  }
  // Starts one exchange and replaces the queue and reply of the last one, so wait for done to rise
  // first. The list must not be empty, because sendHead takes its front unchecked.
  void send(const cosem::Frames& frames) {
    queue_ = frames;
    reply.Clear();
    sendHead();
  }
  cosem::Client client;
  cosem::ReplyData reply;
  int done = 0;
  int error = 0;

 private:
  void sendHead() {
    const cosem::Frame head = queue_.front();
    queue_.erase(queue_.begin());
    emit_(head);
  }
  // Queued, so a frame sent from within onBytes reaches the meter only after that handler has
  // returned. The lambda copies the frame because the caller's local is gone by then.
  void emit_(const cosem::Frame& f) { QMetaObject::invokeMethod(&pipe_, [this, f] { pipe_.toMeter(qbytes(f)); }, Qt::QueuedConnection); }
  void onBytes(const QByteArray& b) {
    rx_.insert(rx_.end(), b.begin(), b.end());
    const int rc = client.GetData(rx_, reply);
    // The frame is still incomplete: rx_ keeps its bytes for the next chunk. With chunkSize 16, a
    // 37-byte UA takes three calls (16, 16, 5).
    if (rc == cosem::DLMS_ERROR_CODE_FALSE) return;
    if (rc != 0) {
      error = rc;
      return;
    }
    // Tested before the queue, since the rest of a reply must be fetched before another request
    // frame goes out. The reply is not cleared here, so the parts add up.
    if (reply.IsMoreData()) {
      cosem::Frame next;
      client.ReceiverReady(reply, next);
      emit_(next);
    } else if (!queue_.empty()) {
      reply.Clear();
      sendHead();
    } else {
      ++done;
    }
  }
  SimPipe& pipe_;
  cosem::Frames queue_;
  std::vector<uint8_t> rx_;
};

}  // namespace

class TestPipe : public QObject {
  Q_OBJECT
 private slots:
  void orderAndDelays();
  void oneShotDelayAndScale();
  void clientSession();
};

void TestPipe::orderAndDelays() {
  SimPipe pipe(defaultFixture());
  pipe.simulator().faults().chunkSize = 5;
  pipe.simulator().faults().chunkDelayMs = 3;
  pipe.simulator().faults().delayMs = 20;
  QByteArray got;
  QElapsedTimer clock;
  qint64 firstAt = -1;
  connect(&pipe, &SimPipe::fromMeter, this, [&](const QByteArray& b) {
    if (firstAt < 0) firstAt = clock.elapsed();
    QVERIFY(b.size() <= 5);
    got += b;
  });
  clock.start();
  pipe.toMeter(qbytes(kSnrm));
  QVERIFY(got.isEmpty());  // never from inside toMeter
  // 37 bytes in chunks of 5 make 8 chunks with 7 gaps, hence the 20 + 7 * 3 = 41 ms lower bound
  // below.
  QTRY_COMPARE(got.size(), 37);
  QVERIFY(firstAt >= 19);
  QVERIFY(clock.elapsed() >= 20 + 7 * 3);
  QCOMPARE(QString(got.toHex(' ').toUpper()), QString(kUa));
  QVERIFY(pipe.idle());
}

void TestPipe::oneShotDelayAndScale() {
  SimPipe pipe(defaultFixture());
  pipe.simulator().inject(Fault::Delay, 0, 400);
  pipe.setDelayScale(0.1);  // 400 ms become 40
  int replies = 0;
  connect(&pipe, &SimPipe::fromMeter, this, [&] { ++replies; });
  QElapsedTimer clock;
  clock.start();
  pipe.toMeter(qbytes(kSnrm));
  QTRY_COMPARE(replies, 1);
  QVERIFY(clock.elapsed() >= 39);
  QVERIFY(clock.elapsed() < 400);
  pipe.toMeter(qbytes(kSnrm));  // the fault was one-shot
  QTRY_COMPARE(replies, 2);
  // A closed line drops what is waiting.
  pipe.simulator().faults().delayMs = 50;
  pipe.toMeter(qbytes(kSnrm));
  QVERIFY(!pipe.idle());
  pipe.clear();
  // Longer than the 50 ms delay even without scaling, so a reply that survived clear() would have
  // been counted by now.
  QTest::qWait(80);
  QCOMPARE(replies, 2);
}

void TestPipe::clientSession() {
  SimPipe pipe(defaultFixture());
  pipe.simulator().faults().chunkSize = 16;
  pipe.simulator().faults().delayMs = 2;
  SignalClient c(pipe);
  cosem::Frames frames;
  QCOMPARE(c.client.SNRMRequest(frames), 0);
  c.send(frames);
  QTRY_COMPARE(c.done, 1);
  QCOMPARE(c.client.ParseUAResponse(c.reply), 0);
  QCOMPARE(c.client.AARQRequest(frames), 0);
  c.send(frames);
  QTRY_COMPARE(c.done, 2);
  QCOMPARE(c.client.ParseAAREResponse(c.reply), 0);
  auto profile = cosem::ObjectFactory::CreateObject(7, "1.0.99.1.0.255");
  QCOMPARE(c.client.ReadRowsByEntry(static_cast<cosem::ProfileGeneric&>(*profile), 1, 40, frames), 0);
  c.send(frames);
  QTRY_COMPARE(c.done, 3);
  QCOMPARE(c.error, 0);
  QCOMPARE(c.reply.GetValue().Items().size(), size_t(40));
}

QTEST_GUILESS_MAIN(TestPipe)
#include "test_pipe.moc"
