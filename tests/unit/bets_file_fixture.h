// A fresh data directory with the bet file open, the messages of bet-file operations recorded,
// and the program's end turned into an exception; helpers build and inspect the bet file.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/bet_store.h"
#include "platform/journal.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "tests/unit/accounts_data_dir.h"
#include "tests/unit/in_transaction.h"

// Thrown where the program would end.
struct Aborted {
    int status;
};

class BetFileFixture : public AccountsDataDir {
protected:
    void SetUp() override {
        AccountsDataDir::SetUp();
        ASSERT_TRUE(openBetFile());
        previousHook = platform::setMessageHook(
            [this](platform::MessageKind, const std::string& text) { messages.push_back(text); });
        platform::setExitInterceptor([](int status) { throw Aborted{status}; });
        CurrentPlayer = {};
        betBuffer = {};
    }
    void TearDown() override {
        platform::setExitInterceptor(nullptr);
        platform::setMessageHook(previousHook);
        AccountsDataDir::TearDown();
    }

    // An even-odds bet of category c by player 1, refereed by player 2, as creation fills it.
    static BetRecord draftBet(int c) {
        BetRecord bet{};
        bet.kind = bkEven;
        bet.category = static_cast<int16_t>(c);
        bet.author = 1;
        bet.referee = 2;
        bet.oddsFor = bet.oddsAgainst = 1;
        return bet;
    }
    // Appends a draft of category c and lets go of it; the bet's number.
    int16_t append(int c) {
        BetRecord bet = draftBet(c);
        EXPECT_EQ(appendNewBet(bet), BetStatus::ok);
        unlockBetRecord(bet.number);
        return bet.number;
    }
    BetStatus settle(int16_t a, int16_t result = brTrue, int16_t winner = 0) {
        BetStatus status = BetStatus::unwritten;
        inTransaction([&] {
            EXPECT_EQ(lockBetRecord(0), platform::LockResult::granted);
            status = settleBetChain(a, result, winner);
            unlockBetRecord(0);
        });
        return status;
    }
    // A header written as it stands, for files in a given state.
    void putHeader(const BetFileHeader& header) {
        inTransaction([&] { writeBetHeader(header); });
    }

    std::vector<uint8_t> betFileBytes() const { return fileBytes(betsPath); }
    // The i16 at byte offset of record n, as the file holds it.
    int i16At(int n, size_t offset) const {
        std::vector<uint8_t> bytes = betFileBytes();
        size_t at = static_cast<size_t>(n) * kBetRecordSize + offset;
        return static_cast<int16_t>(bytes.at(at) | bytes.at(at + 1) << 8);
    }
    // True when record n's lock is held by this station (another open of the file sees it busy).
    bool lockedHere(int n) const {
        platform::SharedFile other;
        EXPECT_TRUE(other.open(betsPath, false));
        return other.tryLock(betRecordOffset(n), kBetRecordSize) == platform::LockResult::busy;
    }
    // True when this station holds the write lock, byte 0 of the journal.
    bool writeLockedHere() const {
        platform::SharedFile other;
        EXPECT_TRUE(other.open(platform::journalPath(), true));
        return other.tryLock(0, 1) == platform::LockResult::busy;
    }

    std::vector<std::string> messages;
    platform::MessageHook previousHook;
};
