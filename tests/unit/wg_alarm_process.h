// Runs the real wg_alarm of the build with fork/exec, in a data directory of the test's choice.
#pragma once

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

// Starts wg_alarm with args, WAGORA set (or unset), standard input from /dev/null and standard
// output and error on the given descriptors. Returns the child's pid.
inline pid_t startWgAlarm(const std::vector<std::string>& args,
                          const std::optional<std::string>& wagora, int outFd, int errFd) {
    const char* binDir = std::getenv("WAGORA_BIN_DIR");
    std::string program = std::string(binDir ? binDir : ".") + "/wg_alarm";
    std::vector<char*> argv{program.data()};
    std::vector<std::string> copies(args);
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = ::fork();
    if (pid == 0) {
        if (wagora) {
            ::setenv("WAGORA", wagora->c_str(), 1);
        } else {
            ::unsetenv("WAGORA");
        }
        int null = ::open("/dev/null", O_RDONLY);
        ::dup2(null, 0);
        ::dup2(outFd, 1);
        ::dup2(errFd, 2);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

inline int waitForExit(pid_t pid) {
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

struct WgAlarmRun {
    int status;
    std::string out;
    std::string err;
};

inline std::string readBack(std::FILE* file) {
    std::string text;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    std::fclose(file);
    return text;
}

inline WgAlarmRun runWgAlarm(const std::vector<std::string>& args,
                             const std::optional<std::string>& wagora) {
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int status = waitForExit(startWgAlarm(args, wagora, ::fileno(out), ::fileno(err)));
    return {status, readBack(out), readBack(err)};
}
