/*
 * Decides whether a notice is shown and due, and turns its kind into a printed message and a tune.
 * isShownKind, printNotice and tuneFor each list the kinds on their own, so a new kind has to be
 * added to all three. Compaction also relies on isShownKind: account 0's notices of a kind missing
 * there are dropped from the notice file.
 */
#include "alarm/notice_display.h"

#include <cstring>
#include <string>

#include "platform/console_text.h"

namespace alarm_tool {

using notices::NoticeRecord;
using platform::ToneStep;

bool isShownKind(char kind) {
    return kind == notices::nkWon || kind == notices::nkLost || kind == notices::nkCanceled ||
           kind == notices::nkInvitation || kind == notices::nkReferee;
}

// For invitations and referee reminders the text field holds the date stamp, not an amount, which
// is why printNotice leaves it out of their messages. A stamp equal to now is already due.
bool isDue(const NoticeRecord& record, const bets::DateStamp& now) {
    if (record.noticeKind == notices::nkInvitation || record.noticeKind == notices::nkReferee) {
        return bets::compareStamps(record.text, now.text) <= 0;
    }
    return isShownKind(record.noticeKind);
}

bool printNotice(std::FILE* out, const NoticeRecord& record) {
    // The field need not hold a terminator; what lies beyond it is not the notice's.
    const std::string text =
        platform::printableText({record.text, strnlen(record.text, sizeof record.text)});
    // Stays -1 for a kind without a case, so such a notice is reported as failed output.
    int printed = -1;
    switch (record.noticeKind) {
        case notices::nkWon:
            // The amount is right-aligned in 14 columns: 12.50 gets nine blanks after the dollar
            // sign.
            printed = std::fprintf(out, "\nYou have won $%14s!\n", text.c_str());
            break;
        case notices::nkLost:
            printed = std::fprintf(out, "\nYou have lost $%14s...\n", text.c_str());
            break;
        case notices::nkCanceled:
            printed = std::fprintf(out, "\nYour $%14s bet was canceled...\n", text.c_str());
            break;
        case notices::nkInvitation:
            printed = std::fputs("\nYou have been invited to a Wagora...\n", out);
            break;
        case notices::nkReferee:
            printed = std::fputs("\nTime to referee a Wagora...\n", out);
            break;
    }
    // Buffered output may fail only when it is flushed, so both results count.
    return printed >= 0 && std::fflush(out) == 0;
}

// A kind without a case gives an empty tune.
std::vector<ToneStep> tuneFor(char kind) {
    std::vector<ToneStep> tune;
    switch (kind) {
        case notices::nkWon:
            // The first value falls from 1600 to 80 in steps of 80; the tune for a lost bet rises
            // from 0 to 380 in steps of 20.
            for (int n = 20; n >= 1; --n) tune.push_back({n * 80, 10});
            break;
        case notices::nkLost:
            for (int n = 0; n <= 19; ++n) tune.push_back({n * 20, 10});
            break;
        case notices::nkCanceled:
            tune.push_back({440, 50});
            break;
        case notices::nkReferee:
            for (int n = 0; n <= 19; ++n) tune.push_back({n * 40, 20});
            break;
        case notices::nkInvitation:
            for (int n = 20; n >= 1; --n) tune.push_back({n * 40, 20});
            break;
    }
    return tune;
}

}  // namespace alarm_tool
