// Creating bets in a real terminal: the author makes a category and a bet of each kind, public
// and private, confirms each in the bet display, invites players, and the files hold the bets
// and the notices for the referee and the invited players.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "tests/e2e/wagora_station.h"
#include "tests/unit/names_file_bytes.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/stored_notices.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

class CreateBetE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(buildProgram("wagora"))) << buildProgram("wagora");
        // Ann (0) may do everything, Bob (1) referees, Cy (2) and Dee (3) play.
        std::ofstream(data.file("wg_names.dat"), std::ios::binary)
            << namesFile({playerRecord("Ann", "pw", 0x1F), playerRecord("Bob", "pw", pvReferee),
                          playerRecord("Cy", "pw", 0), playerRecord("Dee", "pw", 0)});
        const std::time_t now = std::time(nullptr);
        char end[16];
        std::strftime(end, sizeof end, "%Y/12/31-18", std::localtime(&now));
        endDate = end;
        endDate.replace(0, 4, std::to_string(std::stoi(endDate.substr(0, 4)) + 1));
    }

    // Bets / Create up to the Create a Bet dialog; the category list holds the create entry
    // first, so Soccer is one line down once it exists.
    void openCreateBet(bool newCategory) {
        station->press({"F6"});
        station->expect("Select Category");
        if (newCategory) {
            station->press({"Enter"});
            station->expect("Please enter a name for the new category:");
            station->enter("Soccer");
        } else {
            station->press({"Down", "Enter"});
        }
        station->expect("Create a Bet");
        station->expect("Category: Soccer");
    }
    // Fills the dialog from the proposition (focused) to OK: access, kind, the end date.
    void fillTerms(const std::string& proposition, bool isPrivate, int kind) {
        station->type(proposition);
        station->press({"Tab"});
        if (isPrivate) station->type(" ");
        station->press({"Tab"});
        for (int i = 0; i < kind; ++i) station->press({"Down"});
        station->press({"Tab", "Tab"});
        station->enter(endDate);
    }
    // The referee picker lists Ann, Bob, Cy, Dee and opens on the line chosen last.
    void chooseReferee() {
        station->expect("Select a Referee");
        station->press({"Home", "Down", "Enter"});
    }
    void confirm(const std::string& heading, const std::string& odds) {
        station->expect("Display a Bet");
        station->expect(heading);
        station->expect(odds);
        station->press({"Enter"});
    }
    // Invites the players on the given lines of the picker (0 Ann ... 3 Dee), then ends.
    void invite(std::initializer_list<int> lines) {
        for (int line : lines) {
            station->expect("Send invitations to:");
            station->press({"Home"});
            for (int i = 0; i < line; ++i) station->press({"Down"});
            station->press({"Enter"});
        }
        station->expect("Send invitations to:");
        station->press({"Escape"});
        station->expectGone("Send invitations to:");
    }

    std::vector<uint8_t> file(const char* name) const {
        std::ifstream in(data.file(name), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    BetRecord bet(int n) const {
        const std::vector<uint8_t> bytes = file("wg_bets.dat");
        const size_t at = static_cast<size_t>(n) * kBetRecordSize;
        EXPECT_GE(bytes.size(), at + kBetRecordSize) << "record " << n;
        if (bytes.size() < at + kBetRecordSize) return {};
        return decodeBetRecord(&bytes[at]);
    }
    std::vector<StoredNotice> notices() const { return noticesIn(file("wg_note.dat")); }

    ScratchDir data;
    std::unique_ptr<WagoraStation> station;
    std::string endDate;  // 18:00 on the last day of next year
};

TEST_F(CreateBetE2E, TheAuthorCreatesACategoryAndABetOfEachKindAndInvitesPlayers) {
    station = std::make_unique<WagoraStation>(data.path());
    station->logIn("Ann", "pw");
    station->expect("ACCOUNT INFO for #0    Ann");

    openCreateBet(true);
    fillTerms("Spain wins the cup", false, bkEven);
    chooseReferee();
    confirm("Public bet Soccer #0 by Ann", "The fixed odds for this bet are even.");
    invite({2});

    openCreateBet(false);
    fillTerms("Two goals or more", true, bkFixed);
    station->expect("Enter the odds in favor:");
    station->type("2");
    station->press({"Tab", "Tab"});
    station->enter("3");
    chooseReferee();
    confirm("Private bet Soccer #0 by Ann", "The fixed odds for this bet are 3 to 2 for.");
    invite({2, 3});

    openCreateBet(false);
    fillTerms("A red card", false, bkFloating);
    chooseReferee();
    confirm("Public bet Soccer #0 by Ann",
            "The odds for this bet float according to the amount bet.");
    invite({});

    openCreateBet(false);
    fillTerms("Goals in the final", true, bkPool);
    chooseReferee();
    station->expect("Pool Size");
    station->type("12");
    station->press({"Tab"});
    station->enter("2.50");
    confirm("Private pool Soccer #0 by Ann", "Each bet is $2.50.  There are 12 possible outcomes.");
    invite({3});

    station->expect("# Outcomes   :4");
    station->quit();

    const std::vector<uint8_t> category = file("wg_cats.dat");
    ASSERT_EQ(category.size(), 30u);
    EXPECT_EQ(std::string(category.begin(), category.begin() + 28),
              "Soccer" + std::string(20, ' ') + " 0");
    const BetFileHeader header = decodeBetFileHeader(file("wg_bets.dat").data());
    EXPECT_EQ(+header.lastRecord, 4);
    EXPECT_EQ(+header.categoryCount, 1);
    EXPECT_EQ(+header.categoryHead[0], 1);
    EXPECT_EQ(+header.categoryTail[0], 4);
    EXPECT_EQ(+header.unsettledCount, 4);

    struct Expected {
        int16_t kind;
        uint8_t flags;
        int16_t oddsFor;
        int16_t oddsAgainst;
        std::vector<int> invited;
        const char* proposition;
    };
    const Expected expected[] = {
        {bkEven, 0, 1, 1, {2}, "Spain wins the cup"},
        {bkFixed, boPrivate, 3, 2, {2, 3}, "Two goals or more"},
        {bkFloating, 0, 1, 1, {}, "A red card"},
        {bkPool, boPrivate, 12, 1, {3}, "Goals in the final"},
    };
    std::vector<StoredNotice> sent = notices();
    size_t next = 0;
    for (int n = 1; n <= 4; ++n) {
        const Expected& e = expected[n - 1];
        const BetRecord b = bet(n);
        EXPECT_EQ(+b.number, n);
        EXPECT_EQ(+b.kind, e.kind) << n;
        EXPECT_EQ(+b.flags, e.flags) << n;
        EXPECT_EQ(+b.oddsFor, e.oddsFor) << n;
        EXPECT_EQ(+b.oddsAgainst, e.oddsAgainst) << n;
        EXPECT_EQ(+b.author, 0) << n;
        EXPECT_EQ(+b.referee, 1) << n;
        EXPECT_EQ(+b.category, 0) << n;
        EXPECT_EQ(+b.prevLink, n - 1) << n;
        EXPECT_EQ(+b.nextLink, n < 4 ? n + 1 : 0) << n;
        EXPECT_EQ(b.state & kStateMask, bsOpen) << n;  // each starts now
        EXPECT_STREQ(b.proposition, e.proposition) << n;
        EXPECT_EQ(std::string(b.endDate.text), endDate) << n;
        EXPECT_EQ(std::string(b.settlementDate.text), endDate) << n;
        EXPECT_EQ(+b.slotCount, static_cast<int>(e.invited.size())) << n;
        if (e.kind == bkPool) {
            EXPECT_EQ(+b.totalAgainst, 2.5f);
        }
        // The referee's notice, then one per invited player, in the order they were written.
        ASSERT_LT(next, sent.size()) << n;
        EXPECT_EQ(sent[next].kind, 'R') << n;
        EXPECT_EQ(sent[next].player, 1) << n;
        EXPECT_EQ(sent[next].text, endDate) << n;
        ++next;
        for (size_t i = 0; i < e.invited.size(); ++i, ++next) {
            EXPECT_EQ(+b.slots[i].player, e.invited[i]) << n;
            EXPECT_EQ(+b.slots[i].amount, 0.0f) << n;
            ASSERT_LT(next, sent.size()) << n;
            EXPECT_EQ(sent[next].kind, 'C') << n;
            EXPECT_EQ(sent[next].player, e.invited[i]) << n;
            EXPECT_EQ(sent[next].text, std::string(b.startDate.text)) << n;
        }
    }
    EXPECT_EQ(next, sent.size());
}

}  // namespace
