// Points in time at a resolution of one hour, as the text "YYYY/MM/DD-HH".
#pragma once

#include <compare>
#include <string_view>

#include "platform/clock.h"

namespace bets {

// 13 characters and a NUL, exactly as the 14-byte fields of the records hold it.
struct DateStamp {
    char text[14];
};
static_assert(sizeof(DateStamp) == 14);

constexpr int dateStampLength = 13;

DateStamp stampOf(const platform::LocalTime& time);
// The current hour, from the clock in force.
DateStamp nowStamp();

// Byte-wise order of the texts (unsigned bytes, up to the first NUL or the 13th character);
// for well-formed stamps this is chronological order.
int compareStamps(const char* a, const char* b);
inline std::strong_ordering operator<=>(const DateStamp& a, const DateStamp& b) {
    return compareStamps(a.text, b.text) <=> 0;
}
inline bool operator==(const DateStamp& a, const DateStamp& b) {
    return compareStamps(a.text, b.text) == 0;
}

// A stamp as typed: its first 13 characters, the rest of the field NUL.
DateStamp stampFromText(std::string_view typed);
// Puts "/", "/" and "-" at positions 4, 7 and 10 and a NUL at 13; checks nothing else.
void normaliseStamp(DateStamp& stamp);
// True when a normalised stamp names a real hour: digits in every place, a year from 1, a day
// that its month has (29 February in leap years only) and an hour 00-23.
bool isValidStamp(const DateStamp& stamp);

}  // namespace bets
