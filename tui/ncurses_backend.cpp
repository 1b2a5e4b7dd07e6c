#include "tui/ncurses_backend.h"

#define NCURSES_NOMACROS
#include <curses.h>
#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>

#include "platform/cp437.h"
#include "platform/system.h"

namespace {

// The signals the backend takes over; all but the stop signal wake the wait (the self-pipe).
constexpr int kSignals[] = {SIGWINCH, SIGTERM, SIGINT, SIGHUP, SIGCONT, SIGTSTP};

// The self-pipe's write end for the signal handlers, and the one live backend.
volatile sig_atomic_t wakeFd = -1;
int wakeReadFd = -1;
NcursesBackend* active = nullptr;

extern "C" void onSignal(int sig) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(sig);
    if (wakeFd >= 0) {
        ssize_t ignored = ::write(wakeFd, &byte, 1);
        (void)ignored;
    }
    errno = saved;
}

int64_t monotonicMs() {
    timespec ts{};
    ::clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// ESCDELAY from the environment as ncurses reads it, else 25 ms.
int escapeDelay() {
    if (const char* s = std::getenv("ESCDELAY")) {
        const int v = std::atoi(s);
        if (v > 0 && v <= 1000) return v;
    }
    return 25;
}

// A terminfo string capability, or nullptr when the terminal has none.
const char* terminfoString(const char* name) {
    std::string cap = name;  // tigetstr's parameter is not const in every ncurses build
    const char* value = ::tigetstr(cap.data());
    return value == reinterpret_cast<char*>(-1) ? nullptr : value;
}

// The terminal's own key strings, so that keys of unusual terminals decode too.
void addTerminfoKeys(TerminalInputDecoder& decoder) {
    static constexpr struct {
        const char* cap;
        uint16_t key;
        uint8_t modifiers;
    } kKeys[] = {
        {"kf1", kbF1, 0},
        {"kf2", kbF2, 0},
        {"kf3", kbF3, 0},
        {"kf4", kbF4, 0},
        {"kf5", kbF5, 0},
        {"kf6", kbF6, 0},
        {"kf7", kbF7, 0},
        {"kf8", kbF8, 0},
        {"kf9", kbF9, 0},
        {"kf10", kbF10, 0},
        {"kf11", kbF11, 0},
        {"kf12", kbF12, 0},
        {"kcuu1", kbUp, 0},
        {"kcud1", kbDown, 0},
        {"kcub1", kbLeft, 0},
        {"kcuf1", kbRight, 0},
        {"khome", kbHome, 0},
        {"kend", kbEnd, 0},
        {"kpp", kbPgUp, 0},
        {"knp", kbPgDn, 0},
        {"kich1", kbIns, 0},
        {"kdch1", kbDel, 0},
        {"kcbt", kbShiftTab, kmShift},
        {"kLFT5", kbLeft, kmCtrl},
        {"kRIT5", kbRight, kmCtrl},
        {"kUP5", kbUp, kmCtrl},
        {"kDN5", kbDown, kmCtrl},
        {"kHOM5", kbHome, kmCtrl},
        {"kEND5", kbEnd, kmCtrl},
        {"kPRV5", kbPgUp, kmCtrl},
        {"kNXT5", kbPgDn, kmCtrl},
        {"kDC5", kbDel, kmCtrl},
        {"kIC", kbIns, kmShift},
        {"kDC", kbDel, kmShift},
    };
    for (const auto& k : kKeys) {
        if (const char* s = terminfoString(k.cap)) decoder.addSequence(s, k.key, k.modifiers);
    }
}

// PC colour numbers (blue 1, red 4) in curses' order (red 1, blue 4).
constexpr short kCursesColor[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                   COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// clang-format off
// ASCII stand-ins for a terminal without UTF-8, where no line-drawing character fits.
constexpr char kStandIn[256 + 1] =
    " @@*****ooomfdd*"  // 0x00
    "><|!PS_|^v><L-^v"  // 0x10
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_"
    "`abcdefghijklmnopqrstuvwxyz{|}~^"
    "CueaaaaceeeiiiAA"  // 0x80
    "EaAooouuyOUcLYPf"  // 0x90
    "aiounNao?--%%!<>"  // 0xA0
    "###|++++++|+++++"  // 0xB0
    "++++-++++++++=++"  // 0xC0
    "+++++++++++#####"  // 0xD0
    "aBGpSsutFTOd8fen"  // 0xE0
    "=+><()/~o..vn2# "; // 0xF0
static_assert(sizeof kStandIn == 257);
// clang-format on

// Bytes drawn with the terminal's line-drawing set, by their acsc letter (ACS_VLINE is 'x' …).
constexpr struct {
    const char* bytes;
    char acs;
} kLineDrawing[] = {
    {"\xB3\xBA", 'x'},
    {"\xC4\xCD", 'q'},
    {"\xDA\xC9\xD5\xD6", 'l'},
    {"\xBF\xBB\xB7\xB8", 'k'},
    {"\xC0\xC8\xD3\xD4", 'm'},
    {"\xD9\xBC\xBD\xBE", 'j'},
    {"\xC3\xCC\xC6\xC7", 't'},
    {"\xB4\xB9\xB5\xB6", 'u'},
    {"\xC2\xCB\xD1\xD2", 'w'},
    {"\xC1\xCA\xCF\xD0", 'v'},
    {"\xC5\xCE\xD7\xD8", 'n'},
    {"\xB0\xB1\xB2", 'a'},
    {"\xDB\xDC\xDD\xDE\xDF\xFE", '0'},
    {"\x18\x1E", '-'},
    {"\x19\x1F", '.'},
    {"\x10\x1A", '+'},
    {"\x11\x1B", ','},
    {"\x04", '`'},
    {"\x07\xF9\xFA", '~'},
    {"\xF8", 'f'},
    {"\xF1", 'g'},
    {"\xF2", 'z'},
    {"\xF3", 'y'},
    {"\xE3", '{'},
    {"\x9C", '}'},
};

// The byte as a line-drawing character or its ASCII stand-in.
chtype narrowGlyph(uint8_t b) {
    for (const auto& d : kLineDrawing) {
        if (b != 0 && std::strchr(d.bytes, b)) return NCURSES_ACS(d.acs);
    }
    return static_cast<unsigned char>(kStandIn[b]);
}

}  // namespace

NcursesBackend::NcursesBackend() {
    if (active) throw std::logic_error("a terminal backend is already active");
    std::setlocale(LC_ALL, "");
    utf8_ = std::strcmp(::nl_langinfo(CODESET), "UTF-8") == 0;
    decoder_ = TerminalInputDecoder(utf8_);
    escDelayMs_ = escapeDelay();

    FILE* in = stdin;
    FILE* out = stdout;
    if (!::isatty(STDIN_FILENO) || !::isatty(STDOUT_FILENO)) {
        tty_ = std::fopen("/dev/tty", "r+e");
        if (!tty_) throw std::runtime_error("This program needs a terminal.");
        in = out = tty_;
    }
    inFd_ = ::fileno(in);
    outFd_ = ::fileno(out);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) {
        release();
        throw std::runtime_error("Cannot set up the terminal.");
    }
    wakeReadFd = fds[0];
    wakeFd = fds[1];
    // Ours go in first: ncurses then leaves these signals alone. The stop signal is ignored
    // (Ctrl-Z does nothing here); left at its default, it would get a handler of ncurses', which
    // ncurses takes down and puts back around every screen update, two system calls each time.
    struct sigaction sa {};
    sa.sa_flags = SA_RESTART;
    sigemptyset(&sa.sa_mask);
    for (size_t i = 0; i < std::size(kSignals); ++i) {
        sa.sa_handler = kSignals[i] == SIGTSTP ? SIG_IGN : onSignal;
        ::sigaction(kSignals[i], &sa, &oldActions_[i]);
    }
    handlersInstalled_ = true;

    ::use_tioctl(TRUE);  // the real window size, not a stale LINES/COLUMNS
    screen_ = ::newterm(nullptr, out, in);
    if (!screen_) {
        const char* term = std::getenv("TERM");
        release();
        throw std::runtime_error(std::string("Unknown terminal type \"") + (term ? term : "") +
                                 "\".");
    }
    active = this;
    ::set_term(screen_);
    // Without cursor addressing (TERM=dumb) nothing could be drawn where it belongs.
    if (!terminfoString("cup")) {
        const char* term = std::getenv("TERM");
        release();
        throw std::runtime_error(std::string("Terminal type \"") + (term ? term : "") +
                                 "\" cannot place the cursor.");
    }
    ::raw();
    ::noecho();
    ::nonl();
    ::intrflush(stdscr, FALSE);
    ::keypad(stdscr, TRUE);
    ::meta(stdscr, TRUE);
    ::typeahead(-1);  // finish every update even while keys are waiting
    ::set_escdelay(escDelayMs_);
    ::scrollok(stdscr, FALSE);
    // Until its screen has once come back from endwin, ncurses writes out what it has after
    // every cursor move; after one pass through endwin an update leaves in one write.
    ::def_prog_mode();
    ::endwin();
    ::doupdate();

    const char* noColor = std::getenv("NO_COLOR");
    if ((!noColor || !*noColor) && ::has_colors() && ::start_color() == OK && COLORS >= 8) {
        colors_ = true;
        colors16_ = COLORS >= 16;
    }
    for (int b = 0; b < 256; ++b) {
        narrowOnly_[b] = !utf8_ || ::wcwidth(static_cast<wchar_t>(cp437ToUnicode(b))) != 1;
    }
    narrowOnly_[0] = false;

    addTerminfoKeys(decoder_);
    mouse_ = terminfoString("kmous") != nullptr;
    setMouse(true);

    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    size_ = {cols, rows};
    applyResize();

    platform::setTerminalRestorer([] {
        if (active) active->restoreTerminal();
    });
}

NcursesBackend::~NcursesBackend() {
    release();
}

void NcursesBackend::release() {
    restoreTerminal();
    if (screen_) ::delscreen(screen_);
    screen_ = nullptr;
    if (tty_) std::fclose(tty_);
    tty_ = nullptr;
    if (handlersInstalled_) {
        for (size_t i = 0; i < std::size(kSignals); ++i) {
            ::sigaction(kSignals[i], &oldActions_[i], nullptr);
        }
        handlersInstalled_ = false;
    }
    const int writeEnd = wakeFd;
    wakeFd = -1;
    if (writeEnd >= 0) ::close(writeEnd);
    if (wakeReadFd >= 0) ::close(wakeReadFd);
    wakeReadFd = -1;
    if (active == this) active = nullptr;
}

void NcursesBackend::restoreTerminal() {
    if (restored_ || !screen_) return;
    restored_ = true;
    if (suspended_) return;  // endwin has run already
    setMouse(false);
    ::curs_set(1);
    ::endwin();
}

void NcursesBackend::writeTerminal(const char* bytes, size_t length) {
    while (length > 0) {
        const ssize_t n = ::write(outFd_, bytes, length);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes += n;
        length -= static_cast<size_t>(n);
    }
}

void NcursesBackend::setMouse(bool on) {
    if (!mouse_) return;
    // Clicks, motion while a button is held (1002), and the SGR form without a 223 limit.
    static constexpr char kOn[] = "\x1B[?1000h\x1B[?1002h\x1B[?1006h";
    static constexpr char kOff[] = "\x1B[?1006l\x1B[?1002l\x1B[?1000l";
    if (on) {
        writeTerminal(kOn, sizeof kOn - 1);
    } else {
        writeTerminal(kOff, sizeof kOff - 1);
    }
}

int NcursesBackend::colorPair(int fg, int bg) {
    short& pair = pairs_[bg * 16 + fg];
    if (pair == 0 && nextPair_ < COLOR_PAIRS) {
        const auto color = [this](int c) {
            return static_cast<short>(kCursesColor[c & 7] + ((c & 8) && colors16_ ? 8 : 0));
        };
        if (::init_pair(static_cast<short>(nextPair_), color(fg), color(bg)) == OK) {
            pair = static_cast<short>(nextPair_++);
        }
    }
    return pair;
}

void NcursesBackend::drawCell(int x, int y, const Cell& cell) {
    const int fg = cell.attr & 0x0F;
    const int bg = (cell.attr >> 4) & 0x07;
    attr_t attrs = A_NORMAL;
    int pair = 0;
    if (colors_) {
        // Eight colours: the bright half of the foreground becomes bold.
        pair = colorPair(colors16_ ? fg : fg & 7, bg);
        if (!colors16_ && (fg & 8)) attrs |= A_BOLD;
    } else {
        if (fg & 8) attrs |= A_BOLD;
        if (bg == 7 || (bg != 0 && (fg & 7) == 0)) attrs |= A_REVERSE;
    }

    if (narrowOnly_[cell.ch]) {
        ::mvwaddch(stdscr, y, x, narrowGlyph(cell.ch) | attrs | COLOR_PAIR(pair));
        return;
    }
    wchar_t text[2] = {cell.ch ? static_cast<wchar_t>(cp437ToUnicode(cell.ch)) : L' ', 0};
    cchar_t c;
    ::setcchar(&c, text, attrs, static_cast<short>(pair), nullptr);
    ::mvwadd_wch(stdscr, y, x, &c);
}

void NcursesBackend::placeCursor() {
    const bool inside =
        cursorAt_.x >= 0 && cursorAt_.y >= 0 && cursorAt_.x < size_.x && cursorAt_.y < size_.y;
    const int shape = inside ? cursorShape_ : 0;
    if (shape != shownShape_) {
        ::curs_set(shape);
        shownShape_ = shape;
    }
    if (inside) ::wmove(stdscr, cursorAt_.y, cursorAt_.x);
    ::leaveok(stdscr, shape == 0 ? TRUE : FALSE);
}

void NcursesBackend::flush(const ScreenBuffer& screen) {
    if (suspended_ || restored_) return;
    const bool full =
        !shownValid_ || shown_.width != screen.width || shown_.height != screen.height;
    if (full) ::werase(stdscr);
    const int w = std::min(screen.width, size_.x);
    const int h = std::min(screen.height, size_.y);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const Cell& c = screen.at(x, y);
            if (full || !(shown_.at(x, y) == c)) drawCell(x, y, c);
        }
    }
    shown_ = screen;
    shownValid_ = true;
    placeCursor();
    ::wnoutrefresh(stdscr);
    ::doupdate();
}

void NcursesBackend::setCursor(TPoint where, bool visible, bool insertShape) {
    const int shape = visible ? (insertShape ? 2 : 1) : 0;
    if (where == cursorAt_ && shape == cursorShape_) return;
    cursorAt_ = where;
    cursorShape_ = shape;
    if (suspended_ || restored_) return;
    placeCursor();
    ::wnoutrefresh(stdscr);
    ::doupdate();
}

// Draws the whole screen again from what was last drawn, for a terminal of unknown content.
void NcursesBackend::repaint() {
    shownValid_ = false;
    shownShape_ = -1;
    if (suspended_ || restored_) return;
    ::clearok(curscr, TRUE);
    placeCursor();
    ::wnoutrefresh(stdscr);
    ::doupdate();
}

bool NcursesBackend::applyResize() {
    winsize ws{};
    if (::ioctl(outFd_, TIOCGWINSZ, &ws) != 0 || ws.ws_row == 0 || ws.ws_col == 0) return false;
    if (ws.ws_col == size_.x && ws.ws_row == size_.y) return false;
    ::resizeterm(ws.ws_row, ws.ws_col);
    int rows, cols;
    getmaxyx(stdscr, rows, cols);
    size_ = {cols, rows};
    ::clearok(curscr, TRUE);
    shownValid_ = false;
    return true;
}

void NcursesBackend::takeSignals() {
    unsigned char sigs[64];
    ssize_t n;
    while ((n = ::read(wakeReadFd, sigs, sizeof sigs)) > 0 || (n < 0 && errno == EINTR)) {
        for (ssize_t i = 0; i < n; ++i) {
            switch (sigs[i]) {
                case SIGWINCH:
                    pendingResize_ = true;
                    break;
                case SIGCONT:
                    // The shell may have changed the terminal while we were stopped.
                    if (!suspended_ && !restored_) {
                        ::reset_prog_mode();
                        setMouse(true);
                        repaint();
                    }
                    pendingResize_ = true;
                    break;
                default:
                    pendingQuit_ = true;
                    break;
            }
        }
    }
}

void NcursesBackend::readInput(short revents) {
    char buf[4096];
    bool any = false;
    for (int rounds = 0; rounds < 16; ++rounds) {
        int available = 0;
        if (revents & POLLNVAL || ::ioctl(inFd_, FIONREAD, &available) != 0) {
            ttyGone_ = true;
            pendingQuit_ = true;
            break;
        }
        // Readable with nothing to read: end of file or a hang-up, and read does not block.
        if (available == 0 && !(rounds == 0 && (revents & (POLLIN | POLLHUP | POLLERR)))) break;
        const size_t want = available > 0 ? std::min<size_t>(available, sizeof buf) : sizeof buf;
        const ssize_t n = ::read(inFd_, buf, want);
        if (n > 0) {
            decoder_.feed(std::string_view(buf, static_cast<size_t>(n)), monotonicMs());
            any = true;
            continue;
        }
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) break;
        ttyGone_ = true;
        pendingQuit_ = true;
        break;
    }
    if (any) lastInputMs_ = monotonicMs();
}

bool NcursesBackend::getEvent(TEvent& event, int timeoutMs) {
    const int64_t start = monotonicMs();
    bool polled = false;
    for (;;) {
        if (pendingQuit_) {
            pendingQuit_ = false;
            event = TEvent::command(cmQuit);
            return true;
        }
        if (pendingResize_ && !suspended_) {
            pendingResize_ = false;
            if (applyResize()) {
                event = TEvent::broadcast(cmScreenChanged);
                return true;
            }
        }

        const int64_t now = monotonicMs();
        const bool expired = now - lastInputMs_ >= escDelayMs_;
        while (auto in = decoder_.next(expired)) {
            if (in->accepted) {
                event = in->event;
                return true;
            }
            beep();
        }
        if (auto e = decoder_.autoRepeat(now)) {
            event = *e;
            return true;
        }

        if (timeoutMs >= 0 && now - start >= timeoutMs && polled) return false;
        const int64_t escapeLeft =
            decoder_.waiting() ? std::max<int64_t>(escDelayMs_ - (now - lastInputMs_), 0) : -1;
        const int wait =
            pollTimeoutMs(timeoutMs, now - start, escapeLeft, decoder_.msToAutoRepeat(now));

        pollfd fds[2] = {{wakeReadFd, POLLIN, 0}, {inFd_, POLLIN, 0}};
        const int ready = ::poll(fds, ttyGone_ ? 1 : 2, wait);
        polled = true;
        // Whatever woke us (EINTR included), the signals and keys that are waiting are taken.
        // A descriptor the wait reports idle has none: an idle tick costs the wait alone.
        const bool interrupted = ready < 0;
        if (interrupted || fds[0].revents) takeSignals();
        if (!ttyGone_ && (interrupted || fds[1].revents)) readInput(fds[1].revents);
    }
}

void NcursesBackend::requestRows(int rows) {
    if (rows <= 0 || suspended_ || restored_) return;
    const std::string request =
        "\x1B[8;" + std::to_string(rows) + ";" + std::to_string(size_.x) + "t";
    writeTerminal(request.data(), request.size());
}

void NcursesBackend::suspend() {
    if (suspended_ || restored_) return;
    setMouse(false);
    ::def_prog_mode();
    ::curs_set(1);
    ::endwin();
    suspended_ = true;
}

void NcursesBackend::resume() {
    if (!suspended_ || restored_) return;
    suspended_ = false;
    ::reset_prog_mode();
    setMouse(true);
    pendingResize_ = true;  // the window may have changed size meanwhile
    repaint();
}

void NcursesBackend::beep() {
    if (!suspended_ && !restored_) ::beep();
}
