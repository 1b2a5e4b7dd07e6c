/*
 * Drives a program through the tmux command line: operations on the session fork a short-lived
 * tmux client, and its output or exit status is the answer. The constructor makes a temporary
 * directory, then starts server and session in one call, handing the runner the path of a status
 * file in that directory. Waits for text poll the captured screen; the wait for the exit polls the
 * status file instead, because the pane outlives the program. The destructor stops the server
 * before it removes the directory.
 */
#include "tests/e2e/tmux_harness.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kPollInterval = std::chrono::milliseconds(20);

struct Result {
    int status = -1;  // exit status, -1 when tmux could not run
    std::string out;
};

// Runs tmux with args and collects its standard output; no shell is involved.
Result runTmux(const std::vector<std::string>& args) {
    int out[2];
    // Close-on-exec drops both pipe ends in the child, while the copy on its standard output
    // stays. A write end left open in a long-lived process could keep the read loop below from
    // ever seeing end of file.
    if (::pipe2(out, O_CLOEXEC) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        if (null >= 0) ::dup2(null, STDIN_FILENO);
        // The server takes its locale from the first client; nested use is fine on a private
        // server.
        ::unsetenv("LC_ALL");
        ::unsetenv("TMUX");
        ::setenv("LANG", "C.UTF-8", 1);
        std::vector<char*> argv;
        static char tmux[] = "tmux";
        argv.push_back(tmux);
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(out[1]);
    Result r;
    if (pid < 0) {
        ::close(out[0]);
        return r;
    }
    char buf[4096];
    // The pipe is drained before waitpid: a child blocked on a full pipe would never exit. A read
    // cut short by a signal is repeated.
    for (;;) {
        const ssize_t n = ::read(out[0], buf, sizeof buf);
        if (n > 0) {
            r.out.append(buf, static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(out[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A failed exec arrives as the child's 127, a tmux killed by a signal as -1; callers only
    // compare with 0.
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// The pid separates test processes running at once, the counter the sessions within one: process
// 4321 uses wg-e2e-4321-0, then wg-e2e-4321-1.
std::string uniqueSocket() {
    static std::atomic<int> counter{0};
    return "wg-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
}

}  // namespace

bool TmuxSession::available() {
    return runTmux({"-V"}).status == 0;
}

TmuxSession::TmuxSession(const Options& options) : socket_(uniqueSocket()) {
    char dir[] = "/tmp/wg-e2e-XXXXXX";
    // Leaves started_ false and tempDir_ empty, which the destructor takes as nothing to remove.
    if (!::mkdtemp(dir)) return;
    tempDir_ = dir;
    statusFile_ = tempDir_ + "/status";
    // One tmux call: the options are in force before the program starts.
    std::vector<std::string> args = {"-u", "-L", socket_, "-f", "/dev/null", "start-server"};
    // A ";" that is an argument of its own separates tmux commands; with no shell it needs no
    // escaping.
    args.insert(args.end(), {";", "set-option", "-g", "default-terminal", "tmux-256color"});
    args.insert(args.end(), {";", "set-option", "-g", "remain-on-exit", "on"});
    args.insert(args.end(), {";", "new-session", "-d", "-s", "main"});
    args.insert(args.end(), {"-x", std::to_string(options.width)});
    args.insert(args.end(), {"-y", std::to_string(options.height)});
    if (!options.workDir.empty()) args.insert(args.end(), {"-c", options.workDir});
    std::map<std::string, std::string> env = {{"LANG", "C.UTF-8"}, {"ESCDELAY", "25"}};
    // Assignment lets a test's value replace the default of the same name.
    for (const auto& [name, value] : options.env) env[name] = value;
    for (const auto& [name, value] : env) args.insert(args.end(), {"-e", name + "=" + value});
    // The "--" keeps tmux from reading the program's own dashed arguments as options of
    // new-session.
    args.insert(args.end(), {"--", PANE_RUNNER, statusFile_, options.program});
    args.insert(args.end(), options.args.begin(), options.args.end());
    started_ = runTmux(args).status == 0;
}

TmuxSession::~TmuxSession() {
    // Asked before kill-server, since no server answers afterwards. An empty answer becomes 0,
    // which skips the wait below.
    const int runner =
        std::atoi(tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"}).c_str());
    runTmux({"-L", socket_, "kill-server"});
    // The hang-up ends the program; wait until the runner has written its status, so that
    // nothing is left behind.
    const auto deadline = Clock::now() + std::chrono::seconds(5);
    // Signal 0 only tests that the process exists.
    while (runner > 0 && ::kill(runner, 0) == 0 && Clock::now() < deadline &&
           !std::ifstream(statusFile_)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (!tempDir_.empty()) {
        ::unlink(statusFile_.c_str());
        ::unlink((statusFile_ + ".tmp").c_str());
        ::rmdir(tempDir_.c_str());
    }
}

std::string TmuxSession::tmux(std::vector<std::string> args) {
    args.insert(args.begin(), {"-u", "-L", socket_});
    return runTmux(args).out;
}

void TmuxSession::type(const std::string& text) {
    // "--": a text such as "-5" is typed, not read as an option.
    tmux({"send-keys", "-t", "main", "-l", "--", text});
}

void TmuxSession::press(std::initializer_list<std::string> keys) {
    for (const auto& key : keys) tmux({"send-keys", "-t", "main", key});
}

std::string TmuxSession::screen() {
    return tmux({"capture-pane", "-p", "-t", "main"});
}

// Looks before it checks the deadline, so even a zero timeout examines one screen. Rows are
// separated by newlines, so text that wraps onto a second row is not matched.
bool TmuxSession::waitFor(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (screen().find(text) != std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

// Returns true at once when text has not appeared yet, so wait for it to show first.
bool TmuxSession::waitForGone(const std::string& text, std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        if (screen().find(text) == std::string::npos) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(kPollInterval);
    }
}

std::optional<int> TmuxSession::waitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    for (;;) {
        std::ifstream in(statusFile_);
        std::string how;
        int number = 0;
        // A file not there yet or without both fields fails the extraction and is polled again.
        // "signal 15" gives 143; after another word the number is returned unchanged.
        if (in >> how >> number) return how == "signal" ? 128 + number : number;
        if (Clock::now() >= deadline) return std::nullopt;
        std::this_thread::sleep_for(kPollInterval);
    }
}

void TmuxSession::sendSignal(int sig) {
    // The pane's process is pane_runner, which passes the signal on.
    const std::string pid = tmux({"display-message", "-p", "-t", "main", "#{pane_pid}"});
    // A pid of 0 would signal the test's own process group.
    if (const int n = std::atoi(pid.c_str()); n > 0) ::kill(n, sig);
}

std::string TmuxSession::terminalModes() {
    std::string modes = tmux({"display-message", "-p", "-t", "main",
                              "#{alternate_on}#{cursor_flag}#{mouse_any_flag}#{mouse_button_flag}"
                              "#{mouse_standard_flag}#{mouse_sgr_flag}"});
    while (!modes.empty() && modes.back() == '\n') modes.pop_back();
    return modes;
}

void TmuxSession::resize(int width, int height) {
    tmux(
        {"resize-window", "-t", "main", "-x", std::to_string(width), "-y", std::to_string(height)});
}
