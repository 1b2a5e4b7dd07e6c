// Stations append notices while wg_alarm shows and compacts: nothing is lost or shown twice.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "notices/notice_file.h"
#include "platform/journal.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/wg_alarm_process.h"

namespace {

constexpr int kRounds = 25;
// Notice n is a win of n dollars for one of these players; nobody runs the tool for the last.
constexpr int16_t kPlayers[] = {0, 7, 9};

int16_t playerOf(int n) {
    return kPlayers[n % 3];
}

constexpr const char* kWaiting = "Waiting for another station...\n";

// The amounts of the wins printed in out, counted.
void countPrinted(const std::string& out, std::map<int, int>& printed) {
    const std::string lead = "\nYou have won $";
    for (size_t at = out.find(lead); at != std::string::npos; at = out.find(lead, at + 1)) {
        ++printed[std::stoi(out.substr(at + lead.size(), 14))];
    }
}

TEST(NoticeStress, AppendsDuringCompactionsAreNeitherLostNorShownTwice) {
    ScratchDir dir;
    const std::string path = dir.file(notices::noticeFileName);
    platform::useJournalIn(dir.path() + "/");

    // The appender appends notices 1, 2, ... until the stop file exists, then tells how many.
    const std::string stop = dir.file("stop");
    int count[2];
    ASSERT_EQ(::pipe(count), 0);
    pid_t appender = ::fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        int n = 0;
        while (n >= 0 && !std::filesystem::exists(stop)) {
            ++n;
            if (!notices::appendNotice(path, static_cast<float>(n), playerOf(n), 'W')) n = -1;
        }
        ssize_t ignored = ::write(count[1], &n, sizeof n);
        (void)ignored;
        ::_exit(0);
    }
    ::close(count[1]);

    std::FILE* out0 = std::tmpfile();
    std::FILE* out7 = std::tmpfile();
    std::FILE* err = std::tmpfile();
    // One compacting run and one marking run at a time, the last round after the appends.
    for (int round = 0; round <= kRounds; ++round) {
        if (round == kRounds) {
            std::ofstream{stop};
            ASSERT_EQ(waitForExit(appender), 0);
        }
        pid_t compactor = startWgAlarm({"-s", "0"}, dir.path(), ::fileno(out0), ::fileno(err));
        pid_t reader = startWgAlarm({"-s", "7"}, dir.path(), ::fileno(out7), ::fileno(err));
        EXPECT_EQ(waitForExit(compactor), 0);
        EXPECT_EQ(waitForExit(reader), 0);
    }
    int appended = 0;
    ASSERT_EQ(::read(count[0], &appended, sizeof appended), static_cast<ssize_t>(sizeof appended));
    ASSERT_GT(appended, 0) << "an append failed";

    std::map<int, int> printed0, printed7;
    countPrinted(readBack(out0), printed0);
    countPrinted(readBack(out7), printed7);
    // Under appends without a pause, a run may wait a second for its turn and say so.
    std::string errors = readBack(err);
    for (size_t at; (at = errors.find(kWaiting)) != std::string::npos;) {
        errors.erase(at, std::strlen(kWaiting));
    }
    EXPECT_EQ(errors, "");

    std::map<int, int> inFile;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size() % notices::noticeDiskSize, 0u);
    for (size_t at = 0; at < bytes.size(); at += notices::noticeDiskSize) {
        notices::NoticeRecord record =
            notices::decodeNotice(reinterpret_cast<const uint8_t*>(&bytes[at]));
        if (record.noticeKind != notices::nkDone) ++inFile[std::stoi(record.text)];
    }

    for (int n = 1; n <= appended; ++n) {
        const int16_t player = playerOf(n);
        const int shown = player == 0 ? printed0[n] : player == 7 ? printed7[n] : 0;
        ASSERT_EQ(shown + inFile[n], 1) << "notice " << n << " for player " << player << ": shown "
                                        << shown << ", in the file " << inFile[n];
        ASSERT_EQ(printed0[n] + printed7[n], shown) << "notice " << n << " shown to another player";
    }
    std::cout << kRounds << " compactions during " << appended << " appends\n";
}

}  // namespace
