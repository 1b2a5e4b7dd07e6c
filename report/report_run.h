// One run of wg_report: read the data files as one sound moment, make the report asked for,
// and print it or write the page.
#pragma once

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

#include "report/arguments.h"

namespace report {

// The exit status of a run: 0 done; 2 when the files cannot be read, the checks find them
// damaged (their findings on err), the player is unknown or the page cannot be written; 4 when
// a station held the write lock longer than --wait allows.
constexpr int kFailed = 2;
constexpr int kTimedOut = 4;

// Asks for a password with the prompt given: the typed text, or nullopt.
using PasswordAsker = std::function<std::optional<std::string>(const std::string& prompt)>;

// directory: empty, or ending in "/". Text goes to out in the locale's character set (UTF-8,
// else printable ASCII); CSV, JSON and the page are UTF-8. With askPassword (a protected
// install, where the programs are the only door to the files) a statement is shown only to whoever
// types its player's password, checked as the login checks it; refused with status 2 otherwise.
// The page is written with the player's own rights (privilege.h).
int runReport(const Arguments& arguments, const std::string& directory, std::FILE* out,
              std::FILE* err, const PasswordAsker& askPassword = nullptr);

}  // namespace report
