// A station's account of what it did: one line per step, written through at once, so that the
// log of a killed station ends with the last step it began.
#pragma once

#include <cstdio>
#include <string>

class StationLog {
public:
    // Appends to path; standard output when path is empty.
    explicit StationLog(const std::string& path);
    ~StationLog();
    StationLog(const StationLog&) = delete;
    StationLog& operator=(const StationLog&) = delete;

    // The station's number and the operation's, then the text.
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void setStation(int number) { station_ = number; }
    void setOperation(long number) { operation_ = number; }

private:
    std::FILE* file_;
    bool owned_;
    int station_ = 0;
    long operation_ = 0;
};
