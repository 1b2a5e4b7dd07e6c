/*
 * Shows the date and time as one line of text. The application's idle calls update, which formats
 * the current time and repaints only on a change; draw just paints the stored text, so it can run
 * at any moment without reading the clock.
 */
#include "app/clock_view.h"

#include <cstdio>

namespace {

// Entry 9 of the application palette (active frame of a blue window): bright white on blue.
constexpr uint8_t kClockColor = 9;
constexpr int kClockWidth = 20;

const char* const kWeekdays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                               "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

TClockView::TClockView(const TRect& bounds)
    : TView(bounds), curText(kClockWidth, ' '), lastText(kClockWidth, ' ') {
    eventMask = 0;
}

void TClockView::draw() {
    TDrawBuffer b;
    const uint8_t color = mapColor(kClockColor);
    b.moveChar(0, ' ', color, size.x);
    b.moveStr(0, curText, color, size.x);
    writeLine(0, 0, size.x, 1, b);
}

void TClockView::update() {
    // curText has to be set before drawView, because draw paints from it. lastText starts as
    // blanks, so the first update always paints.
    curText = clockText(platform::clock().now());
    if (curText != lastText) {
        drawView();
        lastText = curText;
    }
}

std::string clockText(const platform::LocalTime& t) {
    const char* weekday = t.weekday >= 0 && t.weekday < 7 ? kWeekdays[t.weekday] : "???";
    const char* month = t.month >= 1 && t.month <= 12 ? kMonths[t.month - 1] : "???";
    char text[64];
    std::snprintf(text, sizeof text, "%s %s %02d %02d:%02d:%02d %4d", weekday, month, t.day, t.hour,
                  t.minute, t.second, t.year);
    // The fields before the year fill at least 19 characters, so the cut drops the blank and the
    // year.
    return std::string(text, 19);
}
