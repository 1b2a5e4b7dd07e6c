/*
 * Formats times as fixed-width text with the largest unit first, so that comparing bytes from the
 * left also orders the stamps by time.
 */
#include "bets/date_stamp.h"

#include <algorithm>
#include <cstdio>

namespace bets {

// Year 2024, month 3, day 9, hour 7 gives "2024/03/09-07"; the zero padding is what keeps text
// order and time order the same.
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
        if (x == 0) break;
    }
    return 0;
}

DateStamp stampFromText(std::string_view typed) {
    DateStamp stamp{};
    // Longer text is cut; shorter text keeps the zeros set above behind it.
    std::copy_n(typed.begin(), std::min<size_t>(typed.size(), dateStampLength), stamp.text);
    return stamp;
}

void normaliseStamp(DateStamp& stamp) {
    stamp.text[4] = '/';
    stamp.text[7] = '/';
    stamp.text[10] = '-';
    stamp.text[13] = '\0';
}

}  // namespace bets
