// The setup file, the names file and the players' money.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "accounts/player_record.h"
#include "check/report.h"

namespace check {

// The accounts whose ids are known: the records the names file holds, up to its count.
struct Players {
    std::vector<PlayerRecord> records;  // unscrambled, by id
    int count() const { return static_cast<int>(records.size()); }
    bool known(int id) const { return id >= 0 && id < count(); }
};

// Money one player has at stake in unsettled bets, and those bets.
struct OpenStake {
    double amount = 0;
    std::vector<int> bets;
};
using OpenStakes = std::map<int, OpenStake>;  // by player id

// The setup record must be whole: a short file leaves part of it to chance at every read.
void checkSetup(std::span<const uint8_t> bytes, Report& report);

// Checks the count, the file's length and each record; returns the records of known ids.
Players checkNames(std::span<const uint8_t> bytes, Report& report);

// Each player's staked must equal his open stakes; adds up the money of all accounts.
void checkMoney(const Players& players, const OpenStakes& stakes, Report& report);

// Whether two sums of money agree within what single-precision bookings lose: half a cent
// plus one part in 50,000 of the larger amount.
bool sameMoney(double a, double b);

}  // namespace check
