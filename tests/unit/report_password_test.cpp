// Under the protected install wg_report is a door to the files: a player's statement shows his
// wagers on secret and private bets, so it is shown only to whoever types his password.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "report/arguments.h"
#include "report/report_run.h"
#include "tests/unit/check_data_dir.h"

namespace {

struct StatementRun {
    int status;
    std::string out;
    std::string err;
};

// Runs the statement report for the typed name "alice" against directory and collects both output
// streams in memory. The name is typed in lower case on purpose: the stored name is Alice, and the
// tests tell the two spellings apart.
StatementRun runStatement(const std::string& directory, const report::PasswordAsker& asker) {
    char* out = nullptr;
    char* err = nullptr;
    size_t outSize = 0, errSize = 0;
    std::FILE* outFile = ::open_memstream(&out, &outSize);
    std::FILE* errFile = ::open_memstream(&err, &errSize);
    const report::Arguments arguments = *report::parseArguments({"statement", "alice"});
    const int status = report::runReport(arguments, directory, outFile, errFile, asker);
    // Closing flushes the streams and settles the buffers and sizes, so out and err may be read
    // only after this. The strings in run copy the text before the buffers are freed.
    std::fclose(outFile);
    std::fclose(errFile);
    StatementRun run{status, out, err};
    std::free(out);
    std::free(err);
    return run;
}

TEST(ReportStatement, IsShownOnlyWithThePlayersPasswordWhenOneIsAsked) {
    CheckDataDir data;
    PlayerRecord& alice = data.players[1];
    // The password is kept as a length and its bytes: six characters are copied without a
    // terminating null, so the length has to be set with them.
    alice.passwordLength = 6;
    std::memcpy(alice.password, "secret", 6);
    data.write();
    struct Case {
        const char* name;
        bool asked;
        // std::nullopt means that no answer could be had, which is distinct from an empty answer;
        // both are refused with status 2.
        std::optional<std::string> typed;
        int status;
    };
    const Case cases[] = {
        {"not asked: no protected install", false, std::nullopt, 0},
        {"the password, as the login compares it", true, "SECRET", 0},
        {"more typed than the password holds", true, "secret!", 0},
        {"a wrong password", true, "guess", 2},
        {"nothing typed", true, "", 2},
        {"no terminal to ask on", true, std::nullopt, 2},
    };
    for (const Case& c : cases) {
        std::vector<std::string> prompts;
        report::PasswordAsker asker = [&](const std::string& prompt) {
            prompts.push_back(prompt);
            return c.typed;
        };
        // A null asker stands for an install that asks nothing, and the statement is then printed
        // at once. Otherwise prompts must hold exactly one entry, so a wrong answer is not asked
        // for again.
        const StatementRun run = runStatement(data.directory(), c.asked ? asker : nullptr);
        EXPECT_EQ(run.status, c.status) << c.name << run.err;
        EXPECT_EQ(prompts, c.asked ? std::vector<std::string>{"Password of Alice: "}
                                   : std::vector<std::string>{})
            << c.name;
        if (c.status == 0) {
            EXPECT_NE(run.out.find("Alice"), std::string::npos) << c.name;
        } else {
            EXPECT_EQ(run.out, "") << c.name;
            // The refusal repeats the name as typed, while the prompt shows the stored spelling.
            EXPECT_EQ(run.err,
                      "wg_report: the statement of alice is shown only with his password\n")
                << c.name;
        }
    }
}

}  // namespace
