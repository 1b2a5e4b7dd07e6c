// The Bets commands through the application: which bets each scan shows and in which order,
// who sees a private bet, Esc, the end message, and what happens after a wager, an edit, the
// Wagers window and a settlement.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "accounts/names_file.h"
#include "bets/bet_chains.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "common/commands.h"
#include "common/paths.h"
#include "platform/journal.h"
#include "platform/shared_file.h"
#include "platform/transfer_faults.h"
#include "tests/ui/accounts_ui_support.h"
#include "tests/ui/bet_files.h"

// Fields of the packed records are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

enum : int16_t { ann = 0, bob = 1, cy = 2, dee = 3, eve = 4 };
const char* const kNames[] = {"Ann", "Bob", "Cy", "Dee", "Eve"};

// Now is 2026/06/03-09 (the fixture's clock): open bets started on the 1st and end on the 10th.
BetRecord bet(int16_t category, int16_t author, int16_t referee, uint8_t state = bsOpen) {
    BetRecord b{};
    b.kind = bkEven;
    b.category = category;
    b.author = author;
    b.referee = referee;
    b.oddsFor = b.oddsAgainst = 1;
    b.state = state;
    b.startDate = bets::stampFromText("2026/06/01-09");
    b.endDate = bets::stampFromText(state == bsClosed ? "2026/06/02-09" : "2026/06/10-18");
    b.settlementDate = bets::stampFromText("2026/06/11-12");
    std::strcpy(b.proposition, "It rains.");
    return b;
}

class BetBrowserTest : public AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        std::vector<PlayerRecord> players;
        for (const char* name : kNames) {
            std::string password(name);
            for (char& c : password) c = static_cast<char>(std::tolower(c));
            players.push_back(playerRecord(name, password.c_str(), 0x1F, 100.0f));
        }
        writeDataFile("wg_names.dat", namesFile(players));
        writeDataFile("wg_cats.dat", categoryFile({"Soccer", "Tennis"}));
    }
    void store(const std::vector<StoredBet>& bets) {
        writeDataFile("wg_bets.dat", betFile(bets, 2));
    }
    MemoryBackend& logInAs(int16_t id) {
        std::string password(kNames[id]);
        for (char& c : password) c = static_cast<char>(std::tolower(c));
        return logIn(kNames[id], password);
    }
    // What a check point sees: "#n" for a bet shown, "end" for the end message.
    static std::string seen(const MemoryBackend& s) {
        if (shows(s, "No more bets in this category.")) return "end";
        if (!shows(s, "Display a Bet")) return "nothing\n" + dump(s);
        const std::string heading = s.row(3);
        const size_t hash = heading.find('#');
        return heading.substr(hash, heading.find(' ', hash) - hash);
    }
    static MemoryBackend::Check expectSeen(const std::string& what) {
        return [what](const MemoryBackend& s) { EXPECT_EQ(seen(s), what); };
    }
    // Scripts player id's login and a scan of every category with command.
    MemoryBackend& scanAllAs(int16_t id, uint16_t command = cmScanAll) {
        return logInAs(id).command(command).type("\n");  // Select Category: scan all
    }
    // Scans every category with command as player id, pressing Enter at each of `displays`
    // screens; what each showed.
    std::vector<std::string> scan(int16_t id, uint16_t command, size_t displays) {
        std::vector<std::string> shown;
        scanAllAs(id, command);
        for (size_t i = 0; i < displays; ++i) {
            screen.check([&shown](const MemoryBackend& s) { shown.push_back(seen(s)); }).type("\n");
        }
        EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
        return shown;
    }
    BetRecord stored(int n) {
        const std::vector<uint8_t> file = readDataFile("wg_bets.dat");
        EXPECT_GE(file.size(), (n + 1) * kBetRecordSize);
        return decodeBetRecord(&file[n * kBetRecordSize]);
    }
};

using Shown = std::vector<std::string>;

TEST_F(BetBrowserTest, EachScanShowsTheBetsItsFilterPassesInChainOrder) {
    store({
        {bet(0, bob, cy), {}},                        // 1
        {bet(0, dee, ann, bsClosed), {{bob, 5.0f}}},  // 2
        {bet(0, bob, cy, bsPending), {}},             // 3: not written since it opened
        {bet(0, bob, cy, bsSettled), {}},             // 4
        {bet(1, dee, cy), {{eve, 0.0f}}},             // 5
        {bet(1, dee, bob, bsSettled), {}},            // 6
        {bet(0, eve, cy), {}},                        // 7
    });
    struct Case {
        const char* name;
        int16_t viewer;
        uint16_t command;
        Shown shown;
    };
    const std::vector<Case> cases = {
        {"All", bob, cmScanAll, {"#1", "#2", "#3", "#7", "#5", "end"}},
        {"Open", bob, cmScanOpen, {"#1", "#7", "#5", "end"}},
        {"Closed", bob, cmScanClosed, {"#2", "end"}},
        {"Settled", bob, cmScanSettled, {"#4", "#6", "end"}},
        {"Current, a wager", bob, cmScanCurrent, {"#2", "end"}},
        {"Current, a reserved slot", eve, cmScanCurrent, {"#5", "end"}},
        {"Yours", bob, cmScanYours, {"#1", "#3", "end"}},
        {"Referee", cy, cmScanReferee, {"#1", "#3", "#7", "#5", "end"}},
        {"Referee, player 0", ann, cmScanReferee, {"#1", "#2", "#3", "#7", "#5", "end"}},
        {"Referee, none", dee, cmScanReferee, {"end"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(scan(c.viewer, c.command, c.shown.size()), c.shown);
    }
}

TEST_F(BetBrowserTest, APrivateBetIsShownToPlayerZeroItsAuthorRefereeAndSlotHolders) {
    BetRecord secret = bet(0, bob, cy);
    secret.flags = boPrivate;
    store({{secret, {{dee, 0.0f}}}, {bet(0, bob, cy), {}}});
    const Shown both{"#1", "#2", "end"};
    const Shown publicOnly{"#2", "end"};
    for (int16_t viewer : {ann, bob, cy, dee, eve}) {
        SCOPED_TRACE(kNames[viewer]);
        EXPECT_EQ(scan(viewer, cmScanAll, viewer == eve ? 2 : 3),
                  viewer == eve ? publicOnly : both);
    }
}

TEST_F(BetBrowserTest, EscEndsTheWholeScanWithoutTheEndMessage) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}, {bet(1, bob, cy), {}}});
    scanAllAs(eve).check(expectSeen("#1")).type("\x1b").check([](const MemoryBackend& s) {
        EXPECT_FALSE(shows(s, "Display a Bet")) << dump(s);
        EXPECT_FALSE(shows(s, "No more bets")) << dump(s);
    });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserTest, OneCategoryWithoutBetsShowsOnlyTheEndMessage) {
    store({{bet(0, bob, cy), {}}});
    // The list holds the scan entry, Soccer, Tennis: Down twice chooses Tennis.
    logInAs(eve)
        .command(cmScanAll)
        .key(kbDown)
        .key(kbDown)
        .type("\n")
        .check(expectSeen("end"))
        .type("\n")
        .command(cmScanAll)
        .type("\x1b")  // a cancelled choice starts no scan
        .check([](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "No more bets")) << dump(s);
            EXPECT_FALSE(shows(s, "Select Category")) << dump(s);
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserTest, ABetShownAtAnotherStationIsPassedOverWithAWarning) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
    int ready[2];
    int done[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(done), 0);
    const pid_t station = ::fork();
    ASSERT_GE(station, 0);
    if (station == 0) {
        // The other station shows bet 2 until this one's scan is over.
        platform::SharedFile file;
        char byte = 0;
        const bool held =
            file.open(betsPath, false) &&
            file.lock(betRecordOffset(2), kBetRecordSize) == platform::LockResult::granted;
        if (::write(ready[1], held ? "y" : "n", 1) != 1) ::_exit(2);
        const bool waited = ::read(done[0], &byte, 1) == 1;
        ::_exit(held && waited ? 0 : 1);
    }
    char held = 0;
    ASSERT_EQ(::read(ready[0], &held, 1), 1);
    ASSERT_EQ(held, 'y');

    scanAllAs(eve)
        .check(expectSeen("#1"))
        .type("\n")
        .check([](const MemoryBackend& s) {
            // The message box wraps the text after "another".
            EXPECT_TRUE(shows(s, "Bet #2 is in use at another")) << dump(s);
            EXPECT_TRUE(shows(s, "Warning")) << dump(s);
        })
        .type("\n")
        .check(expectSeen("#3"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);

    ASSERT_EQ(::write(done[1], "x", 1), 1);
    int status = -1;
    ASSERT_EQ(::waitpid(station, &status, 0), station);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) ::close(fd);
}

TEST_F(BetBrowserTest, ABetSettledWhileTheScanWaitsForItIsPassedOverAndLetGo) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
    BetRecord settled = bet(0, bob, cy, bsSettled);
    settled.result = brTrue;
    const std::string afterSettling = betFile({{settled, {}}, {bet(0, bob, cy), {}}}, 2);

    // The other station shows bet 1 in its Referee scan. Once this station's scan has read the
    // chain (its header read starts the walk), it settles the bet and lets it go, while this
    // station waits for the bet's lock.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    ASSERT_EQ(other.tryLock(betRecordOffset(1), kBetRecordSize), platform::LockResult::granted);
    std::atomic<bool> armed{false};
    std::thread settler;
    platform::setTransferHook([&](const platform::SharedFile& file, platform::Transfer transfer,
                                  uint32_t offset,
                                  size_t) -> std::optional<platform::TransferFault> {
        if (transfer == platform::Transfer::read && file.path() == betsPath && &file != &other &&
            offset == 0 && armed.exchange(false)) {
            settler = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                other.writeAt(0, afterSettling.data(), afterSettling.size());
                other.unlock(betRecordOffset(1), kBetRecordSize);
            });
        }
        return std::nullopt;
    });

    logInAs(cy)
        .command(cmScanReferee)
        .check([&](const MemoryBackend&) { armed = true; })
        .type("\n")  // all categories
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(seen(s), "#2") << "the settled bet is not shown again";
            if (settler.joinable()) settler.join();
            EXPECT_EQ(other.tryLock(betRecordOffset(1), kBetRecordSize),
                      platform::LockResult::granted)
                << "the bet passed over is let go at once";
        })
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    platform::setTransferHook(nullptr);
    if (settler.joinable()) settler.join();
    EXPECT_EQ(betState(stored(1)), bsSettled);
    EXPECT_EQ(+stored(1).result, brTrue) << "settled once, by the other station";
}

// Another station's settlement of bet 2 (of 1 -> 2 -> 3), begun by start() just before this
// station's scan starts: it takes the write lock and writes bet 2, which no longer leads on to
// bet 3; finish() writes the rest (bet 1's link past bet 2) and lets the write lock go.
class HalfDoneSettlement {
public:
    explicit HalfDoneSettlement(const std::string& betsPath) {
        BetRecord settled = bet(0, bob, cy, bsSettled);
        settled.result = brTrue;
        after = betFile({{bet(0, bob, dee), {}}, {settled, {}}, {bet(0, bob, cy), {}}}, 2);
        EXPECT_TRUE(bets.open(betsPath, false));
    }
    void start() {
        EXPECT_TRUE(journal.open(platform::journalPath(), false));
        EXPECT_EQ(journal.tryLock(0, 1), platform::LockResult::granted);
        bets.writeAt(betRecordOffset(2), after.data() + betRecordOffset(2), kBetRecordSize);
    }
    void finish() {
        bets.writeAt(0, after.data(), after.size());
        journal.unlock(0, 1);
    }

private:
    std::string after;
    platform::SharedFile bets;
    platform::SharedFile journal;
};

// Cy, who referees bets 2 and 3, starts a Referee scan of every category while another
// station settles bet 2.
class BetBrowserDuringASettlement : public BetBrowserTest {
protected:
    void SetUp() override {
        BetBrowserTest::SetUp();
        store({{bet(0, bob, dee), {}}, {bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
        other.emplace(betsPath);
    }
    void TearDown() override {
        other.reset();
        BetBrowserTest::TearDown();
    }
    MemoryBackend& refereeScan() {
        return logInAs(cy)
            .command(cmScanReferee)
            .check([this](const MemoryBackend&) { other->start(); })
            .type("\n");  // all categories
    }
    std::optional<HalfDoneSettlement> other;
};

TEST_F(BetBrowserDuringASettlement, TheScanReadsTheChainOnlyBetweenChanges) {
    // The other station's change lands at the check point that comes while this station waits.
    refereeScan()
        .check([&](const MemoryBackend&) { other->finish(); })
        .check(expectSeen("#3"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserDuringASettlement, EscWhileTheScanWaitsForTheChangeEndsTheScan) {
    refereeScan()
        .key(kbEsc)
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "The action was abandoned: another")) << dump(s);
        })
        .type("\n")
        .check([&](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "Display a Bet")) << dump(s);
            other->finish();
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserTest, AfterABookingThatOpenedAContinuationRecordTheNextBetIsTheOneThatFollowed) {
    std::vector<WagerSlot> eight(8, WagerSlot{bob, 1.0f});
    BetRecord full = bet(0, bob, cy);
    full.totalFor = 8.0f;
    store({{full, eight}, {bet(0, bob, cy), {}}});
    scanAllAs(eve)
        .check(expectSeen("#1"))
        .type("5\n")  // the amount for: the ninth slot, in a new record 3
        .check(expectSeen("#2"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    const BetRecord booked = stored(1);
    EXPECT_EQ(+booked.slotCount, 9);
    EXPECT_EQ(+booked.firstContinuation, 3);
    EXPECT_FLOAT_EQ(+booked.totalFor, 13.0f);
    EXPECT_EQ(+booked.nextLink, 2);
    const PlayerRecord player = recordInFile(readDataFile("wg_names.dat"), eve);
    EXPECT_FLOAT_EQ(+player.freeFunds, 95.0f);
    EXPECT_FLOAT_EQ(+player.staked, 5.0f);
}

TEST_F(BetBrowserTest, ABetAppendedWhileTheLastOneIsShownComesNext) {
    store({{bet(0, bob, cy), {}}});
    scanAllAs(eve)
        .check([](const MemoryBackend& s) {
            EXPECT_EQ(seen(s), "#1");
            // Another station appends a bet to the chain while #1 is on screen.
            BetRecord appended = bet(0, dee, cy);
            ASSERT_EQ(appendNewBet(appended), BetStatus::ok);
            unlockBetRecord(appended.number);
        })
        .type("\n")
        .check(expectSeen("#2"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

// Another station's append stops (Ctrl-Z, a full disk's wait) right after it wrote the old
// tail's link to a record the file does not hold yet: Next waits for the change to land and
// shows the new bet; the link is never read half changed.
TEST_F(BetBrowserTest, NextDuringAnotherStationsStoppedAppendShowsTheNewBet) {
    store({{bet(0, bob, cy), {}}});
    const std::string after = betFile({{bet(0, bob, cy), {}}, {bet(0, dee, cy), {}}}, 2);
    platform::SharedFile journal;
    platform::SharedFile bets;
    ASSERT_TRUE(bets.open(betsPath, false));
    scanAllAs(eve)
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(seen(s), "#1");
            ASSERT_TRUE(journal.open(platform::journalPath(), false));
            ASSERT_EQ(journal.tryLock(0, 1), platform::LockResult::granted);
            bets.writeAt(betRecordOffset(1), after.data() + betRecordOffset(1), kBetRecordSize);
        })
        .type("\n")
        .check([&](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "The bet file is damaged.")) << dump(s);
            bets.writeAt(0, after.data(), after.size());
            journal.unlock(0, 1);
        })
        .check(expectSeen("#2"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserTest, TheWagersWindowListsTheSlotsAndTheBetIsShownAgain) {
    store({{bet(0, bob, cy), {{bob, 15.0f}, {dee, -10.0f}, {eve, 0.0f}}}});
    scanAllAs(ann)
        .alt('w')
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "  1 Bob                     $   15.00")) << dump(s);
            EXPECT_TRUE(shows(s, "  2 Dee                     $            10.00")) << dump(s);
            EXPECT_TRUE(shows(s, "  3 Eve                     $    0.00")) << dump(s);
        })
        .type("\n")
        .check(expectSeen("#1"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n")
        .command(cmScanAll)
        .type("\n")
        .check([](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "  1 Bob")) << "the lines of the last bet are gone\n" << dump(s);
        })
        .alt('w')
        .check([](const MemoryBackend& s) {
            EXPECT_TRUE(shows(s, "  3 Eve")) << dump(s);
            EXPECT_FALSE(shows(s, "  4 ")) << "each scan lists a bet's slots once\n" << dump(s);
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

TEST_F(BetBrowserTest, TheRefereeScanSettlesWithTheChoiceAndTheFocusedOutcome) {
    BetRecord even = bet(0, bob, cy);
    even.totalFor = 10.0f;
    even.totalAgainst = 4.0f;
    even.againstCount = 1;
    BetRecord pool = bet(0, bob, cy);
    pool.kind = bkPool;
    pool.oddsFor = 6;
    pool.totalAgainst = 2.0f;  // the stake
    pool.totalFor = 6.0f;
    store({{even, {{bob, 10.0f}, {dee, -4.0f}}},
           {pool, {{bob, 3.0f}, {dee, 3.0f}, {eve, 5.0f}}},
           {bet(0, bob, cy), {}}});
    scanAllAs(cy, cmScanReferee)
        .check(expectSeen("#1"))
        .alt('t')
        .type("\n")
        .check(expectSeen("#2"))
        .key(kbDown)
        .key(kbDown)
        .key(kbDown)  // outcome 3
        .alt('t')
        .type("\n")
        .check(expectSeen("#3"))
        .type("\n")  // Skip
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    EXPECT_EQ(betState(stored(1)), bsSettled);
    EXPECT_EQ(+stored(1).result, brTrue);
    EXPECT_EQ(betState(stored(2)), bsSettled);
    EXPECT_EQ(+stored(2).oddsAgainst, 3);
    EXPECT_EQ(betState(stored(3)), bsOpen);
    const std::vector<uint8_t> file = readDataFile("wg_bets.dat");
    const BetFileHeader header = decodeBetFileHeader(file.data());
    EXPECT_EQ(header.settledHead, 1);
    EXPECT_EQ(header.settledTail, 2);
    EXPECT_EQ(header.categoryHead[0], 3);
    // Dee's pool wager on outcome 3 shares the pot of $6 with Bob's.
    EXPECT_FLOAT_EQ(+recordInFile(readDataFile("wg_names.dat"), dee).freeFunds, 103.0f);
}

TEST_F(BetBrowserTest, AnEditedBetIsWrittenWithTheFilesLinksAndShownAgain) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
    scanAllAs(cy, cmScanReferee)
        .alt('e')
        .check([](const MemoryBackend& s) { EXPECT_TRUE(shows(s, "Create a Bet")) << dump(s); })
        .key(kbTab)
        .alt('s')  // secret from now on
        .alt('o')
        .check([](const MemoryBackend& s) { EXPECT_TRUE(shows(s, "Select a Referee")) << dump(s); })
        .type("\n")  // the picker opens on Ann
        .check([this](const MemoryBackend& s) {
            EXPECT_EQ(seen(s), "#1");
            EXPECT_TRUE(shows(s, "by Ann")) << dump(s);
            EXPECT_EQ(+stored(1).referee, ann) << "written before it is shown again";
        })
        .type("\n")
        .check(expectSeen("#2"))
        .type("\x1b");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    const BetRecord edited = stored(1);
    EXPECT_EQ(+edited.flags, boSecret);
    EXPECT_EQ(+edited.nextLink, 2);
    EXPECT_EQ(+edited.number, 1);
}

// A bet whose slots cannot be read (its count claims a continuation record it lacks) ends the
// scan with "Link Error", and its record is let go.
TEST_F(BetBrowserTest, ABetWhoseSlotsCannotBeReadEndsTheScanAndIsLetGo) {
    std::string file = betFile({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}}, 2);
    file[kBetRecordSize + offsetof(BetRecord, slotCount)] = 70;
    writeDataFile("wg_bets.dat", file);
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    scanAllAs(eve)
        .check([](const MemoryBackend& s) { EXPECT_TRUE(shows(s, "Link Error")) << dump(s); })
        .type("\n")
        .check([&](const MemoryBackend& s) {
            EXPECT_FALSE(shows(s, "Display a Bet")) << dump(s);
            EXPECT_EQ(other.tryLock(betRecordOffset(1), kBetRecordSize),
                      platform::LockResult::granted);
            other.unlock(betRecordOffset(1), kBetRecordSize);
        });
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

// While a bet is shown the scan holds no reading lock: another station's change can begin.
TEST_F(BetBrowserTest, WhileABetIsShownAnotherStationMayChangeTheFiles) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
    platform::SharedFile journal;
    scanAllAs(eve)
        .check(expectSeen("#1"))
        .check([&](const MemoryBackend&) {
            ASSERT_TRUE(journal.open(platform::journalPath(), false));
            EXPECT_EQ(journal.tryLock(0, 1), platform::LockResult::granted);
            journal.unlock(0, 1);
        })
        .type("\n")
        .check(expectSeen("#2"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
}

// A bet made private by its author after the scan read it ahead is filtered again once locked:
// Eve, who holds no slot in it, does not see it.
TEST_F(BetBrowserTest, ABetMadePrivateAfterItWasReadAheadIsNotShown) {
    store({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}});
    BetRecord madePrivate = bet(0, bob, cy);
    madePrivate.flags = boPrivate;
    const std::string after = betFile({{madePrivate, {}}, {bet(0, bob, cy), {}}}, 2);
    platform::SharedFile other;
    ASSERT_TRUE(other.open(betsPath, false));
    std::atomic<bool> armed{false};
    platform::setTransferHook([&](const platform::SharedFile& file, platform::Transfer transfer,
                                  uint32_t offset,
                                  size_t count) -> std::optional<platform::TransferFault> {
        // The author's edit lands before the scan reads the bet again under its lock (the
        // read of one record, where the read ahead took a block).
        if (transfer == platform::Transfer::read && &file != &other &&
            offset == betRecordOffset(1) && count == kBetRecordSize && armed.exchange(false)) {
            other.writeAt(betRecordOffset(1), after.data() + betRecordOffset(1), kBetRecordSize);
        }
        return std::nullopt;
    });
    logInAs(eve)
        .command(cmScanAll)
        .check([&](const MemoryBackend&) { armed = true; })
        .type("\n")
        .check(expectSeen("#2"))
        .type("\n")
        .check(expectSeen("end"))
        .type("\n");
    EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    platform::setTransferHook(nullptr);
}

TEST_F(BetBrowserTest, ALinkBeyondTheFileEndsTheScanAsDamage) {
    struct Case {
        const char* name;
        int16_t lastRecord;  // as the header says
    };
    for (const Case& c : {Case{"beyond the header's last record", 2},
                          Case{"beyond the records the file holds", 60}}) {
        SCOPED_TRACE(c.name);
        std::string file = betFile({{bet(0, bob, cy), {}}, {bet(0, bob, cy), {}}}, 2);
        const auto putI16 = [&file](size_t at, int16_t value) {
            file[at] = static_cast<char>(value & 0xFF);
            file[at + 1] = static_cast<char>(value >> 8);
        };
        putI16(offsetof(BetFileHeader, lastRecord), c.lastRecord);
        putI16(kBetRecordSize + offsetof(BetRecord, nextLink), 50);
        writeDataFile("wg_bets.dat", file);
        scanAllAs(eve)
            .check(expectSeen("#1"))
            .type("\n")
            .check([](const MemoryBackend& s) {
                EXPECT_TRUE(shows(s, "The bet file is damaged.")) << dump(s);
            })
            .type("\n")
            .check([](const MemoryBackend& s) {
                EXPECT_FALSE(shows(s, "No more bets")) << dump(s);
                EXPECT_FALSE(shows(s, "Display a Bet")) << dump(s);
            });
        EXPECT_EQ(runApp(), kLeftNormally) << dump(screen);
    }
}

}  // namespace
