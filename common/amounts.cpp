/*
 * Converts money between typed text, floats and whole cents. Text goes through parseAmount, which
 * rounds to a cent; sums go through wholeCents and fromCents, so float errors do not pile up. The
 * field limits are found by formatting candidate floats and measuring the text, because the float
 * nearest a limit may print wider than the limit itself.
 */
#include "common/amounts.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// An exponent's digits, held within a range where every double has already over- or underflowed.
long exponentValue(const char* digits, const char* end) {
    long value = 0;
    for (const char* p = digits; p < end && value < 100000; ++p) value = value * 10 + (*p - '0');
    return value;
}

std::string twoDecimals(float amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(amount));
    return text;
}

// The widest float between start and zero whose two-decimal form fits width characters.
float widestFitting(double start, size_t width) {
    // Stepping towards zero can only shorten the text, so the loop ends at the first float that
    // fits.
    auto amount = static_cast<float>(start);
    while (twoDecimals(amount).size() > width) amount = std::nextafter(amount, 0.0f);
    return amount;
}

}  // namespace

double parseAmount(const char* text) {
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
    long exponent = 0;
    if (*end == 'e' || *end == 'E') {
        const char* e = end + 1;
        const bool minus = *e == '-';
        if (*e == '+' || *e == '-') ++e;
        const char* exponentEnd = e;
        while (isDigit(*exponentEnd)) ++exponentEnd;
        // An "e" without digits after it is ignored: "5e" and "5e+" both read as 5.
        if (exponentEnd > e) exponent = (minus ? -1 : 1) * exponentValue(e, exponentEnd);
    }
    // The number of cents: the same digits with the exponent raised by two, so that the decimal
    // text is rounded once, to the double nearest it, before it is rounded to whole cents.
    const std::string cents = std::string(start, end) + 'e' + std::to_string(exponent + 2);
    double value = 0.0;
    if (std::from_chars(cents.data(), cents.data() + cents.size(), value).ec ==
        std::errc::result_out_of_range) {
        // from_chars leaves value untouched when out of range, so the exponent's sign decides:
        // "1e-400" gives 0 and "1e400" gives HUGE_VAL.
        value = exponent + 2 < 0 ? 0.0 : HUGE_VAL;
    }
    value = std::round(value) / 100.0;
    return negative ? -value : value;
}

float parseMoney(const std::string& text) {
    const double amount = parseAmount(text.c_str());
    if (!(std::fabs(amount) <= FLT_MAX)) return amount < 0 ? -HUGE_VALF : HUGE_VALF;
    return static_cast<float>(amount);
}

int64_t wholeCents(double amount) {
    constexpr double kBound = 1e16;
    if (std::isnan(amount)) return 0;
    const double cents = std::round(amount * 100.0);
    // Clamping comes before the cast, since converting a double outside the range of int64_t is
    // undefined. Two figures at the bound can still be added without overflow.
    return static_cast<int64_t>(std::clamp(cents, -kBound, kBound));
}

float fromCents(int64_t cents) {
    if (cents == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(cents) / 100.0);
}

float addMoney(float a, float b) {
    return fromCents(wholeCents(a) + wholeCents(b));
}

float subtractMoney(float a, float b) {
    return fromCents(wholeCents(a) - wholeCents(b));
}

AmountBounds amountBounds(size_t width) {
    // Width 10 leaves seven digits before the point, hence 10^7 - 0.01; a minus sign takes one of
    // them, hence 10^6 - 0.01 below zero.
    const double highest = std::pow(10.0, static_cast<double>(width) - 3) - 0.01;
    const double lowest = -(std::pow(10.0, static_cast<double>(width) - 4) - 0.01);
    return {widestFitting(lowest, width), widestFitting(highest, width)};
}

bool amountFits(double amount, size_t width) {
    // Written as a negated comparison so that NaN is refused along with infinity.
    if (!(std::fabs(amount) <= FLT_MAX)) return false;
    return twoDecimals(static_cast<float>(amount)).size() <= width;
}

std::string groupedAmount(float amount) {
    std::string text = twoDecimals(amount);
    const size_t digitsStart = text[0] == '-' ? 1 : 0;
    // Works leftwards from the point: "1234567.00" becomes "1234,567.00", then "1,234,567.00".
    // Starting after the minus sign keeps "-123456.00" from becoming "-,123,456.00".
    for (size_t at = text.find('.'); at > digitsStart + 3; at -= 3) text.insert(at - 3, ",");
    return text;
}

std::string startingMoneyText(float amount) {
    char text[64];
    std::snprintf(text, sizeof text, "%-8.2f", static_cast<double>(amount));
    return std::string(text).substr(0, kStartingMoneyWidth);
}
