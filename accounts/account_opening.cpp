#include "accounts/account_opening.h"

#include <algorithm>
#include <cstring>

#include "accounts/names_file.h"
#include "shell/setup_record.h"

namespace {

constexpr uint16_t kManagerBits = pvProgramManager | pvAccountsManager;

}  // namespace

OpenAccountResult openAccount(const char* name, const char* password, int16_t& id,
                              PlayerRecord& record) {
    platform::SharedFile& file = namesFile();
    if (file.lock(0, 2) != platform::LockResult::granted) return OpenAccountResult::lockLost;
    readPlayerCount();
    if (playerCount < 0 || playerCount >= kMaxPlayers) {
        file.unlock(0, 2);
        return OpenAccountResult::full;
    }

    record = PlayerRecord{};
    std::strncpy(record.name, name, kPlayerNameSize - 2);
    const size_t length = std::min(std::strlen(password), kPasswordSize);
    record.passwordLength = static_cast<uint8_t>(length);
    std::memcpy(record.password, password, length);
    loadSetup();
    record.privileges = setupRecord.newAccountPrivileges;
    record.freeFunds = setupRecord.startingMoney;
    record.staked = 0.0f;

    setupRecord.newAccountPrivileges &= static_cast<uint16_t>(~kManagerBits);
    saveSetup();

    id = playerCount;
    writePlayerRecord(id, record);
    ++playerCount;
    const bool counted = writePlayerCount();
    file.unlock(0, 2);
    return counted ? OpenAccountResult::opened : OpenAccountResult::lockLost;
}
