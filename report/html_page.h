// The page for posting: one self-contained HTML document (CSS inline, no scripts, nothing
// fetched) with the standings, a bar chart of them in inline SVG, the open bets and the results,
// laid out to read on a phone as well as on a desktop.
#pragma once

#include <string>
#include <vector>

#include "report/origin.h"
#include "report/reports.h"

namespace report {

// text with &, <, >, " and ' written as character references.
std::string htmlEscaped(const std::string& text);

std::string htmlPage(const std::vector<StandingRow>& standings, const std::vector<BetRow>& open,
                     const std::vector<BetRow>& settled, const Origin& origin);

}  // namespace report
