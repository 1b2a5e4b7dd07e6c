#include "platform/tone.h"

#include <fcntl.h>
#include <linux/kd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

constexpr int kTimerHz = 1193181;
constexpr int kLowestFrequency = 19;

void sleepMs(int ms) {
    struct timespec left {
        ms / 1000, (ms % 1000) * 1000000L
    };
    while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int openTerminal() {
    int fd;
    do {
        fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

class SilentTone : public Tone {
public:
    void playTune(std::span<const ToneStep>) override {}
};

// The console of the tune that is playing, so that a signal can silence it.
volatile sig_atomic_t soundingConsole = -1;

void silenceAndDie(int sig) {
    if (soundingConsole >= 0) ::ioctl(soundingConsole, KIOCSOUND, 0);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

class ConsoleTone : public Tone {
public:
    explicit ConsoleTone(int fd) : fd_(fd) {
        // A tone left on would sound until the next program switched it off.
        for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) ::signal(sig, silenceAndDie);
    }
    ~ConsoleTone() override { ::close(fd_); }

    void playTune(std::span<const ToneStep> tune) override {
        soundingConsole = fd_;
        for (const ToneStep& step : tune) {
            if (int counter = speakerCounter(step.frequency)) ::ioctl(fd_, KIOCSOUND, counter);
            sleepMs(step.durationMs);
        }
        ::ioctl(fd_, KIOCSOUND, 0);
        soundingConsole = -1;
    }

private:
    int fd_;
};

class BellTone : public Tone {
public:
    explicit BellTone(int fd) : fd_(fd) {}
    ~BellTone() override { ::close(fd_); }

    // One bell, and the tune's length in silence, so that the bells of several notices stay apart.
    void playTune(std::span<const ToneStep> tune) override {
        ssize_t ignored = ::write(fd_, "\a", 1);
        (void)ignored;
        int length = 0;
        for (const ToneStep& step : tune) length += step.durationMs;
        sleepMs(length);
    }

private:
    int fd_;
};

}  // namespace

int speakerCounter(int frequency) {
    return frequency < kLowestFrequency ? 0 : kTimerHz / frequency;
}

std::unique_ptr<Tone> makeTone(bool silent) {
    if (silent) return std::make_unique<SilentTone>();
    int fd = openTerminal();
    if (fd < 0) return std::make_unique<SilentTone>();
    if (::ioctl(fd, KIOCSOUND, 0) == 0) return std::make_unique<ConsoleTone>(fd);
    return std::make_unique<BellTone>(fd);
}

}  // namespace platform
