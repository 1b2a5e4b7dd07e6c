// Shows what the terminal backend reports: a frame of box characters, the last event, the
// size. Alt-X ends it with status 7 through platform::exitProgram; a quit request (SIGTERM,
// SIGINT) ends it normally with status 0. Alt-S hands the terminal back until Enter. Alt-T
// shows what idle ticks cost (tickCosts).
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "platform/cp437.h"
#include "platform/system.h"
#include "tui/ncurses_backend.h"

namespace {

// Writes one cell per byte, which is why the text must be CP437 and not UTF-8. Cells off the
// screen are skipped but still counted: at width 80, "abcd" from column 78 shows "ab", and from
// column -1 it shows "bcd" at column 0. The unsigned loop variable keeps codes from 0x80 up from
// turning negative.
void put(ScreenBuffer& s, int x, int y, const std::string& cp437, uint8_t attr) {
    for (unsigned char c : cp437) {
        if (x >= 0 && x < s.width && y >= 0 && y < s.height) s.at(x, y) = {c, attr};
        ++x;
    }
}

// Sets every cell, blanks included, so it wipes the previous pass's text and has to run before any
// put. Corners are tested before edges, or the edge characters would overwrite them.
void drawFrame(ScreenBuffer& s) {
    const uint8_t attr = 0x1F;
    for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
            const bool top = y == 0, bottom = y == s.height - 1;
            const bool left = x == 0, right = x == s.width - 1;
            uint8_t c = ' ';
            if ((top || bottom) && (left || right)) {
                c = top ? (left ? 0xC9 : 0xBB) : (left ? 0xC8 : 0xBC);
            } else if (top || bottom) {
                c = 0xCD;
            } else if (left || right) {
                c = 0xBA;
            }
            s.at(x, y) = {c, attr};
        }
    }
}

// Takes up to three integers; those the format does not use are ignored, as printf allows. Longer
// results are cut to 95 characters.
std::string format(const char* fmt, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

// The size comes from the caller because the resize text reports the screen, not anything in the
// event. Broadcasts and commands without a text of their own leave the switch and are shown by
// their event number.
std::string describe(const TEvent& e, TPoint size) {
    switch (e.what) {
        case evKeyDown:
            return format("key 0x%04X char 0x%02X mod 0x%02X", e.keyDown.keyCode,
                          e.keyDown.charCode, e.keyDown.modifiers);
        case evMouseWheel:
            return format(e.mouse.wheel == mwUp ? "wheel up %d,%d" : "wheel down %d,%d",
                          e.mouse.where.x, e.mouse.where.y);
        case evMouseDown:
        case evMouseUp:
        case evMouseMove:
        case evMouseAuto: {
            const char* kind = e.what == evMouseDown   ? "down"
                               : e.what == evMouseUp   ? "up"
                               : e.what == evMouseMove ? "move"
                                                       : "auto";
            return std::string("mouse ") + kind +
                   format(" %d,%d buttons %d", e.mouse.where.x, e.mouse.where.y, e.mouse.buttons) +
                   (e.mouse.doubleClick ? " double" : "");
        }
        case evBroadcast:
            if (e.message.command == cmScreenChanged) return format("resize %dx%d", size.x, size.y);
            break;
        case evCommand:
            if (e.message.command == cmQuit) return "quit";
            break;
    }
    return format("event 0x%04X", e.what);
}

struct IoCounts {
    long reads = 0;
    long writes = 0;
};

// The read and write system calls this process has made so far (/proc/self/io), in one read.
IoCounts ioCounts() {
    IoCounts counts;
    // Zero-filled and read one byte short, so the text is always terminated for strstr.
    char text[512] = {};
    const int fd = ::open("/proc/self/io", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return counts;
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0) return counts;
    // The 6 skips "syscr:" itself; atol then passes over the blank and stops at the line's end. A
    // label that is not found leaves its count at 0.
    if (const char* at = std::strstr(text, "syscr:")) counts.reads = std::atol(at + 6);
    if (const char* at = std::strstr(text, "syscw:")) counts.writes = std::atol(at + 6);
    return counts;
}

// Twenty idle ticks without a wait: one changed cell shown, then a look for events that finds
// none. Tells the reads and writes they made and who has the stop signal.
std::string tickCosts(NcursesBackend& backend, ScreenBuffer& screen) {
    constexpr int kTicks = 20;
    const IoCounts first = ioCounts();
    const IoCounts start = ioCounts();  // less what looking at the counts costs
    int events = 0;
    for (int i = 0; i < kTicks; ++i) {
        // The digit differs from the one of the tick before (9 is followed by 0), so each flush
        // has a changed cell to show.
        screen.at(2, 5) = {static_cast<uint8_t>('0' + i % 10), 0x1F};
        backend.flush(screen);
        TEvent event;
        if (backend.getEvent(event, 0)) ++events;
    }
    const IoCounts end = ioCounts();
    // With a null new action sigaction only asks, leaving the signal's handling as it is.
    struct sigaction stop {};
    ::sigaction(SIGTSTP, nullptr, &stop);
    // start - first is the price of one look at the counts, and end - start contains one such look
    // too. With reads of 10, 11 and 32 the ticks made 32 - 11 - 1 = 20.
    return format("%d ticks: %d reads, %d writes, ", kTicks,
                  static_cast<int>(end.reads - start.reads - (start.reads - first.reads)),
                  static_cast<int>(end.writes - start.writes - (start.writes - first.writes))) +
           format("%d events, stop signal ", events) +
           (stop.sa_handler == SIG_IGN ? "ignored" : "handled");
}

}  // namespace

int main() {
    std::printf("probe: before the terminal\n");
    // Flushed now so that buffered text cannot come out later, amid the backend's own output.
    std::fflush(stdout);
    try {
        NcursesBackend backend;
        ScreenBuffer screen;
        std::string last = "none";
        int count = 0;
        for (;;) {
            const TPoint size = backend.size();
            // Compared on every pass, not just after a resize event, so the buffer fits the screen
            // before the frame is drawn.
            if (screen.width != size.x || screen.height != size.y) screen.resize(size.x, size.y);
            drawFrame(screen);
            put(screen, 2, 1,
                format("backend probe pid %d size %dx%d", ::getpid(), size.x, size.y) +
                    (backend.hasColors() ? " colours" : " monochrome"),
                0x1F);
            put(screen, 2, 2,
                "glyphs \xC9\xCD\xBB\xBA\xC8\xBC\xC4\xB3\xDA\xBF\xC0\xD9\xB0\xB1\xB2"
                "\xDB\xFE\x1E\x1F\x10\x11\x82",
                0x1E);
            put(screen, 2, 3, format("last #%d: ", count) + last, 0x1F);
            backend.flush(screen);
            backend.setCursor({2, 4}, true, false);

            TEvent event;
            // A wait that ends without an event only redraws; the count and the last description
            // stay.
            if (!backend.getEvent(event, 1000)) continue;
            ++count;
            // Asks for the size again, since the one taken at the top of the pass may predate the
            // resize being described.
            last = describe(event, backend.size());
            if (event.what == evKeyDown && event.keyDown.keyCode == kbAltX) {
                platform::exitProgram(7);
            }
            if (event.what == evKeyDown && event.keyDown.keyCode == altKey('t')) {
                // Replaces the description of the Alt-T key itself; the next pass shows the result
                // and its frame clears the digit cell.
                last = tickCosts(backend, screen);
            }
            if (event.what == evKeyDown && event.keyDown.keyCode == altKey('s')) {
                backend.suspend();
                std::printf("probe: suspended\n");
                // The line must be out before fgets blocks, or whoever waits for it would never
                // know to press Enter.
                std::fflush(stdout);
                char line[16];
                // End of input leaves the loop without resuming, and the program ends with status
                // 0.
                if (!std::fgets(line, sizeof line, stdin)) break;
                backend.resume();
            }
            if (event.what == evCommand && event.message.command == cmQuit) break;
        }
    } catch (const std::exception& e) {
        // By now unwinding has destroyed the backend, if it was ever built, so the message is
        // printed after its destructor has run.
        std::fprintf(stderr, "backend_probe: %s\n", e.what());
        return 2;
    }
    return 0;
}
