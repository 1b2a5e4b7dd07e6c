// The names file on disk: creation, account opening with the setup template, the limit of
// 256 accounts, short records, locked updates, and the player lines built from the records.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "accounts/account_opening.h"
#include "accounts/names_file.h"
#include "accounts/player_lines.h"
#include "common/scramble.h"
#include "common/setup_record.h"
#include "tests/unit/accounts_data_dir.h"
#include "tests/unit/in_transaction.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

// Exercises account storage on real files in a temporary directory, comparing raw bytes as well as
// the values read back. The file is a two-byte little-endian count followed by scrambled 50-byte
// records, so record id starts at 2 + 50 * id. Tests open the names file first, then create
// accounts or write records, and read them again from disk. For the locking tests a second handle
// on the same file plays another station: it holds a lock, writes from a thread and lets go while
// the operation under test waits.
class NamesFileTest : public AccountsDataDir {};

TEST_F(NamesFileTest, AFreshDirectoryGetsAFileHoldingOnlyTheCount) {
    ASSERT_TRUE(openNamesFile());
    EXPECT_EQ(fileBytes(namesPath), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(readPlayerCount(), 0);
}

TEST_F(NamesFileTest, AFileThatCannotBeCreatedIsReported) {
    // SetUp creates just dir itself, so the parent of this path does not exist and the file cannot
    // be created.
    namesPath = dir + "/missing/wg_names.dat";
    EXPECT_FALSE(openNamesFile());
}

TEST_F(NamesFileTest, FirstAccountTakesTheTemplateAndClearsItsManagerBits) {
    ASSERT_TRUE(openNamesFile());
    int16_t id = -1;
    PlayerRecord record;
    // Opening the first account also changes the setup template: this account receives 0xFFFF, and
    // the template saved for later ones loses bits 3 and 4, 0xFFFF - 0x18 = 0xFFE7.
    ASSERT_EQ(openAccount("Ann Smith", "secret", readPlayerCount(), id, record),
              OpenAccountResult::opened);
    EXPECT_EQ(id, 0);
    EXPECT_EQ(+record.privileges, 0xFFFF);
    EXPECT_FLOAT_EQ(+record.freeFunds, 100.0f);

    // The count, then the scrambled record at offset 2.
    std::vector<uint8_t> bytes = fileBytes(namesPath);
    ASSERT_EQ(bytes.size(), 52u);
    EXPECT_EQ(bytes[0], 1);
    EXPECT_EQ(bytes[1], 0);
    // The record handed back is encoded and scrambled again here, so the comparison covers all the
    // stored bytes and not just the fields checked by name.
    uint8_t expected[kPlayerRecordSize];
    encodePlayerRecord(record, expected);
    scrambleRecord(expected, kPlayerRecordSize);
    EXPECT_EQ(0, std::memcmp(bytes.data() + 2, expected, kPlayerRecordSize));
    EXPECT_STREQ(record.name, "Ann Smith");
    EXPECT_EQ(record.passwordLength, 6);
    EXPECT_EQ(+record.staked, 0.0f);

    // Reloading shows that the reduced template reached the disk and was not merely changed in
    // memory.
    loadSetup();
    EXPECT_EQ(setupRecord.newAccountPrivileges, 0xFFE7);

    ASSERT_EQ(openAccount("Bob", "pw", readPlayerCount(), id, record), OpenAccountResult::opened);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(+record.privileges, 0xFFE7);
    PlayerRecord back;
    ASSERT_TRUE(readPlayerRecord(1, back));
    // Compares whole records, including the bytes behind the end of the name and password.
    EXPECT_EQ(0, std::memcmp(&back, &record, sizeof record));
    EXPECT_EQ(readPlayerCount(), 2);
}

TEST_F(NamesFileTest, The257thAccountIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(openNamesFile());
    int16_t id = -1;
    PlayerRecord record;
    // Ids run from 0 to 255, so the last successful opening leaves 255 in id.
    for (int i = 0; i < kMaxPlayers; ++i) {
        ASSERT_EQ(openAccount(("P" + std::to_string(i)).c_str(), "", readPlayerCount(), id, record),
                  OpenAccountResult::opened);
    }
    EXPECT_EQ(id, 255);
    // Both files are captured once full, since an opening can write to either; a refusal must
    // leave them byte for byte the same.
    const std::vector<uint8_t> names = fileBytes(namesPath);
    const std::vector<uint8_t> setup = fileBytes(setupPath);
    EXPECT_EQ(names.size(), playerRecordOffset(256));
    EXPECT_EQ(openAccount("Late", "", readPlayerCount(), id, record), OpenAccountResult::full);
    EXPECT_EQ(fileBytes(namesPath), names);
    EXPECT_EQ(fileBytes(setupPath), setup);
}

TEST_F(NamesFileTest, ACountBeyondTheRecordsHeldIsDamageAndNoAccountIsOpened) {
    struct Case {
        int count;
        int recordsHeld;
        bool damaged;
    };
    // More records than the count is acceptable, as in 2 with 3; fewer is damage. A count of 257
    // is damage even with 257 records present, because 256 is the limit.
    const Case cases[] = {
        {0, 0, false},  {2, 2, false}, {2, 3, false},     {3, 2, true},
        {300, 2, true}, {-1, 2, true}, {256, 256, false}, {257, 257, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " with " + std::to_string(c.recordsHeld));
        closeNamesFile();
        std::vector<uint8_t> bytes(playerRecordOffset(c.recordsHeld), 0);
        // The count is stored low byte first: 300 becomes 0x2C 0x01, and -1 becomes 0xFF 0xFF.
        bytes[0] = static_cast<uint8_t>(c.count);
        bytes[1] = static_cast<uint8_t>(c.count >> 8);
        std::ofstream(namesPath, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
        ASSERT_TRUE(openNamesFile());
        // Called for its effect: the read is what updates the answer of playerCountDamaged().
        readPlayerCount();
        EXPECT_EQ(playerCountDamaged(), c.damaged);
        // Sound cases stop here. Opening an account in them would create the setup file and break
        // the later check that it does not exist.
        if (!c.damaged) continue;
        int16_t id = -1;
        PlayerRecord record;
        // The caller passes a harmless count of 0 and is still refused, so the opening goes by the
        // file and not by its argument.
        EXPECT_EQ(openAccount("New", "pw", 0, id, record), OpenAccountResult::namesDamaged);
        EXPECT_EQ(fileBytes(namesPath), bytes);
        EXPECT_FALSE(std::filesystem::exists(setupPath)) << "nothing else is touched either";
    }

    // A station that has just created the file has not written its count yet.
    closeNamesFile();
    // The temporary stream creates an empty file and closes it at once. Having no count at all
    // must not be taken for a wrong one.
    std::ofstream(namesPath, std::ios::binary | std::ios::trunc);
    ASSERT_TRUE(openNamesFile());
    readPlayerCount();
    EXPECT_FALSE(playerCountDamaged());
}

TEST_F(NamesFileTest, NoAccountIsOpenedWhileTheSetupFileIsDamaged) {
    ASSERT_TRUE(openNamesFile());
    std::ofstream(setupPath, std::ios::binary) << "short";
    int16_t id = -1;
    PlayerRecord record;
    // The setup is judged before anything is stored: the names file keeps its zero count, and the
    // damaged setup is not replaced by defaults.
    EXPECT_EQ(openAccount("New", "pw", 0, id, record), OpenAccountResult::setupDamaged);
    EXPECT_EQ(fileBytes(namesPath), (std::vector<uint8_t>{0, 0}));
    EXPECT_EQ(fileBytes(setupPath), (std::vector<uint8_t>{'s', 'h', 'o', 'r', 't'}));
}

TEST_F(NamesFileTest, AShortRecordReadsAsAnEmptyName) {
    ASSERT_TRUE(openNamesFile());
    int16_t id;
    PlayerRecord record;
    ASSERT_EQ(openAccount("Ann", "", readPlayerCount(), id, record), OpenAccountResult::opened);
    // Leaves the count and 30 of the record's 50 bytes.
    ASSERT_EQ(::truncate(namesPath.c_str(), 2 + 30), 0);
    EXPECT_FALSE(readPlayerRecord(0, record));
    // record still held "Ann" from the opening, so an empty name shows that the failed read
    // cleared it.
    EXPECT_EQ(record.name[0], '\0');
}

TEST_F(NamesFileTest, TheLastSlotSitsAtOffset12752) {
    ASSERT_TRUE(openNamesFile());
    PlayerRecord record{};
    std::strcpy(record.name, "Last");
    // Writes go inside a transaction. An ASSERT in the lambda leaves just the lambda, so the
    // checks below run even if the write fails.
    inTransaction([&] { ASSERT_TRUE(writePlayerRecord(255, record)); });
    // 2 + 255 * 50 = 12752. Writing the last slot alone extends the file to its full size of 12802
    // bytes, while the count stays 0.
    EXPECT_EQ(fileBytes(namesPath).size(), 12752u + kPlayerRecordSize);
    PlayerRecord back;
    ASSERT_TRUE(readPlayerRecord(255, back));
    EXPECT_STREQ(back.name, "Last");
}

// Another station holds the last byte of a documented range and, while it holds it, writes;
// an operation that locks less than the range, or reads before its lock, misses that write.
class StationHolding {
public:
    // Uses its own handle, so that its lock competes with the one taken by the operation under
    // test. EXPECT is used because ASSERT returns a value-less statement, which a constructor does
    // not allow.
    StationHolding(uint32_t offset, uint32_t length) : offset_(offset), length_(length) {
        EXPECT_TRUE(file.open(namesPath, false));
        EXPECT_EQ(file.tryLock(offset, length), platform::LockResult::granted);
    }
    // Runs write once the operation of this station had time to start waiting, then lets go.
    template <typename Write>
    void writeThenRelease(Write write) {
        // write is copied into the thread, but whatever it captured by reference must outlive this
        // object. Tests therefore declare such variables before it.
        thread_ = std::thread([this, write] {
            // Gives the main thread time to reach its lock. The write comes before the unlock, so
            // an operation that waited properly finds the new bytes.
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            write(file);
            file.unlock(offset_, length_);
        });
    }
    ~StationHolding() {
        // Destroying a thread that is still joinable ends the program, and a failed ASSERT can
        // leave a test early, so the join belongs here.
        if (thread_.joinable()) thread_.join();
    }

    platform::SharedFile file;

private:
    uint32_t offset_;
    uint32_t length_;
    std::thread thread_;
};

TEST_F(NamesFileTest, ALockedUpdateKeepsWhatAnotherStationWroteMeanwhile) {
    ASSERT_TRUE(openNamesFile());
    int16_t id;
    PlayerRecord mine;
    ASSERT_EQ(openAccount("Ann", "old", readPlayerCount(), id, mine), OpenAccountResult::opened);

    // Another station books money while it holds the record's last byte.
    PlayerRecord booked = mine;
    // Moves 60 of the opening 100 to staked. An update working from a copy read before the lock
    // would put back 100 and 0.
    booked.freeFunds = 40.0f;
    booked.staked = 60.0f;
    // For id 0 this is byte 2 + 50 - 1 = 51, so a lock covering less than the whole record would
    // not have to wait.
    StationHolding other(playerRecordOffset(id) + kPlayerRecordSize - 1, 1);
    other.writeThenRelease([&](platform::SharedFile& file) {
        uint8_t bytes[kPlayerRecordSize];
        encodePlayerRecord(booked, bytes);
        scrambleRecord(bytes, kPlayerRecordSize);
        file.writeAt(playerRecordOffset(id), bytes, kPlayerRecordSize);
    });

    PlayerRecord written;
    ASSERT_EQ(updatePlayerRecord(id, written,
                                 [](PlayerRecord& r) {
                                     // The zeros after "new" overwrite the rest of the field, so
                                     // no bytes of the former password remain behind the new
                                     // length.
                                     std::memcpy(r.password, "new\0\0\0\0\0\0\0\0\0",
                                                 kPasswordSize);
                                     r.passwordLength = 3;
                                 }),
              RecordChange::stored);
    PlayerRecord back;
    ASSERT_TRUE(readPlayerRecord(id, back));
    EXPECT_FLOAT_EQ(+back.freeFunds, 40.0f);
    EXPECT_FLOAT_EQ(+back.staked, 60.0f);
    EXPECT_EQ(back.passwordLength, 3);
    // The caller's copy must equal what is on disk, including the money booked by the other
    // station.
    EXPECT_EQ(0, std::memcmp(&back, &written, sizeof back));
    // The record's whole lock is released again: the other station can take it.
    EXPECT_EQ(other.file.tryLock(playerRecordOffset(id), kPlayerRecordSize),
              platform::LockResult::granted);
}

TEST_F(NamesFileTest, AnAccountOpeningWaitsForTheHeaderAndReleasesIt) {
    ASSERT_TRUE(openNamesFile());
    // Another station opens an account while it holds the header's last byte.
    StationHolding other(1, 1);
    other.writeThenRelease([](platform::SharedFile& file) {
        uint8_t bytes[kPlayerRecordSize];
        PlayerRecord zed{};
        std::strcpy(zed.name, "Zed");
        encodePlayerRecord(zed, bytes);
        scrambleRecord(bytes, kPlayerRecordSize);
        file.writeAt(playerRecordOffset(0), bytes, kPlayerRecordSize);
        // Raises the count to 1 after record 0 is in place, both under the header lock.
        file.writeAt(0, "\x01\x00", 2);
    });

    int16_t id = -1;
    PlayerRecord record;
    // The 0 passed in is out of date by the time the lock is granted. The count has to be read
    // again under the lock, giving id 1; using 0 would overwrite Zed.
    ASSERT_EQ(openAccount("Ann", "pw", 0, id, record), OpenAccountResult::opened);
    EXPECT_EQ(id, 1);
    EXPECT_EQ(readPlayerCount(), 2);
    ASSERT_TRUE(readPlayerRecord(0, record));
    EXPECT_STREQ(record.name, "Zed");
    EXPECT_EQ(other.file.tryLock(0, 2), platform::LockResult::granted) << "the header is free";
}

TEST_F(NamesFileTest, PlayerLinesSortByteWiseAndSkipEmptyNames) {
    const char* names[] = {"apple", "Zed", "", "Mia"};
    for (int id = 0; id < 4; ++id) {
        PlayerRecord r{};
        std::strcpy(r.name, names[id]);
        addPlayerLine(id, r);
    }
    // Four players give three lines, as id 2 has no name. Upper case sorts before lower case by
    // byte value: 'M' 0x4D, 'Z' 0x5A, 'a' 0x61.
    ASSERT_EQ(playerList->count(), 3);
    EXPECT_EQ(std::string(playerList->at(0)).substr(0, 3), "Mia");
    EXPECT_EQ(std::string(playerList->at(1)).substr(0, 3), "Zed");
    EXPECT_EQ(std::string(playerList->at(2)).substr(0, 5), "apple");
    // playerLines is indexed by player id and playerList by sorted position, yet both point to the
    // same line. Clearing must therefore empty the two together.
    EXPECT_EQ(playerLines[1], playerList->at(1));
    EXPECT_EQ(playerLines[2], nullptr);
    EXPECT_EQ(playerIdOfLine(playerList->at(2)), 0);

    clearPlayerLines();
    EXPECT_EQ(playerList->count(), 0);
    EXPECT_EQ(playerLines[0], nullptr);
}

}  // namespace
