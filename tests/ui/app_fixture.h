// The fixture of every headless test of the application: a fresh data directory named by
// WAGORA, a fixed clock, program ends turned into exceptions, and TBettingApp run on the memory
// backend with a script of events.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "tests/unit/scratch_dir.h"
#include "tui/memory_backend.h"

// Thrown by the exit interceptor where the program would end with this status.
struct ProgramExit {
    int status;
};

class AppTest : public ::testing::Test {
protected:
    // What runApp returns when the program left its event loop normally (Exit).
    static constexpr int kLeftNormally = -1;

    void SetUp() override;
    void TearDown() override;

    // Empties the data directory, the program's state and the script, for the next case of a
    // table.
    void freshStart();

    // Scripts the login of the first account of a fresh data directory: the name, Yes to the
    // account, the password and its confirmation.
    MemoryBackend& openFirstAccount(const std::string& name = "Manager",
                                    const std::string& password = "secret");
    // Scripts the login of an existing account.
    MemoryBackend& logIn(const std::string& name, const std::string& password);

    // Starts the program as main does (paths, setup, application), runs the script until the
    // program ends, and destroys the application. The exit status, or kLeftNormally. The
    // program draws on `screen` unless another backend is given.
    int runApp(MemoryBackend* backend = nullptr);

    // Reads a file of the data directory whole.
    std::vector<uint8_t> readDataFile(const std::string& name) const;
    void writeDataFile(const std::string& name, const std::string& contents) const;

    // Wed Jun 03 09:05:07 2026.
    platform::FixedClock clock{{2026, 6, 3, 9, 5, 7, 3}};
    ScratchDir dir;
    MemoryBackend screen{80, 25};
};

// Every screen row that contains text (for failure messages).
std::string dump(const MemoryBackend& screen);
