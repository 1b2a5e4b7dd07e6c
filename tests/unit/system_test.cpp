/*
 * Checks the platform layer: environment lookup, temporary files, rename and delete, the command
 * interpreter, and the ways out of the program. The tests act on the real process and file system,
 * so they change state shared by the whole process, such as environment variables, the umask and
 * the exit hooks, and put it back before the next test. Those that really end the process run as
 * death tests in a child.
 */
#include "platform/system.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/scratch_dir.h"

namespace {

// Sets an environment variable for one test and puts the old value back.
class EnvOverride {
public:
    // A null value unsets the variable. The old value is copied into a string first, because
    // setenv may invalidate what getenv returned.
    EnvOverride(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) {
            ::setenv(name, value, 1);
        } else {
            ::unsetenv(name);
        }
    }
    ~EnvOverride() {
        if (old_) {
            ::setenv(name_, old_->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }

private:
    // Kept as a pointer, so the name must outlive the object; the tests pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

std::string readText(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string writeScript(const ScratchDir& dir, const std::string& name, const std::string& body) {
    std::string path = dir.file(name);
    // The temporary stream closes at the end of the statement. Linux refuses to execute a file
    // that is still open for writing.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    ::chmod(path.c_str(), 0755);
    return path;
}

TEST(Environment, GetEnvTellsUnsetFromEmpty) {
    {
        EnvOverride set("WAGORA_TEST_VAR", "");
        EXPECT_EQ(platform::getEnv("WAGORA_TEST_VAR"), std::optional<std::string>(""));
    }
    EnvOverride unset("WAGORA_TEST_VAR", nullptr);
    EXPECT_EQ(platform::getEnv("WAGORA_TEST_VAR"), std::nullopt);
}

TEST(Files, TempFilesAreDistinctAndReadableByOthers) {
    ScratchDir dir;
    mode_t old = ::umask(022);
    int fd1 = -1;
    int fd2 = -1;
    std::string first = platform::createTempFile(dir.path(), fd1);
    // The slash at the end must not be doubled in the resulting path, as checked below.
    std::string second = platform::createTempFile(dir.path() + "/", fd2);
    ::umask(old);

    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_EQ(first.rfind(dir.path() + "/", 0), 0u) << first;
    EXPECT_EQ(second.find("//"), std::string::npos) << second;
    for (const std::string& path : {first, second}) {
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        // Mode 0600, which mkstemp gives, would fail here: under umask 022 others must be able to
        // read the file.
        EXPECT_EQ(st.st_mode & 0777, 0644u) << path;
        EXPECT_EQ(st.st_size, 0);
    }
    EXPECT_EQ(::write(fd1, "x", 1), 1);
    ::close(fd1);
    ::close(fd2);
    EXPECT_EQ(readText(first), "x");

    // Starts as 0, a valid descriptor, so the -1 checked below must come from the failed call.
    int fd = 0;
    EXPECT_EQ(platform::createTempFile(dir.file("no/such/dir"), fd), "");
    EXPECT_EQ(fd, -1);

    // Only such names are taken for them: the strays a compaction removes.
    const std::string name = first.substr(first.rfind('/') + 1);
    EXPECT_TRUE(platform::isTempFileName(name)) << name;
    // The accepted form is wg, six characters and .tmp. The near misses have capitals, a character
    // after the end, five or seven characters, an underscore among the six, or another first
    // letter.
    for (const char* other : {"wg_note.dat", "wgABCDEF.tmp", "wgabcdef.tmp~", "wgabcde.tmp",
                              "wg_abcde.tmp", "xgabcdef.tmp", "wgabcdefg.tmp"}) {
        EXPECT_FALSE(platform::isTempFileName(other)) << other;
    }
    const std::string secondName = second.substr(second.rfind('/') + 1);
    std::vector<std::string> both{name, secondName};
    std::sort(both.begin(), both.end());
    std::ofstream(dir.file("wgABCDEF.tmp")) << "kept";
    EXPECT_EQ(platform::tempFilesIn(dir.path()), both);
}

TEST(Files, RenameReplacesAndDeleteRemoves) {
    ScratchDir dir;
    std::ofstream(dir.file("new")) << "new";
    std::ofstream(dir.file("old")) << "old";
    EXPECT_TRUE(platform::renameFile(dir.file("new"), dir.file("old")));
    EXPECT_EQ(readText(dir.file("old")), "new");
    EXPECT_FALSE(platform::renameFile(dir.file("new"), dir.file("old")));

    EXPECT_TRUE(platform::deleteFile(dir.file("old")));
    EXPECT_FALSE(platform::deleteFile(dir.file("old")));
}

TEST(CommandInterpreter, RunsComspecElseShellAndReturnsItsStatus) {
    ScratchDir dir;
    std::string seven = writeScript(dir, "seven", "exit 7");
    std::string nine = writeScript(dir, "nine", "exit 9");
    // The two exit statuses tell which script ran. An empty COMSPEC counts as unset and falls
    // through to SHELL.
    struct Case {
        const char* comspec;
        const char* shell;
        int status;
    } cases[] = {
        {seven.c_str(), nine.c_str(), 7},
        {nullptr, nine.c_str(), 9},
        {"", nine.c_str(), 9},
    };
    for (const Case& c : cases) {
        EnvOverride comspec("COMSPEC", c.comspec);
        EnvOverride shell("SHELL", c.shell);
        EXPECT_EQ(platform::runCommandInterpreter(), c.status)
            << (c.comspec ? c.comspec : "(unset)");
    }
}

TEST(CommandInterpreter, MissingProgramCannotBeStarted) {
    ScratchDir dir;
    EnvOverride comspec("COMSPEC", dir.file("no-such-shell").c_str());
    // The result -1 cannot be confused with an exit status; a COMSPEC that cannot be started is
    // not replaced by SHELL.
    EXPECT_EQ(platform::runCommandInterpreter(), -1);
    EXPECT_EQ(errno, ENOENT) << "errno says why";
}

TEST(CommandInterpreter, InterruptKeysReachOnlyTheInterpreter) {
    ScratchDir dir;
    // Ctrl-C at the terminal signals the whole foreground group: here, the parent and then
    // the interpreter itself, which must die of it while the parent lives on.
    EnvOverride comspec(
        "COMSPEC",
        writeScript(dir, "interrupted", "kill -INT $PPID; kill -INT $$; exit 0").c_str());
    struct sigaction before {};
    ::sigaction(SIGINT, nullptr, &before);

    // The status is 128 plus the signal number, 130 for SIGINT. A script that ignored the signal
    // would reach exit 0 and give 0.
    EXPECT_EQ(platform::runCommandInterpreter(), 128 + SIGINT);

    struct sigaction after {};
    ::sigaction(SIGINT, nullptr, &after);
    EXPECT_EQ(after.sa_handler, before.sa_handler) << "the parent's disposition is restored";
}

TEST(ExitProgram, InterceptorRunsInsteadOfExiting) {
    bool restored = false;
    platform::setTerminalRestorer([&] { restored = true; });
    // Throwing is how the interceptor leaves exitProgram without ending the process.
    platform::setExitInterceptor([](int status) { throw status; });
    try {
        platform::exitProgram(3);
        ADD_FAILURE() << "exitProgram returned";
    } catch (int status) {
        EXPECT_EQ(status, 3);
    }
    // Both hooks are cleared here; the restorer refers to a local variable of this test.
    platform::setExitInterceptor(nullptr);
    platform::setTerminalRestorer(nullptr);
    EXPECT_FALSE(restored);
}

TEST(ExitProgramDeathTest, RestoresTheTerminalAndExitsWithTheStatus) {
    EXPECT_EXIT(
        {
            platform::setTerminalRestorer([] { std::fputs("terminal restored\n", stderr); });
            std::fputs("Abnormal program termination\n", stderr);
            platform::exitProgram(3);
        },
        ::testing::ExitedWithCode(3), "Abnormal program termination\nterminal restored");
}

TEST(ExitProgramDeathTest, AbortSaysSoAfterRestoringTheTerminalAndSkipsExitHandlers) {
    // The anchors make the pattern cover the whole of stderr, so a line from the exit handler
    // would fail the match.
    EXPECT_EXIT(
        {
            platform::setTerminalRestorer([] { std::fputs("terminal restored\n", stderr); });
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            platform::abortProgram();
        },
        ::testing::ExitedWithCode(3), "^terminal restored\nAbnormal program termination\r\n$");
}

}  // namespace
