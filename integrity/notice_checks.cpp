/*
 * Steps through the notice file in records of fixed size, checking each one's kind and line end.
 * Damaged records are reported up to a limit and then only counted, and leftover bytes at the end
 * get their own finding.
 */
#include "integrity/notice_checks.h"

#include <cstring>

#include "integrity/snapshot.h"
#include "notices/notice_record.h"

namespace check {

namespace {

// A file of damaged records gets one line for each of the first ones and one for the rest.
constexpr long kRecordFaultsShown = 20;

bool knownKind(char kind) {
    // strchr also finds the string's terminator, so without the first test a zero byte would pass
    // as a known kind.
    return kind != '\0' && std::strchr("WLXCRD", kind) != nullptr;
}

}  // namespace

void checkNotices(std::span<const uint8_t> bytes, Report& report) {
    FileFindings notes(report, kNoticeFile);
    const long records = static_cast<long>(bytes.size() / notices::noticeDiskSize);
    long faults = 0;
    for (long k = 0; k < records; ++k) {
        const uint8_t* record = bytes.data() + k * notices::noticeDiskSize;
        const char kind = notices::noticeKindOf(record);
        const bool lineEnd = record[17] == '\r' && record[18] == '\n';
        if (!knownKind(kind) || !lineEnd) {
            // Counts before testing the limit, so the closing line knows how many were left out.
            if (++faults > kRecordFaultsShown) continue;
            if (!knownKind(kind)) {
                notes("notice-kind", "record %ld: unknown kind 0x%02X", k,
                      static_cast<unsigned char>(kind));
            } else {
                notes("notice-line-end",
                      "record %ld does not end in a carriage return and a line "
                      "feed",
                      k);
            }
            continue;
        }
        // Reached only by records that passed both tests.
        if (kind == notices::nkDone) ++report.doneNotices;
    }
    if (faults > kRecordFaultsShown) {
        notes("notice-more", "%ld more damaged records", faults - kRecordFaultsShown);
    }
    if (const size_t partial = bytes.size() % notices::noticeDiskSize; partial != 0) {
        notes("notice-partial", "ends in a partial record of %zu bytes", partial);
    }
    // Includes damaged records but not a partial one.
    report.notices = records;
}

}  // namespace check
