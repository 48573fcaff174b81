#pragma once
// A line of fixed speed: bytes pushed in come out no faster than the rate allows, in slices
// of about 10 ms, each when the line would have finished carrying it. The release times are
// kept in nanoseconds of the monotonic clock and waited for with a timerfd, so a slice leaves
// when it is due, not at the next whole millisecond of a Qt timer.
#include <sys/timerfd.h>
#include <unistd.h>

#include <QByteArray>
#include <QObject>
#include <QSocketNotifier>
#include <algorithm>
#include <cstdint>
#include <ctime>
#include <deque>
#include <functional>
#include <utility>

namespace meter_sim {

class Pacer : public QObject {
 public:
  using Sink = std::function<void(const QByteArray&)>;

  Pacer(int bytesPerSecond, Sink out, QObject* parent)
      : QObject(parent),
        rate_(bytesPerSecond),
        out_(std::move(out)),
        fd_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
        notifier_(fd_, QSocketNotifier::Read) {
    connect(&notifier_, &QSocketNotifier::activated, this, [this] {
      uint64_t expirations;
      while (::read(fd_, &expirations, sizeof expirations) > 0) {
      }
      armed_ = false;
      release();
    });
  }
  ~Pacer() override {
    notifier_.setEnabled(false);
    ::close(fd_);
  }

  void push(const QByteArray& bytes) {
    const int slice = std::max(1, rate_ / 100);
    freeAtNs_ = std::max(freeAtNs_, now());
    for (int at = 0; at < bytes.size(); at += slice) {
      const QByteArray part = bytes.mid(at, slice);
      freeAtNs_ += int64_t(part.size()) * 1000000000 / rate_;
      queue_.emplace_back(freeAtNs_, part);
    }
    arm();
  }

 private:
  static int64_t now() {
    timespec t{};
    ::clock_gettime(CLOCK_MONOTONIC, &t);
    return int64_t(t.tv_sec) * 1000000000 + t.tv_nsec;
  }
  void release() {
    const int64_t t = now();
    QByteArray due;
    while (!queue_.empty() && queue_.front().first <= t) {
      due += queue_.front().second;
      queue_.pop_front();
    }
    if (!due.isEmpty()) out_(due);
    arm();
  }
  // The timer at the front slice's due time (absolute; one already past fires at once).
  void arm() {
    if (queue_.empty() || armed_) return;
    const int64_t at = std::max<int64_t>(queue_.front().first, 1);
    itimerspec spec{};
    spec.it_value.tv_sec = time_t(at / 1000000000);
    spec.it_value.tv_nsec = long(at % 1000000000);
    if (::timerfd_settime(fd_, TFD_TIMER_ABSTIME, &spec, nullptr) == 0) armed_ = true;
  }

  int rate_;
  Sink out_;
  int fd_;
  QSocketNotifier notifier_;
  bool armed_ = false;
  int64_t freeAtNs_ = 0;
  std::deque<std::pair<int64_t, QByteArray>> queue_;
};

// `out` itself at rate 0, else a paced line owned by `owner`.
inline Pacer::Sink paced(int bytesPerSecond, Pacer::Sink out, QObject* owner) {
  if (bytesPerSecond <= 0) return out;
  auto* pacer = new Pacer(bytesPerSecond, std::move(out), owner);
  return [pacer](const QByteArray& b) { pacer->push(b); };
}

}  // namespace meter_sim
