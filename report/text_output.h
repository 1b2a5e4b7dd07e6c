// The reports as text for people, one UTF-8 string each; the caller fits it to the terminal.
#pragma once

#include <string>
#include <vector>

#include "report/origin.h"
#include "report/reports.h"

namespace report {

std::string standingsText(const std::vector<StandingRow>& rows, const Origin& origin);
// title: "Open bets" or "Settled bets".
std::string betsText(const std::string& title, const std::vector<BetRow>& rows,
                     const Origin& origin);
std::string statementText(const Statement& statement, const Origin& origin);

}  // namespace report
