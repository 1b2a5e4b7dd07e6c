/*
 * Makes, compares and checks hour stamps held as fixed-width text, whose zero-padded fields let
 * byte order stand for time order. Typed text passes through stampFromText, then normaliseStamp,
 * then isValidStamp. The first two accept anything, so only the last tells whether the stamp names
 * a real hour.
 */
#include "common/date_stamp.h"

#include <algorithm>
#include <cstdio>

namespace bets {

DateStamp stampOf(const platform::LocalTime& time) {
    DateStamp stamp{};
    // The casts keep each field to its width, whatever a broken clock reports.
    std::snprintf(stamp.text, sizeof stamp.text, "%04u/%02u/%02u-%02u",
                  static_cast<unsigned>(time.year) % 10000, static_cast<unsigned>(time.month) % 100,
                  static_cast<unsigned>(time.day) % 100, static_cast<unsigned>(time.hour) % 100);
    return stamp;
}

DateStamp nowStamp() {
    return stampOf(platform::clock().now());
}

int compareStamps(const char* a, const char* b) {
    for (int i = 0; i < dateStampLength; ++i) {
        auto x = static_cast<unsigned char>(a[i]);
        auto y = static_cast<unsigned char>(b[i]);
        if (x != y) return x < y ? -1 : 1;
        // Both texts end here, so they are equal and the bytes after the NUL do not count.
        if (x == 0) break;
    }
    return 0;
}

DateStamp stampFromText(std::string_view typed) {
    DateStamp stamp{};
    // At most 13 characters are copied into the zeroed field, so the last byte stays NUL. Short
    // input leaves NULs in digit places, which isValidStamp refuses.
    std::copy_n(typed.begin(), std::min<size_t>(typed.size(), dateStampLength), stamp.text);
    return stamp;
}

void normaliseStamp(DateStamp& stamp) {
    stamp.text[4] = '/';
    stamp.text[7] = '/';
    stamp.text[10] = '-';
    stamp.text[13] = '\0';
}

namespace {

// The number written by the characters [from, from + count), or -1 when one is not a digit.
int digitsAt(const char* text, int from, int count) {
    int value = 0;
    for (int i = from; i < from + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // 2000 is a leap year and 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

bool isValidStamp(const DateStamp& stamp) {
    const char* t = stamp.text;
    if (t[4] != '/' || t[7] != '/' || t[10] != '-' || t[13] != '\0') return false;
    const int year = digitsAt(t, 0, 4);
    const int month = digitsAt(t, 5, 2);
    const int day = digitsAt(t, 8, 2);
    const int hour = digitsAt(t, 11, 2);
    // The -1 that digitsAt gives for a non-digit fails these tests too. The month must be checked
    // before daysInMonth uses it as an index.
    if (year < 1 || month < 1 || month > 12 || hour < 0 || hour > 23) return false;
    return day >= 1 && day <= daysInMonth(year, month);
}

}  // namespace bets
