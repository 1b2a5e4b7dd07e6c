// A station without a screen: one player at a time at work on the data directory that WAGORA
// names, through wagora's own operations, each chosen at random from a seed and logged.
//
// The log lines that account for money, which the stress tests add up:
//   open-account ... handed-out=X      an account opened with X dollars of starting money
//   edit-player ... changed=X          an Accounts Manager changed a player's money by X
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "bets/bet_record.h"
#include "tests/stress/station/station_log.h"

class Station {
public:
    Station(int number, uint64_t seed, StationLog& log);

    // Opens the data files, as the first login does, and logs in as a player of the names file
    // (opening the first account when there is none). False when the data directory cannot be
    // used; the reason is logged.
    bool start();
    // From now on only the operations named (wager, create-bet, settle, view, log-in,
    // open-account, edit-bet, change-password, edit-player, create-category) are chosen. False
    // when a name is none of them.
    bool restrictTo(const std::vector<std::string>& names);
    // Runs one operation chosen at random.
    void act();

    void wager();
    void createBet();
    void settle();
    void view();
    void logInAtRandom();
    void openAccount();
    void editBet();
    void changePassword();
    void editPlayer();
    void createCategory();

    // The bet this station shows (holds locked) at the moment, 0 when none.
    static int16_t shownBet();

private:
    int number_;
    std::mt19937_64 random_;
    StationLog& log_;
    int accountsOpened_ = 0;
    int categoriesCreated_ = 0;

    // A whole number in [low, high].
    int between(int low, int high);
    bool chance(int percent);
    std::string randomPassword();

    std::vector<std::string> only_;

    bool logIn(int16_t id);

    // The unsettled bets the category chains reach now, read as the browser reads them: the
    // header without a lock, each chain bounded by the records the file holds.
    std::vector<BetRecord> unsettledBets();
    // One of bets, most often one of the last few.
    int16_t pickBet(const std::vector<BetRecord>& bets);
    // Shows bet n as the browser does: waits a second at most for its lock, then reads it into
    // betBuffer. False (nothing held) when it is in use, or no longer an unsettled bet.
    bool showBet(int16_t n, bool settledToo = false);
    void leaveBet(int16_t n);
    // The browser's slot pass over the bet in betBuffer: the station's tally.
    bool tallyShownBet();
};
