// The data directory the benchmarks run on, written by the program's own operations (accounts
// opened, categories created, bets appended, wagers decided and booked as a station does), so
// the files have the layout, the chains and the continuation records real use gives them.
//
// 30,000 public bets of every kind, open from 2000 to 2099:
//   "Browse"    1,000 bets, one in every 30 records of the file, three wagers each;
//   "Crowd"     one even-odds bet with 2,000 wagers (36 continuation records);
//   "Duel"      one even-odds bet without wagers;
//   "Topic 1-6" the rest, round the topics in turn, one in three with two wagers.
// A read.me of 200 lines. Players: Manager (account 0), Ann (the author of every bet), Bob (the
// referee of every bet), Viewer (who wrote no bet and holds no wager: a scan of his own bets
// filters out every bet), and the punters who wager. Every password is "bench".
#pragma once

#include <cstdint>
#include <string>

namespace bench {

constexpr int kBets = 30000;
constexpr int kBrowseBets = 1000;
constexpr int kCrowdSlots = 2000;
constexpr const char* kPassword = "bench";
constexpr const char* kViewer = "Viewer";
// Browse is the first category created, Duel the third; the punters' accounts follow Manager, Ann,
// Bob and Viewer, so Punter 01 is account 4, Punter 02 account 5, and so on.
constexpr int kBrowseCategory = 0;
constexpr int kDuelCategory = 2;
constexpr int16_t kFirstPunter = 4;
// The category selector lists " ** Scan All Categories **" first, then the categories in
// name order: Browse one Down below it, Crowd two.
constexpr int kBrowseDowns = 1;
constexpr int kCrowdDowns = 2;

// Fills dir (created when missing; expected empty) with the data above. Leaves the files closed
// and the program's state as it found it but for the paths. False, with a message on standard
// error, when an operation fails.
bool makeBenchData(const std::string& dir);

// The directory named by WG_BENCH_DATA (run_all.sh makes it once for every benchmark), else a
// directory made here under the system's temporary directory and removed at exit.
std::string benchDataDirectory();

// Builds the paths of the data directory dir as the program does from WAGORA.
void useDataDirectory(const std::string& dir);

}  // namespace bench
