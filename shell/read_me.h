// The read-me viewer: a window over the whole desktop showing the plain-text file "read.me".
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/collection.h"
#include "tui/scroller.h"
#include "tui/window.h"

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
    const char* line(int index) const { return lines.at(index); }

private:
    bool readFile();

    std::string fileName_;
    TCollection lines{5, 5};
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

// The longest line the viewer holds; the rest of a longer line continues as the next line.
constexpr int kMaxReadMeLine = 256;

// The lines of a file's contents as the viewer shows them: a carriage return before a line feed
// is dropped, a final line feed makes no empty line, and a NUL byte shows as a blank.
std::vector<std::string> splitTextLines(std::string_view contents);

void resetReadMeForTests();
