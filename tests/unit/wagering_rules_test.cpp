// The wagering rules over plain values: the coverage tally, the wager area's offers and
// positions, the wager step's checks, what settlement does to each slot, and the wager lines.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_record.h"
#include "common/amounts.h"
#include "common/lists.h"
#include "notices/notice_record.h"
#include "wagering/settlement_rules.h"
#include "wagering/wager_area.h"
#include "wagering/wager_list.h"
#include "wagering/wager_step.h"
#include "wagering/wager_tally.h"

// Fields of the packed records are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

struct Wager {
    int16_t player;
    float amount;  // > 0 for (a pool: the outcome), < 0 against, 0 reserved
};

// A bet's terms: its kind, odds oddsFor to oddsAgainst (a pool: oddsFor outcomes and 1), a
// pool's stake and the option bits.
struct Terms {
    int16_t kind;
    int16_t oddsFor;
    int16_t oddsAgainst;
    float poolStake = 0;
    uint8_t flags = 0;
};
const Terms even{bkEven, 1, 1};
const Terms twoToOneFor{bkFixed, 2, 1};
const Terms floatingOdds{bkFloating, 1, 1};
const Terms pool12{bkPool, 12, 1, 2};

// A bet with those terms whose totals are those of wagers.
BetRecord betWith(const Terms& terms, const std::vector<Wager>& wagers) {
    BetRecord bet{};
    bet.kind = terms.kind;
    bet.oddsFor = terms.oddsFor;
    bet.oddsAgainst = terms.oddsAgainst;
    bet.flags = terms.flags;
    bet.slotCount = static_cast<int16_t>(wagers.size());
    float totalFor = 0, totalAgainst = terms.kind == bkPool ? terms.poolStake : 0;
    for (const Wager& w : wagers) {
        if (terms.kind == bkPool) {
            if (w.amount != 0) totalFor = addMoney(totalFor, terms.poolStake);
        } else if (w.amount < 0) {
            totalAgainst = subtractMoney(totalAgainst, w.amount);
            ++bet.againstCount;
        } else {
            totalFor = addMoney(totalFor, w.amount);
        }
    }
    bet.totalFor = totalFor;
    bet.totalAgainst = totalAgainst;
    return bet;
}

std::vector<WagerSlot> slotsOf(const std::vector<Wager>& wagers) {
    std::vector<WagerSlot> slots;
    for (const Wager& w : wagers) slots.push_back({w.player, w.amount});
    return slots;
}

WagerTally tallyOf(const BetRecord& bet, const std::vector<Wager>& wagers, int16_t viewer) {
    WagerTally tally;
    std::memset(&tally, 0xAB, sizeof tally);  // the reset must clear what a former bet left
    resetTally(tally, bet);
    for (const Wager& w : wagers) {
        tallySlot(tally, WagerSlot{w.player, w.amount}, oddsRatio(bet), bet.kind == bkPool, viewer);
    }
    return tally;
}

// Fixed odds 2 to 1 for: player 1 against $10, player 2 for $15, player 3 for $10.
const std::vector<Wager> twoToOne = {{1, -10}, {2, 15}, {3, 10}};

TEST(WagerTally, OddsRatioOfEachKind) {
    EXPECT_FLOAT_EQ(oddsRatio(betWith(even, {})), 1.0f);
    EXPECT_FLOAT_EQ(oddsRatio(betWith({bkFixed, 3, 2}, {})), 1.5f);
    EXPECT_FLOAT_EQ(oddsRatio(betWith({bkFixed, 1, 3}, {})), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(oddsRatio(betWith(pool12, {})), 12.0f);
    EXPECT_FLOAT_EQ(oddsRatio(betWith({bkPool, 12, 0, 2}, {})), 0.0f);  // settled on " NO BET"
}

TEST(WagerTally, CoverageInSlotOrder) {
    struct Case {
        const char* name;
        Terms terms;
        std::vector<Wager> wagers;
        int16_t viewer;
        float viewerFor, uncoveredFor, viewerAgainst, uncoveredAgainst;
        float remainingFor, remainingAgainst;
        uint16_t reserved;
    };
    const std::vector<Wager> evenMixed = {{1, 4}, {2, -3}, {1, 6}, {3, 0}, {2, -5}};
    const Case cases[] = {
        // A needs $20 of the $25 for; B needs $7.50 of the $10 against; C needs $5.00 of the
        // $2.50 left and is covered for $5.00 with $5.00 uncovered.
        {"2:1 against", twoToOneFor, twoToOne, 1, 0, 0, 10, 0, 5, 0, 0},
        {"2:1 first for", twoToOneFor, twoToOne, 2, 15, 0, 0, 0, 5, 0, 0},
        {"2:1 second for", twoToOneFor, twoToOne, 3, 5, 5, 0, 0, 5, 0, 0},
        // Even odds, $10 for and $8 against: the for side is covered for 4 + 4, the against
        // side wholly (the second against wager needs $5 of the $7 left).
        {"even for", even, evenMixed, 1, 8, 2, 0, 0, 2, 0, 1},
        {"even against", even, evenMixed, 2, 0, 0, 8, 0, 2, 0, 1},
        // Against only: nothing for covers them.
        {"against only", even, {{1, -4}, {1, -6}}, 1, 0, 0, 0, 10, 0, 10, 0},
        // A reserved slot counts once and moves no money.
        {"reserved", even, {{3, 0}, {3, 0}}, 3, 0, 0, 0, 0, 0, 0, 2},
    };
    for (const Case& c : cases) {
        WagerTally t = tallyOf(betWith(c.terms, c.wagers), c.wagers, c.viewer);
        EXPECT_FLOAT_EQ(t.viewerFor, c.viewerFor) << c.name;
        EXPECT_FLOAT_EQ(t.viewerUncoveredFor, c.uncoveredFor) << c.name;
        EXPECT_FLOAT_EQ(t.viewerAgainst, c.viewerAgainst) << c.name;
        EXPECT_FLOAT_EQ(t.viewerUncoveredAgainst, c.uncoveredAgainst) << c.name;
        EXPECT_FLOAT_EQ(t.remainingFor, c.remainingFor) << c.name;
        EXPECT_FLOAT_EQ(t.remainingAgainst, c.remainingAgainst) << c.name;
        EXPECT_EQ(t.reservedSlots, c.reserved) << c.name;
    }
}

TEST(WagerTally, PoolCountsWagersPerOutcome) {
    // 12 outcomes: wagers on 3, 3 and 12, a reserved slot, and 13 beyond the outcomes.
    const std::vector<Wager> wagers = {{1, 3}, {2, 3}, {1, 12}, {4, 0}, {5, 13}};
    BetRecord pool = betWith(pool12, wagers);
    WagerTally t = tallyOf(pool, wagers, 1);
    for (int k = 1; k <= kMaxPoolOutcomes; ++k) {
        const int expected = k == 3 ? 2 : k == 12 ? 1 : 0;
        EXPECT_EQ(t.outcomeBets[k - 1], expected) << "outcome " << k;
    }
    EXPECT_EQ(t.reservedSlots, 1);
    EXPECT_NE(t.viewerFor + t.viewerUncoveredFor, 0);  // the viewer holds a pool wager

    // Settled on " NO BET" the ratio is 0 and no slot is tallied.
    pool.oddsAgainst = 0;
    WagerTally settled = tallyOf(pool, wagers, 1);
    EXPECT_EQ(settled.outcomeBets[2], 0);
    EXPECT_EQ(settled.reservedSlots, 0);
    EXPECT_EQ(settled.viewerFor + settled.viewerUncoveredFor, 0);
}

TEST(WagerArea, OffersAndPositions) {
    struct Case {
        const char* name;
        Terms terms;
        std::vector<Wager> wagers;
        int16_t viewer;
        float freeFunds;
        const char* positionFor;
        const char* forOffer;  // "" when not shown
        const char* againstOffer;
        const char* positionAgainst;
    };
    const Case cases[] = {
        {"2:1, the partly covered player", twoToOneFor, twoToOne, 3, 100,
         "You have bet $10.00 for with $5.00 uncovered.", "",
         "Coverage now exists for a bet of $2.50 against.", "You have bet $0.00 against."},
        {"2:1, the player against", twoToOneFor, twoToOne, 1, 100, "You have bet $0.00 for.", "",
         "Coverage now exists for a bet of $2.50 against.", "You have bet $10.00 against."},
        // $10 for and $4 against: the for offer is negative and not shown.
        {"even",
         even,
         {{1, 10}, {2, -4}},
         9,
         100,
         "You have bet $0.00 for.",
         "",
         "Coverage now exists for a bet of $6.00 against.",
         "You have bet $0.00 against."},
        // 3 to 1 with $10 against: $30 for would be covered, limited to the $25 free.
        {"3:1 limited",
         {bkFixed, 3, 1},
         {{2, -10}},
         9,
         25,
         "You have bet $0.00 for.",
         "Coverage now exists for a bet of $25.00 for.",
         "",
         "You have bet $0.00 against."},
        // The against offer is not limited by the free funds.
        {"against unlimited",
         {bkFixed, 1, 2},
         {{2, 10}},
         9,
         5,
         "You have bet $0.00 for.",
         "",
         "Coverage now exists for a bet of $20.00 against.",
         "You have bet $0.00 against."},
        // Floating odds: nothing is uncovered, and both offers are the free funds.
        {"floating",
         floatingOdds,
         {{1, 10}, {1, -4}, {1, 6}},
         1,
         12.5f,
         "You have bet $16.00 for.",
         "Coverage now exists for a bet of $12.50 for.",
         "Coverage now exists for a bet of $12.50 against.",
         "You have bet $4.00 against."},
    };
    for (const Case& c : cases) {
        const BetRecord bet = betWith(c.terms, c.wagers);
        WagerAreaTexts texts = wagerAreaTexts(bet, tallyOf(bet, c.wagers, c.viewer), c.freeFunds);
        EXPECT_EQ(texts.positionFor, c.positionFor) << c.name;
        EXPECT_EQ(texts.forOfferText, c.forOffer) << c.name;
        EXPECT_EQ(texts.againstOfferText, c.againstOffer) << c.name;
        EXPECT_EQ(texts.positionAgainst, c.positionAgainst) << c.name;
        EXPECT_EQ(texts.forOffer > 0, *c.forOffer != '\0') << c.name;
        EXPECT_EQ(texts.againstOffer > 0, *c.againstOffer != '\0') << c.name;
    }
}

TEST(WagerStep, ChecksInOrder) {
    struct Case {
        const char* forText;
        const char* againstText;
        float freeFunds;
        WagerVerdict verdict;
        const char* message;
    };
    using V = WagerVerdict;
    const Case cases[] = {
        {"12.50", "", 12.5f, V::accepted, ""},  // equal to the free funds
        {"", "12.5", 12.5f, V::accepted, ""},
        {"", "", 20, V::noWager, ""},
        {"abc", "x1", 20, V::noWager, ""},    // not numbers: both read 0
        {"inf", "nan", 20, V::noWager, ""},   // no infinity or NaN forms
        {"0x10", "", 20, V::noWager, ""},     // nor hexadecimal: reads 0
        {"  7abc", "", 20, V::accepted, ""},  // the number at the start
        {"5", "5", 20, V::rejected, "You can not bet both for and against."},
        {"5", "30", 20, V::rejected, "You have only $   20.00 to bet."},
        {"30", "", 20, V::rejected, "You have only $   20.00 to bet."},
        {"1e39", "", 20, V::rejected, "You have only $   20.00 to bet."},  // beyond a float
        // Amounts are taken to the cent: less than half a cent is no wager, and what rounds to
        // the free funds is within them.
        {"0.001", "", 83, V::noWager, ""},
        {"", "0.004", 83, V::noWager, ""},
        {"82.999", "", 83, V::accepted, ""},
        {"83.005", "", 83, V::rejected, "You have only $   83.00 to bet."},
        {"-5", "", 20, V::rejected, "Amounts cannot be negative."},
        {"", "-0.01", 20, V::rejected, "Amounts cannot be negative."},
        {"-5", "30", 20, V::rejected, "Amounts cannot be negative."},  // before the free funds
        {"-0", "", 20, V::noWager, ""},
    };
    const BetRecord bet = betWith(even, {{1, 10}, {2, -4}});
    for (const Case& c : cases) {
        WagerDecision d = decideWager(bet, c.forText, c.againstText, c.freeFunds);
        EXPECT_EQ(d.verdict, c.verdict) << '"' << c.forText << "\" \"" << c.againstText << '"';
        EXPECT_EQ(d.message, c.message) << '"' << c.forText << "\" \"" << c.againstText << '"';
    }
}

TEST(WagerStep, AcceptedWagerRaisesOneSide) {
    const BetRecord bet = betWith(even, {{1, 10}, {2, -4}});

    WagerDecision forWager = decideWager(bet, "7.245", "", 100);
    EXPECT_FLOAT_EQ(forWager.wagerFor, 7.25f);
    EXPECT_FLOAT_EQ(forWager.wagerAgainst, 0);
    EXPECT_FLOAT_EQ(forWager.totalFor, 17.25f);
    EXPECT_FLOAT_EQ(forWager.totalAgainst, 4);
    EXPECT_EQ(forWager.againstCount, 1);

    WagerDecision againstWager = decideWager(bet, "", "3", 100);
    EXPECT_FLOAT_EQ(againstWager.wagerFor, 0);
    EXPECT_FLOAT_EQ(againstWager.wagerAgainst, 3);
    EXPECT_FLOAT_EQ(againstWager.totalFor, 10);
    EXPECT_FLOAT_EQ(againstWager.totalAgainst, 7);
    EXPECT_EQ(againstWager.againstCount, 2);
}

TEST(WagerStep, PoolChecksInOrder) {
    struct Case {
        const char* name;
        uint8_t flags;
        unsigned outcome;
        int16_t viewer;
        float freeFunds;
        WagerVerdict verdict;
        const char* message;
    };
    using V = WagerVerdict;
    const uint8_t both = boMultipleBettors | boMultipleOutcomes;
    // Stake $2, 12 outcomes: player 1 on 3, player 2 on 5.
    const Case cases[] = {
        {"no bet", 0, 0, 1, 100, V::noWager, ""},
        {"taken", boMultipleOutcomes, 3, 9, 100, V::rejected, "Sorry, that slot is taken."},
        {"taken comes first", 0, 3, 1, 0, V::rejected, "Sorry, that slot is taken."},
        {"taken, several bettors allowed", boMultipleBettors, 3, 9, 100, V::accepted, ""},
        {"second wager", boMultipleBettors, 7, 1, 100, V::rejected,
         "Sorry, only one bet per player."},
        {"second wager, several outcomes allowed", boMultipleOutcomes, 7, 1, 100, V::accepted, ""},
        {"stake above free funds", both, 3, 9, 1.5f, V::rejected,
         "You have only $    1.50 to bet."},
        {"stake equal to free funds", both, 3, 9, 2, V::accepted, ""},
    };
    const std::vector<Wager> wagers = {{1, 3}, {2, 5}};
    for (const Case& c : cases) {
        const BetRecord pool = betWith({bkPool, 12, 1, 2, c.flags}, wagers);
        WagerDecision d =
            decidePoolWager(pool, tallyOf(pool, wagers, c.viewer), c.outcome, c.freeFunds);
        EXPECT_EQ(d.verdict, c.verdict) << c.name;
        EXPECT_EQ(d.message, c.message) << c.name;
        if (d.verdict == V::accepted) {
            EXPECT_FLOAT_EQ(d.wagerFor, static_cast<float>(c.outcome)) << c.name;
            EXPECT_FLOAT_EQ(d.wagerAgainst, 0) << c.name;
            EXPECT_FLOAT_EQ(d.totalFor, 6) << c.name;      // one more stake
            EXPECT_FLOAT_EQ(d.totalAgainst, 2) << c.name;  // the stake stays
        }
    }
}

// Settling a bet's wagers in slot order, each player starting with $100 free and his stakes
// staked.
struct SentNotice {
    char kind;
    int16_t player;
    float amount;
    bool operator==(const SentNotice&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SentNotice& n) {
    return out << n.kind << " player " << n.player << " $" << n.amount;
}

struct Settled {
    std::map<int16_t, PlayerRecord> players;
    std::vector<SentNotice> notices;
    float wins = 0, losses = 0;  // odds kinds: what one side won, what the other lost
};

Settled settle(const BetRecord& bet, const std::vector<Wager>& wagers, int choice,
               PoolOutcome pool = {}) {
    Settled s;
    for (const Wager& w : wagers) {
        PlayerRecord& r = s.players[w.player];
        if (r.freeFunds == 0) r.freeFunds = 100;
        const float stake = bet.kind == bkPool ? (w.amount != 0 ? bet.totalAgainst : 0)
                            : w.amount < 0     ? -w.amount
                                               : w.amount;
        r.staked += stake;
    }
    const int bookAs = bookedChoice(choice, bet, pool, slotsOf(wagers));
    SettlementPots pots = startingPots(bet);
    for (const Wager& w : wagers) {
        SlotBooking b = settleSlot(bookAs, bet, pool, pots, w.amount);
        applyBooking(s.players[w.player], b);
        if (b.noticeKind != 0) s.notices.push_back({b.noticeKind, w.player, b.noticeAmount});
        if (b.noticeKind == notices::nkWon) s.wins += b.noticeAmount;
        if (b.noticeKind == notices::nkLost) s.losses += b.noticeAmount;
    }
    return s;
}

struct Money {
    int16_t player;
    float freeFunds;
    float staked;
};

void expectMoney(const Settled& s, const std::vector<Money>& expected, const char* name) {
    for (const Money& m : expected) {
        const PlayerRecord& r = s.players.at(m.player);
        EXPECT_FLOAT_EQ(+r.freeFunds, m.freeFunds) << name << ", player " << m.player;
        EXPECT_FLOAT_EQ(+r.staked, m.staked) << name << ", player " << m.player;
    }
}

TEST(Settlement, WorkedExamples) {
    using notices::nkCanceled;
    using notices::nkLost;
    using notices::nkWon;
    struct Case {
        const char* name;
        Terms terms;
        std::vector<Wager> wagers;
        int choice;
        PoolOutcome pool;
        std::vector<Money> money;
        std::vector<SentNotice> notices;
    };
    const std::vector<Wager> evenWagers = {{1, 10}, {2, -4}};
    const std::vector<Wager> againstOnly = {{1, -4}, {2, -6}};
    const std::vector<Wager> floating = {{1, 10}, {2, 20}, {3, -15}};
    const std::vector<Wager> poolWagers = {{1, 3}, {2, 3}, {3, 5}};
    const std::vector<Wager> reserved = {{1, 15}, {2, -10}, {3, 0}};
    const std::vector<Wager> poolReserved = {{1, 3}, {3, 0}};
    const std::vector<Wager> forOnly = {{1, 10}, {2, 0}};
    const Case cases[] = {
        // The against pot is $10: player 2 wins $7.50 (pot left $2.50), player 3 $5.00 capped
        // to $2.50; player 1's $10 is covered by $20 of the for pot and lost.
        {"2:1 True",
         twoToOneFor,
         twoToOne,
         brTrue,
         {},
         {{1, 100, 0}, {2, 122.5f, 0}, {3, 112.5f, 0}},
         {{nkLost, 1, 10}, {nkWon, 2, 7.5f}, {nkWon, 3, 2.5f}}},
        // Player 1 wins $20 of the $25 for pot; player 2 is covered for $7.50 and loses $15;
        // player 3's $5.00 of cover is capped to the $2.50 left, so he loses $5.
        {"2:1 False",
         twoToOneFor,
         twoToOne,
         brFalse,
         {},
         {{1, 130, 0}, {2, 100, 0}, {3, 105, 0}},
         {{nkWon, 1, 20}, {nkLost, 2, 15}, {nkLost, 3, 5}}},
        {"even True",
         even,
         evenWagers,
         brTrue,
         {},
         {{1, 114, 0}, {2, 100, 0}},
         {{nkWon, 1, 4}, {nkLost, 2, 4}}},
        // No for pot: nothing covers the wagers against, so nothing is lost.
        {"even True, against only",
         even,
         againstOnly,
         brTrue,
         {},
         {{1, 104, 0}, {2, 106, 0}},
         {{nkLost, 1, 0}, {nkLost, 2, 0}}},
        {"floating True",
         floatingOdds,
         floating,
         brTrue,
         {},
         {{1, 115, 0}, {2, 130, 0}, {3, 100, 0}},
         {{nkWon, 1, 5}, {nkWon, 2, 10}, {nkLost, 3, 15}}},
        {"floating False",
         floatingOdds,
         floating,
         brFalse,
         {},
         {{1, 100, 0}, {2, 100, 0}, {3, 145, 0}},
         {{nkLost, 1, 10}, {nkLost, 2, 20}, {nkWon, 3, 30}}},
        // $6 in the pool, two wagers on outcome 3: each gets $3, a win of $1.
        {"pool True",
         pool12,
         poolWagers,
         brTrue,
         {3, 2},
         {{1, 103, 0}, {2, 103, 0}, {3, 100, 0}},
         {{nkWon, 1, 1}, {nkWon, 2, 1}}},
        {"pool False",
         pool12,
         poolWagers,
         brFalse,
         {3, 2},
         {{1, 103, 0}, {2, 103, 0}, {3, 100, 0}},
         {{nkLost, 1, -1}, {nkLost, 2, -1}, {nkLost, 3, 0}}},
        // Nobody can win: booked as canceled, every stake returned, rather than paid to nobody.
        {"pool on NO BET",
         pool12,
         poolWagers,
         brTrue,
         {0, 0},
         {{1, 102, 0}, {2, 102, 0}, {3, 102, 0}},
         {{nkCanceled, 1, 2}, {nkCanceled, 2, 2}, {nkCanceled, 3, 2}}},
        {"pool False on an outcome nobody chose",
         pool12,
         poolReserved,
         brFalse,
         {7, 0},
         {{1, 102, 0}, {3, 100, 0}},
         {{nkCanceled, 1, 2}, {nkCanceled, 3, 0}}},
        {"floating True, against only",
         floatingOdds,
         againstOnly,
         brTrue,
         {},
         {{1, 104, 0}, {2, 106, 0}},
         {{nkCanceled, 1, 4}, {nkCanceled, 2, 6}}},
        {"floating False, for only",
         floatingOdds,
         forOnly,
         brFalse,
         {},
         {{1, 110, 0}, {2, 100, 0}},
         {{nkCanceled, 1, 10}, {nkCanceled, 2, 0}}},
        // Winners without losers: their stakes return with nothing won, and no notice.
        {"floating True, for only",
         floatingOdds,
         forOnly,
         brTrue,
         {},
         {{1, 110, 0}, {2, 100, 0}},
         {}},
        {"Cancel",
         twoToOneFor,
         reserved,
         brCanceled,
         {},
         {{1, 115, 0}, {2, 110, 0}, {3, 100, 0}},
         {{nkCanceled, 1, 15}, {nkCanceled, 2, 10}, {nkCanceled, 3, 0}}},
        {"pool Cancel",
         pool12,
         poolReserved,
         brCanceled,
         {},
         {{1, 102, 0}, {3, 100, 0}},
         {{nkCanceled, 1, 2}, {nkCanceled, 3, 0}}},
        {"reserved True",
         even,
         reserved,
         brTrue,
         {},
         {{3, 100, 0}},
         {{nkWon, 1, 10}, {nkLost, 2, 10}}},
        {"reserved False",
         even,
         reserved,
         brFalse,
         {},
         {{3, 100, 0}},
         {{nkLost, 1, 10}, {nkWon, 2, 10}}},
    };
    for (const Case& c : cases) {
        Settled s = settle(betWith(c.terms, c.wagers), c.wagers, c.choice, c.pool);
        expectMoney(s, c.money, c.name);
        EXPECT_EQ(s.notices, c.notices) << c.name;
    }
}

TEST(Settlement, OnlyABetNobodyCanWinIsBookedAsCanceled) {
    struct Case {
        const char* name;
        Terms terms;
        std::vector<Wager> wagers;
        int choice;
        PoolOutcome pool;
        int booked;
    };
    const std::vector<Wager> bothSides = {{1, 10}, {2, -4}};
    const std::vector<Wager> againstOnly = {{1, -4}, {2, 0}};
    const std::vector<Wager> invitationsOnly = {{1, 0}, {2, 0}};
    const std::vector<Wager> poolWagers = {{1, 3}, {2, 5}};
    const Case cases[] = {
        {"floating True, both sides", floatingOdds, bothSides, brTrue, {}, brTrue},
        {"floating True, against only", floatingOdds, againstOnly, brTrue, {}, brCanceled},
        {"floating False, against only", floatingOdds, againstOnly, brFalse, {}, brFalse},
        {"floating, invitations only", floatingOdds, invitationsOnly, brTrue, {}, brTrue},
        {"even True, against only: nothing is charged", even, againstOnly, brTrue, {}, brTrue},
        {"fixed False, for only", twoToOneFor, {{1, 10}}, brFalse, {}, brFalse},
        {"pool True, a chosen outcome", pool12, poolWagers, brTrue, {5, 1}, brTrue},
        {"pool False, a chosen outcome", pool12, poolWagers, brFalse, {3, 1}, brFalse},
        {"pool True, an outcome nobody chose", pool12, poolWagers, brTrue, {4, 0}, brCanceled},
        {"pool on NO BET", pool12, poolWagers, brFalse, {0, 0}, brCanceled},
        {"pool, invitations only", pool12, invitationsOnly, brTrue, {0, 0}, brTrue},
        {"Cancel", floatingOdds, againstOnly, brCanceled, {}, brCanceled},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bookedChoice(c.choice, betWith(c.terms, c.wagers), c.pool, slotsOf(c.wagers)),
                  c.booked)
            << c.name;
    }
}

// A stand-in for random wagers: the same every run.
std::vector<Wager> mixedWagers(int count, unsigned seed) {
    std::vector<Wager> wagers;
    for (int i = 0; i < count; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float cents = static_cast<float>((seed >> 8) % 100000) / 100.0f;
        const bool against = (seed >> 4) % 3 == 0;
        wagers.push_back({static_cast<int16_t>(i % 7), against ? -cents : cents});
    }
    return wagers;
}

// Whole cents of what the settled players hold over their $100 each, and of what was staked.
struct CentsMoved {
    long long before = 0, after = 0, wins = 0, losses = 0;
};

CentsMoved centsMoved(const std::vector<Wager>& wagers, const BetRecord& bet, const Settled& s) {
    CentsMoved moved;
    for (const Wager& w : wagers) {
        if (bet.kind != bkPool) moved.before += wholeCents(w.amount < 0 ? -w.amount : w.amount);
        if (bet.kind == bkPool && w.amount != 0) moved.before += wholeCents(bet.totalAgainst);
    }
    for (const auto& [id, r] : s.players) {
        // Each figure a record stores is the float of a whole number of cents, never -0.
        EXPECT_EQ(fromCents(wholeCents(r.freeFunds)), r.freeFunds) << "player " << id;
        EXPECT_FALSE(std::signbit(r.staked)) << "player " << id;
        EXPECT_EQ(wholeCents(r.staked), 0) << "player " << id;
        moved.after += wholeCents(r.freeFunds) - 10000;
    }
    for (const SentNotice& n : s.notices) {
        if (n.kind == notices::nkWon) moved.wins += wholeCents(n.amount);
        if (n.kind == notices::nkLost) moved.losses += wholeCents(n.amount);
    }
    return moved;
}

TEST(Settlement, EvenAndFixedOddsMoveMoneyToTheCent) {
    for (int count : {3, 9, 70, 130}) {
        for (auto [oddsFor, oddsAgainst] : {std::pair{1, 1}, {2, 1}, {1, 3}, {7, 5}}) {
            const std::vector<Wager> wagers = mixedWagers(count, count * 31 + oddsFor);
            const Terms terms{oddsFor == oddsAgainst ? bkEven : bkFixed,
                              static_cast<int16_t>(oddsFor), static_cast<int16_t>(oddsAgainst)};
            const BetRecord bet = betWith(terms, wagers);
            for (int choice : {brTrue, brFalse}) {
                const CentsMoved moved = centsMoved(wagers, bet, settle(bet, wagers, choice));
                EXPECT_GT(moved.wins, 0) << count << " slots, choice " << choice;
                EXPECT_EQ(moved.wins, moved.losses) << count << " slots, choice " << choice;
                EXPECT_EQ(moved.after, moved.before) << count << " slots, choice " << choice;
            }
        }
    }
}

// Shares that do not divide to the cent: the odd cents go to the first winners, none is lost.
TEST(Settlement, SharesThatDoNotDivideLoseNoCent) {
    struct Case {
        const char* name;
        Terms terms;
        std::vector<Wager> wagers;
        int choice;
        PoolOutcome pool;
        std::vector<float> freeFunds;  // of players 1, 2, ... (each staked, then $100 free)
    };
    const Case cases[] = {
        {"floating, $10 against three for",
         floatingOdds,
         {{1, 10}, {2, 10}, {3, 10}, {4, -10}},
         brTrue,
         {},
         {113.33f, 113.34f, 113.33f, 100}},
        {"floating, $0.05 split 2:1",
         floatingOdds,
         {{1, 0.02f}, {2, 0.01f}, {3, -0.05f}},
         brTrue,
         {},
         {100.05f, 100.03f, 100}},
        {"pool of $7 to three winners",
         {bkPool, 12, 1, 1},
         {{1, 3}, {2, 3}, {3, 3}, {4, 5}, {5, 6}, {6, 7}, {7, 8}},
         brTrue,
         {3, 3},
         {102.33f, 102.34f, 102.33f, 100, 100, 100, 100}},
        {"fixed 3:1, a third of a cent each",
         {bkFixed, 3, 1},
         {{1, 0.01f}, {2, 0.01f}, {3, 0.01f}, {4, -0.01f}},
         brTrue,
         {},
         {100.01f, 100.02f, 100.01f, 100}},
    };
    for (const Case& c : cases) {
        const BetRecord bet = betWith(c.terms, c.wagers);
        const Settled s = settle(bet, c.wagers, c.choice, c.pool);
        const CentsMoved moved = centsMoved(c.wagers, bet, s);
        EXPECT_EQ(moved.after, moved.before) << c.name;
        for (size_t i = 0; i < c.freeFunds.size(); ++i) {
            EXPECT_EQ(+s.players.at(static_cast<int16_t>(i + 1)).freeFunds, c.freeFunds[i])
                << c.name << ", player " << i + 1;
        }
    }
}

TEST(WagerList, LinesOfEachFormat) {
    const char* ann = "Ann                        ----- 1";
    const char* longName = "Bartholomew Fitzgerald-Smythe";
    struct Case {
        WagerSlot slot;
        bool pool;
        int index;
        const char* playerLine;
        const char* line;
    };
    // A for amount ends in column 36, an against amount in column 45, a pool's choice starts
    // in column 30.
    const Case cases[] = {
        {{1, 15}, false, 0, ann, "  1 Ann                     $   15.00"},
        {{2, -10}, false, 1, ann, "  2 Ann                     $            10.00"},
        {{3, 0}, false, 2, ann, "  3 Ann                     $    0.00"},
        {{1, 7}, true, 0, ann, "  1 Ann                       7"},
        {{1, 12}, true, 119, ann, "120 Ann                       12"},
        {{1, 0}, true, 4, ann, "  5 Ann                       0"},
        {{1, 1.5f}, false, 9, longName, " 10 Bartholomew Fitzgerald-S$    1.50"},
        {{4, -2.25f}, false, 3, nullptr, "  4 (account closed)        $             2.25"},
        // Wider figures push the columns right, as printf does.
        {{1, 123456.78f}, false, 1999, ann, "2000 Ann                     $123456.78"},
        {{1, -1e6f}, false, 9999, ann, "10000 Ann                     $         1000000.00"},
        {{1, 365}, true, 1234, ann, "1235 Ann                       365"},
        {{1, 0.125f}, false, 5, ann, "  6 Ann                     $    0.12"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatWagerLine(c.slot, c.pool, c.index, c.playerLine), c.line)
            << "slot " << c.index;
    }
}

TEST(WagerList, SlotsListedInSlotOrderBeyondAThousand) {
    createLists();
    for (int i = 0; i < 1001; ++i) listWagerSlot({0, 1}, 1, false, i);
    ASSERT_EQ(wagerList->count(), 1001);
    for (int i = 0; i < 1001; ++i) {
        EXPECT_EQ(std::atoi(wagerList->at(i)), i + 1) << wagerList->at(i);
    }
    wagerList->freeAll();
    listWagerSlot({0, 3}, 0, true, 0);  // a pool settled on " NO BET" lists nothing
    EXPECT_EQ(wagerList->count(), 0);
}

}  // namespace
