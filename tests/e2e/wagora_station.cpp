/*
 * Plays a station as a user would, by pairing keystrokes with waits for what the screen should
 * show next. Input goes to the tmux session unchecked; the waits keep the two in step, and one
 * that runs out throws ScreenMissing with the screen at that moment.
 */
#include "tests/e2e/wagora_station.h"

#include <cstdlib>
#include <utility>

namespace {

// Overwrites any program or WAGORA the caller set; its arguments, size and other variables stay.
TmuxSession::Options stationOptions(const std::string& dataDir, TmuxSession::Options options) {
    options.program = buildProgram("wagora");
    options.env["WAGORA"] = dataDir;
    return options;
}

// Never returning is what lets expectExit read the status after its empty check.
[[noreturn]] void missing(const std::string& what, TmuxSession& session) {
    throw ScreenMissing(what + "\n" + session.screen());
}

}  // namespace

std::string buildProgram(const std::string& name) {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return std::string(bin ? bin : ".") + "/" + name;
}

WagoraStation::WagoraStation(const std::string& dataDir, TmuxSession::Options options)
    : session_(stationOptions(dataDir, std::move(options))) {
    // A throw from here on still destroys session_, which is already built, so its server is
    // stopped.
    if (!session_.started()) throw ScreenMissing("tmux did not start " + buildProgram("wagora"));
    expect("WAGORA Log In");
}

void WagoraStation::expect(const std::string& text) {
    if (!session_.waitFor(text)) missing("never shown: " + text, session_);
}

void WagoraStation::expectGone(const std::string& text) {
    if (!session_.waitForGone(text)) missing("never gone: " + text, session_);
}

void WagoraStation::expectExit(int status) {
    const std::optional<int> ended = session_.waitForExit();
    if (!ended) missing("the program did not end", session_);
    if (*ended != status) {
        missing("ended with " + std::to_string(*ended) + ", not " + std::to_string(status),
                session_);
    }
}

void WagoraStation::enter(const std::string& text) {
    session_.type(text);
    session_.press({"Enter"});
}

// The password is typed only once its prompt shows, or it could land in the name field. The prompt
// must also go before the amount line counts as a finished login.
void WagoraStation::logIn(const std::string& name, const std::string& password) {
    enter(name);
    expect("Please enter your password:");
    enter(password);
    expectGone("Please enter your password:");
    expect("Amount Available : $");
}

void WagoraStation::openAccount(const std::string& name, const std::string& password,
                                const std::string& question) {
    enter(name);
    expect(question);
    press({"Enter"});
    expect("Please enter a password:");
    enter(password);
    expect("RE-ENTER TO CONFIRM");
    enter(password);
    expectGone("RE-ENTER TO CONFIRM");
    expect("Amount Available : $");
}

void WagoraStation::quit() {
    press({"M-x"});
    expectExit(0);
}
