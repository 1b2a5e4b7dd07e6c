/*
 * Checks the setup file, the names file and the players' money, adding what is wrong to the report
 * as findings. checkNames turns the raw bytes into unscrambled records whose index is the player's
 * id. checkMoney then takes those records with the stakes gathered for the same ids, compares the
 * two and adds up the totals, so it has to run after checkNames. A bad figure in one record does
 * not keep the later records from being checked.
 */
#include "integrity/player_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "accounts/names_file.h"
#include "common/amounts.h"
#include "common/scramble.h"
#include "common/setup_record.h"
#include "integrity/snapshot.h"
#include "platform/console_text.h"
#include "platform/little_endian.h"
#include "platform/printf_text.h"

namespace check {

namespace {

// The longest name is 24 characters, so its terminator lies within the first 25 bytes.
constexpr size_t kLongestNameWithEnd = 25;

// The size bounds the scan, so a name without a terminator is cut at the end of its field.
std::string nameOf(const PlayerRecord& record) {
    return platform::cp437ToUtf8Text({record.name, kPlayerNameSize});
}

std::string betList(const std::vector<int>& bets) {
    std::string list;
    for (int bet : bets) list += (list.empty() ? "#" : ", #") + std::to_string(bet);
    return list;
}

// A settled bet whose last stakes of the player add up to rest, newest first; 0 when none.
int unbookedSettlement(const PlayerStakes& stakes, double rest) {
    for (auto bet = stakes.settled.rbegin(); bet != stakes.settled.rend(); ++bet) {
        // Starts again for each bet: stakes of different bets are never added together.
        double last = 0;
        for (auto stake = bet->stakes.rbegin(); stake != bet->stakes.rend(); ++stake) {
            // Runs from the last slot back: stakes of 10, 20 and 5 give 5, 25, 35, so a rest of 25
            // matches at the second step.
            last += *stake;
            if (sameMoney(last, rest)) return bet->bet;
        }
    }
    return 0;
}

// Going through whole cents drops the float's own error before the sums: 0.1f, stored as about
// 0.1000000015, counts as 0.10.
double inCents(float amount) {
    return static_cast<double>(wholeCents(amount)) / 100;
}

}  // namespace

void checkSetup(std::span<const uint8_t> bytes, Report& report) {
    // Only a short file is a finding; extra bytes pass.
    if (bytes.size() < kSetupRecordSize) {
        FileFindings(report, kSetupFile)("setup-short",
                                         "%zu bytes, shorter than the %zu-byte setup record",
                                         bytes.size(), kSetupRecordSize);
    }
}

Players checkNames(std::span<const uint8_t> bytes, Report& report) {
    FileFindings names(report, kNamesFile);
    Players players;
    if (bytes.size() < 2) {
        names("names-short", "%zu bytes, too short for the player count", bytes.size());
        return players;
    }
    const int count = platform::getI16(bytes.data());
    // Whole records only: the division drops a partial one at the end. The size test above keeps
    // the subtraction from wrapping.
    const int held = static_cast<int>((bytes.size() - 2) / kPlayerRecordSize);
    int known = count;
    if (count < 0 || count > kMaxPlayers) {
        names("player-count", "playerCount %d is outside 0..%d", count, kMaxPlayers);
        // The count is of no use here, so the records the file really holds stand in for it, up to
        // the limit.
        known = std::min(held, kMaxPlayers);
    } else if (count > held) {
        names("names-truncated", "playerCount %d, but the file holds only %d whole records", count,
              held);
        known = held;
    } else if (const size_t end = playerRecordOffset(count); bytes.size() > end) {
        names("names-extra", "%zu bytes after the last of the playerCount %d records",
              bytes.size() - end, count);
    }
    for (int id = 0; id < known; ++id) {
        uint8_t plain[kPlayerRecordSize];
        // Unscrambling works in place and the file's bytes are const, hence the copy.
        std::memcpy(plain, bytes.data() + playerRecordOffset(id), kPlayerRecordSize);
        unscrambleRecord(plain, kPlayerRecordSize);
        const PlayerRecord record = decodePlayerRecord(plain);
        if (!std::memchr(record.name, '\0', kLongestNameWithEnd)) {
            names("name-unterminated", "player %d: the name has no end within %zu bytes", id,
                  kLongestNameWithEnd);
        }
        if (record.passwordLength > kPasswordSize) {
            names("password-length", "player %d: passwordLength %d is above %zu", id,
                  record.passwordLength, kPasswordSize);
        }
        if (!std::isfinite(record.freeFunds) || !std::isfinite(record.staked)) {
            // When both figures are bad, the text names freeFunds alone.
            names("money-not-finite", "player %d: %s is not a finite number", id,
                  std::isfinite(record.freeFunds) ? "staked" : "freeFunds");
        }
        // Added even after a finding: skipping a record would shift the ids of all later players.
        players.records.push_back(record);
    }
    report.players = known;
    return players;
}

// Stakes must have an entry for each known player, as it is indexed by id without a check.
void checkMoney(const Players& players, const Stakes& stakes, Report& report) {
    FileFindings names(report, kNamesFile);
    for (int id = 0; id < players.count(); ++id) {
        const PlayerRecord& record = players.records[id];
        // Summed as the whole cents each figure stands for, which the bookings keep exact.
        if (std::isfinite(record.freeFunds)) report.freeFunds += inCents(record.freeFunds);
        // checkNames has already reported this one, and an infinity or NaN would spoil the total.
        if (!std::isfinite(record.staked)) continue;
        report.staked += inCents(record.staked);
        const PlayerStakes& player = stakes[id];
        if (sameMoney(record.staked, player.open)) continue;
        std::string text = platform::printfText("player %d (%s): staked %.2f, but ", id,
                                                nameOf(record).c_str(), record.staked);
        if (player.openBets.empty()) {
            text += "he has no open stakes";
        } else {
            text += platform::printfText("his open stakes come to %.2f (bets %s)", player.open,
                                         betList(player.openBets).c_str());
        }
        const double rest = record.staked - player.open;
        // Only a surplus can come from stakes left in staked: with 75 staked and 50 open, the
        // search is for 25. A result of 0 means no match and adds nothing.
        if (const int bet = rest > 0 ? unbookedSettlement(player, rest) : 0) {
            text += platform::printfText(
                "; the %.2f more match his last stakes on settled bet #%d, left unbooked by its "
                "settlement",
                rest, bet);
        }
        // Passed as an argument, not as the format, since a player's name may contain a percent
        // sign.
        names("staked-mismatch", "%s", text.c_str());
    }
}

bool sameMoney(double a, double b) {
    // Around 1000 the margin is 0.005 + 0.02 = 0.025, so 1000.00 and 1000.02 agree but 1000.03
    // does not.
    return std::fabs(a - b) <= 0.005 + std::max(std::fabs(a), std::fabs(b)) / 50000;
}

}  // namespace check
