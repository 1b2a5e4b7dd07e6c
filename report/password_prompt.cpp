/*
 * Talks to the terminal device itself: saves its settings, turns echo off, writes the prompt,
 * reads up to the line's end and puts the settings back.
 */
#include "report/password_prompt.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

namespace report {

namespace {

void writeText(int fd, const std::string& text) {
    // A write may take only part of the text, so the loop goes on from what is done.
    size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<size_t>(n);
    }
}

}  // namespace

std::optional<std::string> readPassword(const std::string& prompt) {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    termios saved{};
    const bool isTerminal = ::tcgetattr(tty, &saved) == 0;
    if (isTerminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Still echoes the newline, so that later output starts on a fresh line.
        quiet.c_lflag |= ECHONL;
        ::tcsetattr(tty, TCSAFLUSH, &quiet);
    }
    writeText(tty, prompt);
    std::optional<std::string> line = std::string();
    for (;;) {
        char c;
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // End of input or an error discards what was typed: half a line is not an answer.
            line.reset();
            break;
        }
        if (c == '\n' || c == '\r') break;
        line->push_back(c);
    }
    if (isTerminal) ::tcsetattr(tty, TCSAFLUSH, &saved);
    ::close(tty);
    return line;
}

}  // namespace report
