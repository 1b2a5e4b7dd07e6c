// Creating bets in a real terminal: the author makes a category and a bet of each kind, public
// and private, confirms each in the bet display, invites players, and the files hold the bets
// and the notices for the referee and the invited players.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "shell/scramble.h"
#include "tests/e2e/tmux_harness.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/stored_notices.h"

// Fields of the packed record are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

std::string wagoraPath() {
    const char* bin = std::getenv("WAGORA_BIN_DIR");
    return std::string(bin ? bin : ".") + "/wagora";
}

// Ann (0) may do everything, Bob (1) referees, Cy (2) and Dee (3) play.
std::string namesFile() {
    struct Account {
        const char* name;
        uint16_t privileges;
    };
    const Account accounts[] = {{"Ann", 0x1F}, {"Bob", pvReferee}, {"Cy", 0}, {"Dee", 0}};
    std::string out{static_cast<char>(std::size(accounts)), 0};
    for (const Account& a : accounts) {
        PlayerRecord r{};
        std::snprintf(r.name, sizeof r.name, "%s", a.name);
        r.passwordLength = 2;
        std::memcpy(r.password, "pw", 2);
        r.privileges = a.privileges;
        r.freeFunds = 100.0f;
        uint8_t bytes[kPlayerRecordSize];
        encodePlayerRecord(r, bytes);
        scrambleRecord(bytes, kPlayerRecordSize);
        out.append(reinterpret_cast<char*>(bytes), kPlayerRecordSize);
    }
    return out;
}

class CreateBetE2E : public ::testing::Test {
protected:
    void SetUp() override {
        if (!TmuxSession::available()) GTEST_SKIP() << "tmux is not installed";
        ASSERT_TRUE(std::filesystem::exists(wagoraPath())) << wagoraPath();
        std::ofstream(data.file("wg_names.dat"), std::ios::binary) << namesFile();
        const std::time_t now = std::time(nullptr);
        char end[16];
        std::strftime(end, sizeof end, "%Y/12/31-18", std::localtime(&now));
        endDate = end;
        endDate.replace(0, 4, std::to_string(std::stoi(endDate.substr(0, 4)) + 1));
    }

    void expectShown(const std::string& text) {
        EXPECT_TRUE(session->waitFor(text)) << text << "\n" << session->screen();
    }
    void enter(const std::string& text) {
        session->type(text);
        session->press({"Enter"});
    }

    // Bets / Create up to the Create a Bet dialog; the category list holds the create entry
    // first, so Soccer is one line down once it exists.
    void openCreateBet(bool newCategory) {
        session->press({"F6"});
        expectShown("Select Category");
        if (newCategory) {
            session->press({"Enter"});
            expectShown("Please enter a name for the new category:");
            enter("Soccer");
        } else {
            session->press({"Down", "Enter"});
        }
        expectShown("Create a Bet");
        expectShown("Category: Soccer");
    }
    // Fills the dialog from the proposition (focused) to OK: access, kind, the end date.
    void fillTerms(const std::string& proposition, bool isPrivate, int kind) {
        session->type(proposition);
        session->press({"Tab"});
        if (isPrivate) session->type(" ");
        session->press({"Tab"});
        for (int i = 0; i < kind; ++i) session->press({"Down"});
        session->press({"Tab", "Tab"});
        enter(endDate);
    }
    // The referee picker lists Ann, Bob, Cy, Dee and opens on the line chosen last.
    void chooseReferee() {
        expectShown("Select a Referee");
        session->press({"Home", "Down", "Enter"});
    }
    void confirm(const std::string& heading, const std::string& odds) {
        expectShown("Display a Bet");
        expectShown(heading);
        expectShown(odds);
        session->press({"Enter"});
    }
    // Invites the players on the given lines of the picker (0 Ann ... 3 Dee), then ends.
    void invite(std::initializer_list<int> lines) {
        for (int line : lines) {
            expectShown("Send invitations to:");
            session->press({"Home"});
            for (int i = 0; i < line; ++i) session->press({"Down"});
            session->press({"Enter"});
        }
        expectShown("Send invitations to:");
        session->press({"Escape"});
        EXPECT_TRUE(session->waitForGone("Send invitations to:")) << session->screen();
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
    std::unique_ptr<TmuxSession> session;
    std::string endDate;  // 18:00 on the last day of next year
};

TEST_F(CreateBetE2E, TheAuthorCreatesACategoryAndABetOfEachKindAndInvitesPlayers) {
    TmuxSession::Options options;
    options.program = wagoraPath();
    options.env = {{"WAGORA", data.path()}};
    session = std::make_unique<TmuxSession>(options);
    ASSERT_TRUE(session->started());
    expectShown("WAGORA Log In");
    enter("Ann");
    expectShown("Please enter your password:");
    enter("pw");
    expectShown("ACCOUNT INFO for #0    Ann");

    openCreateBet(true);
    fillTerms("Spain wins the cup", false, bkEven);
    chooseReferee();
    confirm("Public bet Soccer #0 by Ann", "The fixed odds for this bet are even.");
    invite({2});

    openCreateBet(false);
    fillTerms("Two goals or more", true, bkFixed);
    expectShown("Enter the odds in favor:");
    session->type("2");
    session->press({"Tab", "Tab"});
    enter("3");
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
    expectShown("Pool Size");
    session->type("12");
    session->press({"Tab"});
    enter("2.50");
    confirm("Private pool Soccer #0 by Ann", "Each bet is $2.50.  There are 12 possible outcomes.");
    invite({3});

    expectShown("# Outcomes   :4");
    session->press({"M-x"});
    std::optional<int> status = session->waitForExit();
    ASSERT_TRUE(status.has_value()) << session->screen();
    EXPECT_EQ(*status, 0);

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
