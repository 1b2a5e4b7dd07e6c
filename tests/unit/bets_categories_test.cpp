// Creating categories without a screen: trimming, the record, duplicates, the limit, and
// stations creating at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>
#include <set>
#include <thread>

#include "bets/categories.h"
#include "bets/category_creation.h"
#include "platform/transfer_faults.h"
#include "tests/unit/bets_file_fixture.h"

namespace {

// Adds an open category file to the bet fixture, because a creation touches both files: the name
// goes into a record of the category file and the count into record 0 of the bet file, whose lock
// makes the stations take turns. The tests therefore compare the bytes of both files, and look at
// the station's table in memory besides.
class Categories : public BetFileFixture {
protected:
    // The base has to come first: it provides the data directory and opens the bet file, whose
    // header holds the category count.
    void SetUp() override {
        BetFileFixture::SetUp();
        openCategoryFile();
        loadCategories(0);
    }
    // The raw bytes of record i, NUL and line feed included, or an empty string when the file ends
    // before the record does. An expected "" thus means that no such record was stored.
    std::string record(int i) const {
        std::vector<uint8_t> bytes = fileBytes(categoriesPath);
        if (bytes.size() < (i + 1) * kCategoryRecordSize) return "";
        return std::string(bytes.begin() + i * kCategoryRecordSize,
                           bytes.begin() + (i + 1) * kCategoryRecordSize);
    }
    CategoryOutcome create(const std::string& typed) { return createCategory(typed).outcome; }
};

// The two ends differ: a high byte is cut at the end but kept at the start, so "\xB0Soccer" stays
// whole. "\xB0\xB1" still comes out empty, because the cut from the end runs through both bytes. A
// blank inside the name stays, as in "Go lf".
TEST(CategoryNames, TrimmingCutsControlsAndBlanksAtBothEndsAndHighCharactersAtTheEndOnly) {
    const struct {
        const char* typed;
        const char* trimmed;
    } cases[] = {
        {"  Soccer  ", "Soccer"},
        {"Soccer\xB0", "Soccer"},
        {"\xB0Soccer", "\xB0Soccer"},
        {"\x01\x1F"
         "Go lf\t \xFF",
         "Go lf"},
        {"   ", ""},
        {"\xB0\xB1", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trimCategoryName(c.typed), c.trimmed) << "typed: \"" << c.typed << '"';
    }
}

TEST(CategoryNames, DuplicatesIgnoreTheCaseOfLettersOverTheWholeName) {
    // The lines carry the numbers 3 and 0 and match all the same: the number behind the name takes
    // no part in the comparison.
    EXPECT_TRUE(
        sameCategoryName(categoryLineOf("soccer", 3).c_str(), categoryLineOf("Soccer", 0).c_str()));
    // A common beginning is not enough: the padding blank after "Soccer" differs from the digit of
    // "Soccer2".
    EXPECT_FALSE(sameCategoryName(categoryLineOf("Soccer", 0).c_str(),
                                  categoryLineOf("Soccer2", 0).c_str()));
    EXPECT_FALSE(
        sameCategoryName(categoryLineOf("\x80", 0).c_str(), categoryLineOf("\x87", 0).c_str()))
        << "only ASCII letters have a case";
}

TEST_F(Categories, TheFirstCategoryIsStoredAsThirtyBytesAndCounted) {
    ASSERT_EQ(create("  Soccer  "), CategoryOutcome::created);
    // The layout adds up to 30 bytes: 26 for the name padded with blanks, 2 for the right-aligned
    // number, a NUL and a line feed.
    EXPECT_EQ(record(0), "Soccer" + std::string(20, ' ') + " 0" + '\0' + '\n');
    EXPECT_EQ(readBetHeader().categoryCount, 1);
    EXPECT_EQ(stationCategoryCount, 1);
    EXPECT_STREQ(categoryLines[0], ("Soccer" + std::string(20, ' ') + " 0").c_str());
    EXPECT_STREQ(currentCategoryLine, categoryLines[0]);
    EXPECT_FALSE(lockedHere(0));

    const std::string longest(25, 'x');
    // 26 characters are typed and 25 kept. The name field is one wider, so a blank always parts
    // name and number: 25 letters, the blank and " 1" make the 28 characters compared below.
    ASSERT_EQ(createCategory(longest + "y").number, 1) << "a name longer than 25 is cut";
    EXPECT_EQ(record(1).substr(0, 28), longest + "  1");
}

TEST_F(Categories, DuplicatesBlanksAndAFullTableWriteNothing) {
    // In byte order these stand as Soccer, Zebra, apple, since capitals come before small letters.
    // The duplicates tried below match the first and the last of them.
    ASSERT_EQ(create("Soccer"), CategoryOutcome::created);
    ASSERT_EQ(create("Zebra"), CategoryOutcome::created);
    ASSERT_EQ(create("apple"), CategoryOutcome::created);
    const struct {
        const char* typed;
        CategoryOutcome outcome;
        const char* message;
    } cases[] = {
        {"soccer", CategoryOutcome::duplicate, "Duplicate name..."},
        {" APPLE ", CategoryOutcome::duplicate, "Duplicate name..."},  // the last in byte order
        {" \x01 ", CategoryOutcome::blank, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::vector<uint8_t> cats = fileBytes(categoriesPath);
        const std::vector<uint8_t> bets = betFileBytes();
        messages.clear();
        EXPECT_EQ(create(c.typed), c.outcome);
        // A blank name is refused silently; the null message in its case stands for an empty list.
        EXPECT_EQ(messages,
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
        EXPECT_EQ(fileBytes(categoriesPath), cats);
        EXPECT_EQ(betFileBytes(), bets);
        EXPECT_EQ(stationCategoryCount, 3);
        EXPECT_FALSE(lockedHere(0));
    }

    BetFileHeader header = readBetHeader();
    // Just the count in the header is raised, while the category file keeps three records and the
    // station's table three names. The refusal must therefore come from the header.
    header.categoryCount = kMaxCategories;
    putHeader(header);
    messages.clear();
    EXPECT_EQ(create("Golf"), CategoryOutcome::noRoom);
    EXPECT_EQ(messages, std::vector<std::string>{"No more categories can be created."});
    EXPECT_EQ(record(3), "");
}

// Every refusal is said once record 0 and the write lock are free again, so that a message box
// on one station's screen keeps no other station waiting; none of them keeps a lock.
TEST_F(Categories, ARefusalIsSaidWithNoLockHeld) {
    ASSERT_EQ(create("Soccer"), CategoryOutcome::created);
    // A full disk for the writes of one file.
    auto fullDisk = [](const char* name) {
        // The hook keeps the pointer and outlives this call, so the name has to last as long; the
        // string literals passed below do. The end of the path is compared because the test's
        // directory stands before it.
        platform::setTransferHook([name](const platform::SharedFile& file,
                                         platform::Transfer transfer, uint32_t,
                                         size_t) -> std::optional<platform::TransferFault> {
            // Reads pass, so that a creation gets as far as its writes. The length is tested
            // before the subtraction, which would wrap for a path shorter than the name.
            if (transfer == platform::Transfer::read || file.path().size() < std::strlen(name) ||
                file.path().compare(file.path().size() - std::strlen(name), std::string::npos,
                                    name) != 0) {
                return std::nullopt;
            }
            return platform::TransferFault{0, ENOSPC};
        });
    };
    const struct {
        const char* name;
        std::function<void()> prepare;
        const char* typed;
        CategoryOutcome outcome;
        const char* message;
    } cases[] = {
        {"duplicate", [] {}, "SOCCER", CategoryOutcome::duplicate, "Duplicate name..."},
        {"category file full", [&] { fullDisk("wg_cats.dat"); }, "Golf", CategoryOutcome::unwritten,
         "Unable to write category file."},
        {"bet file full", [&] { fullDisk("wg_bets.dat"); }, "Golf", CategoryOutcome::unwritten,
         "Unable to write bet file."},
        {"no room",
         [&] {
             // This case stands last because its header stays in the file: with the count at the
             // limit, a later case could not reach its own refusal of "Golf".
             BetFileHeader header = readBetHeader();
             header.categoryCount = kMaxCategories;
             putHeader(header);
         },
         "Golf", CategoryOutcome::noRoom, "No more categories can be created."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The preparation runs before the copies are taken, so a header it changes belongs to the
        // state that must survive.
        c.prepare();
        const std::vector<uint8_t> cats = fileBytes(categoriesPath);
        const std::vector<uint8_t> bets = betFileBytes();
        std::vector<std::string> said;
        // The call returns the hook it replaces, the fixture's recorder, which is put back below.
        // The locks are probed inside the hook, since a check after create() returns could not
        // tell whether they were still held while the message showed.
        const platform::MessageHook recording =
            platform::setMessageHook([&](platform::MessageKind, const std::string& text) {
                said.push_back(text);
                EXPECT_FALSE(lockedHere(0)) << text;
                EXPECT_FALSE(writeLockedHere()) << text;
            });
        EXPECT_EQ(create(c.typed), c.outcome);
        platform::setMessageHook(recording);
        platform::setTransferHook(nullptr);
        EXPECT_EQ(said, std::vector<std::string>{c.message});
        EXPECT_EQ(fileBytes(categoriesPath), cats);
        EXPECT_EQ(betFileBytes(), bets);
        EXPECT_FALSE(lockedHere(0));
        EXPECT_FALSE(writeLockedHere());
    }
}

TEST_F(Categories, ACategoryFileThatCannotBeWrittenLeavesTheCountAsItWas) {
    closeCategoryFile();
    ASSERT_TRUE(categoryFile().open(categoriesPath, true));
    ::close(categoryFile().fd());  // every write through the handle fails from here
    // POSIX hands out the lowest free descriptor, and the assertion confirms that it is the one
    // just closed. Occupying it keeps a later open from getting the number and receiving the
    // category writes. A descriptor opened for reading refuses them.
    ASSERT_EQ(::open("/dev/null", O_RDONLY), categoryFile().fd());
    const std::vector<uint8_t> bets = betFileBytes();
    EXPECT_EQ(create("Soccer"), CategoryOutcome::unwritten);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to write category file."});
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_EQ(stationCategoryCount, 0);
    EXPECT_FALSE(lockedHere(0));
}

TEST_F(Categories, TheNumberAndTheDuplicateTestFollowTheFileAtTheMomentOfCreation) {
    // Another station holds record 0 while this one asks for it, and creates Tennis as
    // number 0 meanwhile; this station loaded no categories at its login.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    platform::SharedFile otherCats;
    ASSERT_TRUE(otherCats.open(categoriesPath, false));
    // Taken before the thread starts, so that the creation below cannot slip in ahead of the other
    // station.
    ASSERT_EQ(other.tryLock(0, kBetRecordSize), platform::LockResult::granted);
    std::thread station([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        // The line is 28 characters long; the NUL and the line feed complete the 30 bytes written.
        const std::string line = categoryLineOf("Tennis", 0) + '\0' + '\n';
        otherCats.writeAt(0, line.data(), kCategoryRecordSize);
        BetFileHeader header{};
        header.categoryCount = 1;
        uint8_t bytes[kBetRecordSize];
        encodeBetFileHeader(header, bytes);
        other.writeAt(0, bytes, kBetRecordSize);
        // Released after both writes, so the next holder of record 0 finds the record and the
        // count together.
        other.unlock(0, kBetRecordSize);
    });
    // This station's table is still empty, so the match can come only from reading the file once
    // the lock is obtained.
    EXPECT_EQ(create("tennis"), CategoryOutcome::duplicate);
    station.join();

    const CategoryCreation golf = createCategory("Golf");
    ASSERT_EQ(golf.outcome, CategoryOutcome::created);
    // A number taken from the count at login, 0, would have overwritten Tennis.
    EXPECT_EQ(golf.number, 1);
    EXPECT_EQ(record(0).substr(0, 6), "Tennis") << "the other station's record survives";
    EXPECT_EQ(record(1).substr(0, 4), "Golf");
    EXPECT_EQ(stationCategoryCount, 2) << "the station takes in what it read";
    ASSERT_NE(categoryLines[0], nullptr);
    EXPECT_EQ(std::string(categoryLines[0]).substr(0, 6), "Tennis");
    EXPECT_EQ(categoryList->count(), 2);
}

TEST_F(Categories, TwoProcessesCreatingAtOnceGetDifferentNumbersAndKeepEveryRecord) {
    constexpr int kEach = 20;
    pid_t stations[2];
    for (int s = 0; s < 2; ++s) {
        stations[s] = ::fork();
        ASSERT_GE(stations[s], 0);
        if (stations[s] == 0) {
            // The child inherits the parent's open files, and locks go with the open. Opening anew
            // gives each child locks of its own, without which the two would not keep each other
            // out.
            closeBetFile();
            closeCategoryFile();
            // The exit status names the failure: 2 for a bet file that did not open, 1 for a
            // refused creation. The child leaves through _exit, so it never runs on into the
            // parent's checks.
            int status = openBetFile() ? 0 : 2;
            openCategoryFile();
            for (int i = 0; i < kEach && status == 0; ++i) {
                const std::string name = "Station" + std::to_string(s) + "-" + std::to_string(i);
                if (createCategory(name).outcome != CategoryOutcome::created) status = 1;
            }
            ::_exit(status);
        }
    }
    for (pid_t pid : stations) {
        int status = -1;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    ASSERT_EQ(readBetHeader().categoryCount, 2 * kEach);
    std::set<std::string> names;
    for (int i = 0; i < 2 * kEach; ++i) {
        const std::string r = record(i);
        ASSERT_EQ(r.size(), kCategoryRecordSize);
        // Place and number must agree. Bytes 26 and 27 hold the number, and stoi skips the leading
        // blank, so " 7" reads as 7.
        EXPECT_EQ(std::stoi(r.substr(26, 2)), i);
        names.insert(trimCategoryName(r.substr(0, 26)));
    }
    // An overwritten record would leave fewer than 40 different names.
    EXPECT_EQ(names.size(), 2u * kEach);
}

}  // namespace
