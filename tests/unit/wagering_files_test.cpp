// Wagering against the data files: the free funds as stored, booking a wager (slot, totals,
// money), settling a bet (money, notices, chains), a damaged chain, and a station booking on a
// neighbouring bet while another settles.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bets/wager_slots.h"
#include "common/date_stamp.h"
#include "platform/journal.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "notices/notice_record.h"
#include "platform/clock.h"
#include "platform/printf_text.h"
#include "platform/transfer_faults.h"
#include "tests/unit/bets_file_fixture.h"
#include "wagering/player_money.h"
#include "wagering/settlement.h"
#include "wagering/wager_booking.h"
#include "wagering/wager_step.h"
#include "wagering/wager_tally.h"

// Fields of the packed records are read by value (unary +): assertions take references, which
// must not bind to a misaligned field.
namespace {

constexpr int kPlayers = 8;
constexpr float kStartingFunds = 10000;

struct StoredNotice {
    char kind;
    int16_t player;
    std::string text;
    bool operator==(const StoredNotice&) const = default;
};
std::ostream& operator<<(std::ostream& out, const StoredNotice& n) {
    return out << n.kind << " player " << n.player << " \"" << n.text << '"';
}

class WageringFiles : public BetFileFixture {
protected:
    void SetUp() override {
        BetFileFixture::SetUp();
        ASSERT_TRUE(openNamesFile());
        inTransaction([] {
            for (int p = 0; p < kPlayers; ++p) {
                PlayerRecord r{};
                std::snprintf(r.name, sizeof r.name, "Player %d", p);
                r.freeFunds = kStartingFunds;
                ASSERT_TRUE(writePlayerRecord(p, r));
            }
            playerCount = kPlayers;
            writePlayerCount(kPlayers);
        });
        resetInfoPanelTextsForTests();
    }
    void TearDown() override {
        resetInfoPanelTextsForTests();
        BetFileFixture::TearDown();
    }

    // A new bet of category 0 with the odds and, for a pool, the stake, open for this
    // century; its lock released.
    int16_t newBet(int16_t kind, int16_t oddsFor = 1, int16_t oddsAgainst = 1, float stake = 0) {
        BetRecord bet = draftBet(0);
        bet.startDate = bets::stampFromText("2000/01/01-00");
        bet.endDate = bets::stampFromText("2099/12/31-23");
        bet.kind = kind;
        bet.oddsFor = oddsFor;
        bet.oddsAgainst = oddsAgainst;
        bet.totalAgainst = stake;
        EXPECT_EQ(appendNewBet(bet), BetStatus::ok);
        unlockBetRecord(bet.number);
        return bet.number;
    }
    // Player p's wager on bet n as the browser and the display place it: an amount for (> 0),
    // against (< 0), or a pool's outcome.
    static void wager(int16_t n, int16_t p, float amount) {
        ASSERT_EQ(lockBetRecord(n), platform::LockResult::granted);
        betBuffer = readBet(n);
        CurrentPlayer.id = p;
        resetTally(wagerTally, betBuffer);
        const PlacedWager placed = placeWager(n, [&](float freeFunds) {
            if (betBuffer.kind == bkPool) {
                return decidePoolWager(betBuffer, wagerTally, static_cast<unsigned>(amount),
                                       freeFunds);
            }
            const std::string text = std::to_string(amount < 0 ? -amount : amount);
            return amount < 0 ? decideWager(betBuffer, "", text.c_str(), freeFunds)
                              : decideWager(betBuffer, text.c_str(), "", freeFunds);
        });
        ASSERT_EQ(placed.decision.verdict, WagerVerdict::accepted) << placed.decision.message;
        EXPECT_EQ(placed.status, BetStatus::ok);
        unlockBetRecord(n);
    }
    // Player p's invitation to bet n, stored by its author.
    static void invite(int16_t n, int16_t p) {
        betBuffer = readBet(n);
        CurrentPlayer.id = betBuffer.author;
        ASSERT_EQ(addWagerSlot(n, 0, p), BetStatus::ok);
    }
    // The referee's settlement of bet n, under the bet's lock as the browser holds it.
    static BetStatus settle(int16_t n, int choice, PoolOutcome pool = {}) {
        EXPECT_EQ(lockBetRecord(n), platform::LockResult::granted);
        betBuffer = readBet(n);
        const BetStatus status = settleBet(n, choice, pool);
        unlockBetRecord(n);
        return status;
    }
    // In a forked child: a station of its own, with its own opens and so its own locks. 0, or 2
    // when the files cannot be opened.
    static int becomeAnotherStation() {
        closeBetFile();
        closeNamesFile();
        return openBetFile() && openNamesFile() ? 0 : 2;
    }
    static std::vector<WagerSlot> slotsOf(int16_t n) {
        std::vector<WagerSlot> slots;
        walkWagerSlots(readBet(n), [&](int, const WagerSlot& slot, int16_t) {
            slots.push_back(slot);
            return true;
        });
        return slots;
    }
    static PlayerRecord player(int p) {
        PlayerRecord r;
        EXPECT_TRUE(readPlayerRecord(p, r));
        return r;
    }
    // Free funds and staked over every player.
    static double moneyInAccounts() {
        double sum = 0;
        for (int p = 0; p < kPlayers; ++p) sum += player(p).freeFunds + player(p).staked;
        return sum;
    }
    std::vector<StoredNotice> notices() const {
        std::vector<StoredNotice> out;
        std::vector<uint8_t> bytes = fileBytes(noticePath);
        EXPECT_EQ(bytes.size() % notices::noticeDiskSize, 0u);
        for (size_t at = 0; at + notices::noticeDiskSize <= bytes.size();
             at += notices::noticeDiskSize) {
            const notices::NoticeRecord n = notices::decodeNotice(&bytes[at]);
            out.push_back({n.noticeKind, n.playerId, std::string(n.text)});
        }
        return out;
    }
};

TEST_F(WageringFiles, FreeFundsCheckReadsTheStoredRecord) {
    PlayerRecord stored = player(3);
    stored.freeFunds = 12.5f;  // another station booked a wager of player 3 meanwhile
    stored.staked = 87.5f;
    inTransaction([&] { ASSERT_TRUE(writePlayerRecord(3, stored)); });
    CurrentPlayer.id = 3;
    CurrentPlayer.freeFunds = 100;
    betBuffer = readBet(newBet(bkEven));

    float checked = 0;
    const PlacedWager placed = placeWager(betBuffer.number, [&](float freeFunds) {
        checked = freeFunds;
        return decideWager(betBuffer, "20", "", freeFunds);
    });
    EXPECT_FLOAT_EQ(checked, 12.5f);
    EXPECT_EQ(placed.decision.message, "You have only $   12.50 to bet.");
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, 12.5f);
    EXPECT_FLOAT_EQ(CurrentPlayer.staked, 87.5f);
    EXPECT_STREQ(CurrentPlayer.record.name, "Player 3");
    EXPECT_EQ(availableText, "$   12.50");
}

TEST_F(WageringFiles, BookingStoresTheSlotTheTotalsAndTheStake) {
    const int16_t n = newBet(bkEven);
    invite(n, 3);
    wager(n, 1, 10);
    wager(n, 3, -4);  // fills player 3's reserved slot
    BetRecord bet = readBet(n);
    EXPECT_EQ(bet.slotCount, 2);
    EXPECT_EQ(bet.againstCount, 1);
    EXPECT_FLOAT_EQ(+bet.totalFor, 10);
    EXPECT_FLOAT_EQ(+bet.totalAgainst, 4);
    EXPECT_EQ(slotsOf(n)[0].player, 3);
    EXPECT_FLOAT_EQ(slotsOf(n)[0].amount, -4);
    EXPECT_FLOAT_EQ(+player(3).freeFunds, kStartingFunds - 4);
    EXPECT_FLOAT_EQ(+player(3).staked, 4);
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, kStartingFunds - 4);  // and the panel with it
    EXPECT_EQ(availableText, "$ 9996.00");

    // Slots beyond the bet record: a reserved one there is filled without writing the bet
    // itself, and its wager still counts in the stored totals.
    for (int i = 0; i < 7; ++i) wager(n, 2, 1);
    invite(n, 5);
    wager(n, 5, 2.5f);
    bet = readBet(n);
    EXPECT_EQ(bet.slotCount, 10);
    EXPECT_NE(bet.firstContinuation, 0);
    EXPECT_FLOAT_EQ(+bet.totalFor, 10 + 7 + 2.5f);
    EXPECT_EQ(slotsOf(n)[9].player, 5);
    EXPECT_FLOAT_EQ(slotsOf(n)[9].amount, 2.5f);
    EXPECT_FLOAT_EQ(+player(5).staked, 2.5f);

    // A pool wager stakes the pool's stake and stores the outcome.
    const int16_t pool = newBet(bkPool, 12, 1, 2);
    wager(pool, 4, 7);
    EXPECT_FLOAT_EQ(+readBet(pool).totalFor, 2);
    EXPECT_FLOAT_EQ(slotsOf(pool)[0].amount, 7);
    EXPECT_FLOAT_EQ(+player(4).staked, 2);
}

TEST_F(WageringFiles, SettlementBooksEverySlotAndLeavesItsNotices) {
    // Fixed odds 2 to 1 for: player 1 against $10, player 2 for $15, player 3 for $10.
    const int16_t fixed = newBet(bkFixed, 2, 1);
    wager(fixed, 1, -10);
    wager(fixed, 2, 15);
    wager(fixed, 3, 10);
    CurrentPlayer.id = 2;  // the referee also wagered: his panel follows
    ASSERT_EQ(settle(fixed, brTrue), BetStatus::ok);
    EXPECT_EQ(notices(), (std::vector<StoredNotice>{
                             {'L', 1, " 10.00"}, {'W', 2, "  7.50"}, {'W', 3, "  2.50"}}));
    EXPECT_FLOAT_EQ(+player(1).freeFunds, kStartingFunds - 10);
    EXPECT_FLOAT_EQ(+player(2).freeFunds, kStartingFunds + 7.5f);
    EXPECT_FLOAT_EQ(+player(3).freeFunds, kStartingFunds + 2.5f);
    for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(+player(p).staked, 0) << p;
    EXPECT_FLOAT_EQ(CurrentPlayer.freeFunds, kStartingFunds + 7.5f);
    EXPECT_EQ(stakedText, "$    0.00");

    const BetRecord settled = readBet(fixed);
    EXPECT_EQ(betState(settled), bsSettled);
    EXPECT_EQ(settled.result, brTrue);
    EXPECT_EQ(readBetHeader().settledHead, fixed);
    EXPECT_EQ(readBetHeader().unsettledCount, 0);
    EXPECT_EQ(outcomesText, "0");

    // Settled once only: a second settlement of the bet is refused and books nothing.
    const std::vector<uint8_t> names = fileBytes(namesPath);
    const std::vector<uint8_t> bets = betFileBytes();
    messages.clear();
    EXPECT_EQ(settle(fixed, brFalse), BetStatus::refused);
    EXPECT_EQ(messages, std::vector<std::string>{
                            platform::printfText("Bet #%d has already been settled.", fixed)});
    EXPECT_EQ(fileBytes(namesPath), names);
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_EQ(notices().size(), 3u);

    // A pool of stake $2 on 3, 3 and 5, settled True on 3; its winning outcome is stored.
    std::filesystem::remove(noticePath);
    const int16_t pool = newBet(bkPool, 12, 1, 2);
    wager(pool, 4, 3);
    wager(pool, 5, 3);
    wager(pool, 6, 5);
    ASSERT_EQ(settle(pool, brTrue, {3, 2}), BetStatus::ok);
    EXPECT_EQ(notices(), (std::vector<StoredNotice>{{'W', 4, "  1.00"}, {'W', 5, "  1.00"}}));
    EXPECT_FLOAT_EQ(+player(4).freeFunds, kStartingFunds + 1);
    EXPECT_FLOAT_EQ(+player(6).freeFunds, kStartingFunds - 2);
    EXPECT_FLOAT_EQ(+player(6).staked, 0);
    EXPECT_EQ(readBet(pool).oddsAgainst, 3);

    // Cancel: every slot, the reserved one too, gets its stake back and an 'X' notice.
    std::filesystem::remove(noticePath);
    const int16_t canceled = newBet(bkEven);
    wager(canceled, 1, 15);
    invite(canceled, 7);
    wager(canceled, 2, -10);
    ASSERT_EQ(settle(canceled, brCanceled), BetStatus::ok);
    EXPECT_EQ(notices(), (std::vector<StoredNotice>{
                             {'X', 1, " 15.00"}, {'X', 7, "  0.00"}, {'X', 2, " 10.00"}}));
    EXPECT_FLOAT_EQ(+player(1).staked, 0);
    EXPECT_FLOAT_EQ(+player(2).freeFunds, kStartingFunds + 7.5f);
    EXPECT_EQ(readBet(canceled).result, brCanceled);

    // Skip changes nothing.
    const int16_t skipped = newBet(bkEven);
    wager(skipped, 1, 5);
    const std::vector<uint8_t> before = betFileBytes();
    ASSERT_EQ(settle(skipped, 0), BetStatus::ok);
    EXPECT_EQ(betFileBytes(), before);
    EXPECT_FLOAT_EQ(+player(1).staked, 5);
}

TEST_F(WageringFiles, APoolCanceledOrWonByNobodyReturnsEachStakeAndKeepsTheChoice) {
    struct Case {
        const char* name;
        int choice;
        PoolOutcome pool;
    };
    for (const Case& c : {Case{"Cancel", brCanceled, {0, 0}}, Case{"NO BET", brTrue, {0, 0}},
                          Case{"an outcome nobody chose", brFalse, {7, 0}}}) {
        std::filesystem::remove(noticePath);
        const double total = moneyInAccounts();
        // A pool of stake $2.50: player 3 invited, players 1 and 2 on outcomes 3 and 5.
        const int16_t pool = newBet(bkPool, 12, 1, 2.5f);
        invite(pool, 3);
        wager(pool, 1, 3);
        wager(pool, 2, 5);
        ASSERT_EQ(settle(pool, c.choice, c.pool), BetStatus::ok) << c.name;
        EXPECT_EQ(notices(), (std::vector<StoredNotice>{
                                 {'X', 3, "  0.00"}, {'X', 1, "  2.50"}, {'X', 2, "  2.50"}}))
            << c.name;
        for (int p = 1; p <= 3; ++p) EXPECT_FLOAT_EQ(+player(p).staked, 0) << c.name << " " << p;
        EXPECT_DOUBLE_EQ(moneyInAccounts(), total) << c.name;
        const BetRecord settled = readBet(pool);
        EXPECT_EQ(settled.result, c.choice) << c.name;
        EXPECT_EQ(settled.oddsAgainst, static_cast<int16_t>(c.pool.selected)) << c.name;
    }
}

TEST_F(WageringFiles, EvenAndFixedOddsSettlementsConserveMoney) {
    const double total = moneyInAccounts();
    unsigned seed = 7;
    for (int slots : {12, 70}) {
        for (auto [oddsFor, oddsAgainst] : {std::pair{1, 1}, {2, 1}, {3, 7}}) {
            for (int choice : {brTrue, brFalse}) {
                const int16_t n =
                    newBet(oddsFor == oddsAgainst ? bkEven : bkFixed, static_cast<int16_t>(oddsFor),
                           static_cast<int16_t>(oddsAgainst));
                for (int i = 0; i < slots; ++i) {
                    seed = seed * 1103515245u + 12345u;
                    const float amount = static_cast<float>((seed >> 8) % 50000 + 1) / 100.0f;
                    wager(n, static_cast<int16_t>(i % kPlayers),
                          (seed >> 4) % 3 == 0 ? -amount : amount);
                }
                ASSERT_EQ(readBet(n).slotCount, slots);
                ASSERT_EQ(settle(n, choice), BetStatus::ok);
                EXPECT_EQ(std::llround(moneyInAccounts() * 100), std::llround(total * 100))
                    << slots << " slots, " << oddsFor << " to " << oddsAgainst;
            }
        }
    }
    for (int p = 0; p < kPlayers; ++p) EXPECT_EQ(+player(p).staked, 0) << p;
}

TEST_F(WageringFiles, ADamagedChainIsFoundBeforeAnythingMoves) {
    const int16_t n = newBet(bkEven);
    for (int i = 0; i < 10; ++i) wager(n, 1, 1);
    BetRecord bet = readBet(n);
    bet.slotCount = 70;  // claims a second continuation record that does not exist
    inTransaction([&] { writeBet(n, bet); });
    const std::vector<uint8_t> bets = betFileBytes();
    const std::vector<uint8_t> names = fileBytes(namesPath);
    messages.clear();

    EXPECT_EQ(settle(n, brTrue), BetStatus::damaged);
    EXPECT_EQ(messages, std::vector<std::string>{"The bet file is damaged."});
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_EQ(fileBytes(namesPath), names);
    EXPECT_FALSE(std::filesystem::exists(noticePath));
}

// One station settles bet a with 70 slots while another books wagers on b, the bet after it
// in the same category, by the same players: both chains, b's slots and every player's money
// come out whole. The booker holds record 0 when the settlement starts, so the settlement's
// chain step and its bookings meet the booker's allocations and money.
TEST_F(WageringFiles, SettlementWhileAnotherStationBooksOnTheNeighbour) {
    constexpr int kSettledSlots = 70;
    constexpr int kBooked = 150;
    const int16_t c = newBet(bkEven);
    const int16_t a = newBet(bkEven);
    const int16_t b = newBet(bkEven);
    for (int i = 0; i < kSettledSlots; ++i) wager(a, static_cast<int16_t>(i % 4), i % 3 ? 5 : -7);
    const double total = moneyInAccounts();

    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t booker = ::fork();
    ASSERT_GE(booker, 0);
    if (booker == 0) {
        // It holds record 0 until the settlement is under way, then books on b while the
        // settlement goes on.
        int status = becomeAnotherStation();
        if (lockBetRecord(0) != platform::LockResult::granted) status = 3;
        if (::write(ready[1], "r", 1) != 1) status = 4;
        ::usleep(200 * 1000);
        unlockBetRecord(0);
        for (int i = 0; i < kBooked && status == 0; ++i) {
            wager(b, static_cast<int16_t>(i % 4), i % 2 ? 1 : -1);
            if (::testing::Test::HasFailure()) status = 1;
        }
        ::_exit(status);
    }
    char signal;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ASSERT_EQ(settle(a, brTrue), BetStatus::ok);
    int status = -1;
    ASSERT_EQ(::waitpid(booker, &status, 0), booker);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    const BetFileHeader header = readBetHeader();
    EXPECT_EQ(header.categoryHead[0], c);
    EXPECT_EQ(header.categoryTail[0], b);
    EXPECT_EQ(readBet(c).nextLink, b);
    EXPECT_EQ(readBet(b).prevLink, c);
    EXPECT_EQ(readBet(b).nextLink, 0);
    EXPECT_EQ(header.unsettledCount, 2);
    // Settled, a heads the settled chain until the booker's next continuation record recycles
    // it.
    std::vector<int16_t> continuations;
    walkWagerSlots(readBet(b), [&](int, const WagerSlot&, int16_t record) {
        if (record != 0 && (continuations.empty() || continuations.back() != record)) {
            continuations.push_back(record);
        }
        return true;
    });
    if (header.settledHead == a) {
        EXPECT_EQ(betState(readBet(a)), bsSettled);
    } else {
        EXPECT_EQ(header.settledHead, 0);
        EXPECT_NE(std::find(continuations.begin(), continuations.end(), a), continuations.end());
    }

    const BetRecord booked = readBet(b);
    EXPECT_EQ(booked.slotCount, kBooked);
    EXPECT_FLOAT_EQ(+booked.totalFor, kBooked / 2);
    EXPECT_FLOAT_EQ(+booked.totalAgainst, kBooked / 2);
    const std::vector<WagerSlot> slots = slotsOf(b);
    ASSERT_EQ(slots.size(), static_cast<size_t>(kBooked));
    for (int i = 0; i < kBooked; ++i) EXPECT_EQ(slots[i].player, i % 4) << i;

    // Every stake still staked is one on b: nothing booked by either station was lost.
    for (int p = 0; p < 4; ++p) EXPECT_FLOAT_EQ(+player(p).staked, kBooked / 4 + (p < 2)) << p;
    EXPECT_NEAR(moneyInAccounts(), total, 1e-3);
    // The 24 wagers against ($168) lose; they cover 34 of the 46 wagers for, which win, and
    // the other 12 win nothing and get no notice.
    EXPECT_EQ(notices().size(), 24u + 34u);
}

// Two stations of one player book at the same moment: the second's checks run once the first
// has booked, on the money the file then holds, so together they never stake more than he has.
TEST_F(WageringFiles, TwoStationsOfOnePlayerNeverStakeMoreThanHeHas) {
    const int16_t a = newBet(bkEven);
    const int16_t b = newBet(bkEven);
    PlayerRecord poor = player(3);
    poor.freeFunds = 100;
    inTransaction([&] { ASSERT_TRUE(writePlayerRecord(3, poor)); });

    int holding[2];
    int go[2];
    ASSERT_EQ(::pipe(holding), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The other station books $80 on b and keeps its transaction open until told.
        int status = becomeAnotherStation();
        if (lockBetRecord(b) != platform::LockResult::granted) status = 3;
        betBuffer = readBet(b);
        CurrentPlayer.id = 3;
        platform::Transaction booking;
        if (booking.begin() != platform::LockResult::granted) status = 3;
        const PlacedWager placed = placeWager(
            b, [&](float freeFunds) { return decideWager(betBuffer, "80", "", freeFunds); });
        char signal = 'h';
        if (::write(holding[1], &signal, 1) != 1 || ::read(go[0], &signal, 1) != 1) status = 4;
        if (placed.status != BetStatus::ok || !booking.commit()) status = 1;
        ::_exit(status);
    }
    char signal;
    ASSERT_EQ(::read(holding[0], &signal, 1), 1);
    // This station books $80 on a while the other's booking is under way: it is let go on
    // while this one waits.
    ASSERT_EQ(lockBetRecord(a), platform::LockResult::granted);
    betBuffer = readBet(a);
    CurrentPlayer.id = 3;
    CurrentPlayer.freeFunds = 100;  // as this station's screen shows it
    bool toldToGo = false;
    platform::setAbandonHook([&] {
        if (!toldToGo) toldToGo = ::write(go[1], "g", 1) == 1;
        return false;
    });
    PlacedWager placed;
    {
        platform::ActionScope action;
        placed = placeWager(
            a, [&](float freeFunds) { return decideWager(betBuffer, "80", "", freeFunds); });
    }
    platform::setAbandonHook(nullptr);
    unlockBetRecord(a);
    int status = -1;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(toldToGo) << "this booking did not wait for the other";

    EXPECT_EQ(placed.decision.message, "You have only $   20.00 to bet.");
    EXPECT_FLOAT_EQ(+player(3).freeFunds, 20);
    EXPECT_FLOAT_EQ(+player(3).staked, 80);
    EXPECT_EQ(readBet(a).slotCount, 0);
}

// Esc while a wager waits for the player's record (another station holds it): the booking is
// abandoned whole and said so, and the station goes on.
TEST_F(WageringFiles, AWagerWhoseWaitIsAbandonedIsRolledBackAndSaidSo) {
    const int16_t n = newBet(bkEven);
    wager(n, 1, 5);
    // Another station's change holds the write lock.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(platform::journalPath(), true));
    ASSERT_EQ(other.tryLock(0, 1), platform::LockResult::granted);
    const std::vector<uint8_t> bets = betFileBytes();
    const std::vector<uint8_t> names = fileBytes(namesPath);
    ASSERT_EQ(lockBetRecord(n), platform::LockResult::granted);
    betBuffer = readBet(n);
    CurrentPlayer.id = 3;
    messages.clear();
    platform::setAbandonHook([] { return true; });
    PlacedWager placed;
    {
        platform::ActionScope action;
        placed = placeWager(
            n, [&](float freeFunds) { return decideWager(betBuffer, "5", "", freeFunds); });
    }
    platform::setAbandonHook(nullptr);
    unlockBetRecord(n);
    EXPECT_EQ(placed.status, BetStatus::abandoned);
    EXPECT_EQ(messages, std::vector<std::string>{
                            "The action was abandoned: another station holds the data."});
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_EQ(fileBytes(namesPath), names);
    EXPECT_EQ(readBet(n).slotCount, 1);
}

// A bet left on screen past the end of its betting period takes no wager.
TEST_F(WageringFiles, AWagerAfterTheBettingPeriodEndedIsRefused) {
    platform::FixedClock clock({2026, 12, 16, 16});
    platform::setClock(&clock);
    BetRecord bet = draftBet(0);
    bet.startDate = bets::stampFromText("2026/12/01-00");
    bet.endDate = bets::stampFromText("2026/12/16-17");
    ASSERT_EQ(appendNewBet(bet), BetStatus::ok);  // held, as the display holds it
    betBuffer = bet;
    clock.set({2026, 12, 16, 17});  // the display stayed open past the end
    const std::vector<uint8_t> bets = betFileBytes();
    CurrentPlayer.id = 3;
    const PlacedWager placed = placeWager(
        bet.number, [&](float freeFunds) { return decideWager(betBuffer, "5", "", freeFunds); });
    platform::setClock(nullptr);
    unlockBetRecord(bet.number);
    EXPECT_EQ(placed.decision.verdict, WagerVerdict::rejected);
    EXPECT_EQ(placed.decision.message, "The betting period for this bet has ended.");
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_FLOAT_EQ(+player(3).freeFunds, kStartingFunds);
}

// A full disk while a settlement appends its notices: the whole settlement is rolled back, the
// referee is told, and he can settle again once there is room.
TEST_F(WageringFiles, AFullDiskForANoticeRollsTheSettlementBack) {
    const int16_t n = newBet(bkEven);
    wager(n, 1, 10);
    wager(n, 2, -4);
    wager(n, 3, 6);
    const std::vector<uint8_t> bets = betFileBytes();
    const std::vector<uint8_t> names = fileBytes(namesPath);
    int notices = 0;
    platform::setTransferHook([&](const platform::SharedFile& file, platform::Transfer transfer,
                                  uint32_t, size_t) -> std::optional<platform::TransferFault> {
        if (transfer == platform::Transfer::read || file.path() != noticePath || ++notices != 2) {
            return std::nullopt;
        }
        return platform::TransferFault{7, ENOSPC};
    });
    messages.clear();
    // The panel's "# Outcomes" shows the stored count, also while the failure is said.
    std::string outcomesShown;
    const platform::MessageHook previous =
        platform::setMessageHook([&](platform::MessageKind, const std::string& text) {
            messages.push_back(text);
            outcomesShown = outcomesText;
        });
    EXPECT_EQ(settle(n, brFalse), BetStatus::unwritten);
    platform::setTransferHook(nullptr);
    platform::setMessageHook(previous);
    EXPECT_EQ(messages, std::vector<std::string>{"Unable to write notice file."});
    EXPECT_EQ(outcomesShown, "1");
    EXPECT_EQ(outcomesText, "1");
    EXPECT_EQ(betFileBytes(), bets);
    EXPECT_EQ(fileBytes(namesPath), names);
    EXPECT_EQ(fileBytes(noticePath).size(), 0u);

    ASSERT_EQ(settle(n, brFalse), BetStatus::ok);
    EXPECT_EQ(this->notices().size(), 3u);
    EXPECT_EQ(outcomesText, "0");
}

// A cancelled bet's slot whose player has no record: no money moves for it, and no 'X' notice
// tells of a refund.
TEST_F(WageringFiles, ACancelToldOnlyOfMoneyThatMoved) {
    const int16_t n = newBet(bkEven);
    wager(n, 1, 10);
    invite(n, 12);  // an account the names file does not hold
    ASSERT_EQ(settle(n, brCanceled), BetStatus::ok);
    EXPECT_EQ(this->notices(), (std::vector<StoredNotice>{{'X', 1, " 10.00"}}));
    EXPECT_FLOAT_EQ(+player(1).freeFunds, kStartingFunds);
}

}  // namespace
