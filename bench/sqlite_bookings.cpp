// The peer of bench_bookings: the same bookings made with SQLite, the embedded database Wagora's
// bookings are measured against. Eight processes each book $1 for on every bet of a table of
// `bets` bets in turn, from the first, for the given seconds: BEGIN IMMEDIATE; read the player's
// free funds; insert the wager; raise the bet's total and slot count; move the player's money;
// COMMIT. Prints the bookings made and the seconds they took.
// Usage: sqlite_bookings DIR wal|delete|full BETS SECONDS
//   wal     journal_mode=WAL, synchronous=OFF
//   delete  the rollback journal (journal_mode=DELETE), synchronous=OFF
//   full    the rollback journal, synchronous=FULL
#include <sqlite3.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench/monotonic.h"

namespace {

// Also the number of player rows: child i books as player i, so ids 0 to 7 exist before any child
// starts.
constexpr int kStations = 8;

// SQL may hold several statements. On failure SQLite allocates the message, so it is freed here
// once printed.
bool run(sqlite3* db, const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &error) == SQLITE_OK) return true;
    std::fprintf(stderr, "sqlite_bookings: %s: %s\n", sql, error ? error : "?");
    sqlite3_free(error);
    return false;
}

sqlite3* openDatabase(const std::string& path, const std::string& mode) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return nullptr;
    sqlite3_busy_timeout(db, 60000);
    const bool wal = mode == "wal";
    // synchronous belongs to the connection, not the file, so every station sets it again. Any
    // word but wal selects the rollback journal, any but full synchronous=OFF.
    const bool ok =
        run(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE") &&
        run(db, mode == "full" ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=OFF");
    if (!ok) {
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

// Fails when DIR already holds these tables, since CREATE TABLE refuses an existing name. The
// closing BEGIN puts all the rows below into one commit.
bool createTables(const std::string& path, const std::string& mode, int bets) {
    sqlite3* db = openDatabase(path, mode);
    if (!db) return false;
    bool ok = run(db,
                  "CREATE TABLE players(id INTEGER PRIMARY KEY, free REAL, staked REAL);"
                  "CREATE TABLE bets(id INTEGER PRIMARY KEY, total_for REAL, total_against REAL,"
                  " slot_count INTEGER);"
                  "CREATE TABLE wagers(id INTEGER PRIMARY KEY, bet INTEGER, player INTEGER,"
                  " amount REAL);"
                  "BEGIN");
    for (int i = 0; i < kStations && ok; ++i) {
        ok = run(db, ("INSERT INTO players VALUES(" + std::to_string(i) + ", 1e9, 0)").c_str());
    }
    for (int i = 1; i <= bets && ok; ++i) {
        ok = run(db, ("INSERT INTO bets VALUES(" + std::to_string(i) + ", 0, 0, 0)").c_str());
    }
    // After a failed insert COMMIT is skipped, and closing the connection rolls the open
    // transaction back.
    ok = ok && run(db, "COMMIT");
    sqlite3_close(db);
    return ok;
}

// Prepared statements belong to one connection, so each station has its own set, made after the
// fork.
struct Statements {
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* funds = nullptr;
    sqlite3_stmt* wager = nullptr;
    sqlite3_stmt* bet = nullptr;
    sqlite3_stmt* player = nullptr;
    sqlite3_stmt* commit = nullptr;
};

bool prepare(sqlite3* db, Statements& s) {
    auto one = [db](const char* sql, sqlite3_stmt** statement) {
        return sqlite3_prepare_v2(db, sql, -1, statement, nullptr) == SQLITE_OK;
    };
    return one("BEGIN IMMEDIATE", &s.begin) && one("SELECT free FROM players WHERE id=?1", &s.funds) &&
           one("INSERT INTO wagers(bet, player, amount) VALUES(?1, ?2, 1)", &s.wager) &&
           one("UPDATE bets SET total_for=total_for+1, slot_count=slot_count+1 WHERE id=?1",
               &s.bet) &&
           one("UPDATE players SET free=free-1, staked=staked+1 WHERE id=?1", &s.player) &&
           one("COMMIT", &s.commit);
}

// Runs statement to its end, with bet and player bound where it takes them.
int step(sqlite3_stmt* statement, int first = 0, int second = 0) {
    // A statement that has been stepped must be reset before it takes new bindings.
    sqlite3_reset(statement);
    // Asking for the parameter count lets BEGIN and COMMIT, which have none, share this function
    // with the writes.
    if (sqlite3_bind_parameter_count(statement) >= 1) sqlite3_bind_int(statement, 1, first);
    if (sqlite3_bind_parameter_count(statement) >= 2) sqlite3_bind_int(statement, 2, second);
    int result;
    while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
    }
    return result;
}

// One station: its bookings, or -1.
long station(const std::string& path, const std::string& mode, int player, int bets,
             double seconds) {
    sqlite3* db = openDatabase(path, mode);
    Statements s;
    if (!db || !prepare(db, s)) return -1;
    long booked = 0;
    // Starts again at bet 1 after the last one; with 3 bets the order is 1, 2, 3, 1. The inner
    // loop checks the clock too, so a long table does not overrun the time.
    for (const double end = bench::monotonicSeconds() + seconds;
         bench::monotonicSeconds() < end;) {
        for (int bet = 1; bet <= bets && bench::monotonicSeconds() < end; ++bet) {
            // Takes the write lock before the funds are read, so no other station can change them
            // between the check and the update.
            if (step(s.begin) != SQLITE_DONE) return -1;
            // Stepped by hand because step() would run past the row before its column could be
            // read.
            sqlite3_reset(s.funds);
            sqlite3_bind_int(s.funds, 1, player);
            const bool enough = sqlite3_step(s.funds) == SQLITE_ROW &&
                                sqlite3_column_double(s.funds, 0) >= 1;
            // Ends the read, which would otherwise keep its lock beyond COMMIT.
            sqlite3_reset(s.funds);
            if (enough && (step(s.wager, bet, player) != SQLITE_DONE ||
                           step(s.bet, bet) != SQLITE_DONE || step(s.player, player) != SQLITE_DONE)) {
                return -1;
            }
            // Also ends a transaction that booked nothing for want of funds; that one adds 0 to
            // the count.
            if (step(s.commit) != SQLITE_DONE) return -1;
            booked += enough;
        }
    }
    // sqlite3_close refuses a connection that still has unfinalized statements.
    for (sqlite3_stmt* statement : {s.begin, s.funds, s.wager, s.bet, s.player, s.commit}) {
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return booked;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fputs("usage: sqlite_bookings DIR wal|delete|full BETS SECONDS\n", stderr);
        return 2;
    }
    const std::string path = std::string(argv[1]) + "/bookings.db";
    const std::string mode = argv[2];
    const int bets = std::atoi(argv[3]);
    const double seconds = std::atof(argv[4]);
    // atoi and atof give 0 for text that is no number, so such arguments end here as well.
    if (bets < 1 || seconds <= 0 || !createTables(path, mode, bets)) return 1;
    int counts[2];
    if (::pipe(counts) != 0) return 1;
    // Started before the forks: the elapsed time includes each station's start and opening of the
    // database.
    const double start = bench::monotonicSeconds();
    std::vector<pid_t> children;
    for (int i = 0; i < kStations; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            const long booked = station(path, mode, i, bets, seconds);
            // A write this small is atomic on a pipe, so the counts cannot interleave, and all
            // eight fit in it while the parent is still waiting.
            const ssize_t written = ::write(counts[1], &booked, sizeof booked);
            ::_exit(written == sizeof booked && booked >= 0 ? 0 : 1);
        }
        children.push_back(pid);
    }
    ::close(counts[1]);
    bool ok = true;
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Evaluated after the wait, so every child is reaped even when an earlier one failed.
        ok = ok && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }
    const double elapsed = bench::monotonicSeconds() - start;
    long total = 0;
    // The reads end at end of file, once the parent and all children have closed their write ends.
    long booked;
    while (::read(counts[0], &booked, sizeof booked) == sizeof booked) total += booked;
    std::printf("%ld %.6f\n", total, elapsed);
    return ok ? 0 : 1;
}
