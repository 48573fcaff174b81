/*
 * Supplies the current time through a replaceable clock. Each FakeClock puts back the clock it
 * displaced, so nested ones must be destroyed in reverse order.
 */
#include "common/clock.h"

#include "common/seam.h"

namespace {
using ClockSeam = Seam<Clock, SystemClock>;
}

Clock::~Clock() = default;

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTime();
}

FakeClock::FakeClock(const QDateTime &start) : current(start), previous(set_app_clock(this)) {}

FakeClock::~FakeClock()
{
    set_app_clock(previous);
}

Clock &app_clock()
{
    return ClockSeam::current();
}

Clock *set_app_clock(Clock *c)
{
    return ClockSeam::install(c);
}
