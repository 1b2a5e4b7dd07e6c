/*
 * Checks how the setup record is laid out in 32 bytes, stored scrambled and read back, what
 * loading does with a missing, empty or short file, and how WAGORA turns into the data files'
 * paths. loadSetup and saveSetup work on the global setupRecord and setupPath, so the fixture
 * points WAGORA at a fresh directory, rebuilds the paths and resets the record before a test
 * starts. The tests then look at the raw file, unscrambling it themselves, beside the record in
 * memory.
 */
#include "common/setup_record.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "common/paths.h"
#include "common/scramble.h"
#include "platform/data_directory.h"
#include "tests/unit/scratch_dir.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A file that cannot be opened reads as no bytes, just like an empty one.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
}

Bytes plainOf(Bytes stored) {
    unscrambleRecord(stored.data(), stored.size());
    return stored;
}

// Packed fields are read by value: a reference to the misaligned float is undefined.
float money(const SetupRecord& r) {
    return r.startingMoney;
}

class SetupFile : public ::testing::Test {
protected:
    void SetUp() override {
        // With an empty path WAGORA would name no directory, and the tests would write
        // wg_setup.dat into the current one.
        ASSERT_FALSE(dir.path().empty());
        ::setenv("WAGORA", dir.path().c_str(), 1);
        // The paths are computed from WAGORA here, so this has to follow the change of the
        // variable.
        buildPaths();
        setupRecord = defaultSetup();
    }
    void TearDown() override { ::unsetenv("WAGORA"); }

    ScratchDir dir;
};

TEST(SetupRecordLayout, DefaultsEncodeAsDocumented) {
    Bytes expected(32, 0);
    // The privileges 0xFFFF fill bytes 24 and 25. The starting money 100.0f is 0x42C80000, stored
    // low byte first in bytes 26 to 29 as 00 00 C8 42.
    expected[24] = 0xFF, expected[25] = 0xFF;
    expected[26] = 0x00, expected[27] = 0x00, expected[28] = 0xC8, expected[29] = 0x42;
    SetupBytes bytes = encodeSetup(defaultSetup());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), expected);
}

TEST(SetupRecordLayout, DecodeIsTheInverseOfEncode) {
    SetupRecord record{};
    // The largest value, 23 * 11 = 253, still fits a byte, so the reserved bytes all differ and a
    // shifted or swapped one would show.
    for (int i = 0; i < 24; ++i) record.reserved[i] = static_cast<uint8_t>(i * 11);
    record.newAccountPrivileges = 0x7FE7;
    record.startingMoney = -5.5f;
    record.disallowNewAccounts = 1;
    SetupBytes bytes = encodeSetup(record);
    // 0x7FE7 has two different halves, which proves the order: the low byte E7 comes first.
    EXPECT_EQ(bytes[24], 0xE7);
    EXPECT_EQ(bytes[25], 0x7F);
    EXPECT_EQ(bytes[30], 0x01);
    EXPECT_EQ(bytes[31], 0x00);
    EXPECT_EQ(encodeSetup(decodeSetup(bytes)), bytes);
    SetupRecord back = decodeSetup(bytes);
    EXPECT_EQ(back.newAccountPrivileges, 0x7FE7);
    EXPECT_EQ(money(back), -5.5f);
    EXPECT_EQ(back.disallowNewAccounts, 1);
}

TEST_F(SetupFile, FirstLoadCreatesTheScrambledDefaults) {
    setupRecord.startingMoney = 1.0f;  // whatever memory held before
    loadSetup();

    Bytes stored = readFile(setupPath);
    ASSERT_EQ(stored.size(), 32u);
    SetupBytes defaults = encodeSetup(defaultSetup());
    EXPECT_EQ(plainOf(stored), Bytes(defaults.begin(), defaults.end()));
    EXPECT_NE(stored, Bytes(defaults.begin(), defaults.end()));  // not stored in the clear
    EXPECT_EQ(setupRecord.newAccountPrivileges, 0xFFFF);
    EXPECT_EQ(money(setupRecord), 100.0f);
    EXPECT_EQ(setupRecord.disallowNewAccounts, 0);
}

TEST_F(SetupFile, SaveThenLoadRoundTripsAndKeepsMemoryPlain) {
    setupRecord.newAccountPrivileges = 0x0007;
    setupRecord.startingMoney = 25.0f;
    setupRecord.disallowNewAccounts = 1;
    setupRecord.reserved[3] = 0x99;
    saveSetup();
    EXPECT_EQ(money(setupRecord), 25.0f);  // still plain after the write

    // Memory is reset between saving and loading, so the values checked below can only have come
    // from the file.
    setupRecord = defaultSetup();
    loadSetup();
    EXPECT_EQ(setupRecord.newAccountPrivileges, 0x0007);
    EXPECT_EQ(money(setupRecord), 25.0f);
    EXPECT_EQ(setupRecord.disallowNewAccounts, 1);
    EXPECT_EQ(setupRecord.reserved[3], 0x99);
    EXPECT_EQ(readFile(setupPath).size(), 32u);
}

TEST_F(SetupFile, SaveRewritesInPlaceWithoutTruncating) {
    // The file is 8 bytes longer than the record. Saving replaces the first 32 bytes and leaves
    // the rest, so byte 35 keeps its 0xAB; a truncating write would leave 32 bytes in all.
    Bytes longer(40, 0xAB);
    writeFile(setupPath, longer);
    saveSetup();
    Bytes stored = readFile(setupPath);
    ASSERT_EQ(stored.size(), 40u);
    EXPECT_EQ(stored[35], 0xAB);
    stored.resize(32);
    SetupBytes plain = encodeSetup(setupRecord);
    EXPECT_EQ(plainOf(stored), Bytes(plain.begin(), plain.end()));
}

TEST_F(SetupFile, AFileShorterThanTheRecordIsDamagedAndNeverWritten) {
    // One byte is the least that counts as damage, and 31 is one short of a whole record.
    for (size_t size : {1u, 4u, 31u}) {
        SCOPED_TRACE(size);
        const Bytes head(size, 0x5A);
        writeFile(setupPath, head);
        // Whatever memory held before, the settings that follow are always the same.
        setupRecord.startingMoney = 7.0f;
        setupRecord.newAccountPrivileges = 0x0003;
        loadSetup();
        EXPECT_TRUE(setupDamaged());
        EXPECT_EQ(setupRecord.newAccountPrivileges, 0xFFFF);
        EXPECT_EQ(money(setupRecord), 100.0f);
        EXPECT_EQ(setupRecord.disallowNewAccounts, 1) << "opening an account writes the file";
        // Saving is refused after a damaged load, so the remaining bytes stay on disk as they were
        // found.
        EXPECT_FALSE(saveSetup());
        EXPECT_EQ(readFile(setupPath), head);
    }
}

TEST_F(SetupFile, AnEmptyFileWasNeverWrittenAndGetsTheDefaults) {
    writeFile(setupPath, {});
    setupRecord.startingMoney = 7.0f;
    loadSetup();
    // The damage mark outlives a single load, so this also shows that a good load clears what an
    // earlier test in the same process left set.
    EXPECT_FALSE(setupDamaged());
    EXPECT_EQ(money(setupRecord), 100.0f);
    SetupBytes defaults = encodeSetup(defaultSetup());
    EXPECT_EQ(plainOf(readFile(setupPath)), Bytes(defaults.begin(), defaults.end()));
}

TEST_F(SetupFile, UnwritableDirectoryKeepsTheDefaultsInMemory) {
    ::setenv("WAGORA", (dir.path() + "/missing/sub").c_str(), 1);
    buildPaths();
    setupRecord.startingMoney = 3.0f;
    loadSetup();
    // The defaults replace the 3.0 in memory although no file could be created for them.
    EXPECT_EQ(money(setupRecord), 100.0f);
    EXPECT_FALSE(std::filesystem::exists(setupPath));
}

struct DirectoryCase {
    const char* wagora;  // nullptr: unset
    const char* directory;
};

TEST(DataDirectory, Rules) {
    // Unset and empty both give the current directory. Otherwise one slash is added unless the
    // value already ends in one; a backslash is an ordinary character, so F:\GAME becomes
    // F:\GAME/.
    const DirectoryCase cases[] = {
        {nullptr, ""}, {"", ""},        {"/srv/game", "/srv/game/"}, {"/srv/game/", "/srv/game/"},
        {"/", "/"},    {"rel", "rel/"}, {"F:\\GAME", "F:\\GAME/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wagora ? c.wagora : "(unset)");
        std::optional<std::string> value;
        if (c.wagora) value = c.wagora;
        EXPECT_EQ(dataDirectoryFrom(value), c.directory);
    }
}

TEST(DataDirectory, PathsFollowWagora) {
    ::unsetenv("WAGORA");
    buildPaths();
    EXPECT_EQ(dataDirectory, "");
    EXPECT_EQ(setupPath, "wg_setup.dat");

    ::setenv("WAGORA", "", 1);
    buildPaths();
    EXPECT_EQ(setupPath, "wg_setup.dat");

    std::string longDir = "/tmp/" + std::string(70, 'd');  // beyond 59 characters: not cut
    // Both spellings must give the same paths. File names are appended straight to dataDirectory,
    // so it has to end in exactly one slash or be empty.
    for (const std::string& value : {longDir, longDir + "/"}) {
        ::setenv("WAGORA", value.c_str(), 1);
        buildPaths();
        EXPECT_EQ(dataDirectory, longDir + "/");
        EXPECT_EQ(setupPath, longDir + "/wg_setup.dat");
        EXPECT_EQ(namesPath, longDir + "/wg_names.dat");
        EXPECT_EQ(categoriesPath, longDir + "/wg_cats.dat");
        EXPECT_EQ(betsPath, longDir + "/wg_bets.dat");
        EXPECT_EQ(noticePath, longDir + "/wg_note.dat");
        EXPECT_EQ(readMePath, longDir + "/read.me");
    }
    ::unsetenv("WAGORA");
}

}  // namespace
