// A wagora station in a tmux session of its own, as the e2e tests play it. A wait that runs
// out ends the test at once (ScreenMissing, with the screen in the failure), so that one
// missing screen does not cost every later wait its deadline and the failure names the first
// screen that did not come.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "tests/e2e/tmux_harness.h"

// A program of the build under test (the directory WAGORA_BIN_DIR names).
std::string buildProgram(const std::string& name);

// Thrown when a wait runs out; the test fails with its text.
struct ScreenMissing : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class WagoraStation {
public:
    // Starts wagora on dataDir, with what options add (arguments, environment), and waits for
    // its login dialog.
    explicit WagoraStation(const std::string& dataDir, TmuxSession::Options options = {});

    // Waits until text is shown, or gone.
    void expect(const std::string& text);
    void expectGone(const std::string& text);
    // Waits for the program to end with status.
    void expectExit(int status);

    void type(const std::string& text) { session_.type(text); }
    void press(std::initializer_list<std::string> keys) { session_.press(keys); }
    // Types text and presses Enter.
    void enter(const std::string& text);

    // From the login dialog to the main screen: an existing account, or a new one whose
    // question starts with question.
    void logIn(const std::string& name, const std::string& password);
    void openAccount(const std::string& name, const std::string& password,
                     const std::string& question);
    // Alt-X; the program ends with status 0.
    void quit();

    TmuxSession& session() { return session_; }

private:
    TmuxSession session_;
};
