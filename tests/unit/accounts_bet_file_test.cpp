// What a login needs of the bet and category files: creating the bet file with its zero
// header, reading the header's counts, and loading the category lines.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "bets/bet_file.h"
#include "bets/categories.h"
#include "common/lists.h"
#include "tests/unit/accounts_data_dir.h"

namespace {

class BetFileTest : public AccountsDataDir {
protected:
    void writeFile(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string categoryRecord(const char* name, int number) {
        char line[31];
        std::snprintf(line, sizeof line, "%-26s%2d", name, number);
        return std::string(line, 28) + '\0' + '\n';
    }
};

TEST_F(BetFileTest, ANewFileIsAHeaderOfZeroBytes) {
    ASSERT_TRUE(openBetFile());
    EXPECT_EQ(fileBytes(betsPath), std::vector<uint8_t>(kBetRecordSize, 0));
    BetFileHeader header = readBetFileHeader();
    EXPECT_EQ(header.categoryCount, 0);
    EXPECT_EQ(header.unsettledCount, 0);
}

// Another station has just created the file and not yet written its header: whoever gets the
// write lock first writes it, so this station's first read finds a header and not a short file.
TEST_F(BetFileTest, AFileAnotherStationHasJustCreatedGetsItsHeader) {
    writeFile(betsPath, "");
    ASSERT_TRUE(openBetFile());
    EXPECT_EQ(fileBytes(betsPath), std::vector<uint8_t>(kBetRecordSize, 0));
    EXPECT_EQ(readBetFileHeader().unsettledCount, 0);
}

TEST_F(BetFileTest, AnExistingFileIsOpenedUntouchedAndItsCountsRead) {
    BetFileHeader header{};
    header.lastRecord = 1;
    header.categoryCount = 3;
    header.categoryHead[63] = 0x1234;
    header.unsettledCount = 517;
    uint8_t bytes[2 * kBetRecordSize] = {};
    encodeBetFileHeader(header, bytes);
    EXPECT_EQ(bytes[2], 3);
    EXPECT_EQ(bytes[4 + 2 * 63], 0x34);
    EXPECT_EQ(bytes[4 + 2 * 63 + 1], 0x12);
    EXPECT_EQ(bytes[264], 517 & 0xFF);
    EXPECT_EQ(bytes[265], 517 >> 8);
    std::memset(bytes + kBetRecordSize, 0xAB, kBetRecordSize);
    writeFile(betsPath, std::string(reinterpret_cast<char*>(bytes), sizeof bytes));

    ASSERT_TRUE(openBetFile());
    BetFileHeader back = readBetFileHeader();
    EXPECT_EQ(back.categoryCount, 3);
    EXPECT_EQ(back.unsettledCount, 517);
    EXPECT_EQ(back.categoryHead[63], 0x1234);
    EXPECT_EQ(fileBytes(betsPath).size(), 2 * kBetRecordSize);
}

TEST_F(BetFileTest, AFileThatCanNeitherBeOpenedNorCreatedIsReported) {
    betsPath = dir + "/missing/wg_bets.dat";
    EXPECT_FALSE(openBetFile());
}

TEST_F(BetFileTest, CategoriesLoadByNumberAndSortByBytes) {
    writeFile(categoriesPath, categoryRecord("apple", 0) + categoryRecord("Zebra", 1) +
                                  categoryRecord("Soccer", 2) + categoryRecord("Unused", 3));
    openCategoryFile();
    loadCategories(3);
    EXPECT_EQ(stationCategoryCount, 3);
    ASSERT_EQ(categoryList->count(), 3);
    EXPECT_EQ(std::string(categoryList->at(0)),
              std::string("Soccer") + std::string(20, ' ') + " 2");
    EXPECT_EQ(std::string(categoryList->at(1)).substr(0, 5), "Zebra");
    EXPECT_EQ(std::string(categoryList->at(2)).substr(0, 5), "apple");
    EXPECT_EQ(categoryLines[1], categoryList->at(1));
    EXPECT_EQ(categoryLines[3], nullptr);

    // A later login rebuilds the list; records missing from the file stay empty.
    loadCategories(6);
    EXPECT_EQ(categoryList->count(), 4);
    EXPECT_EQ(categoryLines[4], nullptr);
    EXPECT_EQ(stationCategoryCount, 6);
}

TEST_F(BetFileTest, CategoryCountsOutsideTheHeaderAreLimited) {
    openCategoryFile();
    loadCategories(-4);
    EXPECT_EQ(stationCategoryCount, 0);
    loadCategories(500);
    EXPECT_EQ(stationCategoryCount, kMaxCategories);
    EXPECT_EQ(categoryList->count(), 0);
}

}  // namespace
