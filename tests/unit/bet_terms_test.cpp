// The rules of the Create a Bet dialogs: the checks of one pass and their order, the dates, the
// odds and pool fields, and the proposition's line ends.
#include "bets/bet_terms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using bets::DateStamp;
using Messages = std::vector<std::string>;

// Every checkBetTerms call here gets this stamp as its "now", so the results don't depend on the
// clock. An end date equal to it already counts as past: the "end now, start earlier" case ends at
// this very hour and gets that message.
const DateStamp kNow = bets::stampFromText("2026/06/03-09");

// Fills the dialog data as if typed. The text is counted by propositionLength and copied without
// its terminator, so a text that fills the field completely still goes in, but nothing checks the
// size: a longer one would overrun the field. Odds, access and everything else start at zero, and
// tests that don't look at dates pass empty ones.
BetDialogData terms(const char* proposition, const char* start, const char* end,
                    const char* settlement) {
    BetDialogData data{};
    data.propositionLength = static_cast<uint16_t>(std::strlen(proposition));
    std::memcpy(data.proposition, proposition, data.propositionLength);
    data.startDate = bets::stampFromText(start);
    data.endDate = bets::stampFromText(end);
    data.settlementDate = bets::stampFromText(settlement);
    return data;
}

// The messages come in a fixed order: proposition, typing of the dates, end against start, end
// against now. One failure doesn't stop the later checks. In the "hour 24" case the start stamp is
// invalid, yet the end on the 4th is still compared with the start on the 5th, so both messages
// appear. Editing drops only the comparison with now.
TEST(BetTerms, EachPassShowsItsMessagesInOrder) {
    const std::string none = "No proposition entered.";
    const std::string typed = "Dates must be typed as YYYY/MM/DD-HH.";
    const std::string order = "End date must be later than start date.";
    const std::string past = "End date must be later than now.";
    struct Case {
        const char* name;
        BetDialogData data;
        bool editing;
        Messages expected;
    };
    const Case cases[] = {
        {"accepted", terms("Rain?", "2026/06/03-09", "2026/06/04-09", "2026/06/04-09"), false, {}},
        {"every message at once",
         terms("", "2026/06/03-09", "2026/06/03-09", "2026/06/03-09"),
         false,
         {none, order, past}},
        {"end before start and now",
         terms("x", "2026/06/03-09", "2026/06/02-09", "2026/06/03-09"),
         false,
         {order, past}},
        {"end now, start earlier",
         terms("x", "2026/06/01-00", "2026/06/03-09", "2026/06/03-09"),
         false,
         {past}},
        {"editing takes an end in the past",
         terms("x", "2020/01/01-00", "2020/01/02-00", "2020/01/02-00"),
         true,
         {}},
        {"editing still wants the start first",
         terms("x", "2020/01/02-00", "2020/01/01-00", "2020/01/02-00"),
         true,
         {order}},
        {"a short stamp",
         terms("x", "2026/06/03-09", "2026/06/04", "2026/06/04-09"),
         false,
         {typed}},
        {"month 13", terms("x", "2026/06/03-09", "2026/13/04-09", "2026/06/04-09"), false, {typed}},
        {"letters in the settlement",
         terms("", "2026/06/03-09", "2026/06/04-09", "2026/06/0x-09"),
         false,
         {none, typed}},
        {"hour 24 and end before start",
         terms("x", "2026/06/05-24", "2026/06/04-09", "2026/06/04-09"),
         false,
         {typed, order}},
        {"other separators are normalised",
         terms("x", "2026.06.03 09", "2026.06.04 10", "2026.06.04 10"),
         false,
         {}},
    };
    for (const Case& c : cases) {
        // The check takes its data by reference and may change the settlement date in it, so it
        // works on a copy of the constant case.
        BetDialogData data = c.data;
        EXPECT_EQ(checkBetTerms(data, c.editing, kNow, nullptr), c.expected) << c.name;
    }
}

// Validity covers the form as well as the calendar. Hours run from 00 to 23, a blank in place of a
// digit is refused, and so are year, month or day zero. 29 February needs a leap year: 2028 and
// 2000 have one, but 2100 doesn't, being divisible by 100 and not by 400.
TEST(BetTerms, StampValidityFollowsTheCalendar) {
    struct Case {
        const char* stamp;
        bool valid;
    };
    for (const Case& c :
         {Case{"2026/06/03-09", true}, Case{"2026/06/03-23", true}, Case{"2026/06/03-24", false},
          Case{"2026/00/03-09", false}, Case{"2026/06/31-09", false}, Case{"2026/02/29-00", false},
          Case{"2028/02/29-00", true}, Case{"2100/02/29-00", false}, Case{"2000/02/29-00", true},
          Case{"0000/01/01-00", false}, Case{"2026/06/00-09", false},
          Case{"2026/ 6/03-09", false}}) {
        EXPECT_EQ(bets::isValidStamp(bets::stampFromText(c.stamp)), c.valid) << c.stamp;
    }
    DateStamp unterminated = bets::stampFromText("2026/06/03-09");
    // The stamp's 13 characters take up indexes 0 to 12, so this overwrites the terminator. A
    // stamp whose text is correct but runs on past its end must be refused.
    unterminated.text[13] = '9';
    EXPECT_FALSE(bets::isValidStamp(unterminated));
}

// A settlement date earlier than the end date is no error: the check replaces it without a
// message. With the end on the 5th, a settlement on the 4th becomes the 5th, while the 7th is
// later and stays as typed.
TEST(BetTerms, SettlementDateOutsideItsPlaceBecomesTheEndDate) {
    struct Case {
        const char* settlement;
        const char* stored;
    };
    // Start 2026/06/03-09, end 2026/06/05-09.
    for (const Case& c : {Case{"2026/06/03-09", "2026/06/05-09"},  // at the start
                          Case{"2026/06/01-00", "2026/06/05-09"},  // before it
                          Case{"2026/06/04-09", "2026/06/05-09"},  // between start and end
                          Case{"2026/06/05-09", "2026/06/05-09"},  // at the end
                          Case{"2026/06/07-12", "2026/06/07-12"}}) {
        // The corrected date is written back into this data, so a caller has to store the bet from
        // the data after the check, not from a copy made before it.
        BetDialogData data = terms("x", "2026/06/03-09", "2026/06/05-09", c.settlement);
        EXPECT_TRUE(checkBetTerms(data, false, kNow, nullptr).empty()) << c.settlement;
        EXPECT_STREQ(data.settlementDate.text, c.stored) << c.settlement;
    }
}

// Leading blanks and a single sign are taken, then digits up to the first other character. "1 2"
// gives 1, and "--2" gives 0 because the second sign stands where a digit should be. Text without
// digits also gives 0, which the limits on odds and outcomes then refuse.
TEST(BetTerms, WholeNumbersReadAsFarAsTheirDigitsGo) {
    struct Case {
        const char* text;
        int value;
    };
    for (const Case& c :
         {Case{" 1", 1}, Case{"3", 3}, Case{"  -1", -1}, Case{"+12x", 12}, Case{"abc", 0},
          Case{"", 0}, Case{"-", 0}, Case{"1 2", 1}, Case{"--2", 0}, Case{"9999999", 9999999}}) {
        // The size passed includes the terminator, hence the + 1.
        EXPECT_EQ(parseWholeNumber(c.text, std::strlen(c.text) + 1), c.value) << c.text;
    }
}

// Each side is checked in turn with the other one valid. Text such as "x" needs no message of its
// own, since it reads as 0 and falls below the minimum of 1.
TEST(BetTerms, FixedOddsBelowOneAreRefused) {
    EXPECT_TRUE(checkFixedOdds(3, 2, nullptr).empty());
    for (const char* text : {"0", "-1", "x"}) {
        const int value = parseWholeNumber(text, std::strlen(text) + 1);
        EXPECT_EQ(checkFixedOdds(value, 2, nullptr), Messages{"Odds values cannot less than 1."})
            << text;
        EXPECT_EQ(checkFixedOdds(3, value, nullptr), Messages{"Odds values cannot less than 1."})
            << text;
    }
    const FixedOddsData shown = fixedOddsOf(3, 2);
    EXPECT_STREQ(shown.forText, "3");
    EXPECT_STREQ(shown.against, "2");
}

// Copying at most one byte less than each field into zeroed data leaves the last byte zero, so
// both texts are terminated even when the argument is too long.
PoolSizeData poolFields(const char* outcomes, const char* stake, uint16_t options = 0) {
    PoolSizeData data{};
    std::strncpy(data.outcomes, outcomes, sizeof data.outcomes - 1);
    std::strncpy(data.stake, stake, sizeof data.stake - 1);
    data.options = options;
    return data;
}

// A pool keeps its number of outcomes in oddsFor and its stake in totalAgainst. The stake is
// rounded to cents before it is judged: 0.004 becomes 0.00 and is refused, 0.005 becomes 0.01 and
// passes. Too large a stake gets the message naming both bounds, even 1e39, which lies beyond a
// float.
TEST(BetTerms, PoolLimits) {
    const std::string outcomes = "Outcomes cannot be less than 2 or more than 365.";
    const std::string stake = "Bet must be greater than or equal to $0.01.";
    const std::string wide = "Bet must lie between $0.01 and $9,999.99.";
    struct Case {
        const char* outcomes;
        const char* stake;
        Messages expected;
    };
    BetRecord fresh{};
    fresh.kind = bkPool;
    fresh.oddsFor = 1;
    const PoolSizeData shown = poolSizeOf(fresh);
    EXPECT_STREQ(shown.outcomes, "1");
    EXPECT_STREQ(shown.stake, "0.00   ");
    for (const Case& c :
         {Case{"2", "0.01", {}}, Case{"365", "5", {}}, Case{"1", "0.01", {outcomes}},
          Case{"366", "0.01", {outcomes}}, Case{"12", "0.004", {stake}},
          Case{"12", "0.005", {}},  // a cent, as the stake is shown
          Case{"12", "9999.99", {}}, Case{"12", "10000", {wide}}, Case{"1", "1e39", {outcomes, wide}},
          Case{"1", "0.00   ", {outcomes, stake}}, Case{"12", "-3", {stake}}}) {
        // An accepted case writes into the bet, so each one starts again from the fresh record.
        BetRecord bet = fresh;
        EXPECT_EQ(takePoolSize(poolFields(c.outcomes, c.stake), shown, bet, nullptr), c.expected)
            << c.outcomes << " / " << c.stake;
    }
    BetRecord bet = fresh;
    ASSERT_TRUE(
        takePoolSize(poolFields("12", "0.01", poolMultipleBettors), shown, bet, nullptr).empty());
    EXPECT_EQ(bet.oddsFor, 12);
    EXPECT_EQ(bet.totalAgainst, 0.01f);
    EXPECT_EQ(bet.flags, boMultipleBettors);
    // The tie goes away from zero, so 2.675 is stored as 2.68 although the nearest double lies
    // slightly below it.
    ASSERT_TRUE(takePoolSize(poolFields("12", "2.675"), shown, bet, nullptr).empty());
    EXPECT_EQ(bet.totalAgainst, 2.68f);
}

// The stored form swaps the carriage return for a blank, so the length doesn't change: 20
// characters typed, 20 stored, then 108 zeros. Loading turns the blank and line feed back into the
// memo's line end and keeps the blank typed at the end of the text.
TEST(BetTerms, ProposedLinesEndInABlankAndALineFeedAndComeBackAsTheMemoHadThem) {
    const BetDialogData typed = terms("It rains\r\non Sunday ", "", "", "");
    BetRecord bet{};
    // Filling the field with a letter first shows that storing clears the rest of it; without
    // that, the tail of a longer earlier text would remain.
    std::memset(bet.proposition, 'z', sizeof bet.proposition);
    storeProposition(typed, bet);
    EXPECT_EQ(std::string(bet.proposition, sizeof bet.proposition),
              std::string("It rains \non Sunday ") + std::string(108, '\0'));

    BetDialogData loaded{};
    loadProposition(bet, loaded);
    EXPECT_EQ(loaded.propositionLength, typed.propositionLength);
    EXPECT_EQ(std::string(loaded.proposition, loaded.propositionLength), "It rains\r\non Sunday ");

    // A text of the full size keeps its last character and gets no terminator, so the stored field
    // can't be read as an ordinary C string.
    const std::string full(kPropositionSize, 'p');
    storeProposition(terms(full.c_str(), "", "", ""), bet);
    EXPECT_EQ(std::string(bet.proposition, kPropositionSize), full);
    EXPECT_EQ(bet.reserved[0], 0);
}

// Access replaces only its own flags: boSecret gives way to boPrivate while boMultipleOutcomes
// survives. The referee comes from the argument and the author is left as it was. The odds
// arguments count for fixed bets and pools, but a floating bet gets 1 to 1 whatever is passed.
TEST(BetTerms, KindOddsAndAccessGoIntoTheBet) {
    BetRecord bet{};
    bet.kind = bkFixed;
    bet.oddsFor = 3;
    bet.oddsAgainst = 2;
    bet.flags = boMultipleOutcomes | boSecret;
    bet.author = 4;
    BetDialogData data = terms("x", "2026/06/03-09", "2026/06/04-09", "2026/06/04-09");
    data.odds = bkFloating;
    data.access = accessPrivate;
    applyBetTerms(data, 3, 2, 7, bet);
    EXPECT_EQ(bet.kind, bkFloating);
    EXPECT_EQ(bet.oddsFor, 1);  // editing into floating odds leaves 1 to 1
    EXPECT_EQ(bet.oddsAgainst, 1);
    EXPECT_EQ(bet.flags, boPrivate | boMultipleOutcomes);
    EXPECT_EQ(bet.referee, 7);
    EXPECT_EQ(bet.author, 4);

    data.odds = bkFixed;
    applyBetTerms(data, 3, 2, 7, bet);
    EXPECT_EQ(bet.oddsFor, 3);
    EXPECT_EQ(bet.oddsAgainst, 2);

    // A pool's stake is no money against once the bet becomes another kind.
    bet.kind = bkPool;
    bet.oddsFor = 12;
    bet.totalAgainst = 5.0f;
    data.odds = bkEven;
    applyBetTerms(data, 12, 1, 7, bet);
    EXPECT_EQ(bet.totalAgainst, 0.0f);
    data.odds = bkPool;
    applyBetTerms(data, 12, 1, 7, bet);
    EXPECT_EQ(bet.oddsFor, 12);
    EXPECT_EQ(bet.oddsAgainst, 1);
}

// The last argument is the bet as it stood when wagers were placed on it, or null when nothing
// binds the odds. Against it a changed kind, changed odds or changed pool size is refused, while
// access and the pool's options may still change.
TEST(BetTerms, OnceWagersArePlacedTheOddsStay) {
    const Messages refused{kWagersPlacedMessage};
    BetRecord fixed{};
    fixed.kind = bkFixed;
    fixed.oddsFor = 3;
    fixed.oddsAgainst = 2;

    BetDialogData data = termsOfBet(fixed);
    // The zeroed record has no proposition or valid dates, so these are filled in to leave the
    // odds as the only possible cause of a message.
    std::memcpy(data.proposition, "x", 1);
    data.propositionLength = 1;
    data.startDate = bets::stampFromText("2026/06/03-09");
    data.endDate = data.settlementDate = bets::stampFromText("2026/06/04-09");
    data.access = accessPrivate | accessSecret;  // access stays free
    EXPECT_TRUE(checkBetTerms(data, true, kNow, &fixed).empty());
    data.odds = bkEven;
    EXPECT_EQ(checkBetTerms(data, true, kNow, &fixed), refused);
    EXPECT_TRUE(checkBetTerms(data, true, kNow, nullptr).empty());

    EXPECT_TRUE(checkFixedOdds(3, 2, &fixed).empty());
    EXPECT_EQ(checkFixedOdds(3, 1, &fixed), refused);
    // The range message comes first and doesn't suppress the refusal for placed wagers.
    EXPECT_EQ(checkFixedOdds(0, 2, &fixed),
              (Messages{"Odds values cannot less than 1.", refused[0]}));

    BetRecord pool{};
    pool.kind = bkPool;
    pool.oddsFor = 12;
    // The field shows 0.33 for this stake. Text that is still as shown counts as unchanged, so the
    // bet keeps 0.333; reading the field back would give 0.33, which differs from the stored stake
    // though nobody typed anything.
    pool.totalAgainst = 0.333f;  // more exact than the field shows
    const PoolSizeData shown = poolSizeOf(pool);
    BetRecord bet = pool;
    PoolSizeData typed = shown;
    typed.options = poolMultipleOutcomes;  // the options stay free
    EXPECT_TRUE(takePoolSize(typed, shown, bet, &pool).empty());
    EXPECT_EQ(bet.totalAgainst, 0.333f);
    EXPECT_EQ(bet.flags, boMultipleOutcomes);
    // Changing either field alone is enough: 13 outcomes with the stake as shown, then 12 outcomes
    // with 0.34.
    EXPECT_EQ(takePoolSize(poolFields("13", shown.stake), shown, bet, &pool), refused);
    EXPECT_EQ(takePoolSize(poolFields("12", "0.34"), shown, bet, &pool), refused);
}

}  // namespace
