/*
 * Prints printf-style lines behind a station and operation prefix, to an appended file or standard
 * output.
 */
#include "tests/stress/station/station_log.h"

#include <cstdarg>

StationLog::StationLog(const std::string& path)
    : file_(path.empty() ? stdout : std::fopen(path.c_str(), "a")), owned_(!path.empty()) {
    if (!file_) {
        // An unopenable path falls back to stdout, which the destructor must not close.
        file_ = stdout;
        owned_ = false;
    }
}

StationLog::~StationLog() {
    if (owned_) std::fclose(file_);
}

void StationLog::line(const char* format, ...) {
    std::fprintf(file_, "s%d #%ld ", station_, operation_);
    va_list args;
    va_start(args, format);
    std::vfprintf(file_, format, args);
    va_end(args);
    std::fputc('\n', file_);
    std::fflush(file_);
}
