// JSON as the console programs print it, with nlohmann-json: one object on one line.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace check {

// json on one line with a line feed, in UTF-8; bytes of a string that are no UTF-8 (a
// directory's name can hold any) come out as U+FFFD.
std::string jsonLine(const nlohmann::ordered_json& json);

// An amount of money to the cent, as its JSON number.
double toCents(double amount);

}  // namespace check
