#include "common/amounts.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t kFieldLength = 10;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string startingMoneyText(float amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%-8.2f", static_cast<double>(amount));
    return std::string(text).substr(0, kFieldLength);
}

double parseDecimal(const char* text) {
    const char* p = text;
    while (*p == ' ' || *p == '\t') ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';

    const char* start = p;
    const char* end = p;
    bool digits = false;
    while (isDigit(*end)) ++end, digits = true;
    if (*end == '.') {
        ++end;
        while (isDigit(*end)) ++end, digits = true;
    }
    if (!digits) return 0.0;
    bool tinyExponent = false;
    if (*end == 'e' || *end == 'E') {
        const char* exponent = end + 1;
        bool minus = *exponent == '-';
        if (*exponent == '+' || *exponent == '-') ++exponent;
        if (isDigit(*exponent)) {
            tinyExponent = minus;
            end = exponent;
            while (isDigit(*end)) ++end;
        }
    }
    double value = 0.0;
    if (std::from_chars(start, end, value).ec == std::errc::result_out_of_range) {
        value = tinyExponent ? 0.0 : HUGE_VAL;
    }
    return negative ? -value : value;
}

bool startingMoneyFits(float amount) {
    if (!std::isfinite(amount)) return false;
    char text[64];
    int length = std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount));
    return length > 0 && static_cast<size_t>(length) <= kFieldLength;
}
