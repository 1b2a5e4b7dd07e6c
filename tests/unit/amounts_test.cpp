// Amounts as the dialogs read them (decimal numbers to the nearest cent), and the amounts a field
// of a given width shows again, with the bounds its refusal names.
#include "common/amounts.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Amounts, TypedTextIsReadToTheNearestCent) {
    struct Case {
        const char* text;
        double amount;
    };
    const Case cases[] = {
        {"   12.50", 12.5}, {"-3", -3}, {"7abc", 7}, {"5.", 5}, {".25", 0.25},
        {"abc", 0}, {"", 0},
        // Only decimal numbers: no infinity, NaN or hexadecimal forms.
        {"inf", 0}, {"  nan", 0}, {"0x1A", 0},
        // As the screens show amounts, halves away from zero, from the digits as typed (the
        // double nearest 2.675 lies below it).
        {"0.001", 0}, {"0.004", 0}, {"0.005", 0.01}, {"82.999", 83}, {"2.675", 2.68},
        {"-2.675", -2.68}, {"1.005", 1.01},
        {"1e2", 100}, {"2.5E-2", 0.03}, {"1e", 1}, {"1e-400", 0},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(parseAmount(c.text), c.amount) << c.text;
    EXPECT_EQ(parseAmount("1e400"), HUGE_VAL);
    // Beyond a float: infinity, never a float conversion out of range.
    EXPECT_EQ(parseMoney("1e39"), HUGE_VALF);
    EXPECT_EQ(parseMoney("-1e39"), -HUGE_VALF);
    EXPECT_EQ(parseMoney("3.4e38"), 3.4e38f);
}

// Sums of money are worked in whole cents: no drift, and nothing that shows as "-0.00".
TEST(Amounts, SumsAreWholeCents) {
    EXPECT_EQ(addMoney(0.1f, 0.2f), 0.3f);
    EXPECT_EQ(subtractMoney(80000.01f, 0.01f), 80000.0f);
    EXPECT_EQ(addMoney(131071.99f, 0.01f), 131072.0f);
    float staked = 0;
    for (int i = 0; i < 1000; ++i) staked = addMoney(staked, 0.07f);
    for (int i = 0; i < 1000; ++i) staked = subtractMoney(staked, 0.07f);
    EXPECT_EQ(staked, 0.0f);
    EXPECT_FALSE(std::signbit(staked));
    EXPECT_FALSE(std::signbit(subtractMoney(2.5f, 2.5f)));
    EXPECT_EQ(wholeCents(-0.005), -1);  // half a cent away from zero
    EXPECT_EQ(wholeCents(std::nanf("")), 0);
    EXPECT_EQ(wholeCents(1e30), 10000000000000000);
}

TEST(Amounts, AFieldTakesTheAmountsItShowsAgain) {
    struct Case {
        size_t width;
        float lowest;
        float highest;
        const char* bounds;
        double beyondLowest;  // the nearest amount of cents that the field cannot show again
        double beyondHighest;
    };
    const Case cases[] = {
        {7, -999.99f, 9999.99f, "-999.99 and 9,999.99", -1000, 10000},
        {8, -9999.99f, 99999.99f, "-9,999.99 and 99,999.99", -10000, 100000},
        // The floats nearest -999,999.99 and 9,999,999.99 are -1,000,000 and 10,000,000.
        {10, -999999.9375f, 9999999.0f, "-999,999.94 and 9,999,999.00", -999999.99, 9999999.99},
    };
    for (const Case& c : cases) {
        const AmountBounds bounds = amountBounds(c.width);
        EXPECT_EQ(bounds.lowest, c.lowest) << c.width;
        EXPECT_EQ(bounds.highest, c.highest) << c.width;
        EXPECT_EQ(groupedAmount(bounds.lowest) + " and " + groupedAmount(bounds.highest), c.bounds);
        EXPECT_TRUE(amountFits(c.lowest, c.width)) << c.width;
        EXPECT_TRUE(amountFits(c.highest, c.width)) << c.width;
        EXPECT_FALSE(amountFits(c.beyondLowest, c.width)) << c.width;
        EXPECT_FALSE(amountFits(c.beyondHighest, c.width)) << c.width;
    }
    for (double beyond : {1e39, -1e39, HUGE_VAL, -HUGE_VAL, std::nan("")}) {
        EXPECT_FALSE(amountFits(beyond, 10)) << beyond;
    }
    EXPECT_EQ(groupedAmount(0.5f), "0.50");
    EXPECT_EQ(groupedAmount(-1234.5f), "-1,234.50");
}

}  // namespace
