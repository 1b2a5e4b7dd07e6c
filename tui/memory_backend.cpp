/*
 * Plays a prepared script of steps to a program and keeps the last screen it flushed for
 * inspection. The builder methods append steps to a queue and return the backend, so calls can be
 * chained; nothing takes effect until getEvent reaches the step. flush compares the new screen
 * with the old one to count changed cells before storing it. The size reported to the program is
 * kept apart from the stored screen, so after a resize the two differ until the next flush.
 */
#include "tui/memory_backend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/cp437.h"

namespace {
// A loop that ignores Esc and cmQuit this often is stuck.
constexpr int fallbackLimit = 1000;

// Decodes one UTF-8 character from s at i (advancing i); malformed bytes stand for themselves.
char32_t nextUtf8(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i++]);
    int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
    // A sequence cut short by the end of the text gives its first byte alone, and i has moved by
    // just one.
    if (b < 0x80 || i + extra > s.size()) return b;
    // Keeps the payload bits of the lead byte: five, four or three for one, two or three following
    // bytes. For C3 A9 this is 3, and 3 << 6 | 0x29 gives 0xE9.
    char32_t c = b & (0x3F >> extra);
    for (int k = 0; k < extra; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    return c;
}
}  // namespace

MemoryBackend::MemoryBackend(int w, int h, bool c) : width(w), height(h), colors(c) {
    // Gives the screen its size at once, so it can be read before the first flush.
    shown.resize(w, h);
}

MemoryBackend& MemoryBackend::push(Step s) {
    script.push_back(std::move(s));
    return *this;
}

MemoryBackend& MemoryBackend::event(const TEvent& e) {
    Step s;
    s.ev = e;
    return push(std::move(s));
}

MemoryBackend& MemoryBackend::key(uint16_t keyCode, uint8_t modifiers) {
    // Codes below 0x100 double as the character; extended keys carry character 0.
    uint8_t ch = keyCode < 0x100 ? static_cast<uint8_t>(keyCode) : 0;
    return event(TEvent::key(keyCode, ch, modifiers));
}

MemoryBackend& MemoryBackend::type(std::string_view text) {
    // nextUtf8 advances i. A CR LF pair in the text gives two Enter presses.
    for (size_t i = 0; i < text.size();) {
        char32_t c = nextUtf8(text, i);
        switch (c) {
            case '\n':
            case '\r':
                key(kbEnter);
                break;
            case '\t':
                key(kbTab);
                break;
            case 0x1B:
                key(kbEsc);
                break;
            case '\b':
                key(kbBack);
                break;
            default: {
                int b = unicodeToCp437(c);
                // A character without a CP437 byte is typed as a question mark.
                uint8_t ch = static_cast<uint8_t>(b < 0 ? '?' : b);
                event(TEvent::key(ch, ch));
            }
        }
    }
    return *this;
}

MemoryBackend& MemoryBackend::alt(char c) {
    return event(TEvent::key(altKey(c), 0, kmAlt));
}

MemoryBackend& MemoryBackend::command(uint16_t cmd) {
    return event(TEvent::command(cmd));
}

MemoryBackend& MemoryBackend::broadcast(uint16_t cmd) {
    return event(TEvent::broadcast(cmd));
}

TEvent MemoryBackend::mouse(uint16_t what, int x, int y, uint8_t buttons) {
    TEvent e;
    e.what = what;
    e.mouse.where = {x, y};
    e.mouse.buttons = buttons;
    return e;
}

MemoryBackend& MemoryBackend::mouseDown(int x, int y, uint8_t buttons) {
    return event(mouse(evMouseDown, x, y, buttons));
}

MemoryBackend& MemoryBackend::mouseMove(int x, int y, uint8_t buttons) {
    return event(mouse(evMouseMove, x, y, buttons));
}

MemoryBackend& MemoryBackend::mouseUp(int x, int y) {
    return event(mouse(evMouseUp, x, y, 0));
}

MemoryBackend& MemoryBackend::click(int x, int y) {
    return mouseDown(x, y).mouseUp(x, y);
}

MemoryBackend& MemoryBackend::drag(TPoint from, TPoint to) {
    mouseDown(from.x, from.y);
    // The longer axis sets the number of moves, so no move skips a cell. From (0,0) to (4,2) they
    // go to (1,0), (2,1), (3,1) and (4,2). Equal points give no move, and no division by zero.
    int steps = std::max(std::abs(to.x - from.x), std::abs(to.y - from.y));
    for (int i = 1; i <= steps; ++i)
        mouseMove(from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps);
    return mouseUp(to.x, to.y);
}

MemoryBackend& MemoryBackend::wheel(int x, int y, uint8_t direction) {
    TEvent e = mouse(evMouseWheel, x, y, 0);
    e.mouse.wheel = direction;
    return event(e);
}

MemoryBackend& MemoryBackend::resize(int w, int h) {
    Step s;
    s.kind = Step::Resize;
    s.newSize = {w, h};
    return push(std::move(s));
}

MemoryBackend& MemoryBackend::pause() {
    Step s;
    s.kind = Step::Pause;
    return push(std::move(s));
}

MemoryBackend& MemoryBackend::check(Check fn) {
    Step s;
    s.kind = Step::CheckPoint;
    // The function runs later, from getEvent, so whatever it refers to must still exist then.
    s.fn = std::move(fn);
    return push(std::move(s));
}

// ---------------------------------------------------------------- screen

std::string MemoryBackend::row(int y) const {
    std::string out;
    if (y < 0 || y >= shown.height) return out;
    // Characters above ASCII take several bytes here, so offsets in this string are not columns;
    // find returns real columns.
    for (int x = 0; x < shown.width; ++x) out += cp437ToUtf8(shown.at(x, y).ch);
    return out;
}

std::vector<std::string> MemoryBackend::rows() const {
    std::vector<std::string> out;
    for (int y = 0; y < shown.height; ++y) out.push_back(row(y));
    return out;
}

std::string MemoryBackend::text() const {
    std::string out;
    for (int y = 0; y < shown.height; ++y) {
        if (y) out += '\n';
        out += row(y);
    }
    return out;
}

int MemoryBackend::find(int y, std::string_view cp437) const {
    if (y < 0 || y >= shown.height || cp437.empty()) return -1;
    // The bound keeps the whole text inside the row; a text longer than the row is not found.
    for (int x = 0; x + static_cast<int>(cp437.size()) <= shown.width; ++x) {
        bool match = true;
        for (size_t k = 0; k < cp437.size() && match; ++k)
            match = shown.at(x + static_cast<int>(k), y).ch == static_cast<uint8_t>(cp437[k]);
        if (match) return x;
    }
    return -1;
}

// ---------------------------------------------------------------- backend

void MemoryBackend::flush(const ScreenBuffer& screen) {
    ++flushes;
    long changed = 0;
    if (shown.width != screen.width || shown.height != screen.height) {
        // With another size the cell indexes no longer mean the same positions, so the whole
        // screen counts as changed.
        changed = static_cast<long>(screen.cells.size());
    } else {
        for (size_t i = 0; i < screen.cells.size(); ++i)
            if (!(shown.cells[i] == screen.cells[i])) ++changed;
    }
    shown = screen;
    lastFlushCells = changed;
    cellsWritten += changed;
}

void MemoryBackend::setCursor(TPoint where, bool visible, bool insertShape) {
    cursorPos = where;
    cursorVisible = visible;
    cursorInsert = insertShape;
}

bool MemoryBackend::getEvent(TEvent& e, int) {
    // Loops because a check point yields no event of its own: after its function has run, the same
    // call goes on to the next step.
    for (;;) {
        if (script.empty()) {
            // The count is not reset, so the limit applies to the life of the backend. Odd calls
            // give Esc and even ones cmQuit.
            if (++fallbacks > fallbackLimit) {
                std::fputs(
                    "MemoryBackend: the script ended and Esc and cmQuit do not end the "
                    "program\n",
                    stderr);
                std::abort();
            }
            e = (fallbacks % 2) ? TEvent::key(kbEsc, kbEsc) : TEvent::command(cmQuit);
            return true;
        }
        Step& s = script.front();
        switch (s.kind) {
            case Step::Pause:
                script.pop_front();
                return false;
            case Step::CheckPoint: {
                // The first visit leaves the step in the queue and reports no event; the second
                // one runs it.
                if (!checkIdled) {
                    checkIdled = true;
                    return false;
                }
                checkIdled = false;
                // Popping destroys the step, so the function is moved out first. It runs after the
                // pop and sees scriptDone() without its own step.
                Check fn = std::move(s.fn);
                script.pop_front();
                fn(*this);
                break;
            }
            case Step::Resize:
                // The new size is set before the event is returned, so a handler that asks for
                // size() gets it.
                width = s.newSize.x;
                height = s.newSize.y;
                script.pop_front();
                e = TEvent::broadcast(cmScreenChanged);
                return true;
            case Step::Event:
                e = s.ev;
                script.pop_front();
                return true;
        }
    }
}

void MemoryBackend::requestRows(int rows) {
    // Recorded even when the request is not honoured.
    rowRequests.push_back(rows);
    if (!honourRowRequests || rows == height) return;
    height = rows;
    Step s;
    s.kind = Step::Resize;
    s.newSize = {width, height};
    // Goes to the front, so the program hears of the new height before any step still waiting. The
    // height itself has changed already.
    script.push_front(std::move(s));
}

void MemoryBackend::resume() {
    ++resumes;
}
