// Stations opening accounts at the same moment: each must get a slot of its own.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <set>
#include <string>

#include "accounts/account_opening.h"
#include "accounts/names_file.h"
#include "tests/unit/accounts_data_dir.h"

namespace {

class AccountOpeningStress : public AccountsDataDir {};

// A child station: waits until the start pipe closes, opens its own handle, opens an account
// named after it and reports the id as its exit status (255 for a failure).
[[noreturn]] void station(int startFd, int number) {
    char ignored;
    while (::read(startFd, &ignored, 1) > 0) {
    }
    int16_t id = -1;
    PlayerRecord record;
    if (!openNamesFile()) ::_exit(255);
    const std::string name = "Station " + std::to_string(number);
    if (openAccount(name.c_str(), "pw", readPlayerCount(), id, record) != OpenAccountResult::opened)
        ::_exit(255);
    ::_exit(id);
}

TEST_F(AccountOpeningStress, SimultaneousOpeningsTakeDifferentSlots) {
    constexpr int kStations = 6;
    constexpr int kRounds = 20;
    for (int round = 0; round < kRounds; ++round) {
        closeNamesFile();
        std::remove(namesPath.c_str());
        std::remove(setupPath.c_str());

        int start[2];
        ASSERT_EQ(::pipe(start), 0);
        std::vector<pid_t> children;
        for (int s = 0; s < kStations; ++s) {
            pid_t pid = ::fork();
            ASSERT_GE(pid, 0);
            if (pid == 0) {
                ::close(start[1]);
                station(start[0], s);
            }
            children.push_back(pid);
        }
        ::close(start[0]);
        ::close(start[1]);  // every station starts now

        std::set<int> ids;
        for (pid_t pid : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(pid, &status, 0), pid);
            ASSERT_TRUE(WIFEXITED(status));
            ids.insert(WEXITSTATUS(status));
        }
        ASSERT_EQ(ids.size(), static_cast<size_t>(kStations)) << "round " << round;
        EXPECT_EQ(*ids.rbegin(), kStations - 1);

        ASSERT_TRUE(openNamesFile());
        EXPECT_EQ(readPlayerCount(), kStations);
        std::set<std::string> names;
        int managers = 0;
        for (int id = 0; id < kStations; ++id) {
            PlayerRecord record;
            ASSERT_TRUE(readPlayerRecord(id, record));
            names.insert(record.name);
            if (record.privileges & pvProgramManager) ++managers;
        }
        EXPECT_EQ(names.size(), static_cast<size_t>(kStations));
        // The template's manager bits go to the first account only.
        EXPECT_EQ(managers, 1) << "round " << round;
    }
}

}  // namespace
