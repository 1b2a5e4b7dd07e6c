// The sentences of the bet display, made from the bet's fields: heading, dates, odds, totals,
// the settled result and the lines of a pool's slot list. Names come in as player lines, of
// which the first 24 characters are shown.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bets/bet_record.h"

// "Private pool Soccer #7 by Ann ..." (centred: it starts with character 3).
std::string betHeading(const BetRecord& bet, std::string_view categoryName, const char* authorLine);
std::string wagerPeriodText(const BetRecord& bet);
std::string settlementText(const BetRecord& bet, const char* refereeLine);
// What the wagers support: one of a pool's outcomes, or the proposition for or against.
std::string outcomeIntroText(const BetRecord& bet);
// One sentence per row; none for an unknown kind.
std::vector<std::string> oddsSentences(const BetRecord& bet);
// n = slotCount - againstCount - reservedSlots wagers for (a pool: wagers in all).
std::vector<std::string> totalsSentences(const BetRecord& bet, uint16_t reservedSlots);
// "Settled #3" for a pool, "Settled True" / "False" / "Canceled" for the other kinds.
std::string settledText(const BetRecord& bet);
// The slot list line of outcome k of a pool with `outcomes` outcomes: k zero-padded to the
// width of the largest number, four blanks, the number of wagers on it.
std::string slotLine(int outcome, int outcomes, uint16_t bets);
constexpr const char* kNoBetLine = " NO BET";

// The name part of a category line (its first 26 characters) without trailing blanks.
std::string categoryName(const char* categoryLine);
