#pragma once

// The wall clock behind an interface so that tests can set the time (FakeClock).
// Code that needs "now" calls app_clock().now() instead of QDateTime::currentDateTime().

#include <QDateTime>

class Clock
{
public:
    virtual ~Clock();
    // Local date and time.
    virtual QDateTime now() const = 0;
};

class SystemClock : public Clock
{
public:
    QDateTime now() const override;
};

// A clock that stands still until told otherwise. Constructing one installs it as
// app_clock(); destroying it restores the previous clock.
class FakeClock : public Clock
{
public:
    explicit FakeClock(const QDateTime &start = QDateTime(QDate(2024, 1, 1), QTime(0, 0)));
    ~FakeClock() override;
    FakeClock(const FakeClock &) = delete;
    FakeClock &operator=(const FakeClock &) = delete;

    QDateTime now() const override { return current; }
    void set_now(const QDateTime &t) { current = t; }
    void advance_msecs(qint64 ms) { current = current.addMSecs(ms); }
    void advance_secs(qint64 s) { current = current.addSecs(s); }

private:
    QDateTime current;
    Clock *previous = nullptr;
};

// The clock in use: the one installed by set_app_clock, else the system clock.
Clock &app_clock();
// Installs c (not owned; nullptr restores the system clock) and returns the previous one.
Clock *set_app_clock(Clock *c);
