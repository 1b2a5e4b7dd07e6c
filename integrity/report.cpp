/*
 * Formats the text of each finding and appends it to the report under its file's name, and picks
 * out the kind a permitted action can cause.
 */
#include "integrity/report.h"

#include <cstdarg>

#include "platform/printf_text.h"

namespace check {

void FileFindings::operator()(const char* kind, const char* format, ...) const {
    va_list args;
    va_start(args, format);
    report_.findings.push_back({file_, kind, platform::vprintfText(format, args)});
    va_end(args);
}

bool leftByPermittedAction(const Finding& finding) {
    return finding.kind == "staked-mismatch";
}

}  // namespace check
