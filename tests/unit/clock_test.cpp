/*
 * Checks the replaceable clock against a fixed time and then against the system's own. Readings of
 * the real clock are compared with system calls made beside them, so the expected values are
 * bounds or fields taken at nearly the same moment.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>
#include <time.h>

#include <chrono>
#include <thread>

namespace {

TEST(Clock, InstalledClockReplacesTheSystemClockUntilRemoved) {
    platform::LocalTime t;
    t.year = 1994;
    t.month = 12;
    t.day = 31;
    t.hour = 23;
    t.minute = 59;
    t.second = 58;
    t.weekday = 6;
    platform::FixedClock fixed(t);
    // The clock is installed by address, so it must be removed before fixed goes out of scope.
    platform::setClock(&fixed);
    EXPECT_EQ(platform::clock().now().year, 1994);
    EXPECT_EQ(platform::clock().now().second, 58);
    platform::setClock(nullptr);

    time_t before = ::time(nullptr);
    platform::LocalTime now = platform::clock().now();
    struct tm tm {};
    ::localtime_r(&before, &tm);
    EXPECT_EQ(now.year, tm.tm_year + 1900);
    EXPECT_EQ(now.month, tm.tm_mon + 1);
    EXPECT_EQ(now.weekday, tm.tm_wday);
    int ms = platform::clock().msToNextSecond();
    EXPECT_GE(ms, 1);
    EXPECT_LE(ms, 1000);
}

// The wait until the next second, compared with the system clock read around it.
TEST(Clock, MillisecondsToTheNextSecondCountTheRestOfThisSecond) {
    auto msInto = [](const struct timespec& ts) { return static_cast<int>(ts.tv_nsec / 1000000); };
    for (int sample = 0; sample < 5; ++sample) {
        struct timespec before {};
        struct timespec after {};
        ::clock_gettime(CLOCK_REALTIME, &before);
        const int ms = platform::clock().msToNextSecond();
        ::clock_gettime(CLOCK_REALTIME, &after);
        // Across a turn the two readings give no usable range, so the sample is dropped.
        if (after.tv_sec != before.tv_sec) continue;  // the second turned meanwhile
        // Readings of 300 ms before and 302 ms after allow a wait of 698 to 700 ms.
        EXPECT_GE(ms, 1000 - msInto(after)) << "at " << msInto(before) << " ms into the second";
        EXPECT_LE(ms, 1000 - msInto(before)) << "at " << msInto(before) << " ms into the second";
        std::this_thread::sleep_for(std::chrono::milliseconds(130));
    }
}

}  // namespace
