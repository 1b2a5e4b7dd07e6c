// The one source of the local date and time; tests replace it.
#pragma once

#include <cstdint>

namespace platform {

struct LocalTime {
    int year = 0;    // e.g. 1994
    int month = 1;   // 1-12
    int day = 1;     // 1-31
    int hour = 0;    // 0-23
    int minute = 0;  // 0-59
    int second = 0;  // 0-59
    int weekday = 0; // 0 = Sunday
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime now() const = 0;
    // Milliseconds until the next whole second begins (1..1000).
    virtual int msToNextSecond() const = 0;
};

// The clock in force: the system clock unless a test installed another.
const Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(const Clock* clock);

// A clock that stands still at a set time, for tests.
class FixedClock : public Clock {
public:
    explicit FixedClock(LocalTime t) : t_(t) {}
    LocalTime now() const override { return t_; }
    int msToNextSecond() const override { return 1000; }
    void set(LocalTime t) { t_ = t; }

private:
    LocalTime t_;
};

}  // namespace platform
