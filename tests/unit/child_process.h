// Runs a program with fork/exec (never through a shell), standard input from /dev/null.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Variables the child sets (a value) or removes (nullopt) before it runs the program.
using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Starts command[0] (a path, or a name looked up in PATH) with the rest as its arguments and
// standard output and error on the given descriptors. Returns the child's pid.
inline pid_t startProcess(const std::vector<std::string>& command, const EnvChanges& env, int outFd,
                          int errFd) {
    std::vector<std::string> copies(command);
    std::vector<char*> argv;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        for (const auto& [name, value] : env) {
            if (value) {
                ::setenv(name.c_str(), value->c_str(), 1);
            } else {
                ::unsetenv(name.c_str());
            }
        }
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

// The child's exit status, or 128 + the signal's number when a signal ended it.
inline int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

inline std::string readBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

struct ProcessRun {
    int status;
    std::string out;
    std::string err;
};

inline ProcessRun runProcess(const std::vector<std::string>& command, const EnvChanges& env = {}) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = waitForExit(startProcess(command, env, ::fileno(out), ::fileno(err)));
    return {status, readBack(out), readBack(err)};
}
