/*
 * Loads a text file into memory and shows it in a scrolling window. The viewer's constructor reads
 * the file, splitTextLines cuts it into lines, and draw copies the visible part of those lines
 * from then on. A failed read leaves the viewer without lines and makes valid return false.
 */
#include "shell/read_me.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "tui/message_box.h"
#include "tui/scroll_bar.h"

int readMeWindowCount = 0;

namespace {

// The whole file, or false when it cannot be opened or read (a directory included).
bool readWholeFile(const std::string& path, std::string& contents) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    // Opening a directory for reading succeeds, so it has to be ruled out here.
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    char chunk[65536];
    while (ok) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is tried again; it is not a failure.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            // Zero bytes mean the end of the file and success, a negative count an error.
            ok = n == 0;
            break;
        }
        contents.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

std::vector<std::string> splitTextLines(std::string_view contents) {
    // Text mode first: CR LF becomes LF; a lone CR stays.
    std::string text;
    text.reserve(contents.size());
    for (size_t i = 0; i < contents.size(); ++i) {
        char c = contents[i];
        if (c == '\r' && i + 1 < contents.size() && contents[i + 1] == '\n') continue;
        // readFile passes the lines on as C strings, which a NUL would end too early.
        text.push_back(c == '\0' ? ' ' : c);
    }

    std::vector<std::string> lines;
    size_t pos = 0;
    while (pos < text.size()) {
        // Without a further line feed find gives npos, and min turns that into the end of the
        // text.
        size_t end = std::min(text.find('\n', pos), text.size());
        // A line of 300 characters becomes one of 256 and one of 44.
        end = std::min(end, pos + kMaxReadMeLine);
        lines.emplace_back(text, pos, end - pos);
        pos = end;
        // Only a line feed is dropped: after a cut line the next character starts the next line.
        if (pos < text.size() && text[pos] == '\n') ++pos;
    }
    return lines;
}

TFileViewer::TFileViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                         const std::string& aFileName)
    : TScroller(bounds, aHScrollBar, aVScrollBar), fileName_(aFileName) {
    growMode = gfGrowHiX | gfGrowHiY;
    isValid = readFile();
    count = lines.count();
}

bool TFileViewer::readFile() {
    std::string contents;
    if (!readWholeFile(fileName_, contents)) {
        messageBox("Invalid drive or directory", mfError | mfOKButton);
        return false;
    }
    for (const std::string& line : splitTextLines(contents)) {
        width = std::max(width, static_cast<int>(line.size()));
        lines.insert(newStr(line.c_str()));
    }
    return true;
}

bool TFileViewer::valid(uint16_t) {
    return isValid;
}

void TFileViewer::draw() {
    const uint8_t color = mapColor(1);
    for (int y = 0; y < size.y; ++y) {
        TDrawBuffer b;
        // Blanks fill the row first, so nothing of a longer line remains after scrolling.
        b.moveChar(0, ' ', color, size.x);
        const int n = delta.y + y;
        if (n < count) {
            std::string_view line = lines.at(n);
            // substr throws when it starts past the end, so lines that end left of the visible
            // part are skipped.
            if (static_cast<int>(line.size()) >= delta.x)
                b.moveStr(0, line.substr(delta.x), color, size.x);
        }
        writeLine(0, y, size.x, 1, b);
    }
}

void TFileViewer::setState(uint16_t aState, bool enable) {
    TScroller::setState(aState, enable);
    if (enable && (aState & sfExposed)) setLimit(width, count);
}

void TFileViewer::scrollDraw() {
    // Without a scroll bar that direction keeps its present offset.
    delta = {hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y};
    drawView();
}

TReadMeWindow::TReadMeWindow(const TRect& bounds, const std::string& fileName)
    : TWindow(bounds, fileName, readMeWindowCount++) {
    TRect interior = getExtent();
    // Shrinking by one on each side leaves room for the frame.
    interior.grow(-1, -1);
    viewer = new TFileViewer(interior, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                             standardScrollBar(sbVertical | sbHandleKeyboard), fileName);
    insert(viewer);
}

void resetReadMeForTests() {
    readMeWindowCount = 0;
}
