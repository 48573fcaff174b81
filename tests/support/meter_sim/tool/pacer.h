#pragma once
// A line of fixed speed: bytes pushed in come out no faster than the rate allows, in slices
// of about 10 ms, each when the line would have finished carrying it.
#include <QByteArray>
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <functional>
#include <utility>

namespace meter_sim {

class Pacer : public QObject {
 public:
  using Sink = std::function<void(const QByteArray&)>;

  Pacer(int bytesPerSecond, Sink out, QObject* parent)
      : QObject(parent), rate_(bytesPerSecond), out_(std::move(out)) {
    clock_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { release(); });
  }

  void push(const QByteArray& bytes) {
    const int slice = std::max(1, rate_ / 100);
    freeAtUs_ = std::max(freeAtUs_, clock_.nsecsElapsed() / 1000);
    for (int at = 0; at < bytes.size(); at += slice) {
      const QByteArray part = bytes.mid(at, slice);
      freeAtUs_ += qint64(part.size()) * 1000000 / rate_;
      queue_.emplace_back(freeAtUs_, part);
    }
    arm();
  }

 private:
  void release() {
    const qint64 now = clock_.nsecsElapsed() / 1000;
    QByteArray due;
    while (!queue_.empty() && queue_.front().first <= now + 500) {
      due += queue_.front().second;
      queue_.pop_front();
    }
    if (!due.isEmpty()) out_(due);
    arm();
  }
  void arm() {
    if (queue_.empty() || timer_.isActive()) return;
    // To the nearest millisecond (the timer's unit), so a slice is on average neither
    // early nor late; rounding up made every frame up to 1 ms late on each side.
    const qint64 waitUs = queue_.front().first - clock_.nsecsElapsed() / 1000;
    timer_.start(int(std::max<qint64>(0, (waitUs + 500) / 1000)));
  }

  int rate_;
  Sink out_;
  QElapsedTimer clock_;
  QTimer timer_;
  qint64 freeAtUs_ = 0;
  std::deque<std::pair<qint64, QByteArray>> queue_;
};

// `out` itself at rate 0, else a paced line owned by `owner`.
inline Pacer::Sink paced(int bytesPerSecond, Pacer::Sink out, QObject* owner) {
  if (bytesPerSecond <= 0) return out;
  auto* pacer = new Pacer(bytesPerSecond, std::move(out), owner);
  return [pacer](const QByteArray& b) { pacer->push(b); };
}

}  // namespace meter_sim
