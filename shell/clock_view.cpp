/*
 * Formats a local time as the fixed-width text of the desktop clock.
 */
#include "shell/clock_view.h"

#include <cstdio>

namespace {

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

std::string clockText(const platform::LocalTime& t) {
    const char* weekday = t.weekday >= 0 && t.weekday < 7 ? kWeekdays[t.weekday] : "???";
    const char* month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "???";
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d", weekday, month, t.day,
                  t.hour, t.minute, t.second, t.year);
    // The first 19 characters end with the seconds, so the year is cut off.
    return std::string(text, 19);
}
