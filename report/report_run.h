// One run of wg_report: read the data files as one sound moment, make the report asked for,
// and print it or write the page.
#pragma once

#include <cstdio>
#include <string>

#include "report/arguments.h"

namespace report {

// The exit status of a run: 0 done; 2 when the files cannot be read, the checks find them
// damaged (their findings on err), the player is unknown or the page cannot be written; 4 when
// a station held the write lock longer than --wait allows.
constexpr int kFailed = 2;
constexpr int kTimedOut = 4;

// directory: empty, or ending in "/". Text goes to out in the locale's character set (UTF-8,
// else printable ASCII); CSV, JSON and the page are UTF-8.
int runReport(const Arguments& arguments, const std::string& directory, std::FILE* out,
              std::FILE* err);

}  // namespace report
