/*
 * Checks the XOR scrambling of records and its inverse against worked examples, a closed formula
 * and round trips. The two helpers take their bytes by value, so a test can still compare the
 * result with its input after the in-place call.
 */
#include "common/scramble.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes scrambled(Bytes b) {
    scrambleRecord(b.data(), b.size());
    return b;
}

Bytes unscrambled(Bytes b) {
    unscrambleRecord(b.data(), b.size());
    return b;
}

TEST(Scramble, WorkedExamples) {
    // 61^62^63 gives 60, 62^63 gives 01, and the last byte, 61^62, gives 03.
    EXPECT_EQ(scrambled({0x61, 0x62, 0x63}), (Bytes{0x60, 0x01, 0x03}));
    EXPECT_EQ(unscrambled({0x60, 0x01, 0x03}), (Bytes{0x61, 0x62, 0x63}));
    EXPECT_EQ(scrambled({0x61, 0x62, 0x63, 0x64}), (Bytes{0x04, 0x65, 0x07, 0x60}));
    EXPECT_EQ(unscrambled({0x04, 0x65, 0x07, 0x60}), (Bytes{0x61, 0x62, 0x63, 0x64}));
}

TEST(Scramble, MatchesClosedFormAndRoundTripsForEveryLength) {
    // The fixed seed yields the same bytes on each run, so a failing length can be repeated.
    std::mt19937 random(7);
    for (size_t n = 2; n <= 64; ++n) {
        SCOPED_TRACE(n);
        Bytes plain(n);
        for (auto& b : plain) b = static_cast<uint8_t>(random());

        Bytes expected(n);
        // Stored byte i is the XOR of the plain bytes from i to the end; the last one instead
        // combines all plain bytes but itself.
        for (size_t i = 0; i + 1 < n; ++i) {
            for (size_t j = i; j < n; ++j) expected[i] ^= plain[j];
        }
        for (size_t j = 0; j + 1 < n; ++j) expected[n - 1] ^= plain[j];

        Bytes stored = scrambled(plain);
        EXPECT_EQ(stored, expected);
        EXPECT_EQ(unscrambled(stored), plain);
        // Any byte pattern is a stored record: the other direction round-trips too.
        EXPECT_EQ(scrambled(unscrambled(plain)), plain);
    }
}

TEST(Scramble, ZeroRecordStaysZero) {
    EXPECT_EQ(scrambled(Bytes(32, 0)), Bytes(32, 0));
    EXPECT_EQ(unscrambled(Bytes(50, 0)), Bytes(50, 0));
}

TEST(Scramble, SingleNonZeroByte) {
    // Only the last byte set: it spreads to every stored byte but the last.
    EXPECT_EQ(scrambled({0, 0, 0, 0, 0, 7}), (Bytes{7, 7, 7, 7, 7, 0}));

    // Byte k <= n-2 reaches s[0..k] and s[n-1] only.
    const size_t n = 8;
    for (size_t k = 0; k + 1 < n; ++k) {
        SCOPED_TRACE(k);
        Bytes plain(n, 0);
        plain[k] = 0x5A;
        Bytes stored = scrambled(plain);
        for (size_t i = 0; i < n; ++i) {
            bool reached = i <= k || i == n - 1;
            EXPECT_EQ(stored[i], reached ? 0x5A : 0) << "byte " << i;
        }
    }
}

}  // namespace
