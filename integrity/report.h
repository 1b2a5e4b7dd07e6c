// What a check of the data files found: one finding per broken invariant, and the figures of
// the summary.
#pragma once

#include <string>
#include <vector>

namespace check {

struct Finding {
    std::string file;  // the data file the invariant belongs to, e.g. "wg_bets.dat"
    std::string kind;  // a fixed word naming the invariant, e.g. "chain-loop"
    std::string text;  // what is wrong, naming records, players and bets; UTF-8
};

// A change a station left half done: the files it wrote and the byte ranges it changed in them,
// which the checks see as they will be once a station undoes it. No ranges: none.
struct UnfinishedChange {
    std::vector<std::string> files;
    size_t ranges = 0;
    // Set when the journal may not be rolled back (an entry naming anything but a data file, a
    // journal that is not a regular file): why, and nothing is undone; a finding of its own.
    std::string damage;

    bool operator==(const UnfinishedChange&) const = default;
};

struct BetCounts {
    int pending = 0;
    int open = 0;
    int closed = 0;
    int settled = 0;
};

struct Report {
    std::vector<Finding> findings;
    int players = 0;
    int categories = 0;
    BetCounts bets;  // the bets the chains reach, by state
    long slots = 0;  // wager slots in use, reserved ones included, over those bets
    int continuationRecords = 0;
    long notices = 0;
    long doneNotices = 0;
    double freeFunds = 0;  // over all accounts; amounts that are not finite are left out
    double staked = 0;
    UnfinishedChange unfinished;  // in the change journal; not a finding
    std::vector<std::string> strays;  // an interrupted compaction's copies; not a finding

    bool sound() const { return findings.empty(); }
};

// A finding that a permitted action can leave behind: a Program Manager's edit of a player's
// "Staked" (a staked-mismatch). The files stay readable and mean what they say.
bool leftByPermittedAction(const Finding& finding);

// Adds the findings of one file to a report, their texts formatted like printf.
class FileFindings {
public:
    FileFindings(Report& report, const char* file) : report_(report), file_(file) {}
    void operator()(const char* kind, const char* format, ...) const
        __attribute__((format(printf, 3, 4)));

private:
    Report& report_;
    const char* file_;
};

}  // namespace check
