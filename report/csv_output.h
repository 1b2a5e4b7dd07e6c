// The reports as CSV (RFC 4180): a header row, then one row per player, bet or statement line,
// in UTF-8 with lines ending in CR LF. A bet's wagers are left to the other formats.
#pragma once

#include <string>
#include <vector>

#include "report/reports.h"

namespace report {

// field quoted when it holds a comma, a quote, a carriage return or a line feed, its quotes
// doubled.
std::string csvField(const std::string& field);

std::string standingsCsv(const std::vector<StandingRow>& rows);
std::string betsCsv(const std::vector<BetRow>& rows);
// Rows of three sections: "wager", "result" and "notice".
std::string statementCsv(const Statement& statement);

}  // namespace report
