#include "app/session.h"

#include <algorithm>
#include <string>

#include "accounts/login.h"
#include "accounts/ui_support.h"
#include "bets/bet_file.h"
#include "bets/categories.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "platform/system.h"

namespace {

constexpr int kCannotStart = 254;

// The bet file first: the check that byte-range locks work in the data directory uses it.
void openBetAndCategoryFiles() {
    if (!openBetFile()) {
        showError("Unable to open or create " + betsPath + ".");
        platform::exitProgram(kCannotStart);
    }
    if (!platform::locksWork(betsPath)) {
        showError("Locks do not work in the data directory, so stations cannot share it.");
        platform::exitProgram(kCannotStart);
    }
    openCategoryFile();
}

// The login-time steps of the bet and category files: the header's counts and the list.
void loadBetsAndCategories() {
    const BetFileHeader header = readBetFileHeader();
    outcomesText = std::to_string(header.unsettledCount);
    loadCategories(header.categoryCount);
    categoriesText = std::to_string(stationCategoryCount);
}

}  // namespace

void runLogin() {
    login({openBetAndCategoryFiles, loadBetsAndCategories});
}

void resetSessionForTests() {
    resetAccountsForTests();
    // The lines themselves belong to the lists, whose owner frees them.
    std::fill(std::begin(categoryLines), std::end(categoryLines), nullptr);
    stationCategoryCount = 0;
    closeBetFile();
    closeCategoryFile();
}
