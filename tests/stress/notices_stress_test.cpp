// Stations append notices while wg_alarm shows and compacts: nothing is lost or shown twice.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "notices/notice_file.h"
#include "tests/unit/scratch_dir.h"
#include "tests/unit/wg_alarm_process.h"

namespace {

constexpr int kNotices = 12000;
// Notice n is a win of n dollars for one of these players; nobody runs the tool for the last.
constexpr int16_t kPlayers[] = {0, 7, 9};

int16_t playerOf(int n) {
    return kPlayers[n % 3];
}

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

    pid_t appender = ::fork();
    ASSERT_GE(appender, 0);
    if (appender == 0) {
        int failures = 0;
        for (int n = 1; n <= kNotices; ++n) {
            if (!notices::appendNotice(path, static_cast<float>(n), playerOf(n), 'W')) ++failures;
        }
        ::_exit(failures == 0 ? 0 : 1);
    }

    std::FILE* out0 = std::tmpfile();
    std::FILE* out7 = std::tmpfile();
    std::FILE* err = std::tmpfile();
    int compactions = 0;
    bool appending = true;
    while (appending) {
        appending = ::waitpid(appender, nullptr, WNOHANG) == 0;
        // One compacting run and one marking run at the same time as the appends.
        pid_t compactor = startWgAlarm({"-s", "0"}, dir.path(), ::fileno(out0), ::fileno(err));
        pid_t reader = startWgAlarm({"-s", "7"}, dir.path(), ::fileno(out7), ::fileno(err));
        EXPECT_EQ(waitForExit(compactor), 0);
        EXPECT_EQ(waitForExit(reader), 0);
        ++compactions;
    }

    std::map<int, int> printed0, printed7;
    countPrinted(readBack(out0), printed0);
    countPrinted(readBack(out7), printed7);
    EXPECT_EQ(readBack(err), "");

    std::map<int, int> inFile;
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    ASSERT_EQ(bytes.size() % notices::noticeDiskSize, 0u);
    for (size_t at = 0; at < bytes.size(); at += notices::noticeDiskSize) {
        notices::NoticeRecord record =
            notices::decodeNotice(reinterpret_cast<const uint8_t*>(&bytes[at]));
        if (record.noticeKind != notices::nkDone) ++inFile[std::stoi(record.text)];
    }

    for (int n = 1; n <= kNotices; ++n) {
        const int16_t player = playerOf(n);
        const int shown = player == 0 ? printed0[n] : player == 7 ? printed7[n] : 0;
        ASSERT_EQ(shown + inFile[n], 1) << "notice " << n << " for player " << player << ": shown "
                                        << shown << ", in the file " << inFile[n];
        ASSERT_EQ(printed0[n] + printed7[n], shown) << "notice " << n << " shown to another player";
    }
    std::cout << compactions << " compactions during " << kNotices << " appends\n";
}

}  // namespace
