// One run of wg_alarm: show a player's due notices, and with id 0 compact the notice file.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "alarm/arguments.h"
#include "platform/tone.h"

namespace alarm_tool {

struct Console {
    std::FILE* out;  // the notices
    std::FILE* err;  // what went wrong
    std::FILE* in;   // one character after each notice in wait mode
    platform::Tone& tone;
};

// The byte of wg_journal.dat that wg_alarm alone locks for player id, one a player: the claim
// of a player's notices, held while they are printed and marked.
constexpr uint32_t claimOffset(int16_t id) {
    return 0x10000 + static_cast<uint16_t>(id);
}

// The exit statuses of a run beside 0.
constexpr int kStatusUnusable = 2;  // the data directory cannot be used, a lock was lost
constexpr int kStatusTimedOut = 4;  // another station held the data longer than --wait allows

// A player's notices are printed under a claim of that player (a lock only another run for
// the same player waits for), then each is marked done in a short transaction of its own; its
// tune and the wait for input come after. So no station waits on a player's terminal, two runs
// for one player show each notice once, and a run killed between printing and marking leaves
// the notice to be shown again. A notice file the player may read but not write is shown all
// the same, unmarked, and err says why. With id 0 the file is then compacted. Every wait ends
// after options.waitSeconds. Returns the exit status: 0, kStatusUnusable or kStatusTimedOut (a
// rollback that cannot be written ends the program with status 3).
int runAlarm(const Options& options, const std::string& dataDirectory, Console& console);

// Says on err that the data was not had within the wait, and gives kStatusTimedOut.
int reportTimeout(const Options& options, std::FILE* err);

}  // namespace alarm_tool
