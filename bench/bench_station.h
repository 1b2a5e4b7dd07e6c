// A station without a terminal for the benchmarks: wagora's application on the memory backend,
// every key timed (key_timer.h), in a copy of the bench data directory (bench_data.h), and a
// script builder that follows each key with the idle moment a typist leaves.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "bench/key_timer.h"
#include "tests/unit/scratch_dir.h"
#include "tui/memory_backend.h"

namespace bench {

// Keys for the script of a station, each followed by a pause, and check points that note what
// did not show instead of asserting.
class Script {
public:
    Script(MemoryBackend& screen, std::vector<std::string>& problems)
        : screen_(screen), problems_(problems) {}

    Script& key(uint16_t code);
    Script& alt(char c);
    Script& command(uint16_t cmd);
    // One key per character (ASCII; \n Enter, \t Tab, \x1b Esc).
    Script& type(const std::string& text);
    // Notes a problem unless the screen shows text at this point.
    Script& expect(const std::string& text);

private:
    MemoryBackend& screen_;
    std::vector<std::string>& problems_;
};

// True when one of the screen's rows holds the CP437 text.
bool shows(const MemoryBackend& screen, const std::string& text);

class Station {
public:
    // A copy of the bench data directory (the benchmarks may write to it), WAGORA naming it;
    // the application logged in as player with the bench password.
    explicit Station(const std::string& player);
    ~Station();
    Station(const Station&) = delete;
    Station& operator=(const Station&) = delete;

    Script script() { return Script(screen, problems); }
    // Runs the application's event loop through the scripted keys, then the quit that ends it.
    // The keys' times, in order.
    std::vector<KeyTime> run();
    // The first problem noted by the script's check points (empty when none), and forgets them.
    std::string takeProblem();
    const std::string& directory() const { return dir.path(); }

    MemoryBackend screen{80, 25};

private:
    ScratchDir dir;
    KeyTimer timer{screen};
    std::unique_ptr<TBettingApp> app;
    std::vector<std::string> problems;
};

}  // namespace bench
