#pragma once
// The simulated meter as a Qt byte pipe: connect a client's outgoing frames to
// toMeter() and fromMeter() to the client's input. Replies are emitted from the event
// loop after their delays (never from inside toMeter), in order.
#include <QByteArray>
#include <QObject>
#include <QTimer>
#include <deque>
#include <memory>
#include <string>

#include "tests/support/meter_sim/meter_simulator.h"

namespace meter_sim {

class SimPipe : public QObject {
  Q_OBJECT
 public:
  explicit SimPipe(Fixture fixture, QObject* parent = nullptr);
  explicit SimPipe(std::unique_ptr<MeterSimulator> simulator, QObject* parent = nullptr);

  MeterSimulator& simulator() { return *sim_; }
  // Every delay is multiplied by this (default 1.0; 0 sends at the next event loop turn).
  void setDelayScale(double scale) { scale_ = scale; }
  // No reply chunk is waiting.
  bool idle() const { return queue_.empty(); }
  // Bytes of the reply chunks still waiting for their time.
  size_t queuedBytes() const { return queuedBytes_; }
  // Drops the chunks not yet sent (a closed line).
  void clear();
  // The replies the meter kept back (Fault::Hold) go on the line, behind those waiting.
  void release();

 public slots:
  void toMeter(const QByteArray& bytes);

 signals:
  void fromMeter(const QByteArray& bytes);

 private:
  void enqueue(std::vector<Chunk> chunks);
  void arm();
  void fire();

  std::unique_ptr<MeterSimulator> sim_;
  std::deque<Chunk> queue_;
  QTimer timer_;
  double scale_ = 1.0;
  size_t queuedBytes_ = 0;
};

// The default fixture of the simulator's tests (fixtures/meter.fixture); aborts with
// the parse error on a fault, since every test depends on it.
Fixture defaultFixture();
// Another fixture of fixtures/ by its name without ".fixture": "maker-6.1", "maker-7.6",
// "maker-7.8", "foreign"; aborts on a fault like defaultFixture.
Fixture namedFixture(const std::string& name);
// The path of that file, for meter-sim --fixture.
std::string fixturePath(const std::string& name);

}  // namespace meter_sim
