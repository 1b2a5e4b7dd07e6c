// The terms of a bet as the Create a Bet dialogs carry them, and the rules that accept them.
// Pure functions of plain values; the dialogs (create_bet.cpp) show what they return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "bets/bet_record.h"
#include "common/date_stamp.h"

#pragma pack(push, 1)
// The Create a Bet dialog's data, in the order of its data-carrying controls.
struct BetDialogData {
    uint16_t propositionLength;          // memo
    char proposition[kPropositionSize];  // memo text, lines ending in CR LF
    uint16_t access;                     // check boxes: bit 0 Private, bit 1 Secret
    uint16_t odds;                       // radio buttons: the bk* codes
    bets::DateStamp startDate;           // input lines
    bets::DateStamp endDate;
    bets::DateStamp settlementDate;
};

// The Fixed Odds dialog's data: the against line is inserted first.
struct FixedOddsData {
    char against[5];
    char forText[5];
};

// The Pool Size dialog's data.
struct PoolSizeData {
    char outcomes[8];
    char stake[8];
    uint16_t options;  // bit 0 boMultipleBettors, bit 1 boMultipleOutcomes
};
#pragma pack(pop)

static_assert(sizeof(BetDialogData) == 176);
static_assert(offsetof(BetDialogData, proposition) == 2);
static_assert(offsetof(BetDialogData, access) == 130);
static_assert(offsetof(BetDialogData, odds) == 132);
static_assert(offsetof(BetDialogData, startDate) == 134);
static_assert(offsetof(BetDialogData, endDate) == 148);
static_assert(offsetof(BetDialogData, settlementDate) == 162);
static_assert(sizeof(FixedOddsData) == 10);
static_assert(sizeof(PoolSizeData) == 18);
static_assert(offsetof(PoolSizeData, options) == 16);

enum : uint16_t { accessPrivate = 0x01, accessSecret = 0x02 };
enum : uint16_t { poolMultipleBettors = 0x01, poolMultipleOutcomes = 0x02 };

// The message of a refused change of the odds while real wagers exist.
extern const char* const kWagersPlacedMessage;

// The dialog's data for a new bet (all three dates now) or for the bet being edited.
BetDialogData newBetTerms(const bets::DateStamp& now);
BetDialogData termsOfBet(const BetRecord& bet);

// What a pass over the Create a Bet dialog concludes: the messages in the order they are shown,
// none when the terms are accepted. Normalises the three dates in data and moves the settlement
// date to the end date where it is not after the start or lies before the end. lockedOdds is
// the bet as it was when real wagers exist on it (its kind may not change), else nullptr.
std::vector<std::string> checkBetTerms(BetDialogData& data, bool editing,
                                       const bets::DateStamp& now, const BetRecord* lockedOdds);

// A whole number as the odds and outcome fields are read: leading blanks, one sign, then digits
// up to the first other character; 0 when there are none.
int parseWholeNumber(const char* text, size_t size);

// The Fixed Odds dialog's data for the odds a to b (create mode shows " 1" to " 1").
FixedOddsData fixedOddsFields(const char* forText, const char* againstText);
FixedOddsData fixedOddsOf(int oddsFor, int oddsAgainst);
// Checks odds read from the dialog; lockedOdds as for checkBetTerms.
std::vector<std::string> checkFixedOdds(int oddsFor, int oddsAgainst, const BetRecord* lockedOdds);

// The Pool Size dialog's data for a bet: its outcomes, its stake ("%-8.2f" cut to the field)
// and its two pool options.
PoolSizeData poolSizeOf(const BetRecord& bet);
// Takes the dialog's data into bet (outcomes, stake, options) and returns the messages that
// refuse it. A stake text left as shown keeps the stake stored, so a stake that the field
// cannot show exactly is not changed by looking at it. lockedOdds as for checkBetTerms.
std::vector<std::string> takePoolSize(const PoolSizeData& typed, const PoolSizeData& shown,
                                      BetRecord& bet, const BetRecord* lockedOdds);

// The memo's text with every carriage return turned into a blank, as a proposition stores it,
// and back: the blank before each line feed becomes the carriage return again.
void storeProposition(const BetDialogData& data, BetRecord& bet);
void loadProposition(const BetRecord& bet, BetDialogData& data);

// Fills bet from the dialogs' values: kind, referee, the access flags, the odds, the dates and
// the proposition. Other fields keep their values. A bet whose kind changes starts with no
// totals, since its old totals meant something else (a pool's stake is no money against).
void applyBetTerms(const BetDialogData& data, int oddsFor, int oddsAgainst, int16_t referee,
                   BetRecord& bet);
