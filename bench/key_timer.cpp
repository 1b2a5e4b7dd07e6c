/*
 * Measures the CPU time a program spends on each key or command of a script. KeyTimer stands
 * between the program's event loop and script_: getEvent starts the clock when it hands out an
 * event and stores the time once the loop has come back from the idle pass that follows. takeTimes
 * hands over the times of one run, and keyFigures joins several runs of the same script into a
 * median per key and a list of the slowest.
 */
#include "bench/key_timer.h"

#include <time.h>

#include <algorithm>
#include <cstdio>

#include "tui/program.h"
#include "tui/window.h"

namespace bench {
namespace {

// Counts this thread's work alone, so time spent blocked while waiting for input adds nothing.
double threadCpuSeconds() {
    timespec t;
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::string keyName(const KeyDownEvent& key) {
    static const struct {
        uint16_t code;
        const char* name;
    } names[] = {{kbTab, "Tab"},        {kbShiftTab, "Shift-Tab"},
                 {kbEnter, "Enter"},    {kbEsc, "Esc"},
                 {kbBack, "Backspace"}, {kbUp, "Up"},
                 {kbDown, "Down"},      {kbLeft, "Left"},
                 {kbRight, "Right"},    {kbPgUp, "PgUp"},
                 {kbPgDn, "PgDn"},      {kbHome, "Home"},
                 {kbEnd, "End"},        {kbIns, "Ins"},
                 {kbDel, "Del"}};
    for (const auto& n : names) {
        if (n.code == key.keyCode) return n.name;
    }
    char text[24];
    // Works by distance from the base code: kbF1 + 2 reads "F3", and below, kbAltBase + 'X' reads
    // "Alt-X". What fits no case is shown as its code in hex.
    if (key.keyCode >= kbF1 && key.keyCode <= kbF12) {
        std::snprintf(text, sizeof text, "F%d", key.keyCode - kbF1 + 1);
    } else if (key.keyCode > kbAltBase && key.keyCode < kbAltBase + 0x80) {
        std::snprintf(text, sizeof text, "Alt-%c", key.keyCode - kbAltBase);
    } else if (key.charCode >= ' ' && key.charCode < 0x7F) {
        std::snprintf(text, sizeof text, "'%c'", key.charCode);
    } else {
        std::snprintf(text, sizeof text, "key 0x%04x", key.keyCode);
    }
    return text;
}

// Where the key goes: the modal window on top, a menu, or the main screen.
std::string place() {
    // dynamic_cast of a null pointer gives null, so an empty theTopView falls through to "main
    // screen"; a top view that is not a TWindow counts as a menu.
    if (auto* window = dynamic_cast<TWindow*>(TView::theTopView)) return window->title;
    return TView::theTopView ? "menu" : "main screen";
}

std::string describe(const TEvent& event) {
    if (event.what == evCommand)
        return place() + ": command " + std::to_string(event.message.command);
    return place() + ": " + keyName(event.keyDown);
}

}  // namespace

// A key goes through three calls: the one that delivers it sets handling, the one that finds no
// event sets idled, and the next one stores the time. The figure thus covers the handling and the
// idle pass after it. A key or command delivered before the script has run dry restarts the clock
// and replaces the label, so the earlier one gets no entry.
bool KeyTimer::getEvent(TEvent& event, int timeoutMs) {
    if (phase_ == Phase::idled) {
        times_.push_back({label_, threadCpuSeconds() - start_});
        phase_ = Phase::none;
    }
    const bool got = script_.getEvent(event, timeoutMs);
    if (got && (event.what == evKeyDown || event.what == evCommand)) {
        // The label is built before the clock is read, which keeps its cost out of the figure.
        label_ = describe(event);
        phase_ = Phase::handling;
        start_ = threadCpuSeconds();
    } else if (!got && phase_ == Phase::handling) {
        phase_ = Phase::idled;
    }
    return got;
}

std::vector<KeyTime> KeyTimer::takeTimes() {
    std::vector<KeyTime> taken;
    // The swap leaves times_ empty, so the next run starts its own list.
    taken.swap(times_);
    return taken;
}

// Takes a copy because nth_element reorders it. For an even count it gives the upper of the two
// middle values: 1, 2, 3, 4 gives 3.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    const auto middle = values.begin() + static_cast<long>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

KeyFigures keyFigures(const std::vector<std::vector<KeyTime>>& runs) {
    KeyFigures figures;
    if (runs.empty()) return figures;
    // The first run sets the number of keys. A run of another length is left out below, since its
    // k-th entry need not be the same key.
    figures.keys = runs.front().size();
    std::vector<KeyTime> perKey;
    std::vector<double> medians;
    for (size_t k = 0; k < figures.keys; ++k) {
        std::vector<double> samples;
        for (const auto& run : runs) {
            if (run.size() == figures.keys) samples.push_back(run[k].seconds);
        }
        perKey.push_back({runs.front()[k].label, median(samples)});
        medians.push_back(perKey.back().seconds);
    }
    // The median over the keys of each key's own median.
    figures.median = median(medians);
    const size_t shown = std::min<size_t>(perKey.size(), 8);
    // Sorts just the slowest keys, at most 8, to the front, so the first of them is also the
    // worst.
    std::partial_sort(perKey.begin(), perKey.begin() + static_cast<long>(shown), perKey.end(),
                      [](const KeyTime& a, const KeyTime& b) { return a.seconds > b.seconds; });
    figures.slowest.assign(perKey.begin(), perKey.begin() + static_cast<long>(shown));
    if (shown > 0) {
        figures.worst = figures.slowest.front().seconds;
        figures.worstLabel = figures.slowest.front().label;
    }
    return figures;
}

}  // namespace bench
