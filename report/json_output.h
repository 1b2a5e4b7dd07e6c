// The reports as one JSON object each, in UTF-8 on one line: what the text says, for scripts.
#pragma once

#include <string>
#include <vector>

#include "report/origin.h"
#include "report/reports.h"

namespace report {

std::string standingsJson(const std::vector<StandingRow>& rows, const Origin& origin);
// report: "open" or "settled".
std::string betsJson(const std::string& report, const std::vector<BetRow>& rows,
                     const Origin& origin);
std::string statementJson(const Statement& statement, const Origin& origin);

}  // namespace report
