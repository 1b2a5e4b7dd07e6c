/*
 * Turns a bet record into the sentences of the display, reading only its arguments and changing
 * nothing. Several fields change meaning with the kind: in a pool, oddsFor is the number of
 * outcomes, totalAgainst the price of one bet, totalFor the money placed in all, and oddsAgainst
 * the outcome named once it is settled. The display gives each returned sentence its own row, so
 * the length of the vectors decides how far down the wager controls start.
 */
#include "wagering/bet_display_texts.h"

#include <cstring>

#include "platform/printf_text.h"
#include "tui/static_text.h"

using platform::printfText;

namespace {

constexpr size_t kCategoryNameWidth = 26;
constexpr int kHourAt = 11;

const char* hourOf(const bets::DateStamp& stamp) {
    return stamp.text + kHourAt;
}

double money(float amount) {
    return static_cast<double>(amount);
}

}  // namespace

std::string betHeading(const BetRecord& bet, std::string_view categoryName,
                       const char* authorLine) {
    // A string_view need not end in a zero byte, which %s relies on, hence the copy.
    const std::string name(categoryName);
    return kCentreText +
           printfText("%s %s %s #%d by %.24s.", (bet.flags & boPrivate) ? "Private" : "Public",
                      bet.kind == bkPool ? "pool" : "bet", name.c_str(), bet.number, authorLine);
}

std::string wagerPeriodText(const BetRecord& bet) {
    return printfText("Bets may be placed from %.2s:00 %.10s to %.2s:00 %.10s.",
                      hourOf(bet.startDate), bet.startDate.text, hourOf(bet.endDate),
                      bet.endDate.text);
}

std::string settlementText(const BetRecord& bet, const char* refereeLine) {
    return printfText("The bet will be settled on %.2s:00 %.10s by %.24s.",
                      hourOf(bet.settlementDate), bet.settlementDate.text, refereeLine);
}

std::string outcomeIntroText(const BetRecord& bet) {
    return bet.kind == bkPool
               ? "Bets are to be placed in support of one of the following outcomes:"
               : "Bets are to be placed in support of or against the following outcome:";
}

std::vector<std::string> oddsSentences(const BetRecord& bet) {
    const int a = bet.oddsFor;
    const int b = bet.oddsAgainst;
    switch (bet.kind) {
        case bkEven:
            return {"The fixed odds for this bet are even.  A winning bet of",
                    "$1.00 for or against will return $2.00."};
        case bkFixed:
            // The return is the stake plus the other side's: at 3 to 2, $3.00 for or $2.00 against
            // returns $5.00.
            return {printfText("The fixed odds for this bet are %d to %d for.", a, b),
                    printfText("A winning bet for of $%d.00 will return $%d.00.", a, a + b),
                    printfText("A winning bet against of $%d.00 will return $%d.00.", b, a + b)};
        case bkFloating: {
            std::vector<std::string> s{"The odds for this bet float according to the amount bet."};
            const float f = bet.totalFor;
            const float g = bet.totalAgainst;
            // With either side at zero one of the quotients would divide by zero, so the first
            // sentence then stands alone. With 30.00 for and 10.00 against, $1.00 for returns 10 /
            // 30 + 1 = 1.33 and $1.00 against returns 30 / 10 + 1 = 4.00.
            if (f + g > 0 && f != 0 && g != 0) {
                const long double forReturn = static_cast<long double>(g) / f + 1;
                const long double againstReturn = static_cast<long double>(f) / g + 1;
                s.push_back(printfText("Currently a winning bet of $1.00 for will return $%.2Lf",
                                       forReturn));
                s.push_back(printfText("while a winning bet against of $1.00 will return $%.2Lf.",
                                       againstReturn));
            }
            return s;
        }
        case bkPool:
            return {printfText("Each bet is $%.2f.  There are %d possible outcomes.",
                               money(bet.totalAgainst), a),
                    (bet.flags & boMultipleOutcomes) ? "You may select more than one outcome."
                                                     : "You may select only one outcome.",
                    (bet.flags & boMultipleBettors) ? "Multiple bettors are allowed per outcome."
                                                    : "Only one bettor is allowed per outcome."};
        default:
            return {};
    }
}

std::vector<std::string> totalsSentences(const BetRecord& bet, uint16_t reservedSlots) {
    // slotCount includes reserved slots, which hold no wager yet: 7 slots with 2 against and 1
    // reserved leave 4.
    const int n = bet.slotCount - bet.againstCount - reservedSlots;
    if (bet.kind == bkPool) {
        return {printfText("%d bets totaling $%.2f have been placed.", n, money(bet.totalFor))};
    }
    std::string against = printfText("and bets against (%d) totaling $%.2f.", bet.againstCount,
                                     money(bet.totalAgainst));
    if (reservedSlots != 0) against += printfText("  Reserved slots = %d.", reservedSlots);
    return {printfText("Bets for (%d) totaling $%.2f have been placed,", n, money(bet.totalFor)),
            against};
}

std::string settledText(const BetRecord& bet) {
    if (bet.kind == bkPool) return printfText("Settled #%d", bet.oddsAgainst);
    const char* result = bet.result == brTrue    ? "True"
                         : bet.result == brFalse ? "False"
                                                 : "Canceled";
    return std::string("Settled ") + result;
}

std::string slotLine(int outcome, int outcomes, uint16_t bets) {
    // With 12 outcomes the width is 2 and outcome 3 reads 03. Equal widths make the sorted slot
    // list run in numeric order, so that a line's index is its outcome number; unpadded, 10 would
    // sort before 2.
    const int width = 1 + (outcomes >= 10) + (outcomes >= 100);
    return printfText("%0*d    %d", width, outcome, bets);
}

std::string categoryName(const char* categoryLine) {
    // Stops at a zero byte if one comes before the 26th character; a name of blanks only comes out
    // empty.
    std::string name(categoryLine, strnlen(categoryLine, kCategoryNameWidth));
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}
