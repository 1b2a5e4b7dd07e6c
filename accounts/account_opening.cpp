/*
 * Adds one account in a single transaction. Under the header lock it re-reads the count, looks
 * again for the name among records added since the caller's own search, and then writes the setup
 * record, the player record and the count. The shared setupRecord and playerCount must agree with
 * the files afterwards, so a failed write puts the setup record back and playerCount goes up only
 * after the commit.
 */
#include "accounts/account_opening.h"

#include <algorithm>
#include <cstring>

#include "accounts/matching.h"
#include "accounts/names_file.h"
#include "common/setup_record.h"
#include "platform/journal.h"

namespace {

constexpr uint16_t kManagerBits = pvProgramManager | pvAccountsManager;
constexpr uint32_t kHeaderLength = 2;

// The first record from knownCount on whose name matches, or -1.
int addedAccountNamed(const char* name, int knownCount, PlayerRecord& record) {
    // Records below knownCount were already compared by the caller: with knownCount 5 and
    // playerCount 7 only 5 and 6 are read. The search overwrites record even when nothing matches.
    for (int id = std::max(knownCount, 0); id < playerCount; ++id) {
        if (readPlayerRecord(id, record) && nameMatches(name, record)) return id;
    }
    return -1;
}

}  // namespace

OpenAccountResult openAccount(const char* name, const char* password, int knownCount, int16_t& id,
                              PlayerRecord& record) {
    platform::SharedFile& file = namesFile();
    platform::Transaction transaction;
    platform::LockResult locked = transaction.begin();
    if (locked == platform::LockResult::granted) locked = file.lock(0, kHeaderLength);
    switch (locked) {
        case platform::LockResult::granted:
            break;
        case platform::LockResult::abandoned:
            return OpenAccountResult::abandoned;
        case platform::LockResult::busy:
        case platform::LockResult::lost:
            return OpenAccountResult::lockLost;
    }
    // Every early exit from here on must give the header lock back; the transaction is left
    // uncommitted.
    auto endWith = [&](OpenAccountResult result) {
        file.unlock(0, kHeaderLength);
        return result;
    };
    readPlayerCount();
    if (playerCountDamaged()) return endWith(OpenAccountResult::namesDamaged);
    const int taken = addedAccountNamed(name, knownCount, record);
    if (taken >= 0) {
        id = static_cast<int16_t>(taken);
        return endWith(OpenAccountResult::nameTaken);
    }
    // A count above the limit has already been turned away as damaged, so equality is enough.
    if (playerCount == kMaxPlayers) return endWith(OpenAccountResult::full);

    record = PlayerRecord{};
    // The record was zeroed just above, so a name cut to this length still ends in a zero.
    std::strncpy(record.name, name, kPlayerNameSize - 2);
    const size_t length = std::min(std::strlen(password), kPasswordSize);
    record.passwordLength = static_cast<uint8_t>(length);
    std::memcpy(record.password, password, length);
    loadSetup();
    if (setupDamaged()) return endWith(OpenAccountResult::setupDamaged);
    // This copy has to be taken before the manager bits are cleared, since a failed write restores
    // it.
    const SetupRecord loaded = setupRecord;
    record.privileges = setupRecord.newAccountPrivileges;
    record.freeFunds = setupRecord.startingMoney;
    record.staked = 0.0f;

    // The template loses its manager bits with the first account; the account follows it.
    setupRecord.newAccountPrivileges &= static_cast<uint16_t>(~kManagerBits);
    // Ids start at 0, so the count is the next free id: with 3 accounts the new one gets id 3 and
    // the count becomes 4.
    const int16_t newId = playerCount;
    const bool written = saveSetup() && writePlayerRecord(newId, record) &&
                         writePlayerCount(static_cast<int16_t>(newId + 1));
    file.unlock(0, kHeaderLength);
    if (!written || !transaction.commit()) {
        setupRecord = loaded;
        return platform::actionAbandoned() ? OpenAccountResult::abandoned
                                           : OpenAccountResult::unwritten;
    }
    id = newId;
    playerCount = static_cast<int16_t>(newId + 1);
    return OpenAccountResult::opened;
}
