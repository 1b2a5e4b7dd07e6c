// Stations that read or print do not hold up a station that writes, in a copy of the bench data:
//   a writer's wait beside 7 scans      7 processes walk every category chain of the 30,000 bets
//                                       through the bet browser's read-ahead (the reading lock a
//                                       step at a time), back to back; meanwhile a writer takes
//                                       the write lock every 5 ms for kProbeSeconds: the 99th
//                                       percentile and the longest of its waits, budget 20 ms
//                                       and 100 ms
//   ... beside 2 wg_check and 2 wg_report  the same with those programs run back to back
//   a booking beside a stopped wg_alarm   bookings on Browse while wg_alarm -s of Viewer, with
//                                       5,000 due notices, writes into a pipe that nobody reads
//                                       (stopped once the pipe is full), against the same
//                                       bookings alone; budget 2x
// Real (wall) times: a wait is what the writer's player sees.
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bench/bench_data.h"
#include "bench/bench_table.h"
#include "bench/booking.h"
#include "bench/child_time.h"
#include "bench/monotonic.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"
#include "notices/notice_record.h"
#include "platform/journal.h"
#include "tests/unit/scratch_dir.h"
#include "wagering/bet_read_ahead.h"

namespace {

constexpr int kScanners = 7;
constexpr double kProbeSeconds = 4.0;
constexpr double kP99Budget = 0.020;
constexpr double kLongestBudget = 0.100;
constexpr int kNotices = 5000;
constexpr int kBookings = 2000;
constexpr double kBookingRatioBudget = 2.0;
constexpr int16_t kViewerId = 3;

// Every category chain walked as the browser's read-ahead walks it, again and again.
[[noreturn]] void scanForever() {
    if (!openBetFile()) ::_exit(1);
    for (;;) {
        BetFileHeader header;
        {
            const platform::ReadingLock betweenChanges;
            header = readBetHeader();
        }
        BetReadAhead ahead;
        for (int category = 0; category < kMaxCategories; ++category) {
            int steps = 0;
            for (int16_t e = header.categoryHead[category]; e > 0 && steps++ <= header.lastRecord;) {
                const uint8_t* copy = ahead.record(e);
                if (!copy) break;
                e = decodeScanFields(copy).nextLink;
            }
        }
        ahead.drop();
    }
}

[[noreturn]] void runForever(const std::vector<std::string>& command) {
    for (;;) bench::runTimed(command);
}

// Readers started by start() in processes of their own, killed when it goes.
class Readers {
public:
    template <class Reader>
    void start(int count, Reader reader) {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::setpgid(0, 0);
                reader();
            }
            pids_.push_back(pid);
        }
    }
    ~Readers() {
        for (const pid_t pid : pids_) ::kill(-pid, SIGKILL);
        for (const pid_t pid : pids_) ::kill(pid, SIGKILL);
        for (const pid_t pid : pids_) ::waitpid(pid, nullptr, 0);
    }

private:
    std::vector<pid_t> pids_;
};

struct Waits {
    double p99 = 0;
    double longest = 0;
    size_t count = 0;
    bool ok = false;
};

// A writer's waits for the write lock, one every 5 ms, once the readers are at work.
Waits probeWriter() {
    ::usleep(300000);
    std::vector<double> waits;
    for (const double end = bench::monotonicSeconds() + kProbeSeconds;
         bench::monotonicSeconds() < end;) {
        const double start = bench::monotonicSeconds();
        platform::Transaction transaction;
        if (transaction.begin() != platform::LockResult::granted) return {};
        waits.push_back(bench::monotonicSeconds() - start);
        transaction.commit();
        ::usleep(5000);
    }
    std::sort(waits.begin(), waits.end());
    Waits figures;
    figures.count = waits.size();
    figures.p99 = waits[std::min(waits.size() - 1, waits.size() * 99 / 100)];
    figures.longest = waits.back();
    figures.ok = true;
    return figures;
}

bool waitRow(const std::string& measure, const Waits& waits) {
    if (!waits.ok) {
        bench::tableRow(measure, "-", "p99 20 ms, longest 100 ms", "-", bench::Verdict::failed);
        return false;
    }
    const bool within = waits.p99 <= kP99Budget && waits.longest <= kLongestBudget;
    bench::tableRow(measure,
                    "p99 " + bench::duration(waits.p99) + ", longest " +
                        bench::duration(waits.longest),
                    "p99 20 ms, longest 100 ms", std::to_string(waits.count) + " waits",
                    bench::within(within));
    return within;
}

// The seconds kBookings bookings on Browse take, walking its chain from the head; -1 when one
// fails.
double timeBookings() {
    int booked = 0;
    const double start = bench::monotonicSeconds();
    while (booked < kBookings) {
        int16_t bet = readBetHeader().categoryHead[bench::kBrowseCategory];
        while (bet != 0 && booked < kBookings) {
            int16_t next = 0;
            if (bench::bookWagerAsStation(bet, 1, next) != bench::Booking::booked) return -1;
            ++booked;
            bet = next;
        }
    }
    return bench::monotonicSeconds() - start;
}

// Waits until the pipe holds most of what it can: its writer is stopped.
bool pipeFull(int readEnd) {
    for (int i = 0; i < 1000; ++i) {
        int unread = 0;
        if (::ioctl(readEnd, FIONREAD, &unread) == 0 && unread >= 60000) return true;
        ::usleep(10000);
    }
    return false;
}

bool bookingRow(const std::string& dir) {
    const std::string measure = "2,000 bookings beside wg_alarm -s stopped on a full pipe";
    {
        std::ofstream notices(dir + "/wg_note.dat", std::ios::binary | std::ios::app);
        const char amount[14] = "  1.00";
        const notices::NoticeBytes bytes =
            notices::encodeNotice(notices::makeNotice(amount, kViewerId, 'W'));
        for (int i = 0; i < kNotices; ++i) {
            notices.write(reinterpret_cast<const char*>(bytes.data()),
                          static_cast<std::streamsize>(bytes.size()));
        }
    }
    CurrentPlayer.id = bench::kFirstPunter;
    if (!openNamesFile() || !openBetFile()) return false;
    const double alone = timeBookings();
    int out[2];
    if (alone < 0 || ::pipe(out) != 0) {
        bench::tableRow(measure, "-", "2x alone", "-", bench::Verdict::failed);
        return false;
    }
    const pid_t alarm = ::fork();
    if (alarm == 0) {
        ::dup2(out[1], 1);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 2);
        ::execl(WG_ALARM, WG_ALARM, "-s", std::to_string(kViewerId).c_str(), nullptr);
        ::_exit(127);
    }
    ::close(out[1]);
    const bool stopped = pipeFull(out[0]);
    const double beside = stopped ? timeBookings() : -1;
    ::kill(alarm, SIGKILL);
    ::waitpid(alarm, nullptr, 0);
    ::close(out[0]);
    if (beside < 0) {
        bench::tableRow(measure, "-", "2x alone", "-", bench::Verdict::failed);
        return false;
    }
    const bool within = beside <= kBookingRatioBudget * alone;
    bench::tableRow(measure, bench::duration(beside), "2x alone",
                    "alone " + bench::duration(alone) + ", " + bench::ratio(beside / alone),
                    bench::within(within));
    return within;
}

}  // namespace

int main() {
    ScratchDir dir;
    std::filesystem::copy(bench::benchDataDirectory(), dir.path(),
                          std::filesystem::copy_options::recursive);
    bench::useDataDirectory(dir.path());
    bool ok = true;
    {
        Readers scans;
        scans.start(kScanners, scanForever);
        ok = waitRow("a writer's wait beside 7 scans of the 30,000 bets", probeWriter()) && ok;
    }
    {
        Readers programs;
        programs.start(2, [&] { runForever({WG_CHECK, dir.path()}); });
        programs.start(2, [&] { runForever({WG_REPORT, dir.path()}); });
        ok = waitRow("a writer's wait beside 2 wg_check and 2 wg_report", probeWriter()) && ok;
    }
    ok = bookingRow(dir.path()) && ok;
    return ok ? 0 : 1;
}
