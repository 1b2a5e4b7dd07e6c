/*
 * Shows a text file in a scrolling window. Creating TReadMeWindow puts a viewer inside its frame,
 * and the viewer's constructor reads the whole file at once, splits it into lines and measures the
 * longest one. Drawing then works from memory alone: the scroll bars set delta, and draw paints
 * the lines from there on. A failed read leaves no lines and makes valid() return false.
 */
#include "app/read_me.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

#include "tui/message_box.h"
#include "tui/scroll_bar.h"

int readMeWindowCount = 0;

namespace {

// The whole file, or false when it cannot be opened or read (a directory included).
bool readWholeFile(const std::string& path, std::string& contents) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode);
    // The size only saves reallocations. The loop below reads until end of file, so a size that
    // has changed meanwhile does no harm.
    if (ok && S_ISREG(st.st_mode)) contents.reserve(static_cast<size_t>(st.st_size));
    char chunk[65536];
    while (ok) {
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        contents.append(chunk, static_cast<size_t>(n));
    }
    ::close(fd);
    return ok;
}

}  // namespace

TextLines::TextLines(std::string contents) : text_(std::move(contents)) {
    // Each line is copied to the front of the buffer over the line ends already dropped.
    const size_t n = text_.size();
    size_t in = 0;
    size_t out = 0;
    // This looks ahead in text that is still unchanged, because out never passes in.
    auto crBeforeLf = [&](size_t at) {
        return text_[at] == '\r' && at + 1 < n && text_[at + 1] == '\n';
    };
    while (in < n) {
        // With 300 characters before the line feed, the first pass stops at 256 and the next takes
        // the other 44. After exactly 256 characters the line end is dropped below, so no empty
        // line follows.
        for (size_t length = 0; in < n && length < kMaxReadMeLine; ++in) {
            if (crBeforeLf(in)) continue;
            if (text_[in] == '\n') break;
            text_[out++] = text_[in] == '\0' ? ' ' : text_[in];
            ++length;
        }
        // Only a line end is dropped: after a cut line the next character starts the next line.
        if (in < n && crBeforeLf(in)) ++in;
        if (in < n && text_[in] == '\n') ++in;
        // out is the end of this line and the start of the next, so line() gets a length by
        // subtracting neighbours and needs no special case for the last line.
        starts_.push_back(out);
    }
    text_.resize(out);
}

std::string_view TextLines::line(int index) const {
    if (index < 0 || index >= count()) return {};
    const size_t at = starts_[static_cast<size_t>(index)];
    return std::string_view(text_).substr(at, starts_[static_cast<size_t>(index) + 1] - at);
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
    lines = TextLines(std::move(contents));
    for (int i = 0; i < lines.count(); ++i) {
        width = std::max(width, static_cast<int>(lines.line(i).size()));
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
        b.moveChar(0, ' ', color, size.x);
        const int n = delta.y + y;
        if (n < count) {
            std::string_view line = lines.line(n);
            // substr throws when its start lies past the end, so a line shorter than the
            // horizontal offset stays blank; one of equal length gives an empty piece.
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
    // An axis without a scroll bar keeps its present offset.
    delta = {hScrollBar ? hScrollBar->value : delta.x, vScrollBar ? vScrollBar->value : delta.y};
    drawView();
}

TReadMeWindow::TReadMeWindow(const TRect& bounds, const std::string& fileName)
    : TWindow(bounds, fileName, readMeWindowCount++) {
    TRect interior = getExtent();
    interior.grow(-1, -1);
    viewer = new TFileViewer(interior, standardScrollBar(sbHorizontal | sbHandleKeyboard),
                             standardScrollBar(sbVertical | sbHandleKeyboard), fileName);
    insert(viewer);
}

void resetReadMeForTests() {
    readMeWindowCount = 0;
}
