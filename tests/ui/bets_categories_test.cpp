// Select Category and New Category through the application, in both modes.
#include <gtest/gtest.h>

#include <cstring>

#include "app/app.h"
#include "bets/bet_file.h"
#include "bets/categories.h"
#include "bets/category_creation.h"
#include "bets/select_category.h"
#include "common/lists.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "tests/ui/accounts_ui_support.h"

namespace {

// A stored category line is 28 characters: the name padded to 26, then the number right-aligned in
// two. "Soccer" has 6 letters, so 20 blanks follow, and number 0 is written as " 0".
const std::string kSoccer = "Soccer" + std::string(20, ' ') + " 0";

// The tests queue keys and checks on the scripted screen first; select() then starts the
// application, which plays them, so the data files must be in place before that call. In the
// results a category gives its number plus 1, 0 stands for all categories or for a creation that
// made none, and -1 for a cancelled dialog.
class SelectCategoryTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        writeFiles({});
    }
    // Ann (account 0, every privilege) and Bob (may create bets only), and the categories.
    void writeFiles(const std::vector<std::string>& names) {
        writeDataFile("wg_names.dat", namesFile({playerRecord("Ann", "secret", 0x1F),
                                                 playerRecord("Bob", "pw", pvCreateBets)}));
        std::string cats;
        for (size_t i = 0; i < names.size(); ++i) {
            // Added as a char, '\0' stays in the string; inside a string literal it would end the
            // text. With it and the line feed a record takes 30 bytes. The position in names
            // becomes the category's number.
            cats += categoryLineOf(names[i], static_cast<int>(i)) + '\0' + '\n';
        }
        writeDataFile("wg_cats.dat", cats);
        BetFileHeader header{};
        // The count comes from the same names as the lines above, so the two files agree. The
        // header takes up one whole bet record, which makes this a file with no bets.
        header.categoryCount = static_cast<int16_t>(names.size());
        uint8_t bytes[kBetRecordSize];
        encodeBetFileHeader(header, bytes);
        writeDataFile("wg_bets.dat", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
    }
    // Logs in (the script's first keys) and runs the dialog; the panel is shown afterwards.
    int select(bool creating) {
        buildPaths();
        loadSetup();
        TBettingApp app(&screen);
        const int result = selectCategory(creating);
        // Draws what is still pending, so that the tests can read the panel from the screen after
        // the dialog has closed.
        app.flushScreen();
        // Keys left over mean that the dialogs ended sooner than the script expected. ASSERT_TRUE
        // would not compile here, as it needs a function returning void.
        EXPECT_TRUE(screen.scriptDone()) << dump(screen);
        return result;
    }
    std::string catsFile() const {
        std::vector<uint8_t> bytes = readDataFile("wg_cats.dat");
        return std::string(bytes.begin(), bytes.end());
    }
};

TEST_F(SelectCategoryTest, CreatingWithNoCategoriesMakesTheFirstFromTheNewCategoryDialog) {
    logIn("Ann", "secret")
        .check([](const MemoryBackend& s) {
            // The dialog lies at (16, 4) on the desktop, its list one cell in.
            EXPECT_EQ(s.find(6, " ** Create a Category **  "), 18) << dump(s);
            EXPECT_EQ(s.charAt(19, 7), ' ') << "nothing else is listed";
        })
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "Please enter a name for the new category:")) << dump(s);
            EXPECT_EQ(s.cursorPos.y, 16) << "the typing goes to the input line";
        })
        .type("  Soccer  \n");
    EXPECT_EQ(select(true), 1);
    // The blanks typed before the name are dropped; those after it cannot be told from the
    // padding.
    EXPECT_EQ(catsFile(), kSoccer + '\0' + '\n');
    EXPECT_EQ(readBetFileHeader().categoryCount, 1);
    EXPECT_STREQ(currentCategoryLine, kSoccer.c_str());
    EXPECT_EQ(screen.find(6, "# Categories :1"), 60) << dump(screen);
    // Stops the test on an empty list, before at(0) is reached.
    ASSERT_EQ(categoryList->count(), 1) << "the special entry is gone again";
    EXPECT_STREQ(categoryList->at(0), kSoccer.c_str());
}

TEST_F(SelectCategoryTest, ScanningWithNoCategoriesSaysSoAndCancels) {
    logIn("Ann", "secret")
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "No Categories yet created...")) << dump(s);
            EXPECT_FALSE(shows(s, "Scan All Categories"));
        })
        .type("\n");
    EXPECT_EQ(select(false), -1);
}

TEST_F(SelectCategoryTest, EachChoiceGivesItsResult) {
    struct Case {
        const char* name;
        const char* user;
        const char* password;
        bool creating;
        std::string keys;  // after the login; ~ is Down
        int result;
        const char* shown;  // a message box on the way, or nullptr
        bool opensNewCategory;
    };
    // Upper case sorts before lower case, so "apple" comes last: three Downs from the special
    // entry reach it, and its number 2 gives 3. "zEBRA" counts as a duplicate of "Zebra" because
    // case is ignored, and a name of a blank and \xFF counts as blank.
    const Case cases[] = {
        // The list: the special entry, then Soccer, Zebra, apple in byte order.
        {"an existing category", "Ann", "secret", true, "~\n", 1, nullptr, false},
        {"cancelled", "Ann", "secret", true, "\x1b", -1, nullptr, false},
        {"all categories", "Ann", "secret", false, "\n", 0, nullptr, false},
        {"the last in byte order", "Bob", "pw", false, "~~~\n", 3, nullptr, false},
        {"New Category cancelled", "Ann", "secret", true, "\n\x1b", -1, nullptr, true},
        {"a duplicate", "Ann", "secret", true, "\nzEBRA\n", 0, "Duplicate name...", true},
        {"a blank name", "Ann", "secret", true, "\n \xFF\n", 0, nullptr, true},
        {"without the privilege", "Bob", "pw", true, "\n", 0, "No Create Category privilege....",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        freshStart();
        writeFiles({"Soccer", "Zebra", "apple"});
        logIn(c.user, c.password);
        bool newCategoryShown = false;
        bool messageShown = false;
        // Runs only while select() plays the script, so what it captures by reference must live
        // until then. The flags are or-ed: a dialog seen at one step still counts after it has
        // closed.
        const MemoryBackend::Check look = [&](const MemoryBackend& s) {
            newCategoryShown |= shows(s, "New Category");
            if (c.shown) messageShown |= shows(s, c.shown);
        };
        for (char k : c.keys) {
            // Queued before each key, the check sees the screen that the previous key left behind.
            screen.check(look);
            if (k == '~') {
                screen.key(kbDown);
            } else {
                screen.type(std::string(1, k));
            }
        }
        // The message box appears after the last key, so it needs one more look before Enter
        // closes it.
        if (c.shown) screen.check(look).type("\n");
        EXPECT_EQ(select(c.creating), c.result) << dump(screen);
        EXPECT_EQ(newCategoryShown, c.opensNewCategory);
        EXPECT_EQ(messageShown, c.shown != nullptr);
        EXPECT_EQ(readBetFileHeader().categoryCount, 3) << "nothing created";
        EXPECT_EQ(categoryList->count(), 3);
    }
}

TEST_F(SelectCategoryTest, ACreationTakesInTheCategoriesOtherStationsMadeSinceTheLogin) {
    // The check runs after the login and before Enter picks the special entry, so the application
    // started with no categories and meets Tennis only when it creates Golf.
    logIn("Ann", "secret")
        .check([this](const MemoryBackend&) {
            // Another station creates Tennis while the dialog is up.
            const std::string line = categoryLineOf("Tennis", 0) + '\0' + '\n';
            writeDataFile("wg_cats.dat", line);
            BetFileHeader header{};
            header.categoryCount = 1;
            uint8_t bytes[kBetRecordSize];
            encodeBetFileHeader(header, bytes);
            writeDataFile("wg_bets.dat", std::string(reinterpret_cast<char*>(bytes), sizeof bytes));
        })
        .type("\nGolf\n");
    EXPECT_EQ(select(true), 2) << "Golf is number 1";
    EXPECT_EQ(catsFile().substr(0, 6), "Tennis");
    // The second record starts at byte 30: 26 for the name, 2 for the number, then the NUL and the
    // line feed.
    EXPECT_EQ(catsFile().substr(30, 4), "Golf");
    EXPECT_EQ(screen.find(6, "# Categories :2"), 60) << dump(screen);
    EXPECT_EQ(categoryList->count(), 2);
}

}  // namespace
