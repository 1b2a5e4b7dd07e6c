// A fresh data directory for the accounts tests: the paths point into it, the shared lists
// exist, and the names, bet and category files are closed again afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "accounts/names_file.h"
#include "accounts/player_lines.h"
#include "bets/bet_file.h"
#include "bets/categories.h"
#include "common/lists.h"
#include "common/paths.h"
#include "common/setup_record.h"

class AccountsDataDir : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "wagora-accounts-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        usePathsIn(dir + "/");
        createLists();
        setupRecord = defaultSetup();
    }

    void TearDown() override {
        clearPlayerLines();
        closeNamesFile();
        closeBetFile();
        closeCategoryFile();
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    std::vector<uint8_t> fileBytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::string dir;
};
