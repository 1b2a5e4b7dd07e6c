#include "platform/clock.h"

#include <time.h>

namespace platform {

namespace {

class SystemClock : public Clock {
public:
    LocalTime now() const override {
        // time() reads the coarse clock, which lags the precise one that msToNextSecond
        // uses by up to a tick: a wake-up at the turn of a second would still see the old one.
        struct timespec ts {};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        time_t t = ts.tv_sec;
        struct tm tm {};
        ::localtime_r(&t, &tm);
        LocalTime local;
        local.year = tm.tm_year + 1900;
        local.month = tm.tm_mon + 1;
        local.day = tm.tm_mday;
        local.hour = tm.tm_hour;
        local.minute = tm.tm_min;
        local.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;  // a leap second shows as :59
        local.weekday = tm.tm_wday;
        return local;
    }

    int msToNextSecond() const override {
        struct timespec ts {};
        ::clock_gettime(CLOCK_REALTIME, &ts);
        return 1000 - static_cast<int>(ts.tv_nsec / 1000000);
    }
};

const SystemClock systemClock;
const Clock* current = &systemClock;

}  // namespace

const Clock& clock() {
    return *current;
}

void setClock(const Clock* clock) {
    current = clock ? clock : &systemClock;
}

}  // namespace platform
