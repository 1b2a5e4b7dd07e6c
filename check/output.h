// How wg_check prints what it found: lines for people, or one JSON object for scripts.
#pragma once

#include <cstdio>
#include <string>

#include "integrity/report.h"

namespace check {

// The exit status of a check: 0 sound, 1 an invariant broken, 2 a file could not be read.
int exitStatus(const Report& report);
constexpr int kUnreadable = 2;

// One line per finding ("file: kind: text"), then the money line and the summary line.
void printText(const Report& report, std::FILE* out);
// The same as one JSON object on one line.
void printJson(const Report& report, const std::string& directory, std::FILE* out);
// A failed read as the JSON object of status 2.
void printJsonError(const std::string& message, const std::string& directory, std::FILE* out);

}  // namespace check
