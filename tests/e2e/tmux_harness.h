// Runs a program in a detached tmux session on a private server, types into it and reads its
// screen. Every wait has a deadline and polls the screen; nothing sleeps for a fixed time.
// The program runs under pane_runner, which records its exit status and then keeps the pane
// as the program left it, so that the screen and the terminal modes can be checked after exit.
#pragma once

#include <chrono>
#include <initializer_list>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TmuxSession {
public:
    struct Options {
        std::string program;  // path, or a name looked up in PATH
        std::vector<std::string> args;
        std::map<std::string, std::string> env;  // added to TERM, LANG and ESCDELAY
        std::string workDir;                     // empty: the current directory
        int width = 80;
        int height = 25;
    };

    // True when tmux can be run; e2e tests skip otherwise.
    static bool available();

    // Starts the program; started() tells whether the session came up.
    explicit TmuxSession(const Options& options);
    ~TmuxSession();  // kills the private server and whatever still runs in it
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    bool started() const { return started_; }

    // Types text as it stands (tmux send-keys -l).
    void type(const std::string& text);
    // Presses named keys one after another: "Enter", "Escape", "F1", "M-x", "Down", "BTab" …
    void press(std::initializer_list<std::string> keys);

    // Waits until text shows on the screen; false when the deadline passes first.
    bool waitFor(const std::string& text,
                 std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // Waits until text is no longer on the screen.
    bool waitForGone(const std::string& text,
                     std::chrono::milliseconds timeout = std::chrono::seconds(10));
    // The visible screen, one line per row, as UTF-8.
    std::string screen();

    // Waits for the program to end and returns its exit status, 128 + the signal's number when
    // a signal ended it (nullopt: still running).
    std::optional<int> waitForExit(std::chrono::milliseconds timeout = std::chrono::seconds(10));

    // Sends a signal to the program.
    void sendSignal(int sig);

    // The pane's terminal modes as tmux sees them: alternate screen, cursor visible, and the
    // mouse modes any, button, standard, SGR ("010000" is a shell's terminal).
    std::string terminalModes();

    // Changes the window's size, as a user resizing the terminal would.
    void resize(int width, int height);

    // Runs one tmux command on this session's server and returns its standard output.
    std::string tmux(std::vector<std::string> args);

private:
    std::string socket_;
    std::string tempDir_;
    std::string statusFile_;
    bool started_ = false;
};
