// Short tunes for wg_alarm: the console speaker where there is one, else the terminal bell.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace platform {

// A tone of frequency Hz (0 for none), then a pause of durationMs.
struct ToneStep {
    int frequency;
    int durationMs;
    bool operator==(const ToneStep&) const = default;
};

class Tone {
public:
    virtual ~Tone() = default;
    // Plays the steps in order, then switches the speaker off.
    virtual void playTune(std::span<const ToneStep> tune) = 0;
};

// The speaker's timer counter for a frequency (1193181 / frequency), or 0 below 19 Hz, whose
// counter would not fit the timer's 16 bits: such a step leaves the speaker as it is.
int speakerCounter(int frequency);

// Silent: nothing. Otherwise the console's tone ioctl when the controlling terminal is a Linux
// virtual console, else one bell per tune on the controlling terminal (never standard output),
// else nothing.
std::unique_ptr<Tone> makeTone(bool silent);

// Records the tunes instead of playing them, and never sleeps.
class RecordingTone : public Tone {
public:
    void playTune(std::span<const ToneStep> tune) override {
        tunes.emplace_back(tune.begin(), tune.end());
    }
    std::vector<std::vector<ToneStep>> tunes;
};

}  // namespace platform
