// pane_runner STATUS_FILE PROGRAM [ARGS...]
// Runs the program in the foreground of the tmux pane's terminal as a shell would, writes its
// exit status to STATUS_FILE ("exit N" or "signal N"), then keeps the pane alive with the
// screen and terminal modes exactly as the program left them, until the terminal goes away.
// tmux's own pane_dead_status is not reliable: it sometimes never arrives.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

namespace {

volatile sig_atomic_t child = 0;

extern "C" void forward(int sig) {
    if (child > 0) ::kill(child, sig);
}

constexpr int kForwarded[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};

void writeStatus(const std::string& path, int status) {
    char text[32];
    if (WIFSIGNALED(status)) {
        std::snprintf(text, sizeof text, "signal %d\n", WTERMSIG(status));
    } else {
        std::snprintf(text, sizeof text, "exit %d\n", WEXITSTATUS(status));
    }
    const std::string temporary = path + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const ssize_t ignored = ::write(fd, text, std::char_traits<char>::length(text));
    (void)ignored;
    ::close(fd);
    ::rename(temporary.c_str(), path.c_str());
}

// Reads and drops input until the terminal is gone (the tmux server ended).
void holdPane() {
    for (int sig : kForwarded) ::signal(sig, SIG_DFL);
    char buf[256];
    for (;;) {
        pollfd p{STDIN_FILENO, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR) return;
        if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) return;
        if (p.revents & POLLIN) {
            const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
            if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: pane_runner STATUS_FILE PROGRAM [ARGS...]\n");
        return 2;
    }
    // Our own foreground changes must not stop us.
    ::signal(SIGTTOU, SIG_IGN);

    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setpgid(0, 0);
        ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
        ::signal(SIGTTOU, SIG_DFL);
        ::execvp(argv[2], argv + 2);
        std::perror(argv[2]);
        ::_exit(127);
    }
    if (pid < 0) return 2;
    ::setpgid(pid, pid);  // also here: either side may run first
    ::tcsetpgrp(STDIN_FILENO, pid);
    child = pid;
    struct sigaction sa {};
    sa.sa_handler = forward;
    sigemptyset(&sa.sa_mask);
    for (int sig : kForwarded) ::sigaction(sig, &sa, nullptr);

    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return 2;
    }
    child = 0;
    ::tcsetpgrp(STDIN_FILENO, ::getpgrp());
    writeStatus(argv[1], status);
    holdPane();
    return 0;
}
