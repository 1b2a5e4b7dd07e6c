// The notices a notice file holds, read from its bytes, for tests that check what was sent.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "notices/notice_record.h"

struct StoredNotice {
    std::string text;
    int player;
    char kind;
};

inline std::vector<StoredNotice> noticesIn(const std::vector<uint8_t>& file) {
    EXPECT_EQ(file.size() % notices::noticeDiskSize, 0u);
    std::vector<StoredNotice> out;
    for (size_t at = 0; at + notices::noticeDiskSize <= file.size();
         at += notices::noticeDiskSize) {
        const notices::NoticeRecord r = notices::decodeNotice(&file[at]);
        out.push_back(
            {std::string(r.text, strnlen(r.text, sizeof r.text)), r.playerId, r.noticeKind});
    }
    return out;
}
