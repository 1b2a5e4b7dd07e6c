// Every kind of change, stopped at each of its writes. A station (a child process) makes the
// change once to count its writes and to give the files as they are after it; then, for each
// write k, a station makes it again with the k-th write failing:
//   killed:  the station writes half the bytes and dies there; the next station to take the
//            write lock rolls the journal back;
//   refused: the write moves half the bytes and fails with ENOSPC (a full disk); the station
//            rolls back itself and goes on.
// Afterwards the data files are, byte for byte, as they were before the change or as after
// it, wg_check finds them sound and the money is what it was; a retry of a change rolled back
// ends exactly as the uninterrupted change did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "accounts/account_opening.h"
#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "accounts/password.h"
#include "accounts/player_edit.h"
#include "alarm/alarm_run.h"
#include "alarm/compaction.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/categories.h"
#include "bets/category_creation.h"
#include "bets/new_bet.h"
#include "bets/wager_slots.h"
#include "common/date_stamp.h"
#include "common/lists.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "integrity/checker.h"
#include "notices/notice_file.h"
#include "platform/clock.h"
#include "platform/journal.h"
#include "platform/journal_format.h"
#include "platform/tone.h"
#include "platform/transfer_faults.h"
#include "platform/user_message.h"
#include "tests/unit/scratch_dir.h"
#include "wagering/settlement.h"
#include "wagering/wager_booking.h"
#include "wagering/wager_tally.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDataFiles[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat", "wg_bets.dat",
                                      "wg_note.dat"};
constexpr int kKilled = 77;
constexpr int kNotRolledBack = 10;

enum : int16_t { kManager, kAnn, kBob, kCid };

using Files = std::map<std::string, std::string>;

std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The data files of dir, a missing one as empty.
Files dataFiles(const std::string& dir) {
    Files files;
    for (const char* name : kDataFiles) files[name] = fileText(dir + "/" + name);
    return files;
}

// Whether dir's journal is empty: no change is left half done.
bool journalEmpty(const std::string& dir) {
    const std::string journal = fileText(dir + "/" + platform::kJournalFileName);
    return !platform::journalHeaderHolds(reinterpret_cast<const uint8_t*>(journal.data()),
                                         journal.size());
}

// The station's side, in a child process. --------------------------------------------------

void logIn(int16_t id) {
    PlayerRecord record;
    readPlayerRecord(id, record);
    CurrentPlayer = CurrentPlayerState{};
    CurrentPlayer.id = id;
    std::memcpy(CurrentPlayer.name, record.name, sizeof CurrentPlayer.name - 1);
    CurrentPlayer.privileges = id == kManager ? 0xFFFF : record.privileges;
    takeCurrentPlayerRecord(record);
}

// The data files of dir opened as the login opens them, on a stopped clock.
void startStation(const std::string& dir) {
    static platform::FixedClock clock({2026, 6, 3, 9});
    platform::setClock(&clock);
    ::setenv("WAGORA", dir.c_str(), 1);
    buildPaths();
    createLists();
    platform::setMessageHook([](platform::MessageKind, const std::string&) {});
    loadSetup();
    if (!openBetFile() || !openNamesFile()) ::_exit(2);
    openCategoryFile();
    if (platform::recoverJournal() != platform::LockResult::granted) ::_exit(2);
    loadCategories(readBetFileHeader().categoryCount);
    readPlayerCount();
}

bool openAccountOf(const char* name) {
    int16_t id;
    PlayerRecord record;
    return openAccount(name, "pw", readPlayerCount(), id, record) == OpenAccountResult::opened;
}

bool createBetOf(int16_t author, int16_t category, int16_t kind, int16_t outcomes = 1,
                 float stake = 0) {
    logIn(author);
    BetRecord bet{};
    bet.author = author;
    bet.referee = kManager;
    bet.category = category;
    bet.kind = kind;
    bet.oddsFor = kind == bkFixed ? 2 : outcomes;
    bet.oddsAgainst = 1;
    bet.totalAgainst = stake;
    if (kind == bkPool) bet.flags = boMultipleBettors;
    bet.startDate = bets::stampFromText("2026/06/01-00");
    bet.endDate = bet.settlementDate = bets::stampFromText("2026/12/31-23");
    setBetState(bet, bsOpen);
    std::snprintf(bet.proposition, sizeof bet.proposition, "Proposition %d", kind);
    if (storeNewBet(bet) != BetStatus::ok) return false;
    unlockBetRecord(betBuffer.number);
    return true;
}

// Shows bet n as the browser does: locked, read, its slots passed over for the tally.
bool showBet(int16_t n) {
    if (lockBetRecord(n) != platform::LockResult::granted) return false;
    betBuffer = readBet(n);
    resetTally(wagerTally, betBuffer);
    const float ratio = oddsRatio(betBuffer);
    walkWagerSlots(betBuffer, [&](int, const WagerSlot& slot, int16_t) {
        tallySlot(wagerTally, slot, ratio, betBuffer.kind == bkPool, CurrentPlayer.id);
        return true;
    });
    return true;
}

// An amount for (> 0) or against (< 0), or a pool's outcome.
bool wagerOf(int16_t player, int16_t n, float amount) {
    logIn(player);
    if (!showBet(n)) return false;
    const std::string text = std::to_string(amount < 0 ? -amount : amount);
    const PlacedWager placed = placeWager(n, [&](float freeFunds) {
        if (betBuffer.kind == bkPool) {
            return decidePoolWager(betBuffer, wagerTally, static_cast<unsigned>(amount), freeFunds);
        }
        return decideWager(betBuffer, amount > 0 ? text.c_str() : "",
                           amount < 0 ? text.c_str() : "", freeFunds);
    });
    unlockBetRecord(n);
    return placed.status == BetStatus::ok && placed.decision.verdict == WagerVerdict::accepted;
}

bool settleAs(int16_t n, int choice, unsigned outcome = 0) {
    logIn(kManager);
    if (!showBet(n)) return false;
    const unsigned winners = outcome >= 1 ? wagerTally.outcomeBets[outcome - 1] : 0;
    const BetStatus status = settleBet(n, choice, PoolOutcome{outcome, winners});
    unlockBetRecord(n);
    return status == BetStatus::ok;
}

bool alarmFor(int16_t id) {
    alarm_tool::Options options;
    options.id = id;
    options.silent = true;
    platform::RecordingTone tone;
    std::FILE* sink = std::tmpfile();
    alarm_tool::Console console{sink, sink, stdin, tone};
    alarm_tool::runAlarm(options, dataDirectory, console);
    return true;
}

// Bets: #1 even (Ann for $10, Bob against $4), #2 fixed 2 to 1 (Bob for $6, Cid against $3),
// #3 floating (Ann for $5, Cid against $5), #4 a pool of 4 outcomes at $2 (Ann on 1, Bob and
// Cid on 3), #5 even with 8 wagers, #6 even with 64 wagers (one continuation record).
bool preparePlay() {
    for (const char* name : {"Manager", "Ann", "Bob", "Cid"}) {
        if (!openAccountOf(name)) return false;
    }
    logIn(kAnn);
    if (createCategory("Soccer").outcome != CategoryOutcome::created ||
        createCategory("Chess").outcome != CategoryOutcome::created) {
        return false;
    }
    bool ok = createBetOf(kAnn, 0, bkEven) && createBetOf(kAnn, 0, bkFixed) &&
              createBetOf(kAnn, 1, bkFloating) && createBetOf(kAnn, 1, bkPool, 4, 2.0f) &&
              createBetOf(kAnn, 0, bkEven) && createBetOf(kAnn, 1, bkEven);
    ok = ok && wagerOf(kAnn, 1, 10) && wagerOf(kBob, 1, -4) && wagerOf(kBob, 2, 6) &&
         wagerOf(kCid, 2, -3) && wagerOf(kAnn, 3, 5) && wagerOf(kCid, 3, -5) &&
         wagerOf(kAnn, 4, 1) && wagerOf(kBob, 4, 3) && wagerOf(kCid, 4, 3);
    for (int i = 0; i < 8 && ok; ++i) ok = wagerOf(static_cast<int16_t>(1 + i % 3), 5, 1);
    for (int i = 0; i < 64 && ok; ++i) ok = wagerOf(static_cast<int16_t>(i % 4), 6, 0.5f);
    return ok;
}

struct Kind {
    const char* name;
    std::function<bool()> prepare;  // before the change, not counted; may be empty
    std::function<bool()> change;   // one transaction
};

const Kind kKinds[] = {
    {"account opening", {}, [] { return openAccountOf("Dee"); }},
    {"category creation",
     {},
     [] {
         logIn(kAnn);
         return createCategory("Golf").outcome == CategoryOutcome::created;
     }},
    {"bet creation", {}, [] { return createBetOf(kBob, 1, bkEven); }},
    {"bet creation recycling a settled bet", [] { return settleAs(3, brCanceled); },
     [] { return createBetOf(kBob, 1, bkEven); }},
    {"an edit's write-back",
     {},
     [] {
         logIn(kAnn);
         if (!showBet(1)) return false;
         std::strcpy(betBuffer.proposition, "Edited");
         const BetStatus status = writeBackBet(1, betBuffer);
         unlockBetRecord(1);
         return status == BetStatus::ok;
     }},
    {"an invitation",
     {},
     [] {
         logIn(kAnn);
         if (!showBet(1)) return false;
         const BetStatus status = invitePlayer(1, kCid);
         unlockBetRecord(1);
         return status == BetStatus::ok;
     }},
    {"a booking", {}, [] { return wagerOf(kCid, 1, 7); }},
    {"a booking of the 9th wager", {}, [] { return wagerOf(kCid, 5, 1); }},
    {"a booking of the 65th wager", {}, [] { return wagerOf(kCid, 6, 1); }},
    {"a settlement True", {}, [] { return settleAs(1, brTrue); }},
    {"a settlement False", {}, [] { return settleAs(2, brFalse); }},
    {"a settlement Cancel", {}, [] { return settleAs(3, brCanceled); }},
    {"a settlement of a pool", {}, [] { return settleAs(4, brTrue, 3); }},
    {"a password",
     {},
     [] {
         logIn(kBob);
         return storePassword("secret") == RecordChange::stored;
     }},
    {"a player edit",
     {},
     [] {
         logIn(kManager);
         PlayerRecord record;
         readPlayerRecord(kCid, record);
         const PlayerEditFields shown = editFieldsOf(record);
         PlayerEditFields edited = shown;
         edited.freeFunds = "  250.00";
         edited.privileges ^= pvReferee;
         PlayerRecord written;
         return storePlayerEdits(kCid, shown, edited, written) == RecordChange::stored;
     }},
    // Bob's one notice after the settlement: the lost $4.
    {"wg_alarm's marking", [] { return settleAs(1, brTrue); }, [] { return alarmFor(kBob); }},
    {"wg_alarm's compaction", [] { return settleAs(1, brTrue) && alarmFor(kBob); },
     [] {
         std::FILE* err = std::tmpfile();
         alarm_tool::compactNoticeFile(noticePath, dataDirectory, err);
         return std::ftell(err) == 0;
     }},
};

// The test's side. --------------------------------------------------------------------------

// Runs body as a station on dir in a child process; its exit status (kKilled when it died at
// a fault), or -1.
int asStation(const std::string& dir, const std::function<int()>& body) {
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        startStation(dir);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// Counts the writes to dir's files (the journal's and a compaction's new file too); with
// fault, the k-th write moves half its bytes and then fails as fault says.
void watchWrites(const std::string& dir, long& writes, long k,
                 std::function<platform::TransferFault(size_t count)> fault) {
    platform::setTransferHook(
        [&, dir, k, fault](const platform::SharedFile& file, platform::Transfer transfer, uint32_t,
                           size_t count) -> std::optional<platform::TransferFault> {
            if (transfer == platform::Transfer::read || file.path().rfind(dir, 0) != 0) {
                return std::nullopt;
            }
            if (++writes != k || !fault) return std::nullopt;
            return fault(count);
        });
}

std::string copyOf(const std::string& from, const std::string& to) {
    fs::copy(from, to);
    return to;
}

struct Verdict {
    bool sound = false;
    double money = 0;
};

Verdict checked(const std::string& dir) {
    check::ReadError error;
    const std::optional<check::Report> report = check::checkDirectory(dir + "/", error);
    if (!report) return {};
    std::string findings;
    for (const check::Finding& f : report->findings) findings += f.kind + ": " + f.text + "\n";
    EXPECT_EQ(findings, "");
    return {report->sound(), report->freeFunds + report->staked};
}

class CrashPoints : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prepared = new ScratchDir;
        const int status = asStation(prepared->path(), [] { return preparePlay() ? 0 : 1; });
        if (status != 0) {
            delete prepared;
            prepared = nullptr;
        }
    }
    static void TearDownTestSuite() {
        delete prepared;
        prepared = nullptr;
    }
    void SetUp() override { ASSERT_NE(prepared, nullptr) << "the play could not be prepared"; }

    // Runs one kind through every write; the files before and after it are in before/after.
    void runThrough(const Kind& kind) {
        const std::string base = copyOf(prepared->path(), work.file(std::to_string(++dirs)));
        if (kind.prepare) {
            ASSERT_EQ(asStation(base, [&] { return kind.prepare() ? 0 : 1; }), 0);
        }
        const Files before = dataFiles(base);
        const Verdict beforeReport = checked(base);
        ASSERT_TRUE(beforeReport.sound);

        // Uninterrupted, counting its writes.
        const std::string plain = copyOf(base, work.file(std::to_string(++dirs)));
        int counted[2];
        ASSERT_EQ(::pipe(counted), 0);
        ASSERT_EQ(asStation(plain,
                            [&] {
                                long writes = 0;
                                watchWrites(plain, writes, 0, {});
                                const bool changed = kind.change();
                                platform::setTransferHook(nullptr);
                                return changed && ::write(counted[1], &writes, sizeof writes) ==
                                                      static_cast<ssize_t>(sizeof writes)
                                           ? 0
                                           : 1;
                            }),
                  0);
        long count = 0;
        ASSERT_EQ(::read(counted[0], &count, sizeof count), static_cast<ssize_t>(sizeof count));
        ::close(counted[0]);
        ::close(counted[1]);
        const Files after = dataFiles(plain);
        ASSERT_NE(after, before) << "the change wrote nothing";
        ASSERT_TRUE(journalEmpty(plain));
        const Verdict afterReport = checked(plain);
        ASSERT_TRUE(afterReport.sound);
        ASSERT_GT(count, 0);

        for (long k = 1; k <= count; ++k) {
            SCOPED_TRACE("write " + std::to_string(k) + " of " + std::to_string(count));
            // Killed: the next station rolls the change back.
            const std::string killed = copyOf(base, work.file(std::to_string(++dirs)));
            EXPECT_EQ(
                asStation(
                    killed,
                    [&] {
                        long writes = 0;
                        watchWrites(killed, writes, k, [](size_t bytes) {
                            return platform::TransferFault{bytes / 2, 0, [] { ::_exit(kKilled); }};
                        });
                        kind.change();
                        return 0;
                    }),
                kKilled);
            platform::useJournalIn(killed + "/");
            EXPECT_EQ(platform::recoverJournal(), platform::LockResult::granted);
            EXPECT_TRUE(journalEmpty(killed));
            const Files recovered = dataFiles(killed);
            EXPECT_TRUE(recovered == before || recovered == after) << "killed: half done";
            const Verdict report = checked(killed);
            EXPECT_TRUE(report.sound);
            EXPECT_DOUBLE_EQ(report.money,
                             recovered == after ? afterReport.money : beforeReport.money);
            if (recovered == before) {
                EXPECT_EQ(asStation(killed, [&] { return kind.change() ? 0 : 1; }), 0);
                EXPECT_TRUE(dataFiles(killed) == after) << "the retry differs";
            }

            // Refused: the station rolls back itself, and its retry lands.
            const std::string refused = copyOf(base, work.file(std::to_string(++dirs)));
            EXPECT_EQ(asStation(refused,
                                [&] {
                                    long writes = 0;
                                    watchWrites(refused, writes, k, [](size_t bytes) {
                                        return platform::TransferFault{bytes / 2, ENOSPC};
                                    });
                                    kind.change();
                                    platform::setTransferHook(nullptr);
                                    if (dataFiles(refused) != before || !journalEmpty(refused)) {
                                        return kNotRolledBack;
                                    }
                                    return kind.change() ? 0 : 1;
                                }),
                      0);
            EXPECT_TRUE(dataFiles(refused) == after) << "refused: the retry differs";
            EXPECT_TRUE(checked(refused).sound);
            fs::remove_all(killed);
            fs::remove_all(refused);
        }
    }

    static ScratchDir* prepared;
    ScratchDir work;
    int dirs = 0;
};

ScratchDir* CrashPoints::prepared = nullptr;

TEST_F(CrashPoints, EveryKindOfChangeLandsWholeOrNotAtAll) {
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.name);
        runThrough(kind);
    }
}

}  // namespace
