// How wg_check prints what it found: lines for people, or one JSON object for scripts.
#pragma once

#include <cstdio>
#include <string>

#include "integrity/report.h"

namespace check {

// The exit status of a check: 0 sound, 1 an invariant broken, 2 a file could not be read, 4 a
// station held the write lock longer than --wait allows.
int exitStatus(const Report& report);
constexpr int kUnreadable = 2;
constexpr int kTimedOut = 4;

// A line for a change left unfinished in the journal ("journal: a change left ..."), one for
// each copy an interrupted compaction left, one line per finding ("file: kind: text"), then the money line and the summary line. The texts of
// the findings are UTF-8, printed as they are on a UTF-8 terminal, else as ASCII.
void printText(const Report& report, bool utf8Terminal, std::FILE* out);
// The same as one JSON object on one line, in UTF-8.
void printJson(const Report& report, const std::string& directory, std::FILE* out);
// A failed read as the JSON object of its status (kUnreadable, kTimedOut).
void printJsonError(const std::string& message, const std::string& directory, int status,
                    std::FILE* out);

}  // namespace check
