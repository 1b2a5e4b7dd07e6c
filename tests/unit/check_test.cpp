/*
 * Tests the integrity checker on directories whose state is known in advance. Tests that go
 * through checkOnce prepare a CheckDataDir, write it, read it once into a snapshot and look at the
 * report, whose findings linesOf turns into plain strings. Sound directories must give no finding,
 * even where single-precision sums have drifted; damaged ones must give exactly the lines listed
 * for them. The last two tests call checkDirectory instead, while a SharedFile plays a station
 * holding the lock on the bet file's header, to cover a check that runs beside a writer.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "check_data_dir.h"
#include "integrity/checker.h"
#include "integrity/snapshot.h"
#include "platform/shared_file.h"

namespace {

// Puts each finding in the form "file: kind: text" and keeps the report's order, so a whole report
// can be compared with a list of strings.
std::vector<std::string> linesOf(const check::Report& report) {
    std::vector<std::string> lines;
    for (const check::Finding& finding : report.findings) {
        lines.push_back(finding.file + ": " + finding.kind + ": " + finding.text);
    }
    return lines;
}

// Reads and checks a single time, with none of the rereading that checkDirectory does, so a
// finding reflects the files exactly as the test left them. The directory must have been written
// before.
check::Report checkOnce(const CheckDataDir& data) {
    check::Snapshot snapshot;
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns a report. After a failed read the check still runs on whatever the
    // snapshot holds.
    EXPECT_EQ(check::readSnapshot(data.directory(), snapshot), std::nullopt);
    return check::checkSnapshot(snapshot);
}

// Cuts a written file short or lengthens it; added bytes read as zeros. It works on the file
// alone, so a later write would undo it.
void resize(const CheckDataDir& data, const char* name, size_t size) {
    std::filesystem::resize_file(data.dir.file(name), size);
}

TEST(Check, SoundDirectoryIsCountedAndSummed) {
    CheckDataDir data;
    data.write();
    const check::Report report = checkOnce(data);
    EXPECT_TRUE(report.sound()) << testing::PrintToString(linesOf(report));
    EXPECT_EQ(report.players, 3);
    EXPECT_EQ(report.categories, 3);
    EXPECT_EQ(report.bets.pending, 1);
    EXPECT_EQ(report.bets.open, 2);
    EXPECT_EQ(report.bets.closed, 0);
    EXPECT_EQ(report.bets.settled, 2);
    // The slots of bets #1, #2, #4 and #5. The settled bet's slot counts, and so does the pool's
    // slot 0 that has no amount; bet #6 has no slots.
    EXPECT_EQ(report.slots, 2 + 12 + 1 + 1);
    EXPECT_EQ(report.continuationRecords, 1);
    EXPECT_EQ(report.notices, 3);
    EXPECT_EQ(report.doneNotices, 1);
    EXPECT_DOUBLE_EQ(report.freeFunds, 270);
    // Boss has 5 on bet #4, Alice 10 + 5 * 2 and Bob 4 + 6 * 2 on bets #1 and #2. The 3 on settled
    // bet #5 is no longer staked and stays out.
    EXPECT_DOUBLE_EQ(report.staked, 5 + 20 + 16);
}

// Sound play that a check too strict would call broken.
TEST(Check, SoundPlayAtTheEdgesIsSound) {
    struct Case {
        const char* name;
        std::vector<WagerSlot> slots;  // of one more open bet
        float staked;                  // player 1's staked as single-precision bookings left it
    };
    // Adds the stakes one by one in float, rounding after each as successive bookings do. Summing
    // in double and rounding once could give another value.
    auto booked = [](float start, const std::vector<WagerSlot>& slots) {
        for (const WagerSlot& slot : slots) start += slot.amount;
        return start;
    };
    // A fresh fixture gives the 20 Alice has staked before the extra bet, the start of each sum
    // below.
    const float alice = CheckDataDir().players[1].staked;
    const std::vector<WagerSlot> dimes(1000, WagerSlot{1, 0.1f});
    // With Alice's 20 the exact sum is 3703723.625. Floats of that size are 0.25 apart, so the
    // last addition has to round and lands on 3703723.5, an eighth off.
    const std::vector<WagerSlot> millions(3, WagerSlot{1, 1234567.875f});
    // 8 + 56 slots fill the continuation to its last slot, the boundary at which no second record
    // may be called for.
    const std::vector<WagerSlot> oneContinuation(64, WagerSlot{1, 1});
    const std::vector<Case> cases = {
        // A thousand bookings of 0.1 drift from the exact sum.
        {"a thousand dimes", dimes, booked(alice, dimes)},
        // Sums of millions are a quarter apart in single precision.
        {"three millions", millions, booked(alice, millions)},
        // 8 slots in the bet and 56 in one continuation record.
        {"64 slots", oneContinuation, booked(alice, oneContinuation)},
    };
    for (const Case& c : cases) {
        CheckDataDir data;
        // Becomes bet #7, the first unsettled bet of category 2, so the extra slots leave the
        // fixture's other bets alone.
        data.addBet(2, bkEven, bsOpen, c.slots);
        data.players[1].staked = c.staked;  // as booked, not as the fixture sums it
        data.write();
        const check::Report report = checkOnce(data);
        EXPECT_TRUE(report.sound()) << c.name << ": " << testing::PrintToString(linesOf(report));
    }
}

// One row of the table below: a way to damage the fixture and what the checker must say about it.
// Either function may be null, and that step is then skipped.
struct Damage {
    const char* name;
    std::function<void(CheckDataDir&)> toRecords;      // before the files are written
    std::function<void(const CheckDataDir&)> toFiles;  // after
    // All the findings expected, in the report's order; one damage can show up in several files.
    std::vector<std::string> lines;
};

// Runs every damage on a fixture of its own. Faults in a field are made in memory and go through
// the encoders; faults in a length or in single bytes are made in the finished files.
TEST(Check, EachDamageIsNamedByItsLines) {
    // Changes one field of bet n.
    auto onBet = [](int n, std::function<void(BetRecord&)> change) {
        // Captures n and change by value, since the returned function runs long after onBet has
        // returned. The bet is decoded, changed and stored again, because d.bet gives only a copy.
        return [n, change](CheckDataDir& d) {
            BetRecord bet = d.bet(n);
            change(bet);
            d.putBet(n, bet);
        };
    };
    // Some expected numbers worked out: slotCount 32767 leaves 32759 slots beyond the bet's own 8,
    // and at 56 a record that takes 585 continuations. Cutting the bet file to 6 * 344 = 2064
    // bytes drops record 6, so the size is wrong and bet #5 links past the end. Without a whole
    // header there are no chains, so each player's staked has no open stakes to match. The 3.00
    // too many for Alice equals her slot on settled bet #5, which is why that line names the bet.
    const std::vector<Damage> damages = {
        {"a loop in a category chain",
         onBet(4, [](BetRecord& b) { b.nextLink = 1; }),
         nullptr,
         {"wg_bets.dat: chain-loop: the chain of category 0 comes back to record 1 from bet #4"}},
        {"a loop in a continuation chain",
         [](CheckDataDir& d) {
             // Record 3 is the only continuation, so linking it to itself makes the shortest loop.
             // Its slots stay intact, which is why no staked line is expected beside the loop.
             ContinuationRecord c = d.continuation(3);
             c.nextLink = 3;
             d.putContinuation(3, c);
         },
         nullptr,
         {"wg_bets.dat: chain-loop: the continuation chain of bet #2 comes back to record 3 from "
          "continuation record 3 of bet #2"}},
        {"a link past lastRecord",
         onBet(4, [](BetRecord& b) { b.nextLink = 40; }),
         nullptr,
         {"wg_bets.dat: link-range: bet #4 links to record 40, outside 1..lastRecord 6"}},
        {"a negative link from the header",
         [](CheckDataDir& d) { d.header.settledHead = -2; },
         nullptr,
         {"wg_bets.dat: link-range: settledHead links to record -2, outside 1..lastRecord 6"}},
        {"one bet in two chains",
         [](CheckDataDir& d) { d.header.categoryHead[2] = 1; },
         nullptr,
         {"wg_bets.dat: reached-twice: record 1 is reached from the chain of category 0 and from "
          "the chain of category 2"}},
        {"a wrong prevLink",
         onBet(4, [](BetRecord& b) { b.prevLink = 0; }),
         nullptr,
         {"wg_bets.dat: prev-link: bet #4: prevLink 0, expected 1"}},
        {"a tail short of the chain's end",
         [](CheckDataDir& d) { d.header.categoryTail[0] = 1; },
         nullptr,
         {"wg_bets.dat: chain-tail: categoryTail[0] is 1, but the chain ends at bet #4"}},
        {"a settled tail short of the chain's end",
         [](CheckDataDir& d) { d.header.settledTail = 5; },
         nullptr,
         {"wg_bets.dat: chain-tail: settledTail is 5, but the settled chain ends at bet #6"}},
        {"a record holding another number",
         onBet(4, [](BetRecord& b) { b.number = 9; }),
         nullptr,
         {"wg_bets.dat: bet-number: record 4 holds bet number 9"}},
        {"an unsettled bet on the settled chain",
         onBet(6, [](BetRecord& b) { setBetState(b, bsOpen); }),
         nullptr,
         {"wg_bets.dat: bet-state: bet #6 on the settled chain is not settled (state 2)",
          "wg_bets.dat: bet-field: bet #6: result 1 on an unsettled bet"}},
        {"category 64 and more",
         onBet(4, [](BetRecord& b) { b.category = 64; }),
         nullptr,
         {"wg_bets.dat: bet-category: bet #4 in the chain of category 0 carries category 64",
          "wg_bets.dat: bet-field: bet #4: category 64 does not exist"}},
        {"the category numbered categoryCount",
         onBet(4, [](BetRecord& b) { b.category = 3; }),
         nullptr,
         {"wg_bets.dat: bet-category: bet #4 in the chain of category 0 carries category 3",
          "wg_bets.dat: bet-field: bet #4: category 3 does not exist"}},
        {"categoryCount beyond 64",
         [](CheckDataDir& d) { d.categoryCount = 70; },
         [](const CheckDataDir& d) { resize(d, "wg_cats.dat", 90); },
         {"wg_bets.dat: category-count: categoryCount 70 is outside 0..64",
          "wg_cats.dat: category-file: 90 bytes, not the categoryCount 70 records of 30 bytes"}},
        {"a chain of a category that does not exist",
         [](CheckDataDir& d) { d.header.categoryTail[10] = 3; },
         nullptr,
         {"wg_bets.dat: unused-category: category 10 does not exist, but its head is 0 and tail 3",
          "wg_bets.dat: chain-tail: categoryTail[10] is 3, but the chain ends at its head "
          "(empty)"}},
        {"a chain of the first category that does not exist",
         [](CheckDataDir& d) { d.header.categoryTail[3] = 3; },
         nullptr,
         {"wg_bets.dat: unused-category: category 3 does not exist, but its head is 0 and tail 3",
          "wg_bets.dat: chain-tail: categoryTail[3] is 3, but the chain ends at its head "
          "(empty)"}},
        {"an unknown author",
         onBet(1, [](BetRecord& b) { b.author = 9; }),
         nullptr,
         {"wg_bets.dat: bet-field: bet #1: author 9 is no known player"}},
        {"an unknown bettor",
         onBet(4, [](BetRecord& b) { b.slots[0].player = -7; }),
         nullptr,
         {"wg_bets.dat: slot-player: bet #4: slot 0: unknown player -7",
          "wg_names.dat: staked-mismatch: player 0 (Boss): staked 5.00, but he has no open "
          "stakes"}},
        {"a negative slotCount",
         onBet(4, [](BetRecord& b) { b.slotCount = -3; }),
         nullptr,
         {"wg_bets.dat: bet-field: bet #4: slotCount -3",
          "wg_names.dat: staked-mismatch: player 0 (Boss): staked 5.00, but he has no open "
          "stakes"}},
        {"a huge slotCount",
         onBet(4, [](BetRecord& b) { b.slotCount = 32767; }),
         nullptr,
         {"wg_bets.dat: continuation-short: bet #4: slotCount 32767 needs 585 continuation "
          "records, its chain holds 0"}},
        {"a continuation chain too short",
         onBet(2, [](BetRecord& b) { b.firstContinuation = 0; }),
         nullptr,
         {"wg_bets.dat: continuation-short: bet #2: slotCount 12 needs 1 continuation records, "
          "its chain holds 0",
          "wg_names.dat: staked-mismatch: player 1 (Alice): staked 20.00, but his open stakes "
          "come to 16.00 (bets #1, #2)",
          "wg_names.dat: staked-mismatch: player 2 (Bob): staked 16.00, but his open stakes come "
          "to 12.00 (bets #1, #2)"}},
        {"a pool outcome beyond the pool",
         onBet(2, [](BetRecord& b) { b.slots[1].amount = 9; }),
         nullptr,
         {"wg_bets.dat: slot-outcome: bet #2: slot 1: outcome 9 is outside 1..5"}},
        {"a proposition without its end",
         onBet(1,
               [](BetRecord& b) {
                   // Fills the whole field, leaving no zero to end the text.
                   std::memset(b.proposition, 'x', sizeof b.proposition);
                   // A zero here could still end a text that runs on past the field, so this byte
                   // is filled too.
                   b.reserved[0] = 'x';
               }),
         nullptr,
         {"wg_bets.dat: bet-field: bet #1: the proposition has no end within 129 bytes"}},
        {"unsettledCount wrong",
         [](CheckDataDir& d) { d.header.unsettledCount = 5; },
         nullptr,
         {"wg_bets.dat: unsettled-count: unsettledCount 5, but the category chains hold 3 bets"}},
        {"staked apart from the open stakes",
         [](CheckDataDir& d) { d.players[1].staked += 1; },
         nullptr,
         {"wg_names.dat: staked-mismatch: player 1 (Alice): staked 21.00, but his open stakes "
          "come to 20.00 (bets #1, #2)"}},
        {"a settlement that stopped before booking a slot",
         [](CheckDataDir& d) { d.players[1].staked += 3; },
         nullptr,
         {"wg_names.dat: staked-mismatch: player 1 (Alice): staked 23.00, but his open stakes "
          "come to 20.00 (bets #1, #2); the 3.00 more match his last stakes on settled bet #5, "
          "left unbooked by its settlement"}},
        {"a bet file cut short",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_bets.dat", 6 * kBetRecordSize); },
         {"wg_bets.dat: bets-size: 2064 bytes, not the lastRecord + 1 = 7 records of 344 bytes",
          "wg_bets.dat: link-past-end: bet #5 links to record 6, past the end of the file (6 "
          "records)"}},
        {"a bet file without its header",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_bets.dat", 100); },
         {"wg_bets.dat: bets-short: 100 bytes, shorter than the 344-byte header",
          "wg_cats.dat: category-file: 90 bytes, not the categoryCount 0 records of 30 bytes",
          "wg_names.dat: staked-mismatch: player 0 (Boss): staked 5.00, but he has no open stakes",
          "wg_names.dat: staked-mismatch: player 1 (Alice): staked 20.00, but he has no open "
          "stakes",
          "wg_names.dat: staked-mismatch: player 2 (Bob): staked 16.00, but he has no open "
          "stakes"}},
        {"a category record with another number",
         nullptr,
         [](const CheckDataDir& d) {
             // Opening for both in and out keeps the file's contents; out alone would empty it and
             // lose the other records.
             std::fstream f(d.dir.file("wg_cats.dat"), std::ios::in | std::ios::out);
             // Skips the 30 bytes of category 0 and the 26 name columns of category 1, to stand on
             // its two-digit number.
             f.seekp(30 + 26);
             f.write(" 7", 2);
         },
         {"wg_cats.dat: category-number: category 1: its record carries the number \" 7\""}},
        {"an unterminated name",
         [](CheckDataDir& d) { std::memset(d.players[2].name, 'x', 26); },
         nullptr,
         {"wg_names.dat: name-unterminated: player 2: the name has no end within 25 bytes"}},
        {"a password longer than its field",
         [](CheckDataDir& d) { d.players[0].passwordLength = 13; },
         nullptr,
         {"wg_names.dat: password-length: player 0: passwordLength 13 is above 12"}},
        {"playerCount beyond the records held",
         [](CheckDataDir& d) { d.playerCount = 5; },
         nullptr,
         {"wg_names.dat: names-truncated: playerCount 5, but the file holds only 3 whole records"}},
        {"playerCount 65535",
         [](CheckDataDir& d) { d.playerCount = -1; },
         nullptr,
         {"wg_names.dat: player-count: playerCount -1 is outside 0..256"}},
        {"playerCount 300",
         [](CheckDataDir& d) { d.playerCount = 300; },
         nullptr,
         {"wg_names.dat: player-count: playerCount 300 is outside 0..256"}},
        {"a names file cut inside a record",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_names.dat", 2 + 2 * 50 + 10); },
         {"wg_names.dat: names-truncated: playerCount 3, but the file holds only 2 whole records",
          "wg_bets.dat: slot-player: bet #1: slot 1: unknown player 2",
          "wg_bets.dat: slot-player: bet #2: slot 1: unknown player 2",
          "wg_bets.dat: slot-player: bet #2: slot 3: unknown player 2",
          "wg_bets.dat: slot-player: bet #2: slot 5: unknown player 2",
          "wg_bets.dat: slot-player: bet #2: slot 7: unknown player 2",
          "wg_bets.dat: slot-player: bet #2: slot 9: unknown player 2",
          "wg_bets.dat: slot-more: bet #2: 1 more slots with faults"}},
        {"an account written but not counted",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_names.dat", 2 + 4 * 50); },
         {"wg_names.dat: names-extra: 50 bytes after the last of the playerCount 3 records"}},
        {"a names file without its count, beside a bet file of no bets",
         nullptr,
         [](const CheckDataDir& d) {
             // Leaves one byte of the two that hold the player count, so no player is known at
             // all.
             resize(d, "wg_names.dat", 1);
             // With no players, each bet of the fixture would add lines about unknown players. A
             // header of zeros has no chains and no unsettled bets, so only the names file is at
             // fault.
             std::vector<uint8_t> header(kBetRecordSize);
             // Sets the low byte of the little-endian count; the high byte stays 0. It has to be 3
             // to agree with the three records still in wg_cats.dat.
             header[offsetof(BetFileHeader, categoryCount)] = 3;
             // Replaces the whole bet file that write has just made with this one header record.
             d.writeFile("wg_bets.dat", header);
         },
         {"wg_names.dat: names-short: 1 bytes, too short for the player count"}},
        {"a setup file shorter than its record",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_setup.dat", 20); },
         {"wg_setup.dat: setup-short: 20 bytes, shorter than the 32-byte setup record"}},
        {"a notice file ending in a partial record",
         nullptr,
         [](const CheckDataDir& d) { resize(d, "wg_note.dat", 3 * 19 + 7); },
         {"wg_note.dat: notice-partial: ends in a partial record of 7 bytes"}},
        {"a notice of an unknown kind",
         [](CheckDataDir& d) { d.notices[1].noticeKind = 'Q'; },
         nullptr,
         {"wg_note.dat: notice-kind: record 1: unknown kind 0x51"}},
        {"a notice ending in a line feed without its carriage return",
         nullptr,
         [](const CheckDataDir& d) {
             std::fstream f(d.dir.file("wg_note.dat"), std::ios::in | std::ios::out);
             // Records are 19 bytes long, so this is byte 17 of record 1, its carriage return. The
             // line feed behind it at byte 18 is left in place.
             f.seekp(19 + 17);
             f.write("x", 1);
         },
         {"wg_note.dat: notice-line-end: record 1 does not end in a carriage return and a line "
          "feed"}},
        {"a notice without its line end",
         [](CheckDataDir& d) { d.notices[2].lineEnd = 'x'; },
         nullptr,
         {"wg_note.dat: notice-line-end: record 2 does not end in a carriage return and a line "
          "feed"}},
        {"a notice ending in two carriage returns",
         [](CheckDataDir& d) { d.notices[2].lineEnd = '\r'; },
         nullptr,
         {"wg_note.dat: notice-line-end: record 2 does not end in a carriage return and a line "
          "feed"}},
    };
    // A new fixture and directory for each row, so no damage carries over into the next.
    for (const Damage& damage : damages) {
        CheckDataDir data;
        if (damage.toRecords) damage.toRecords(data);
        data.write();
        // Has to follow write, which creates the files this step resizes or patches.
        if (damage.toFiles) damage.toFiles(data);
        // Compares the full list, so a row also fails when its damage brings a line too many or
        // the lines come in another order.
        EXPECT_EQ(linesOf(checkOnce(data)), damage.lines) << damage.name;
    }
}

// Findings on notices are capped: 20 records get a line each, and one last line counts the others,
// here 25 - 20 = 5.
TEST(Check, ManyDamagedNoticesEndInOneLineForTheRest) {
    CheckDataDir data;
    // Replaces the fixture's three notices with 25 that have an empty text and the unknown kind
    // 'Q', which is 0x51 in the findings.
    data.notices.assign(25, notices::makeNotice({}, 1, 'Q'));
    data.write();
    const std::vector<std::string> lines = linesOf(checkOnce(data));
    // ASSERT, because the next lines index up to 20 and would read past the end of a shorter list.
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines[19], "wg_note.dat: notice-kind: record 19: unknown kind 0x51");
    EXPECT_EQ(lines[20], "wg_note.dat: notice-more: 5 more damaged records");
}

// A station books a wager's stake after storing its slot: a check that reads in between sees
// the stake missing, and reads again before it says so.
TEST(Check, WhatAStationFinishesDuringTheCheckIsNotReported) {
    CheckDataDir data;
    data.players[1].staked -= 10;  // the slot is stored, the stake not yet booked
    data.write();
    platform::SharedFile station;
    ASSERT_TRUE(station.open(data.dir.file("wg_bets.dat"), false));
    // Taken before checkDirectory starts, so that the check meets a header already in use.
    ASSERT_EQ(station.tryLock(0, kBetRecordSize), platform::LockResult::granted);
    // Plays the station in a thread of its own, because checkDirectory keeps this one busy until
    // it returns.
    std::thread booking([&] {
        // The check has read the names file and waits for the bet file's header.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Brings Alice's staked from 10 back to the 20 her open stakes come to.
        data.players[1].staked += 10;
        data.writeNames();
        // Only after the names file is complete: once the header is free the check can go on, and
        // reading the names again must then find the 20.
        station.unlock(0, kBetRecordSize);
    });
    check::ReadError error;
    // checkDirectory rather than checkOnce, since reading again before reporting is what this test
    // is about.
    const std::optional<check::Report> report = check::checkDirectory(data.directory(), error);
    // Joined before the assertion below: a failing ASSERT returns at once, and destroying a thread
    // that is still joinable ends the whole program.
    booking.join();
    ASSERT_TRUE(report) << error.message;
    EXPECT_TRUE(report->sound()) << testing::PrintToString(linesOf(*report));
}

// A station that never lets go of the header delays the check by a second, no more.
TEST(Check, AHeaderHeldForeverDoesNotStopTheCheck) {
    CheckDataDir data;
    data.write();
    platform::SharedFile station;
    ASSERT_TRUE(station.open(data.dir.file("wg_bets.dat"), false));
    // Nothing in this test unlocks it, so the lock is still held when the report has to be there.
    ASSERT_EQ(station.tryLock(0, kBetRecordSize), platform::LockResult::granted);
    check::ReadError error;
    const std::optional<check::Report> report = check::checkDirectory(data.directory(), error);
    ASSERT_TRUE(report) << error.message;
    // The files were sound all along, so failing to get the header must not turn into a finding.
    EXPECT_TRUE(report->sound());
}

}  // namespace
