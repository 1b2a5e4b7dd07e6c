/*
 * Translates between a BetRecord and the data of the three bet dialogs, and decides whether typed
 * terms may be stored. The check functions return messages, and an empty list means acceptance. An
 * edit starts from termsOfBet, passes checkBetTerms and the check for its kind of odds, and ends
 * in applyBetTerms, which checks nothing itself. Order matters for a pool: takePoolSize puts the
 * stake in totalAgainst, and applyBetTerms clears that field if it then finds a different kind in
 * the bet.
 */
#include "bets/bet_terms.h"

#include <algorithm>
#include <cstring>

#include "common/amounts.h"
#include "platform/printf_text.h"

const char* const kWagersPlacedMessage =
    "Wagers have been placed: the odds can no longer be changed.";

namespace {

using bets::DateStamp;

// Puts text into a field, cut so that the field's last byte stays NUL.
template <size_t N>
void putField(char (&field)[N], const std::string& text) {
    // Clearing the whole field first supplies the NUL and leaves no old characters behind the
    // text. An 8-byte field keeps at most 7 characters.
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), std::min(text.size(), N - 1));
}

// A text field's characters up to its NUL (or its end).
template <size_t N>
std::string fieldText(const char (&field)[N]) {
    // The length is bounded because a full field may have no NUL.
    return std::string(field, strnlen(field, N));
}

}  // namespace

BetDialogData newBetTerms(const DateStamp& now) {
    BetDialogData data{};
    // Equal dates do not pass checkBetTerms, so the user has to choose a later end date before a
    // new bet is accepted.
    data.startDate = data.endDate = data.settlementDate = now;
    return data;
}

BetDialogData termsOfBet(const BetRecord& bet) {
    BetDialogData data{};
    loadProposition(bet, data);
    if (bet.flags & boPrivate) data.access |= accessPrivate;
    if (bet.flags & boSecret) data.access |= accessSecret;
    // The bk* codes double as radio button numbers, so no mapping is needed.
    data.odds = static_cast<uint16_t>(bet.kind);
    data.startDate = bet.startDate;
    data.endDate = bet.endDate;
    data.settlementDate = bet.settlementDate;
    for (DateStamp* stamp : {&data.startDate, &data.endDate, &data.settlementDate}) {
        // The dates are raw bytes from the file and may lack their NUL; forcing one keeps later
        // text handling inside the field.
        stamp->text[sizeof stamp->text - 1] = '\0';
    }
    return data;
}

std::vector<std::string> checkBetTerms(BetDialogData& data, bool editing, const DateStamp& now,
                                       const BetRecord* lockedOdds) {
    std::vector<std::string> messages;
    if (data.propositionLength == 0) messages.emplace_back("No proposition entered.");
    bool wellFormed = true;
    for (DateStamp* stamp : {&data.startDate, &data.endDate, &data.settlementDate}) {
        // Normalising comes before the validity test and the comparisons below, which rely on the
        // normalised form. It runs for all three dates even after one has proved invalid, and the
        // single flag yields one message however many are wrong.
        bets::normaliseStamp(*stamp);
        wellFormed = wellFormed && bets::isValidStamp(*stamp);
    }
    if (!wellFormed) messages.emplace_back("Dates must be typed as YYYY/MM/DD-HH.");
    if (!(data.startDate < data.endDate)) {
        messages.emplace_back("End date must be later than start date.");
    }
    // A settlement date out of range is moved, not refused. With a start on the 1st and an end on
    // the 10th, the 5th becomes the 10th, while the 12th stays.
    if (!(data.settlementDate > data.startDate) || data.settlementDate < data.endDate) {
        data.settlementDate = data.endDate;
    }
    // Only a new bet must end in the future; one being edited may already have passed its end
    // date.
    if (!editing && !(data.endDate > now))
        messages.emplace_back("End date must be later than now.");
    if (lockedOdds && data.odds != static_cast<uint16_t>(lockedOdds->kind)) {
        messages.emplace_back(kWagersPlacedMessage);
    }
    return messages;
}

// Unreadable text is not reported here: it gives 0, which the minimum checks on odds and outcomes
// then refuse. " -3x" gives -3, and "+-3" gives 0 because only one sign is taken.
int parseWholeNumber(const char* text, size_t size) {
    size_t i = 0;
    while (i < size && text[i] == ' ') ++i;
    bool negative = false;
    if (i < size && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long value = 0;
    // The fields hold at most 7 digits; the bound only keeps longer texts from overflowing.
    for (; i < size && text[i] >= '0' && text[i] <= '9' && value < 100000000; ++i) {
        // The bound is tested before the step, so the largest result is 999,999,999, which fits a
        // 32-bit int.
        value = value * 10 + (text[i] - '0');
    }
    return static_cast<int>(negative ? -value : value);
}

// Takes the texts as they are, so a preset such as " 1" keeps its blank; parseWholeNumber skips it
// when the field is read back.
FixedOddsData fixedOddsFields(const char* forText, const char* againstText) {
    FixedOddsData data{};
    putField(data.forText, forText);
    putField(data.against, againstText);
    return data;
}

FixedOddsData fixedOddsOf(int oddsFor, int oddsAgainst) {
    FixedOddsData data{};
    putField(data.forText, platform::printfText("%d", oddsFor));
    putField(data.against, platform::printfText("%d", oddsAgainst));
    return data;
}

std::vector<std::string> checkFixedOdds(int oddsFor, int oddsAgainst, const BetRecord* lockedOdds) {
    std::vector<std::string> messages;
    if (oddsFor < 1 || oddsAgainst < 1) messages.emplace_back("Odds values cannot less than 1.");
    // Odds equal to the locked ones pass, so the dialog can still be confirmed on a bet with
    // wagers.
    if (lockedOdds && (oddsFor != lockedOdds->oddsFor || oddsAgainst != lockedOdds->oddsAgainst)) {
        messages.emplace_back(kWagersPlacedMessage);
    }
    return messages;
}

// The characters the Pool Size dialog's stake line holds.
constexpr size_t kStakeWidth = sizeof(PoolSizeData::stake) - 1;

PoolSizeData poolSizeOf(const BetRecord& bet) {
    PoolSizeData data{};
    putField(data.outcomes, platform::printfText("%d", bet.oddsFor));
    // The format pads to 8 characters and putField keeps 7: 5 shows as "5.00" with three blanks,
    // and 12345.67 shows as "12345.6".
    putField(data.stake, platform::printfText("%-8.2f", static_cast<double>(bet.totalAgainst)));
    if (bet.flags & boMultipleBettors) data.options |= poolMultipleBettors;
    if (bet.flags & boMultipleOutcomes) data.options |= poolMultipleOutcomes;
    return data;
}

std::vector<std::string> takePoolSize(const PoolSizeData& typed, const PoolSizeData& shown,
                                      BetRecord& bet, const BetRecord* lockedOdds) {
    const int outcomes = parseWholeNumber(typed.outcomes, sizeof typed.outcomes);
    // shown must be the data the dialog was opened with. The texts are compared, not the amounts,
    // because parsing an untouched "12345.6" would change a stored 12345.67.
    const bool stakeTyped = fieldText(typed.stake) != fieldText(shown.stake);
    const double stake = stakeTyped ? parseAmount(fieldText(typed.stake).c_str()) : bet.totalAgainst;
    std::vector<std::string> messages;
    if (outcomes < 2 || outcomes > kMaxPoolOutcomes) {
        messages.emplace_back("Outcomes cannot be less than 2 or more than 365.");
    }
    // The float constant matters: a stake stored as 0.01f is slightly below 0.01 once widened to
    // double, and would be refused against a double constant. The negated form also refuses a NaN.
    if (!(stake >= 0.01f)) {
        messages.emplace_back("Bet must be greater than or equal to $0.01.");
    } else if (stakeTyped && !amountFits(stake, kStakeWidth)) {
        // Only a typed stake is held to the field's width; an untouched one may be wider than the
        // 7 characters shown.
        messages.push_back("Bet must lie between $0.01 and $" +
                           groupedAmount(amountBounds(kStakeWidth).highest) + ".");
    }
    if (lockedOdds && (outcomes != lockedOdds->oddsFor || stakeTyped)) {
        messages.emplace_back(kWagersPlacedMessage);
    }
    // bet is not touched until every check has passed. From here outcomes lies between 2 and 365,
    // so the narrowing below loses nothing.
    if (!messages.empty()) return messages;
    bet.oddsFor = static_cast<int16_t>(outcomes);
    bet.totalAgainst = static_cast<float>(stake);
    // Both options are cleared before the ticked ones are set, so that removing a tick takes
    // effect.
    bet.flags = static_cast<uint8_t>(bet.flags & ~(boMultipleBettors | boMultipleOutcomes));
    if (typed.options & poolMultipleBettors) bet.flags |= boMultipleBettors;
    if (typed.options & poolMultipleOutcomes) bet.flags |= boMultipleOutcomes;
    return messages;
}

void storeProposition(const BetDialogData& data, BetRecord& bet) {
    const size_t length = std::min<size_t>(data.propositionLength, kPropositionSize);
    std::memset(bet.proposition, 0, sizeof bet.proposition);
    // A text of 128 characters fills proposition, bytes 126 to 253, without a NUL. This byte, 254,
    // directly after it, then ends the text.
    bet.reserved[0] = 0;
    // One character replaces one, so the length stays the same: "a", CR, LF, "b" is stored as "a",
    // blank, LF, "b", four characters both ways.
    std::replace_copy(data.proposition, data.proposition + length, bet.proposition, '\r', ' ');
}

void loadProposition(const BetRecord& bet, BetDialogData& data) {
    // The bound stops the count at 128 when the text fills the field.
    const size_t length = strnlen(bet.proposition, kPropositionSize);
    std::memset(data.proposition, 0, sizeof data.proposition);
    std::memcpy(data.proposition, bet.proposition, length);
    // Starts at 1 because each step looks one character back. Only the blank directly before a
    // line feed is turned, so other blanks at the end of a line survive the round trip.
    for (size_t i = 1; i < length; ++i) {
        if (data.proposition[i] == '\n' && data.proposition[i - 1] == ' ') {
            data.proposition[i - 1] = '\r';
        }
    }
    data.propositionLength = static_cast<uint16_t>(length);
}

void applyBetTerms(const BetDialogData& data, int oddsFor, int oddsAgainst, int16_t referee,
                   BetRecord& bet) {
    const auto kind = static_cast<int16_t>(data.odds);
    // The comparison needs the old kind, so it must come before the assignment below. Without the
    // reset, an even bet's money against would be read as the stake of one wager after a change to
    // a pool.
    if (kind != bet.kind) {
        bet.totalFor = 0;
        bet.totalAgainst = 0;
        bet.againstCount = 0;
    }
    bet.kind = kind;
    bet.referee = referee;
    bet.flags = static_cast<uint8_t>(bet.flags & ~(boPrivate | boSecret));
    if (data.access & accessPrivate) bet.flags |= boPrivate;
    if (data.access & accessSecret) bet.flags |= boSecret;
    // 1 to 1 is the setting for even and floating bets, and the base for the others. Fixed odds of
    // 3 to 2 replace both values; a pool of 12 outcomes replaces only oddsFor, giving 12 and 1.
    bet.oddsFor = 1;
    bet.oddsAgainst = 1;
    if (kind == bkFixed) {
        // The narrowing relies on the caller having passed odds that fit 16 bits.
        bet.oddsFor = static_cast<int16_t>(oddsFor);
        bet.oddsAgainst = static_cast<int16_t>(oddsAgainst);
    } else if (kind == bkPool) {
        bet.oddsFor = static_cast<int16_t>(oddsFor);
    }
    bet.startDate = data.startDate;
    bet.endDate = data.endDate;
    bet.settlementDate = data.settlementDate;
    storeProposition(data, bet);
}
