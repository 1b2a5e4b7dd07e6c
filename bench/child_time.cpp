/*
 * Runs a command to its end with its output discarded and returns its exit status, its real time
 * and its CPU time.
 */
#include "bench/child_time.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>

#include "bench/monotonic.h"
#include "tests/unit/child_process.h"

namespace bench {
namespace {

double seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

}  // namespace

ChildTimes runTimed(const std::vector<std::string>& command) {
    ChildTimes times;
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    const double start = monotonicSeconds();
    const pid_t pid = startProcess(command, {}, null, null);
    int status = 0;
    rusage usage{};
    // A signal caught by this process can interrupt the wait, which is then simply repeated.
    while (::wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    times.realSeconds = monotonicSeconds() - start;
    ::close(null);
    // A child killed by signal 9 gives 128 + 9 = 137.
    times.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    // User and system time together.
    times.cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
    return times;
}

}  // namespace bench
