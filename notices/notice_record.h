// The notice record that wagora leaves for a player and wg_alarm shows him.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace notices {

constexpr char nkWon = 'W';
constexpr char nkLost = 'L';
constexpr char nkCanceled = 'X';
constexpr char nkInvitation = 'C';
constexpr char nkReferee = 'R';
constexpr char nkDone = 'D';

// In memory: 18 bytes. On disk a carriage return goes before lineEnd, making 19.
struct NoticeRecord {
    char text[14];     // amount text or DateStamp, NUL-terminated
    int16_t playerId;  // little-endian on disk
    char noticeKind;
    char lineEnd;  // '\n'
};
static_assert(sizeof(NoticeRecord) == 18);
static_assert(offsetof(NoticeRecord, text) == 0);
static_assert(offsetof(NoticeRecord, playerId) == 14);
static_assert(offsetof(NoticeRecord, noticeKind) == 16);
static_assert(offsetof(NoticeRecord, lineEnd) == 17);

constexpr size_t noticeDiskSize = 19;
constexpr size_t noticeKindOffset = 16;  // of the kind byte within a record on disk
using NoticeBytes = std::array<uint8_t, noticeDiskSize>;

NoticeBytes encodeNotice(const NoticeRecord& record);
NoticeRecord decodeNotice(const uint8_t* bytes);  // bytes: one record on disk

// Fields of a record on disk, read in place for scans of whole files.
inline int16_t noticePlayerId(const uint8_t* bytes) {
    return static_cast<int16_t>(bytes[14] | bytes[15] << 8);
}
inline char noticeKindOf(const uint8_t* bytes) {
    return static_cast<char>(bytes[noticeKindOffset]);
}

// The amount as "%6.2f"; when that needs more than 13 characters, as "%.7g" (all the digits a
// float carries, at most 13 characters), so the text always fits with its terminator.
void formatAmount(float amount, char (&text)[14]);

NoticeRecord makeNotice(const char (&text)[14], int16_t playerId, char noticeKind);

}  // namespace notices
