/*
 * Checks the notice file, a row of 19-byte records: 14 bytes of text, a player id of two bytes
 * with the low one first, a kind letter, then carriage return and line feed. The first tests look
 * at the record alone, as formatted, encoded and decoded. The others append to a real file, where
 * a lock on a byte range serves as the mutex between writers. They cover what happens when the
 * mutex is held, the file is replaced, the wait is abandoned or the disk is full.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/transfer_faults.h"
#include "tests/unit/scratch_dir.h"

namespace {

using notices::NoticeBytes;
using notices::NoticeRecord;

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The array starts out uninitialised, so the zero in its last byte must come from formatAmount,
// however short the text is.
std::string amountText(float amount) {
    char text[14];
    notices::formatAmount(amount, text);
    EXPECT_EQ(text[13], '\0');
    return text;
}

TEST(NoticeRecord, WinOf12Point5ForPlayer3ByteByByte) {
    char text[14];
    notices::formatAmount(12.5f, text);
    NoticeBytes bytes = notices::encodeNotice(notices::makeNotice(text, 3, notices::nkWon));
    // The length is given because the text holds a zero, at which a plain literal would end.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data()), 7),
              std::string(" 12.50\0", 7));
    EXPECT_EQ(bytes[14], 0x03);
    EXPECT_EQ(bytes[15], 0x00);
    EXPECT_EQ(bytes[16], 'W');
    EXPECT_EQ(bytes[17], 0x0D);
    EXPECT_EQ(bytes[18], 0x0A);
}

TEST(NoticeRecord, EveryIdAndStampSurvivesTheDiskForm) {
    bets::DateStamp stamp = bets::stampFromText("1994/06/05-09");
    // 10, 13 and 26 have the byte values of line feed, carriage return and Ctrl-Z, which text-mode
    // file handling may change or stop at; 0x0A0D has two of them. The negative ids check the
    // sign: -1 is stored as FF FF, -32768 as 00 80.
    for (int16_t id : {10, 13, 26, 0x0A0D, -1, 32767, -32768}) {
        NoticeRecord record = notices::makeNotice(stamp.text, id, notices::nkReferee);
        NoticeBytes bytes = notices::encodeNotice(record);
        EXPECT_EQ(bytes[14], static_cast<uint8_t>(id & 0xFF)) << id;
        EXPECT_EQ(bytes[15], static_cast<uint8_t>((id >> 8) & 0xFF)) << id;
        NoticeRecord back = notices::decodeNotice(bytes.data());
        EXPECT_EQ(back.playerId, id);
        EXPECT_EQ(back.noticeKind, 'R');
        EXPECT_EQ(back.lineEnd, '\n');
        // The stamp fills the field completely: 13 characters and the zero.
        EXPECT_EQ(std::memcmp(back.text, stamp.text, 14), 0);
    }
}

TEST(NoticeRecord, AmountTextNeverOverflowsItsField) {
    struct Case {
        float amount;
        const char* text;
    };
    // The field has room for 13 characters and a zero. 1e10 with two decimals would take 14, as
    // would -1e9 with its sign, so both change to the exponent form. -FLT_MAX in that form is 13
    // characters and just fits.
    for (const Case& c : {
             Case{12.5f, " 12.50"},
             Case{0.0f, "  0.00"},
             Case{-3.25f, " -3.25"},
             Case{1234567.5f, "1234567.50"},
             Case{1e9f, "1000000000.00"},  // 13 characters: the widest "%6.2f" kept
             Case{1e10f, "1e+10"},
             Case{-1e9f, "-1e+09"},
             Case{12345678901.0f, "1.234568e+10"},
             Case{-FLT_MAX, "-3.402823e+38"},
             Case{INFINITY, "   inf"},
         }) {
        EXPECT_EQ(amountText(c.amount), c.text) << c.amount;
    }
}

class NoticeFileTest : public ::testing::Test {
protected:
    // Appending goes through the journal, which is kept in the scratch directory too.
    void SetUp() override { platform::useJournalIn(dir.path() + "/"); }

    ScratchDir dir;
    std::string path = dir.file(notices::noticeFileName);
};

TEST_F(NoticeFileTest, EachAppendAddsOneRecordToTheEnd) {
    ASSERT_FALSE(std::filesystem::exists(path));
    for (int n = 1; n <= 3; ++n) {
        // The first append has to create the file.
        ASSERT_TRUE(notices::appendNotice(path, 12.5f * n, static_cast<int16_t>(n), 'L'));
        EXPECT_EQ(std::filesystem::file_size(path), 19u * n);
    }
    ASSERT_TRUE(notices::appendDateNotice(path, bets::stampFromText("1994/06/05-09"), 4, 'C'));
    std::string bytes = contents(path);
    ASSERT_EQ(bytes.size(), 4 * 19u);
    // The second record, from byte 19: 2 times 12.5 is 25.00, padded with zeros to 14 bytes. The
    // fourth begins at 3 * 19 = 57.
    EXPECT_EQ(bytes.substr(19, 19), std::string(" 25.00\0\0\0\0\0\0\0\0\x02\0L\r\n", 19));
    EXPECT_EQ(bytes.substr(57, 19), std::string("1994/06/05-09\0\x04\0C\r\n", 19));
}

TEST_F(NoticeFileTest, AnAppendWaitsForTheWholeMutex) {
    ASSERT_TRUE(notices::appendNotice(path, 1.0f, 1, 'W'));
    // Another writer holds the mutex's last byte (17) and appends its notice meanwhile.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(path, false, true));
    // Holding just this one byte shows that an append locks the whole range: one that locked less
    // would not wait. Both writers are threads of one process, so the locks must conflict between
    // open files, not only between processes.
    ASSERT_EQ(other.tryLock(17, 1), platform::LockResult::granted);
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const char text[14] = "  2.00";
        NoticeBytes bytes = notices::encodeNotice(notices::makeNotice(text, 2, 'W'));
        other.append(bytes.data(), bytes.size());
        other.unlock(17, 1);
    });
    // The end of the file has to be found after the mutex is granted; a position taken earlier
    // would be where the other writer's record now lies.
    EXPECT_TRUE(notices::appendNotice(path, 3.0f, 3, 'W'));
    writer.join();
    const std::string bytes = contents(path);
    ASSERT_EQ(bytes.size(), 3 * 19u);
    // Byte 14 of a record is the low byte of its player id.
    EXPECT_EQ(bytes[19 + 14], 2) << "the other writer's notice comes first";
    EXPECT_EQ(bytes[38 + 14], 3);
}

TEST_F(NoticeFileTest, AnAppendWaitingForAReplacedFileGoesToItsSuccessor) {
    ASSERT_TRUE(notices::appendNotice(path, 1.0f, 1, 'W'));
    platform::SharedFile compactor;
    ASSERT_EQ(notices::lockNoticeFile(compactor, path, notices::NoticeAccess::readWrite),
              notices::MutexResult::locked);
    std::thread writer([&] { notices::appendNotice(path, 2.0f, 2, 'W'); });
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the writer waits for the mutex
    std::string replacement = dir.file("new");
    std::ofstream(replacement, std::ios::binary) << "";
    ASSERT_EQ(std::rename(replacement.c_str(), path.c_str()), 0);
    // Closing gives up the mutex, and must come after the rename: the waiting writer then gets its
    // lock on a file that the path no longer names, and has to open the new one.
    compactor.close();
    writer.join();
    // The replacement was empty, so the writer's record is all it holds.
    EXPECT_EQ(contents(path), std::string("  2.00\0\0\0\0\0\0\0\0\x02\0W\r\n", 19));
}

TEST_F(NoticeFileTest, AWaitForTheMutexCanBeAbandonedBeforeTheActionWrites) {
    ASSERT_TRUE(notices::appendNotice(path, 1.0f, 1, 'W'));
    platform::SharedFile other;  // a station stopped while it holds the mutex
    ASSERT_TRUE(other.open(path, false));
    ASSERT_EQ(other.tryLock(notices::noticeMutexOffset, notices::noticeMutexLength),
              platform::LockResult::granted);
    // Gives up at the first question; without it the wait would not end, as other keeps the mutex
    // to the end of the test.
    platform::setAbandonHook([] { return true; });
    {
        // The wait is abandoned inside an action that has written nothing yet, so there is nothing
        // to undo.
        platform::ActionScope action;
        platform::SharedFile file;
        EXPECT_EQ(notices::lockNoticeFile(file, path, notices::NoticeAccess::append),
                  notices::MutexResult::abandoned);
        EXPECT_FALSE(notices::appendNotice(path, 2.0f, 2, 'W'));
    }
    platform::setAbandonHook(nullptr);
    EXPECT_EQ(std::filesystem::file_size(path), 19u);
}

TEST_F(NoticeFileTest, AFullDiskLosesTheNoticeBeingAppendedAndNoOther) {
    ASSERT_TRUE(notices::appendNotice(path, 1.0f, 1, 'W'));
    // The disk fills up in the middle of the second notice: its first 7 bytes are written.
    platform::setTransferHook([this](const platform::SharedFile& file, platform::Transfer transfer,
                                     uint32_t, size_t) -> std::optional<platform::TransferFault> {
        // Journal writes go through; only the notice file meets the full disk.
        if (transfer == platform::Transfer::read || file.path() != path) return std::nullopt;
        return platform::TransferFault{7, ENOSPC};
    });
    EXPECT_FALSE(notices::appendNotice(path, 2.0f, 2, 'W'));
    platform::setTransferHook(nullptr);
    // Lands at byte 19, which shows that the 7 bytes of the failed notice were cut off again; left
    // there, they would shift every later record.
    ASSERT_TRUE(notices::appendNotice(path, 3.0f, 3, 'W'));
    EXPECT_EQ(contents(path), std::string("  1.00\0\0\0\0\0\0\0\0\x01\0W\r\n", 19) +
                                  std::string("  3.00\0\0\0\0\0\0\0\0\x03\0W\r\n", 19));
}

}  // namespace
