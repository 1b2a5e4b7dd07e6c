// Shows what the terminal backend reports: a frame of box characters, the last event, the
// size. Alt-X ends it with status 7 through platform::exitProgram; a quit request (SIGTERM,
// SIGINT) ends it normally with status 0. Alt-S hands the terminal back until Enter.
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "platform/system.h"
#include "tui/cp437.h"
#include "tui/ncurses_backend.h"

namespace {

void put(ScreenBuffer& s, int x, int y, const std::string& cp437, uint8_t attr) {
    for (unsigned char c : cp437) {
        if (x >= 0 && x < s.width && y >= 0 && y < s.height) s.at(x, y) = {c, attr};
        ++x;
    }
}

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

std::string format(const char* fmt, int a, int b = 0, int c = 0) {
    char buf[96];
    std::snprintf(buf, sizeof buf, fmt, a, b, c);
    return buf;
}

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

}  // namespace

int main() {
    std::printf("probe: before the terminal\n");
    std::fflush(stdout);
    try {
        NcursesBackend backend;
        ScreenBuffer screen;
        std::string last = "none";
        int count = 0;
        for (;;) {
            const TPoint size = backend.size();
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
            if (!backend.getEvent(event, 1000)) continue;
            ++count;
            last = describe(event, backend.size());
            if (event.what == evKeyDown && event.keyDown.keyCode == kbAltX) {
                platform::exitProgram(7);
            }
            if (event.what == evKeyDown && event.keyDown.keyCode == altKey('s')) {
                backend.suspend();
                std::printf("probe: suspended\n");
                std::fflush(stdout);
                char line[16];
                if (!std::fgets(line, sizeof line, stdin)) break;
                backend.resume();
            }
            if (event.what == evCommand && event.message.command == cmQuit) break;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "backend_probe: %s\n", e.what());
        return 2;
    }
    return 0;
}
