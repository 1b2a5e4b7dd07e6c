// What wg_alarm prints and plays for each kind of notice, and when a notice is due.
#pragma once

#include <cstdio>
#include <vector>

#include "common/date_stamp.h"
#include "notices/notice_record.h"
#include "platform/tone.h"

namespace alarm_tool {

// True for the kinds the tool shows: 'W', 'L', 'X', 'C', 'R'.
bool isShownKind(char kind);
// Won, lost and canceled are due at once; invitations and referee reminders from their stamp.
bool isDue(const notices::NoticeRecord& record, const bets::DateStamp& now);
// Prints the notice (its text as platform::printableText) and flushes; false when the output
// failed.
bool printNotice(std::FILE* out, const notices::NoticeRecord& record);
std::vector<platform::ToneStep> tuneFor(char kind);

}  // namespace alarm_tool
