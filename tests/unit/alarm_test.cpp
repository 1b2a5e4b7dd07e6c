#include <gtest/gtest.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "alarm/alarm_run.h"
#include "alarm/compaction.h"
#include "alarm/notice_display.h"
#include "notices/notice_file.h"
#include "platform/journal.h"
#include "platform/journal_format.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/wg_alarm_process.h"

namespace {

using alarm_tool::Options;
using platform::ToneStep;
using Tunes = std::vector<std::vector<ToneStep>>;

// One record on disk, as wagora writes it.
std::string notice(const char* text, int16_t id, char kind) {
    char field[14] = {};
    std::snprintf(field, sizeof field, "%s", text);
    notices::NoticeBytes bytes = notices::encodeNotice(notices::makeNotice(field, id, kind));
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The journal a station left when it died in a change that wrote entries.
std::string deadStationsJournal(const std::vector<platform::JournalEntry>& entries) {
    std::vector<uint8_t> bytes = platform::encodeJournalHeader(42);
    for (const platform::JournalEntry& entry : entries) {
        const std::vector<uint8_t> encoded = platform::encodeJournalEntry(entry, 42);
        bytes.insert(bytes.end(), encoded.begin(), encoded.end());
    }
    return {bytes.begin(), bytes.end()};
}

TEST(AlarmArguments, OptionsOnlyInTheFirstArgumentThenTheId) {
    struct Case {
        std::vector<std::string> args;
        bool usage;
        bool wait;
        bool silent;
        int16_t id;
    };
    const Case cases[] = {
        {{}, true, false, false, 0},
        {{"-w"}, true, false, false, 0},
        {{"-5"}, true, false, false, 0},  // a leading '-' makes it the option argument
        {{"5"}, false, false, false, 5},
        {{"-s", "5"}, false, false, true, 5},
        {{"-w", "5"}, false, true, false, 5},
        {{"-Sw", "5", "extra"}, false, true, true, 5},
        {{"-xWy", "5"}, false, true, false, 5},
        {{"5", "-s"}, false, false, false, 5},
        {{"abc"}, false, false, false, 0},
        {{"65536"}, false, false, false, 0},
        {{"65541"}, false, false, false, 5},
        {{"  -7"}, false, false, false, -7},
        {{"+12x4"}, false, false, false, 12},
        {{"32768"}, false, false, false, -32768},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& arg : c.args) shown += "[" + arg + "]";
        std::optional<Options> options = alarm_tool::parseArguments(c.args);
        ASSERT_EQ(!options, c.usage) << shown;
        if (!options) continue;
        EXPECT_EQ(options->wait, c.wait) << shown;
        EXPECT_EQ(options->silent, c.silent) << shown;
        EXPECT_EQ(options->id, c.id) << shown;
    }
}

TEST(AlarmTunes, StepsOfEachKind) {
    struct Case {
        char kind;
        size_t steps;
        ToneStep first;
        ToneStep last;
    };
    for (const Case& c : {Case{'W', 20, {1600, 10}, {80, 10}}, Case{'L', 20, {0, 10}, {380, 10}},
                          Case{'X', 1, {440, 50}, {440, 50}}, Case{'R', 20, {0, 20}, {760, 20}},
                          Case{'C', 20, {800, 20}, {40, 20}}}) {
        std::vector<ToneStep> tune = alarm_tool::tuneFor(c.kind);
        ASSERT_EQ(tune.size(), c.steps) << c.kind;
        EXPECT_EQ(tune.front(), c.first) << c.kind;
        EXPECT_EQ(tune.back(), c.last) << c.kind;
        for (size_t i = 1; i < tune.size(); ++i) {
            int change = tune[i].frequency - tune[i - 1].frequency;
            EXPECT_EQ(std::abs(change), std::abs(c.last.frequency - c.first.frequency) / 19)
                << c.kind << " step " << i;
        }
    }
    // The 0 Hz opening steps of 'L' and 'R' leave the speaker as it is.
    EXPECT_EQ(platform::speakerCounter(0), 0);
    EXPECT_EQ(platform::speakerCounter(18), 0);
    EXPECT_EQ(platform::speakerCounter(19), 62799);
    EXPECT_EQ(platform::speakerCounter(1600), 745);
}

// Runs of the tool's logic over small notice files, at a set hour, with recorded tunes.
class AlarmRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setClock(&clock);
        platform::useJournalIn(dir.path() + "/");
    }
    // The files of the data directory but the change journal, which stays.
    long dataFiles() const {
        long count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            count += entry.path().filename() != platform::kJournalFileName;
        }
        return count;
    }
    void TearDown() override { platform::setClock(nullptr); }

    void setHour(int hour) { clock.set({.year = 1994, .month = 6, .day = 5, .hour = hour}); }
    void writeFile(const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

    struct Result {
        std::string out;
        std::string err;
        long inputRead;
    };
    Result run(int16_t id, bool wait = false, const std::string& input = "") {
        Options options;
        options.id = id;
        options.wait = wait;
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        std::FILE* in = std::tmpfile();
        std::fputs(input.c_str(), in);
        std::rewind(in);
        alarm_tool::Console console{out, err, in, tone};
        EXPECT_EQ(alarm_tool::runAlarm(options, dir.path() + "/", console), 0);
        long inputRead = std::ftell(in);
        std::fclose(in);
        return {readBack(out), readBack(err), inputRead};
    }

    // A run for id by a player who may read the data directory but not write it: its files are
    // made read-only, and since permissions do not stop root, the run goes on as nobody.
    // nullopt when it cannot.
    std::optional<Result> runReadOnly(int16_t id) {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
            EXPECT_EQ(::chmod(entry.path().c_str(), 0444), 0);
        }
        EXPECT_EQ(::chmod(dir.path().c_str(), 0755), 0);
        std::FILE* out = std::tmpfile();
        std::FILE* err = std::tmpfile();
        const pid_t pid = ::fork();
        if (pid == 0) {
            if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
            Options options;
            options.id = id;
            alarm_tool::Console console{out, err, stdin, tone};
            const int status = alarm_tool::runAlarm(options, dir.path() + "/", console);
            std::fflush(nullptr);
            ::_exit(status == 0 ? 0 : 1);
        }
        const int status = waitForExit(pid);
        if (status == 2) return std::nullopt;
        EXPECT_EQ(status, 0);
        return Result{readBack(out), readBack(err), 0};
    }

    ScratchDir dir;
    std::string path = dir.file(notices::noticeFileName);
    platform::FixedClock clock{{.year = 1994, .month = 6, .day = 5, .hour = 9}};
    platform::RecordingTone tone;
};

TEST_F(AlarmRunTest, AWinIsShownOnceWithItsTuneAndMarkedDone) {
    writeFile(notice(" 12.50", 5, 'W'));
    EXPECT_EQ(run(5).out, "\nYou have won $         12.50!\n");
    EXPECT_EQ(tone.tunes, Tunes{alarm_tool::tuneFor('W')});
    EXPECT_EQ(contents(path), notice(" 12.50", 5, 'D'));
    EXPECT_EQ(run(5).out, "");
    EXPECT_EQ(tone.tunes.size(), 1u);
}

TEST_F(AlarmRunTest, EveryKindHasItsText) {
    writeFile(notice(" 12.50", 13, 'W') + notice("  7.00", 13, 'L') + notice("-1e+09", 13, 'X') +
              notice("1994/06/05-09", 13, 'C') + notice("1994/01/01-00", 13, 'R') +
              notice("x", 13, 'Q') + notice(" 99.00", 13, 'D'));
    EXPECT_EQ(run(13).out,
              "\nYou have won $         12.50!\n"
              "\nYou have lost $          7.00...\n"
              "\nYour $        -1e+09 bet was canceled...\n"
              "\nYou have been invited to a Wagora...\n"
              "\nTime to referee a Wagora...\n");
    EXPECT_EQ(tone.tunes.size(), 5u);
    EXPECT_EQ(tone.tunes[2], alarm_tool::tuneFor('X'));
}

TEST_F(AlarmRunTest, ATextReachesTheTerminalWithoutControlBytes) {
    // Whoever can write the data directory could otherwise clear a player's screen or worse.
    writeFile(
        notice("\x1b]0;pwn\x07\x9b"
               "2J",
               5, 'W'));
    EXPECT_EQ(run(5).out, "\nYou have won $   ?]0;pwn??2J!\n");
}

TEST_F(AlarmRunTest, ANoticeFileThatCannotBeWrittenIsShownUnmarked) {
    const std::string file = notice(" 12.50", 5, 'W') + notice("  1.00", 6, 'W');
    writeFile(file);
    const std::optional<Result> shown = runReadOnly(5);
    if (!shown) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(shown->out, "\nYou have won $         12.50!\n");
    EXPECT_EQ(shown->err,
              "wg_alarm: the notices cannot be marked done: " + path + ": Permission denied\n");
    EXPECT_EQ(contents(path), file);
}

// A player who may not write cannot roll back the change a dead station left unfinished: the
// notices are shown as the rollback would leave them, without the one the change appended and
// with the one it marked done.
TEST_F(AlarmRunTest, AReadOnlyRunShowsTheNoticesAsTheUnfinishedChangeIsUndone) {
    const std::string before = notice(" 12.50", 5, 'W') + notice("  3.00", 5, 'W');
    const std::string file = notice(" 12.50", 5, 'W') + notice("  3.00", 5, 'D') +
                             notice(" 99.00", 5, 'W');
    writeFile(file);
    const uint64_t length = before.size();
    const std::string journal = deadStationsJournal({
        {notices::noticeFileName, notices::noticeDiskSize + notices::noticeKindOffset, 1, length,
         {'W'}},
        {notices::noticeFileName, length, notices::noticeDiskSize, length, {}},
    });
    std::ofstream(dir.file(platform::kJournalFileName), std::ios::binary) << journal;
    const std::optional<Result> shown = runReadOnly(5);
    if (!shown) GTEST_SKIP() << "cannot run as another user";
    EXPECT_EQ(shown->out,
              "\nYou have won $         12.50!\n"
              "\nYou have won $          3.00!\n");
    EXPECT_EQ(contents(path), file);
    EXPECT_EQ(contents(dir.file(platform::kJournalFileName)), journal) << "left for a writer";
}

TEST_F(AlarmRunTest, ANoticeAnotherRunShowsMeanwhileIsNotShownAgain) {
    writeFile(notice(" 12.50", 5, 'W'));
    // Another run for player 5 holds the claim, shows the notice and marks it done while this
    // run waits for the claim.
    platform::SharedFile other;
    ASSERT_TRUE(other.open(platform::journalPath(), true));
    ASSERT_EQ(other.tryLock(alarm_tool::claimOffset(5), 1), platform::LockResult::granted);
    platform::SharedFile file;
    ASSERT_TRUE(file.open(path, false));
    std::thread otherRun([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        file.writeAt(notices::noticeKindOffset, &notices::nkDone, 1);
        other.unlock(alarm_tool::claimOffset(5), 1);
    });
    EXPECT_EQ(run(5).out, "");
    otherRun.join();
    EXPECT_TRUE(tone.tunes.empty());
}

TEST_F(AlarmRunTest, ANoticeThatCannotBePrintedStaysDue) {
    const std::string file = notice(" 12.50", 5, 'W') + notice("  1.00", 5, 'L');
    writeFile(file);
    Options options;
    options.id = 5;
    std::FILE* full = std::fopen("/dev/full", "w");
    ASSERT_NE(full, nullptr);
    std::FILE* err = std::tmpfile();
    alarm_tool::Console console{full, err, stdin, tone};
    EXPECT_EQ(alarm_tool::runAlarm(options, dir.path() + "/", console), 0);
    std::fclose(full);
    EXPECT_EQ(readBack(err),
              "wg_alarm: the notices cannot be written; none more is marked done.\n");
    EXPECT_EQ(contents(path), file) << "nothing is marked done that was not printed";
    EXPECT_TRUE(tone.tunes.empty());
}

TEST_F(AlarmRunTest, ARefereeNoticeIsDueFromItsHour) {
    const std::string file = notice("1994/06/05-11", 5, 'R');
    writeFile(file);
    EXPECT_EQ(run(5).out, "");
    EXPECT_EQ(contents(path), file);
    setHour(11);
    EXPECT_EQ(run(5).out, "\nTime to referee a Wagora...\n");
    EXPECT_EQ(tone.tunes, Tunes{alarm_tool::tuneFor('R')});
    EXPECT_EQ(contents(path), notice("1994/06/05-11", 5, 'D'));
}

TEST_F(AlarmRunTest, WaitModeReadsOneCharacterAfterEachNotice) {
    writeFile(notice("  1.00", 5, 'W') + notice("  2.00", 6, 'W') + notice("  3.00", 5, 'X'));
    Result result = run(5, true, "ab\ncd\n");
    EXPECT_EQ(result.inputRead, 2);
    EXPECT_EQ(tone.tunes.size(), 2u);
}

TEST_F(AlarmRunTest, OtherPlayersNoticesStayAsTheyAre) {
    const std::string file = notice(" 12.50", 3, 'W') + notice("1994/06/05-08", 4, 'C') +
                             notice("2001/01/01-00", 7, 'R') + notice("  0.50", -1, 'X');
    writeFile(file);
    EXPECT_EQ(run(5).out, "");
    EXPECT_EQ(contents(path), file);
    EXPECT_EQ(run(0).out, "");
    EXPECT_EQ(contents(path), file);
    EXPECT_TRUE(tone.tunes.empty());
}

TEST_F(AlarmRunTest, CompactionKeepsWhatIsNotDoneInItsOrder) {
    writeFile(notice("  1.00", 3, 'D') + notice("  2.00", 3, 'W') + notice("  3.00", 0, 'W') +
              notice("1994/06/05-10", 0, 'R') + notice("  4.00", 0, 'Q') +
              notice("  5.00", 8, 'Q') + notice("  6.00", 0, 'D'));
    EXPECT_EQ(run(0).out, "\nYou have won $          3.00!\n");
    EXPECT_EQ(contents(path), notice("  2.00", 3, 'W') + notice("1994/06/05-10", 0, 'R') +
                                  notice("  5.00", 8, 'Q'));
    EXPECT_EQ(dataFiles(), 1);
}

// Copies that compactions killed while copying left are removed by the next; nothing else.
TEST_F(AlarmRunTest, CompactionRemovesTheCopiesOfInterruptedCompactions) {
    writeFile(notice("  2.00", 3, 'W'));
    for (const char* name : {"wgab12cd.tmp", "wg0000zz.tmp", "wgAB12cd.tmp", "wgab12cd.tmp.1"}) {
        std::ofstream(dir.file(name)) << "copy";
    }
    EXPECT_EQ(run(0).out, "");
    EXPECT_FALSE(std::filesystem::exists(dir.file("wgab12cd.tmp")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("wg0000zz.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("wgAB12cd.tmp")));
    EXPECT_TRUE(std::filesystem::exists(dir.file("wgab12cd.tmp.1")));
    EXPECT_EQ(contents(path), notice("  2.00", 3, 'W'));
}

TEST_F(AlarmRunTest, ACompactionOfMegabytesKeepsEveryRecordInItsPlace) {
    // Many reads and several writes of the new file, and a partial record after them.
    const std::string partial = notice("  9.00", 4, 'W').substr(0, 11);
    std::string file;
    std::string kept;
    for (int k = 0; k < 150000; ++k) {
        const std::string record = notice(std::to_string(k).c_str(), 1 + k % 7, k % 3 ? 'W' : 'D');
        file += record;
        if (k % 3) kept += record;
    }
    writeFile(file + partial);
    EXPECT_EQ(run(0).out, "");
    EXPECT_TRUE(contents(path) == kept + partial) << "the compacted file differs";
}

TEST_F(AlarmRunTest, CompactionKeepsTheNoticeFilesPermissions) {
    const mode_t oldMask = ::umask(022);
    for (mode_t mode : {0666, 0640}) {
        writeFile(notice("  1.00", 3, 'D') + notice("  2.00", 3, 'W'));
        ASSERT_EQ(::chmod(path.c_str(), mode), 0);
        run(0);
        struct stat st {};
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << "other stations must still append";
        EXPECT_EQ(contents(path), notice("  2.00", 3, 'W'));
    }
    ::umask(oldMask);
}

TEST_F(AlarmRunTest, ATrailingPartialRecordIsNeverShownAndStaysAtTheEnd) {
    const std::string partial = notice("  9.00", 0, 'W').substr(0, 17);
    writeFile(notice("  1.00", 0, 'W') + partial);
    EXPECT_EQ(run(0).out, "\nYou have won $          1.00!\n");
    EXPECT_EQ(contents(path), partial);
    EXPECT_EQ(run(0).out, "");
    EXPECT_EQ(contents(path), partial);
}

TEST_F(AlarmRunTest, AFailedCompactionLeavesTheNoticeFileAsItWas) {
    const std::string file = notice("  1.00", 3, 'D') + notice("  2.00", 3, 'W');
    writeFile(file);
    // No temporary file can be created.
    std::FILE* err = std::tmpfile();
    alarm_tool::compactNoticeFile(path, dir.file("missing/"), err);
    EXPECT_NE(readBack(err).find("the notice file is left as it was"), std::string::npos);
    EXPECT_EQ(contents(path), file);
    // The temporary file cannot be written: files are limited to fewer bytes than it needs.
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    small.rlim_cur = 10;
    auto oldHandler = ::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    err = std::tmpfile();
    alarm_tool::compactNoticeFile(path, dir.path() + "/", err);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    ::signal(SIGXFSZ, oldHandler);
    EXPECT_NE(readBack(err).find("the notice file is left as it was"), std::string::npos);
    EXPECT_EQ(contents(path), file);
    EXPECT_EQ(dataFiles(), 1);
}

// The real binary: usage, status, and the data directory from WAGORA.
TEST(WgAlarmBinary, UsageAndStatus) {
    ScratchDir dir;
    const std::string path = dir.file(notices::noticeFileName);
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out;
        std::string fileAfter;
    };
    const std::string win = notice(" 12.50", 5, 'W');
    const std::string done = notice(" 12.50", 5, 'D');
    const std::string usage = "Usage:  wg_alarm [-w] [--wait SECONDS] <id#>\n";
    const Case cases[] = {
        {{"-w"}, 255, usage, win + done},
        {{}, 255, usage, win + done},
        {{"--wait", "x", "5"}, 255, usage, win + done},
        {{"5", "--wait"}, 255, usage, win + done},
        {{"--wait", "2", "-s", "5"}, 0, "\nYou have won $         12.50!\n", done + done},
        {{"-s", "5"}, 0, "\nYou have won $         12.50!\n", done + done},
        {{"-s", "abc"}, 0, "", win},  // id 0: compacted
        {{"-S", "65536"}, 0, "", win},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << win << done;
        ProcessRun run = runWgAlarm(c.args, dir.path());  // no trailing separator
        const std::string shown = c.args.empty() ? "" : c.args.back();
        EXPECT_EQ(run.status, c.status) << shown;
        EXPECT_EQ(run.out, c.out) << shown;
        EXPECT_EQ(run.err, "") << shown;
        EXPECT_EQ(contents(path), c.fileAfter) << shown;
    }
    std::filesystem::remove(path);
    ProcessRun run = runWgAlarm({"-s", "0"}, dir.path() + "/");
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(path));
}

// A directory that is not there is an error; one without data files is left as it is.
TEST(WgAlarmBinary, AMissingDirectoryIsAnErrorAndAnEmptyOneStaysEmpty) {
    ScratchDir dir;
    ProcessRun run = runWgAlarm({"-s", "5"}, dir.file("missing"));
    EXPECT_EQ(run.status, alarm_tool::kStatusUnusable);
    EXPECT_EQ(run.err, "wg_alarm: cannot use the data directory " + dir.file("missing") +
                           "/: No such file or directory\n");
    run = runWgAlarm({"-s", "0"}, dir.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(std::filesystem::is_empty(dir.path())) << "nothing is made in it";
}

// A data directory with one due notice of player 5 and a dead station's journal whose entry
// puts back wg_bets.dat's first bytes.
class AlarmRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(dir.file(notices::noticeFileName), std::ios::binary)
            << notice(" 12.50", 5, 'W');
        std::ofstream(dir.file("wg_bets.dat"), std::ios::binary) << "changed";
        std::ofstream(dir.file(platform::kJournalFileName), std::ios::binary)
            << deadStationsJournal({{"wg_bets.dat", 0, 7, 7, {'o', 'r', 'i', 'g', 'i', 'n', 'l'}}});
    }
    ScratchDir dir;
};

// wg_alarm with args in directory, WAGORA_SYNC set to sync (or unset), under strace tracing
// the calls calls; what strace wrote, or nullopt when strace cannot trace here.
std::optional<std::string> tracedWgAlarm(const std::vector<std::string>& args,
                                         const std::string& directory,
                                         const std::optional<std::string>& sync,
                                         const std::string& calls) {
    if (runProcess({"strace", "-o", "/dev/null", "true"}).status != 0) return std::nullopt;
    const std::string log = directory + "/../strace-" + std::to_string(::getpid()) + ".log";
    std::vector<std::string> command{"strace", "-f", "-qq", "-e", "trace=" + calls, "-o", log};
    const std::vector<std::string> alarm = wgAlarmCommand(args);
    command.insert(command.end(), alarm.begin(), alarm.end());
    // LeakSanitizer cannot run under ptrace: a sanitized build leaves leaks unchecked here.
    const char* asan = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = std::string(asan ? asan : "") + ":detect_leaks=0";
    const ProcessRun run = runProcess(command, {{"WAGORA", directory},
                                                {"WAGORA_SYNC", sync},
                                                {"ASAN_OPTIONS", asanOptions}});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string traced = contents(log);
    std::filesystem::remove(log);
    return traced;
}

// Counted with strace: the rollback syncs what it put back and the emptied journal though
// WAGORA_SYNC is not set.
TEST_F(AlarmRecoveryTest, ARollbackIsSyncedWithoutWagoraSync) {
    const std::optional<std::string> log =
        tracedWgAlarm({"-s", "5"}, dir.path(), std::nullopt, "fsync,fdatasync");
    if (!log) GTEST_SKIP() << "strace cannot trace here";
    EXPECT_EQ(contents(dir.file("wg_bets.dat")), "originl");
    const std::string& traced = *log;
    size_t syncs = 0;
    for (size_t at = 0; (at = traced.find("sync(", at)) != std::string::npos; ++at) ++syncs;
    EXPECT_GE(syncs, 2u) << traced;
}

// With WAGORA_SYNC=1 the compaction's rename is made durable: the directory is synced after it.
TEST(WgAlarmBinary, WithWagoraSyncTheCompactionSyncsTheDirectory) {
    ScratchDir dir;
    std::ofstream(dir.file(notices::noticeFileName), std::ios::binary) << notice(" 12.50", 5, 'D');
    const std::optional<std::string> log =
        tracedWgAlarm({"-s", "0"}, dir.path(), "1", "openat,fsync,rename");
    if (!log) GTEST_SKIP() << "strace cannot trace here";
    const size_t renamed = log->find("rename(");
    ASSERT_NE(renamed, std::string::npos) << *log;
    const size_t directory = log->find("O_DIRECTORY", renamed);
    ASSERT_NE(directory, std::string::npos) << *log;
    EXPECT_NE(log->find("fsync(", directory), std::string::npos) << *log;
    EXPECT_EQ(contents(dir.file(notices::noticeFileName)), "");
}

// A rollback that cannot be written (its file may not grow past 1,024 bytes, as a full disk would
// refuse it, while the entry puts back bytes at 2,000) ends the run with status 3 and its cause;
// the journal stays, nothing is shown.
TEST_F(AlarmRecoveryTest, ARollbackThatCannotBeWrittenFailsWithItsCause) {
    const std::string journal = deadStationsJournal(
        {{"wg_bets.dat", 2000, 7, 2007, {'o', 'r', 'i', 'g', 'i', 'n', 'l'}}});
    std::ofstream(dir.file(platform::kJournalFileName), std::ios::binary) << journal;
    std::vector<std::string> command{"bash", "-c", "trap '' XFSZ; ulimit -f 1; exec \"$@\"",
                                     "bash"};
    const std::vector<std::string> alarm = wgAlarmCommand({"-s", "5"});
    command.insert(command.end(), alarm.begin(), alarm.end());
    const ProcessRun run = runProcess(command, {{"WAGORA", dir.path()}});
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("wg_alarm: Unable to undo the change another station left unfinished: "
                           "File too large."),
              std::string::npos)
        << run.err;
    EXPECT_EQ(contents(dir.file(platform::kJournalFileName)), journal);
}

// Another station stopped inside its change: the run gives up after --wait with its status.
TEST(WgAlarmBinary, AStationStoppedInItsChangeIsWaitedForAsLongAsWaitSays) {
    ScratchDir dir;
    std::ofstream(dir.file(notices::noticeFileName), std::ios::binary) << notice(" 12.50", 5, 'W');
    platform::SharedFile journal;
    ASSERT_TRUE(journal.open(dir.file(platform::kJournalFileName), true));
    ASSERT_EQ(journal.tryLock(0, 1), platform::LockResult::granted);
    const ProcessRun run = runWgAlarm({"--wait", "1", "-s", "5"}, dir.path());
    EXPECT_EQ(run.status, alarm_tool::kStatusTimedOut);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("wg_alarm: another station has held the data for 1 s; giving up.\n"),
              std::string::npos)
        << run.err;
}

// A compaction that cannot have the data within --wait gives up with the run's timeout line and
// status and leaves the file as it was: behind a reader stopped in its step (the write lock
// held shared, which the run's own look at the journal passes) and behind the notice mutex.
TEST(WgAlarmBinary, ACompactionGivesUpAfterWaitWithItsStatus) {
    ScratchDir dir;
    const std::string path = dir.file(notices::noticeFileName);
    const std::string file = notice(" 12.50", 5, 'D') + notice("  1.00", 5, 'W');
    struct Case {
        const char* held;
        std::string path;
        uint32_t offset;
        uint32_t length;
        platform::LockMode mode;
    };
    const Case cases[] = {
        {"the write lock, shared", dir.file(platform::kJournalFileName), 0, 1,
         platform::LockMode::shared},
        {"the notice mutex", path, notices::noticeMutexOffset, notices::noticeMutexLength,
         platform::LockMode::exclusive},
    };
    for (const Case& c : cases) {
        std::ofstream(path, std::ios::binary) << file;
        platform::SharedFile holder;
        ASSERT_TRUE(holder.open(c.path, true)) << c.held;
        ASSERT_EQ(holder.tryLock(c.offset, c.length, c.mode), platform::LockResult::granted);
        const ProcessRun run = runWgAlarm({"--wait", "1", "-s", "0"}, dir.path());
        EXPECT_EQ(run.status, alarm_tool::kStatusTimedOut) << c.held;
        EXPECT_NE(run.err.find("wg_alarm: another station has held the data for 1 s; giving up.\n"),
                  std::string::npos)
            << c.held << ": " << run.err;
        EXPECT_EQ(run.err.find("cannot be locked"), std::string::npos) << c.held;
        EXPECT_EQ(contents(path), file) << c.held;
    }
}

// N notices of player 5, each with an amount of its own, and the line each prints.
struct ManyNotices {
    explicit ManyNotices(int count) {
        for (int i = 1; i <= count; ++i) {
            char amount[14];
            std::snprintf(amount, sizeof amount, "%d.00", i);
            file += notice(amount, 5, 'W');
            char line[64];
            std::snprintf(line, sizeof line, "You have won $%14s!", amount);
            lines.push_back(line);
        }
    }
    // How many of the lines text holds, each counted once a time it holds it.
    std::vector<int> counts(const std::string& text) const {
        std::vector<int> seen(lines.size());
        size_t start = 0;
        for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
            const std::string line = text.substr(start, end - start);
            const auto at = std::find(lines.begin(), lines.end(), line);
            if (at != lines.end()) ++seen[static_cast<size_t>(at - lines.begin())];
        }
        return seen;
    }
    std::string file;
    std::vector<std::string> lines;
};

// Waits until a pipe holds at least bytes unread; false after ten seconds.
bool pipeFills(int readEnd, int bytes) {
    for (int i = 0; i < 1000; ++i) {
        int unread = 0;
        if (::ioctl(readEnd, FIONREAD, &unread) == 0 && unread >= bytes) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

std::string drain(int readEnd) {
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(readEnd, buffer, sizeof buffer)) > 0;) text.append(buffer, n);
    return text;
}

// wg_alarm -s writes into a pipe that nobody reads: while it is stopped there, a booking of
// another player (a transaction that appends a notice under the mutex) goes through.
TEST(WgAlarmBinary, ABookingIsNotHeldUpByARunWhoseOutputNobodyReads) {
    ScratchDir dir;
    const std::string path = dir.file(notices::noticeFileName);
    const ManyNotices many(5000);  // far more than a pipe holds
    std::ofstream(path, std::ios::binary) << many.file;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    std::FILE* err = std::tmpfile();
    const pid_t alarm = startWgAlarm({"-s", "5"}, dir.path(), out[1], ::fileno(err));
    ::close(out[1]);
    ASSERT_TRUE(pipeFills(out[0], 60000));

    const pid_t booking = ::fork();
    ASSERT_GE(booking, 0);
    if (booking == 0) {
        platform::useJournalIn(dir.path() + "/");
        ::_exit(notices::appendNotice(path, 1.0f, 6, 'W') ? 0 : 1);
    }
    int status = -1;
    for (int i = 0; i < 1000 && ::waitpid(booking, &status, WNOHANG) == 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (status == -1) {
        ::kill(booking, SIGKILL);
        waitForExit(booking);
        ADD_FAILURE() << "the booking waited for wg_alarm's output";
    } else {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const std::string shown = drain(out[0]);
    ::close(out[0]);
    EXPECT_EQ(waitForExit(alarm), 0) << readBack(err);
    EXPECT_EQ(many.counts(shown), std::vector<int>(many.lines.size(), 1));
}

// Two runs for one player at once show each notice once between them.
TEST(WgAlarmBinary, TwoRunsForOnePlayerShowEachNoticeOnce) {
    ScratchDir dir;
    const ManyNotices many(2000);
    std::ofstream(dir.file(notices::noticeFileName), std::ios::binary) << many.file;
    std::FILE* out[2] = {std::tmpfile(), std::tmpfile()};
    std::FILE* err = std::tmpfile();
    pid_t runs[2];
    for (int i = 0; i < 2; ++i) {
        runs[i] = startWgAlarm({"-s", "5"}, dir.path(), ::fileno(out[i]), ::fileno(err));
    }
    for (const pid_t pid : runs) EXPECT_EQ(waitForExit(pid), 0);
    EXPECT_EQ(many.counts(readBack(out[0]) + readBack(out[1])),
              std::vector<int>(many.lines.size(), 1))
        << readBack(err);
}

// A run killed while it prints leaves what it has not marked done for the next run.
TEST(WgAlarmBinary, ARunKilledWhileItPrintsLeavesItsNoticesForTheNext) {
    ScratchDir dir;
    const ManyNotices many(3000);
    std::ofstream(dir.file(notices::noticeFileName), std::ios::binary) << many.file;
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    std::FILE* err = std::tmpfile();
    const pid_t killed = startWgAlarm({"-s", "5"}, dir.path(), out[1], ::fileno(err));
    ::close(out[1]);
    ASSERT_TRUE(pipeFills(out[0], 60000));
    ::kill(killed, SIGKILL);
    waitForExit(killed);
    const std::string first = drain(out[0]);
    ::close(out[0]);
    const ProcessRun next = runWgAlarm({"-s", "5"}, dir.path());
    EXPECT_EQ(next.status, 0);
    const std::vector<int> before = many.counts(first);
    const std::vector<int> after = many.counts(next.out);
    for (size_t i = 0; i < many.lines.size(); ++i) {
        EXPECT_GE(before[i] + after[i], 1) << many.lines[i] << " was never shown";
        EXPECT_LE(after[i], 1) << many.lines[i];
    }
}

}  // namespace
