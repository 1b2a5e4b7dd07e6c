// One run of wg_alarm: show a player's due notices, and with id 0 compact the notice file.
#pragma once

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

// Each notice is printed and marked done in one hold of the notice mutex; its tune and the wait
// for input come after the mutex is released, so no station waits on a player. A notice file
// the player may read but not write is shown all the same, unmarked, and err says why. With
// id 0 the file is then compacted. Returns the exit status, 0.
int runAlarm(const Options& options, const std::string& dataDirectory, Console& console);

}  // namespace alarm_tool
