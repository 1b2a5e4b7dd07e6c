#include "platform/system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <utility>

#include "platform/privilege.h"

namespace platform {

namespace {

std::function<void()>& terminalRestorer() {
    static std::function<void()> restore;
    return restore;
}

std::function<void(int)>& exitInterceptor() {
    static std::function<void(int)> intercept;
    return intercept;
}

std::string nonEmptyEnv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Puts the signals the program may have changed back to their defaults in a child before exec:
// ignored signals would stay ignored in the interpreter.
void resetSignalsForChild() {
    for (int sig : {SIGINT, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU, SIGCHLD, SIGWINCH}) {
        ::signal(sig, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
}

// Taken out first, so that a restorer that itself ends the program does not run twice.
void restoreTerminal() {
    if (auto restore = std::exchange(terminalRestorer(), nullptr)) restore();
}

}  // namespace

std::optional<std::string> getEnv(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::string createTempFile(const std::string& dir, int& fd) {
    fd = -1;
    static std::mt19937_64 random{std::random_device{}() ^ static_cast<uint64_t>(::getpid())};
    static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string prefix = dir.empty() ? "./" : dir;
    if (prefix.back() != '/') prefix += '/';
    // Not mkstemp: its files are private to their owner, and other stations must read ours.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        std::string path = prefix + "wg";
        for (int i = 0; i < 6; ++i) path += kChars[random() % (sizeof kChars - 1)];
        path += ".tmp";
        int opened;
        do {
            opened = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        } while (opened < 0 && errno == EINTR);
        if (opened >= 0) {
            fd = opened;
            return path;
        }
        if (errno != EEXIST) break;
    }
    return "";
}

bool isTempFileName(const std::string& name) {
    constexpr size_t kLength = 12;  // "wg", six characters, ".tmp"
    return name.size() == kLength && name.starts_with("wg") && name.ends_with(".tmp") &&
           std::all_of(name.begin() + 2, name.begin() + 8, [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

std::vector<std::string> tempFilesIn(const std::string& dir) {
    std::vector<std::string> names;
    DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!listing) return names;
    while (const dirent* entry = ::readdir(listing)) {
        if (isTempFileName(entry->d_name)) names.emplace_back(entry->d_name);
    }
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    return names;
}

bool renameFile(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool deleteFile(const std::string& path) {
    return ::unlink(path.c_str()) == 0;
}

std::string commandInterpreter() {
    std::string program = nonEmptyEnv("COMSPEC");
    if (program.empty()) program = nonEmptyEnv("SHELL");
    if (program.empty()) program = "/bin/sh";
    return program;
}

int runCommandInterpreter() {
    std::string program = commandInterpreter();

    // The child reports a failed exec through this pipe; a successful exec closes it unseen.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) return -1;

    // Like system(): the interpreter owns the keyboard's interrupt keys while it runs.
    struct sigaction ignore {
    }, oldInt{}, oldQuit{};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    ::sigaction(SIGINT, &ignore, &oldInt);
    ::sigaction(SIGQUIT, &ignore, &oldQuit);

    pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        resetSignalsForChild();
        // The player's shell gets the player's rights only: never the data files' group.
        if (dropProgramGroupInChild()) {
            char* argv[] = {program.data(), nullptr};
            ::execvp(argv[0], argv);
        }
        int error = errno;
        ssize_t ignored = ::write(report[1], &error, sizeof error);
        (void)ignored;
        ::_exit(127);
    }
    ::close(report[1]);

    int status = -1;
    int startError = errno;  // fork's, should it have failed
    if (pid > 0) {
        int error = 0;
        ssize_t n;
        do {
            n = ::read(report[0], &error, sizeof error);
        } while (n < 0 && errno == EINTR);
        int waitStatus = 0;
        pid_t waited;
        do {
            waited = ::waitpid(pid, &waitStatus, 0);
        } while (waited < 0 && errno == EINTR);
        if (n == static_cast<ssize_t>(sizeof error)) {
            startError = error;  // never started
        } else if (waited != pid) {
            startError = errno;
        } else if (WIFEXITED(waitStatus)) {
            status = WEXITSTATUS(waitStatus);
        } else if (WIFSIGNALED(waitStatus)) {
            status = 128 + WTERMSIG(waitStatus);
        }
    }
    ::close(report[0]);
    ::sigaction(SIGINT, &oldInt, nullptr);
    ::sigaction(SIGQUIT, &oldQuit, nullptr);
    errno = startError;
    return status;
}

void exitProgram(int status) {
    if (auto intercept = exitInterceptor()) intercept(status);
    restoreTerminal();
    std::fflush(nullptr);
    std::exit(status);
}

void abortProgram() {
    constexpr int kAborted = 3;
    if (auto intercept = exitInterceptor()) intercept(kAborted);
    // After the restore, so that the text lands on the shell's screen, not on ours.
    restoreTerminal();
    std::fputs("Abnormal program termination\r\n", stderr);
    std::fflush(nullptr);
    std::_Exit(kAborted);
}

void setTerminalRestorer(std::function<void()> restore) {
    terminalRestorer() = std::move(restore);
}

void setExitInterceptor(std::function<void(int status)> intercept) {
    exitInterceptor() = std::move(intercept);
}

}  // namespace platform
