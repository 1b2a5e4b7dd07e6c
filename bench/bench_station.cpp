/*
 * Drives the application from a queued script and collects the time of each key. Script methods
 * only append steps to the memory backend; the steps play when the application reads its events,
 * during construction for the login and in run() for the rest. Failed checks gather in the
 * station's problem list, which the caller empties after a run.
 */
#include "bench/bench_station.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/session.h"
#include "bench/bench_data.h"
#include "common/setup_record.h"
#include "platform/system.h"

namespace bench {

Script& Script::key(uint16_t code) {
    screen_.key(code).pause();
    return *this;
}

Script& Script::alt(char c) {
    screen_.alt(c).pause();
    return *this;
}

Script& Script::command(uint16_t cmd) {
    screen_.command(cmd).pause();
    return *this;
}

Script& Script::type(const std::string& text) {
    // Sent singly so that each character gets its own pause: "Bob" makes three keys and three
    // pauses.
    for (char c : text) screen_.type(std::string(1, c)).pause();
    return *this;
}

Script& Script::expect(const std::string& text) {
    // The check runs after this Script, often a temporary, is gone, so it captures the station's
    // list and not this.
    std::vector<std::string>& problems = problems_;
    screen_.check([&problems, text](const MemoryBackend& shown) {
        if (shows(shown, text)) return;
        problems.push_back("\"" + text + "\" did not show on the screen:\n" + shown.text());
    });
    return *this;
}

bool shows(const MemoryBackend& screen, const std::string& text) {
    for (int y = 0; y < screen.size().y; ++y) {
        if (screen.find(y, text) >= 0) return true;
    }
    return false;
}

Station::Station(const std::string& player) {
    std::filesystem::copy(benchDataDirectory(), dir.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
    useDataDirectory(dir.path());
    loadSetup();
    // Queued before the application exists, because its constructor consumes the login.
    screen.type(player + "\n" + kPassword + "\n");
    platform::setExitInterceptor([this](int status) {
        std::fprintf(stderr, "the program ended with status %d at:\n%s\n", status,
                     screen.text().c_str());
        std::exit(1);
    });
    app = std::make_unique<TBettingApp>(&timer);
    if (!screen.scriptDone()) problems.push_back("the login did not reach the main screen");
    // Drops the login's times, so the first run() starts with its own keys.
    timer.takeTimes();
}

Station::~Station() {
    // Destroyed before the session it ran on is reset.
    app.reset();
    resetSessionForTests();
}

std::vector<KeyTime> Station::run() {
    screen.command(cmQuit);
    app->run();
    if (!screen.scriptDone() || screen.fallbackCount() > 0) {
        problems.push_back("the program left its loop before its script ended:\n" + screen.text());
    }
    return timer.takeTimes();
}

std::string Station::takeProblem() {
    std::string first = problems.empty() ? "" : problems.front();
    problems.clear();
    return first;
}

}  // namespace bench
