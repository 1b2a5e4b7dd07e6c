// Fuzz target: the bet file's chain and slot walks, and the operations that follow links (the
// allocation, appending a bet, adding a wager slot, settling), on a bet file of any bytes. A
// walk must end, and a record the file does not hold must end the program only through its
// abort, never through a crash.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/bet_store.h"
#include "bets/wager_slots.h"
#include "common/lists.h"
#include "common/paths.h"
#include "platform/journal.h"
#include "platform/system.h"
#include "platform/user_message.h"
#include "wagering/settlement.h"

namespace {

struct Aborted {};

// The data directory of this process, made once.
void setUp() {
    static bool done = false;
    if (done) return;
    done = true;
    // In memory where it can be: each input rewrites the bet file.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? std::filesystem::path("/dev/shm")
                                           : std::filesystem::temp_directory_path();
    std::string dir = (base / "wagora-fuzz-XXXXXX").string();
    if (!::mkdtemp(dir.data())) std::abort();
    static std::string made;
    made = dir;
    std::atexit([] { std::filesystem::remove_all(made); });
    ::setenv("WAGORA", dir.c_str(), 1);
    buildPaths();
    createLists();
    platform::setMessageHook([](platform::MessageKind, const std::string&) {});
    platform::setExitInterceptor([](int) { throw Aborted{}; });
}

// Runs an operation; the abort of a record the file does not hold ends it.
template <typename Operation>
void attempt(Operation operation) {
    try {
        operation();
    } catch (const Aborted&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUp();
    std::ofstream(betsPath, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!openBetFile() || !openNamesFile()) std::abort();
    CurrentPlayer = CurrentPlayerState{};
    CurrentPlayer.id = 1;

    const long records = betFile().size() / static_cast<long>(kBetRecordSize);
    BetFileHeader header{};
    attempt([&] { header = readBetHeader(); });
    // Every record as a bet: its slots walked.
    for (int n = 1; n < records && n < 64; ++n) {
        attempt([&] {
            walkWagerSlots(readBet(n), [](int, const WagerSlot&, int16_t) { return true; });
        });
    }
    // An allocation, rolled back: the transaction ends without its commit.
    attempt([&] {
        platform::Transaction transaction;
        if (transaction.begin() != platform::LockResult::granted) return;
        if (lockBetRecord(0) != platform::LockResult::granted) return;
        int16_t next;
        if (allocateBetRecord(next) == BetStatus::ok) unlockBetRecord(next);
        unlockBetRecord(0);
    });
    // A wager on, and the settlement of, the head of a chain the header names; then a new bet.
    const int c = static_cast<uint16_t>(header.categoryCount) % kMaxCategories;
    const int16_t head = header.categoryHead[c];
    if (head > 0 && head < records) {
        attempt([&] {
            betBuffer = readBet(head);
            addWagerSlot(head, 5.0f, CurrentPlayer.id);
        });
        attempt([&] {
            lockBetRecord(head);
            settleBet(head, brTrue, PoolOutcome{1, 1});
        });
    }
    attempt([&] {
        BetRecord bet{};
        bet.category = static_cast<int16_t>(c);
        if (appendNewBet(bet) == BetStatus::ok) unlockBetRecord(bet.number);
    });
    betFile().unlockAll();
    closeBetFile();
    closeNamesFile();
    return 0;
}
