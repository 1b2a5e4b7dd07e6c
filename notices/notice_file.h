// Appending to the notice file, and its mutex: bytes 0-17, taken by every writer.
#pragma once

#include <cstdint>
#include <string>

#include "common/date_stamp.h"
#include "notices/notice_record.h"
#include "platform/shared_file.h"

namespace notices {

constexpr const char* noticeFileName = "wg_note.dat";
constexpr uint32_t noticeMutexOffset = 0;
constexpr uint32_t noticeMutexLength = 18;

enum class MutexResult { locked, cannotOpen, lockLost, abandoned };
// Writers open for appending and create the file; the alarm tool opens an existing one.
enum class NoticeAccess { append, readWrite };

// Takes the notice mutex on the file that path names now. A compaction replaces the file while
// others wait for its mutex, so a handle whose file is no longer at path is reopened and the
// lock taken again; replaced tells the caller that the handle now reads another file.
// Opens the handle first when it is closed; its writes are journalled ("Unable to write notice
// file.").
MutexResult lockNoticeFile(platform::SharedFile& file, const std::string& path, NoticeAccess access,
                           bool* replaced = nullptr);
void unlockNoticeFile(platform::SharedFile& file);

// Appends one record under the mutex, in a transaction (joining the caller's). False when the
// file cannot be opened ("Unable to write notice file.") or locked ("The data files cannot be
// locked."; for an abandoned wait platform::actionAbandoned() tells and the caller says so), or
// the record cannot be written whole (a full disk): the transaction has failed then, its
// message said, and none of the record stays in the file.
bool appendRecord(const std::string& path, const NoticeRecord& record);
// A won, lost or canceled notice ('W', 'L', 'X') with the amount text.
bool appendNotice(const std::string& path, float amount, int16_t playerId, char noticeKind);
// An invitation or referee notice ('C', 'R') with a bet's date stamp as its text.
bool appendDateNotice(const std::string& path, const bets::DateStamp& stamp, int16_t playerId,
                      char noticeKind);

}  // namespace notices
