// Keystroke to screen, key by key: a screen backend that hands the application the events of a
// memory backend's script and times each key (or command) from the moment the application
// takes it until it asks for the next event after the idle moment that follows: the handling,
// the idle work and the flushes of the screen. The time is the thread's CPU time, which the
// other programs of a busy machine do not inflate. A measured key must be followed by a pause
// in the script; a key that is not is dropped, and the one after it measured instead.
#pragma once

#include <string>
#include <vector>

#include "tui/memory_backend.h"

namespace bench {

struct KeyTime {
    std::string label;  // where the key went and which it was: "Create a Bet: Tab"
    double seconds;
};

class KeyTimer : public ScreenBackend {
public:
    explicit KeyTimer(MemoryBackend& script) : script_(script) {}

    // The keys timed since the last call, in order.
    std::vector<KeyTime> takeTimes();

    TPoint size() const override { return script_.size(); }
    bool hasColors() const override { return script_.hasColors(); }
    void flush(const ScreenBuffer& screen) override { script_.flush(screen); }
    void setCursor(TPoint where, bool visible, bool insertShape) override {
        script_.setCursor(where, visible, insertShape);
    }
    bool getEvent(TEvent& event, int timeoutMs) override;
    void requestRows(int rows) override { script_.requestRows(rows); }
    void suspend() override { script_.suspend(); }
    void resume() override { script_.resume(); }
    void beep() override { script_.beep(); }

private:
    enum class Phase { none, handling, idled };
    MemoryBackend& script_;
    Phase phase_ = Phase::none;
    double start_ = 0;
    std::string label_;
    std::vector<KeyTime> times_;
};

// The per-key figures of a script run many times: each key's median over the runs, then the
// median of those and the worst of them (with its label).
struct KeyFigures {
    double median = 0;
    double worst = 0;
    std::string worstLabel;
    size_t keys = 0;               // keys in one run
    std::vector<KeyTime> slowest;  // the slowest keys, slowest first (at most eight)
};
// runs: the times of each run of the same script. Runs whose length differs from the first
// one's are left out.
KeyFigures keyFigures(const std::vector<std::vector<KeyTime>>& runs);

// Median of the values (0 when empty).
double median(std::vector<double> values);

}  // namespace bench
