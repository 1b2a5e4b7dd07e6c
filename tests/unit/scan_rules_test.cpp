// Which bets each scan filter passes and who may see a bet, as a table over one viewer.
#include "wagering/scan_rules.h"

#include <gtest/gtest.h>

namespace {

constexpr int16_t kViewer = 5;
constexpr int kCategory = 2;

// The defaults describe an open, public bet in the scanned category, written by player 1 and
// refereed by player 2, neither of them the viewer. The tables fill the fields by position, so
// {bsOpen, kCategory, 1, kViewer} changes only the referee; reordering the fields would silently
// change the cases.
struct Bet {
    uint8_t state = bsOpen;
    int16_t category = kCategory;
    int16_t author = 1;
    int16_t referee = 2;
    uint8_t flags = 0;
};

BetScanFields record(const Bet& b) {
    // High bits of the state that no filter looks at.
    return {0, b.category, b.author, b.referee, b.flags, static_cast<uint8_t>(0x30 | b.state)};
}

TEST(ScanRules, EachFilterTestsTheStoredRecord) {
    struct Case {
        const char* name;
        ScanFilter filter;
        Bet bet;
        int16_t viewer;
        bool passes;
    };
    // A settled bet passes only the settled filter, which compares the category itself: 3 fails
    // against 2. Under the referee filter player 0 passes for a bet refereed by player 2, but not
    // once it is settled. A code that names no filter lets the bet through.
    const Case cases[] = {
        {"all, pending", scAll, {bsPending}, kViewer, true},
        // Settled at another station while the scan waited for it: it left the category chain.
        {"all, settled", scAll, {bsSettled}, kViewer, false},
        {"referee, settled", scReferee, {bsSettled, kCategory, 1, kViewer}, kViewer, false},
        {"referee, settled, player 0", scReferee, {bsSettled}, 0, false},
        {"open, open", scOpen, {bsOpen}, kViewer, true},
        {"open, pending", scOpen, {bsPending}, kViewer, false},
        {"open, closed", scOpen, {bsClosed}, kViewer, false},
        {"closed, closed", scClosed, {bsClosed}, kViewer, true},
        {"closed, pending", scClosed, {bsPending}, kViewer, false},
        {"settled, this category", scSettled, {bsSettled}, kViewer, true},
        {"settled, other category", scSettled, {bsSettled, 3}, kViewer, false},
        {"settled, not settled", scSettled, {bsClosed}, kViewer, false},
        {"current, any bet (its slots decide)", scCurrent, {bsClosed}, kViewer, true},
        {"yours, authored", scYours, {bsOpen, kCategory, kViewer}, kViewer, true},
        {"yours, another's", scYours, {}, kViewer, false},
        {"referee, refereed", scReferee, {bsOpen, kCategory, 1, kViewer}, kViewer, true},
        {"referee, another's", scReferee, {}, kViewer, false},
        {"referee, player 0", scReferee, {}, 0, true},
        {"code outside 2..7", 9, {bsPending}, kViewer, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(passesScanFilter(c.filter, record(c.bet), kCategory, c.viewer), c.passes)
            << c.name;
    }
}

TEST(ScanRules, APrivateBetIsSeenByPlayerZeroItsAuthorAndItsReferee) {
    struct Case {
        const char* name;
        ScanFilter filter;
        uint8_t flags;
        int16_t viewer;
        bool visible;
    };
    // Viewer 1 is the author and viewer 2 the referee of the record built below. The current
    // filter answers false even for the author and for a public bet, because there only a wager
    // slot can make a bet visible.
    const Case cases[] = {
        {"public", scAll, 0, kViewer, true},
        {"private, another player", scAll, boPrivate, kViewer, false},
        {"private, player 0", scAll, boPrivate, 0, true},
        {"private, author", scAll, boPrivate, 1, true},
        {"private, referee", scAll, boPrivate, 2, true},
        {"current, public", scCurrent, 0, kViewer, false},
        {"current, author", scCurrent, boPrivate, 1, false},
    };
    for (const Case& c : cases) {
        // Only the flags vary between the records, so a differing answer comes from privacy, the
        // viewer or the filter.
        EXPECT_EQ(
            visibleWithoutSlot(c.filter, record({bsOpen, kCategory, 1, 2, c.flags}), c.viewer),
            c.visible)
            << c.name;
    }
}

}  // namespace
