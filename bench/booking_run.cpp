/*
 * Measures how many bookings several processes make at once. runStations forks the stations, holds
 * them at one pipe until all exist, and adds up the counts they send through a second pipe;
 * station is the booking loop each child runs. categorySlots walks the same chain to count the
 * slots stored, which a caller can set against the bookings counted.
 */
#include "bench/booking_run.h"

#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include "accounts/current_player.h"
#include "accounts/names_file.h"
#include "bench/bench_data.h"
#include "bench/booking.h"
#include "bench/monotonic.h"
#include "bets/bet_file.h"
#include "bets/bet_store.h"

namespace bench {

namespace {

// One station: books on the category's chain from its head, again and again, until the time is
// up or the bet file has no record left for a continuation record (a fast run fills the bench
// data's 2,700 free records); returns the bookings it made.
long station(int16_t player, int category) {
    // The -1 reaches runStations as exit status 1, which clears Run::ok.
    if (!openNamesFile() || !openBetFile()) return -1;
    CurrentPlayer.id = player;
    long booked = 0;
    bool full = false;
    for (const double end = monotonicSeconds() + kRunSeconds; monotonicSeconds() < end && !full;) {
        int16_t bet = readBetHeader().categoryHead[category];
        // The time is checked at each bet too, so a long chain does not carry a station past the
        // end by a whole walk.
        while (bet != 0 && monotonicSeconds() < end && !full) {
            int16_t next = 0;
            const Booking booking = bookWagerAsStation(bet, 1, next);
            // Adds 1 for a booking and 0 otherwise; a busy or refused bet is passed over and the
            // walk goes on.
            booked += booking == Booking::booked;
            full = booking == Booking::full;
            bet = next;
        }
    }
    return booked;
}

}  // namespace

Run runStations(int count, int16_t first, int category,
                const std::vector<std::string>& directories) {
    int go[2];
    int counts[2];
    if (::pipe(go) != 0 || ::pipe(counts) != 0) return {0, 0, false};
    std::vector<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            // With two directories, stations 0, 2, 4 take the first and 1, 3, 5 the second.
            if (!directories.empty()) useDataDirectory(directories[i % directories.size()]);
            ::close(go[1]);
            // Nothing is ever written to this pipe: read blocks until each write end is closed,
            // the parent's and those the children inherited, and then returns 0. A child that kept
            // its own go[1] open would wait forever.
            char none;
            while (::read(go[0], &none, 1) > 0) {
            }
            const long booked = station(static_cast<int16_t>(first + i), category);
            // A write this small to a pipe is atomic, so counts from different stations do not
            // mix.
            const ssize_t written = ::write(counts[1], &booked, sizeof booked);
            ::_exit(written == sizeof booked && booked >= 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(go[0]);
    ::close(counts[1]);
    // Taken before the stations are let go, so the seconds include their opening of the files.
    const double start = monotonicSeconds();
    ::close(go[1]);  // all start at once
    Run run;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        run.ok = run.ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    run.seconds = monotonicSeconds() - start;
    // The children have ended and the parent's write end is closed, so read returns 0 after the
    // last count instead of blocking.
    long booked;
    while (::read(counts[0], &booked, sizeof booked) == sizeof booked) run.bookings += booked;
    ::close(counts[0]);
    return run;
}

long categorySlots(int category) {
    long slots = 0;
    if (!openBetFile()) return -1;
    for (int16_t bet = readBetHeader().categoryHead[category]; bet != 0;) {
        const BetRecord record = readBet(bet);
        slots += record.slotCount;
        bet = record.nextLink;
    }
    closeBetFile();
    return slots;
}

}  // namespace bench
