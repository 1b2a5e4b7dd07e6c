/*
 * Checks that date stamps are text such as 1994/06/05-09: made from the clock in force, compared
 * by their characters, and normalised without a check of the digits.
 */
#include "common/date_stamp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using bets::DateStamp;

TEST(DateStamp, NowIsTheHourOfTheClockInForce) {
    platform::FixedClock clock(
        {.year = 1994, .month = 6, .day = 5, .hour = 9, .minute = 59, .second = 59});
    platform::setClock(&clock);
    DateStamp now = bets::nowStamp();
    // clock is a local, so the pointer to it is taken back before the test returns.
    platform::setClock(nullptr);
    // 14 characters: the 13 of the stamp and its terminating zero. 09:59:59 stays hour 09, not
    // rounded up.
    EXPECT_EQ(std::string(now.text, sizeof now.text), std::string("1994/06/05-09", 14));
}

TEST(DateStamp, OrderFollowsTheText) {
    // Ascending; month 13 and hour 25 take their place by their characters.
    const std::vector<std::string> ascending = {
        "1994/06/05-09", "1994/06/05-10", "1994/06/05-25", "1994/06/06-00",
        "1994/12/31-23", "1994/13/01-00", "1995/01/01-00",
    };
    // All pairs in both orders, each stamp with itself too.
    for (size_t i = 0; i < ascending.size(); ++i) {
        for (size_t j = 0; j < ascending.size(); ++j) {
            DateStamp a = bets::stampFromText(ascending[i]);
            DateStamp b = bets::stampFromText(ascending[j]);
            EXPECT_EQ(a < b, i < j) << ascending[i] << " vs " << ascending[j];
            EXPECT_EQ(a == b, i == j) << ascending[i] << " vs " << ascending[j];
        }
    }
}

TEST(DateStamp, NormalisationWritesOnlyTheSeparators) {
    struct Case {
        const char* typed;
        const char* normalised;
    };
    // In the last case the digits at positions 4, 7 and 10 give way to separators; the letters
    // stay.
    for (const Case& c :
         {Case{"1994.06.05 09", "1994/06/05-09"}, Case{"1994/13/05-25", "1994/13/05-25"},
          Case{"abcd1ef2gh3ij", "abcd/ef/gh-ij"}}) {
        DateStamp stamp = bets::stampFromText(c.typed);
        bets::normaliseStamp(stamp);
        EXPECT_STREQ(stamp.text, c.normalised) << c.typed;
    }
}

}  // namespace
