// The read-me viewer: a window over the whole desktop showing the plain-text file "read.me".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/scroller.h"
#include "tui/window.h"

// The longest line the viewer holds; the rest of a longer line continues as the next line.
constexpr int kMaxReadMeLine = 256;

// A file's lines as the viewer holds them: one buffer with the lines one after another, their
// line ends dropped, and where each line starts; so memory stays proportional to the file and
// loading it linear.
class TextLines {
public:
    TextLines() = default;
    // Takes contents over and splits them in place: a carriage return before a line feed is
    // dropped, a final line feed makes no empty line, a NUL byte shows as a blank, and a line
    // longer than kMaxReadMeLine goes on as the next line.
    explicit TextLines(std::string contents);

    int count() const { return static_cast<int>(starts_.size()) - 1; }
    // Line index without its line end; empty for an index out of range.
    std::string_view line(int index) const;

private:
    std::string text_;
    std::vector<size_t> starts_{0};  // each line's start, then the end of the last
};

// The file's lines in a scroller; the file is read once, when the viewer is created.
class TFileViewer : public TScroller {
public:
    // Shows "Invalid drive or directory" when the file cannot be read; valid() is then false.
    TFileViewer(const TRect& bounds, TScrollBar* aHScrollBar, TScrollBar* aVScrollBar,
                const std::string& aFileName);

    bool valid(uint16_t command) override;
    void draw() override;
    void setState(uint16_t aState, bool enable) override;
    void scrollDraw() override;

    const std::string& fileName() const { return fileName_; }
    int lineCount() const { return count; }
    int longestLine() const { return width; }

private:
    bool readFile();

    std::string fileName_;
    TextLines lines;
    int width = 0;  // the longest line: the horizontal scroll limit
    int count = 0;  // the number of lines: the vertical scroll limit
    bool isValid = false;
};

// A blue window titled with the path and numbered from readMeWindowCount.
class TReadMeWindow : public TWindow {
public:
    TReadMeWindow(const TRect& bounds, const std::string& fileName);

    TFileViewer* viewer = nullptr;
};

// Number of read-me windows created in this run; the next window takes it as its number.
extern int readMeWindowCount;

void resetReadMeForTests();
