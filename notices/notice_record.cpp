/*
 * Converts notices between the 18-byte record in memory and the 19 bytes on disk, and builds new
 * records from a text, a player id and a kind.
 */
#include "notices/notice_record.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace notices {

NoticeBytes encodeNotice(const NoticeRecord& record) {
    NoticeBytes bytes{};
    std::memcpy(bytes.data(), record.text, sizeof record.text);
    // Unsigned, so that the shift is plain for negative ids too: 258 is stored as 2, 1 and -1 as
    // 255, 255.
    auto id = static_cast<uint16_t>(record.playerId);
    bytes[14] = static_cast<uint8_t>(id & 0xFF);
    bytes[15] = static_cast<uint8_t>(id >> 8);
    bytes[16] = static_cast<uint8_t>(record.noticeKind);
    bytes[17] = '\r';
    bytes[18] = static_cast<uint8_t>(record.lineEnd);
    return bytes;
}

// Needs 19 readable bytes; the carriage return at 17 is passed over unchecked.
NoticeRecord decodeNotice(const uint8_t* bytes) {
    NoticeRecord record{};
    std::memcpy(record.text, bytes, sizeof record.text);
    record.playerId = noticePlayerId(bytes);
    record.noticeKind = noticeKindOf(bytes);
    record.lineEnd = static_cast<char>(bytes[18]);
    return record;
}

void formatAmount(float amount, char (&text)[14]) {
    char wide[64];
    int length = std::snprintf(wide, sizeof wide, "%6.2f", amount);
    // 14 characters would leave no room for the terminator: 12345678848.00 becomes 1.234568e+10.
    if (length < 0 || length >= static_cast<int>(sizeof text)) {
        length = std::snprintf(wide, sizeof wide, "%.7g", amount);
    }
    std::memset(text, 0, sizeof text);
    if (length > 0) std::memcpy(text, wide, std::min<size_t>(length, sizeof text - 1));
}

NoticeRecord makeNotice(const char (&text)[14], int16_t playerId, char noticeKind) {
    NoticeRecord record{};
    std::memcpy(record.text, text, sizeof record.text);
    record.text[sizeof record.text - 1] = '\0';
    record.playerId = playerId;
    record.noticeKind = noticeKind;
    record.lineEnd = '\n';
    return record;
}

}  // namespace notices
