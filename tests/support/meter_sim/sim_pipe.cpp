/*
 * Feeds client bytes to the simulator and plays its replies back on a timer. toMeter() and
 * release() queue chunks, arm() times the front one, and fire() emits it after arming the next.
 * queuedBytes_ must follow each push and pop on queue_. The fixture helpers load a named file or
 * abort.
 */
#include "tests/support/meter_sim/sim_pipe.h"

#include <cstdio>
#include <cstdlib>

namespace meter_sim {

SimPipe::SimPipe(Fixture fixture, QObject* parent)
    : SimPipe(std::make_unique<MeterSimulator>(std::move(fixture)), parent) {}

SimPipe::SimPipe(std::unique_ptr<MeterSimulator> simulator, QObject* parent)
    : QObject(parent), sim_(std::move(simulator)) {
  timer_.setSingleShot(true);
  connect(&timer_, &QTimer::timeout, this, &SimPipe::fire);
}

void SimPipe::clear() {
  queue_.clear();
  queuedBytes_ = 0;
  timer_.stop();
}

void SimPipe::toMeter(const QByteArray& bytes) {
  enqueue(sim_->receive(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
}

void SimPipe::release() { enqueue(sim_->release()); }

void SimPipe::enqueue(std::vector<Chunk> chunks) {
  const bool wasIdle = queue_.empty();
  for (auto& c : chunks) {
    queuedBytes_ += c.bytes.size();
    queue_.push_back(std::move(c));
  }
  // A timer already running belongs to the front chunk; starting it again would make that chunk
  // late.
  if (wasIdle) arm();
}

void SimPipe::arm() {
  if (queue_.empty()) return;
  timer_.start(int(queue_.front().delayMs * scale_));
}

void SimPipe::fire() {
  if (queue_.empty()) return;
  Chunk c = std::move(queue_.front());
  queue_.pop_front();
  queuedBytes_ -= c.bytes.size();
  // Queue and timer are settled before the emit, so a slot may call clear() or toMeter().
  arm();
  emit fromMeter(QByteArray(reinterpret_cast<const char*>(c.bytes.data()), int(c.bytes.size())));
}

Fixture defaultFixture() { return namedFixture("meter"); }

std::string fixturePath(const std::string& name) {
  return METER_SIM_FIXTURE_DIR "/" + name + ".fixture";
}

Fixture namedFixture(const std::string& name) {
  Fixture fx;
  std::string error;
  if (!Fixture::load(fixturePath(name), fx, error)) {
    std::fprintf(stderr, "meter fixture: %s\n", error.c_str());
    std::abort();
  }
  return fx;
}

}  // namespace meter_sim
