/*
 * Prints JSON objects compactly and rounds amounts to cents, halves away from zero: -0.004 gives
 * 0.
 */
#include "integrity/json_text.h"

#include <cmath>

namespace check {

std::string jsonLine(const nlohmann::ordered_json& json) {
    return json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

double toCents(double amount) {
    return std::round(amount * 100) / 100 + 0.0;  // never -0
}

}  // namespace check
