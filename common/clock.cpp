#include "common/clock.h"

namespace {
Clock *installed_clock = nullptr;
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
    static SystemClock system_clock;
    return installed_clock ? *installed_clock : system_clock;
}

Clock *set_app_clock(Clock *c)
{
    Clock *previous = installed_clock;
    installed_clock = c;
    return previous;
}
