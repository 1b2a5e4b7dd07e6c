// The read-me viewer: a window over the whole desktop showing the plain-text file "read.me".
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TReadMeWindow;
class TFileViewer;

// Number of read-me windows created in this run; the next window takes it as its number.
extern int readMeWindowCount;

// The longest line the viewer holds; the rest of a longer line continues as the next line.
constexpr int kMaxReadMeLine = 256;

// The lines of a file's contents as the viewer shows them: a carriage return before a line feed
// is dropped, a final line feed makes no empty line, and a NUL byte shows as a blank.
std::vector<std::string> splitTextLines(std::string_view contents);

void resetReadMeForTests();
