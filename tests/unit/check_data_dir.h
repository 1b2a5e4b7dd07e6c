// A data directory written with the record encoders, sound unless a test damages it: three
// players, three categories, unsettled bets with a continuation record, a settled chain and a
// few notices. Each player's staked is the sum of his open stakes.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "common/scramble.h"
#include "common/setup_record.h"
#include "notices/notice_record.h"
#include "platform/little_endian.h"
#include "scratch_dir.h"

// Builds a small betting data directory in memory and writes it out as the five files. The
// constructor adds the players first, then the bets: addBet books stakes on those players and
// links each bet into a chain through header. Bets and continuations are held as encoded bytes in
// records, so bet and continuation hand out decoded copies, and a change counts only once putBet
// or putContinuation stores it. A test alters the public fields before write, or the files after
// it. playerCount and categoryCount stand apart from the data they count, so a test can make the
// two disagree.
class CheckDataDir {
public:
    using Record = std::array<uint8_t, kBetRecordSize>;

    // Bets: #1 (category 0, even, open), #2 (category 1, pool of 5 outcomes, open, 12 slots:
    // 8 in the bet, 4 in continuation record #3), #4 (category 0, fixed 2 to 1, pending),
    // #5 and #6 settled, in that order. Category 2 has no unsettled bet.
    CheckDataDir() {
        // The order gives the numbers: Boss is player 0, Alice 1, Bob 2. They must exist before
        // the first addBet, which indexes players by a slot's player number.
        addPlayer("Boss", 100);
        addPlayer("Alice", 80);
        addPlayer("Bob", 90);
        categoryCount = 3;
        // Index 0 is taken here, so the first bet becomes record 1 and 0 can mean "no link" in the
        // chains.
        records.resize(1);
        addBet(0, bkEven, bsOpen, {{1, 10}, {2, -4}});
        std::vector<WagerSlot> pool = {{0, 0}};
        // In a pool a slot's amount is the outcome, here 1 to 5. Odd i go to Bob (6 slots), even i
        // to Alice (5), at 2.00 each; with bet #1 that makes 20 staked for Alice and 16 for Bob.
        // Slot 0 has amount 0 and books nothing.
        for (int i = 1; i < 12; ++i)
            pool.push_back({static_cast<int16_t>(1 + i % 2), i % 5 + 1.0f});
        addBet(1, bkPool, bsOpen, pool, 5, 1, 2.0f);
        addBet(0, bkFixed, bsPending, {{0, 5}}, 2, 1);
        addBet(2, bkEven, bsSettled, {{1, 3}});
        addBet(2, bkFloating, bsSettled, {});
        // text reuses one buffer. A braced list is evaluated in order, so each makeNotice call has
        // returned before the next text overwrites it.
        notices = {notices::makeNotice(text(" 12.50"), 1, notices::nkWon),
                   notices::makeNotice(text("1994/06/05-09"), 2, notices::nkInvitation),
                   notices::makeNotice(text("  3.00"), 0, notices::nkDone)};
    }

    // Appends a bet to its category's chain, or to the settled chain when settled; allocates
    // its continuation records behind it; books the stakes of an unsettled bet.
    int addBet(int category, int16_t kind, uint8_t state, const std::vector<WagerSlot>& slots,
               int16_t oddsFor = 1, int16_t oddsAgainst = 1, float poolStake = 0) {
        const int n = static_cast<int>(records.size());
        BetRecord bet{};
        bet.kind = kind;
        bet.category = static_cast<int16_t>(category);
        bet.number = static_cast<int16_t>(n);
        bet.referee = 0;
        bet.author = 1;
        bet.state = state;
        bet.result = state == bsSettled ? brTrue : brNone;
        bet.oddsFor = oddsFor;
        bet.oddsAgainst = oddsAgainst;
        // For a pool this is the stake of every slot, since the slots themselves hold outcomes.
        bet.totalAgainst = poolStake;
        bet.slotCount = static_cast<int16_t>(slots.size());
        std::strcpy(bet.proposition, "It rains tomorrow");
        // Reserves the bet's place before any continuation is appended; its bytes are stored at
        // the end, once its links are known.
        records.emplace_back();
        ContinuationRecord continuation{};
        int previous = n;
        for (size_t i = 0; i < slots.size(); ++i) {
            const SlotPlace place = slotPlace(static_cast<int>(i));
            if (place.continuation < 0) {
                bet.slots[i] = slots[i];
            } else {
                continuation.slots[place.slot] = slots[i];
            }
            // Stores a continuation when its last slot is filled or the slots run out. With 12
            // slots, 0 to 7 lie in the bet, and 8 to 11 gather here until i = 11 stores them.
            if (place.continuation >= 0 &&
                (place.slot == kSlotsPerContinuation - 1 || i + 1 == slots.size())) {
                const int r = static_cast<int>(records.size());
                // The first continuation points back to the bet itself, later ones to the
                // continuation before.
                continuation.prevLink = static_cast<int16_t>(previous);
                records.emplace_back();
                putContinuation(r, continuation);
                if (previous == n) {
                    bet.firstContinuation = static_cast<int16_t>(r);
                } else {
                    ContinuationRecord before = this->continuation(previous);
                    before.nextLink = static_cast<int16_t>(r);
                    putContinuation(previous, before);
                }
                previous = r;
                // Starts the next continuation empty, without slots or links carried over from the
                // stored one.
                continuation = {};
            }
            // Only open stakes count as staked. The sign of an amount is dropped: Bob's -4 on bet
            // #1 books 4.
            if (state != bsSettled && slots[i].amount != 0) {
                players[slots[i].player].staked +=
                    kind == bkPool ? poolStake : std::fabs(slots[i].amount);
            }
        }
        if (state == bsSettled) {
            if (header.settledHead == 0) {
                header.settledHead = static_cast<int16_t>(n);
            } else {
                // The local variable bet hides the method of that name, hence this->. The settled
                // chain gets forward links only; prevLink is set just for category chains.
                BetRecord tail = this->bet(header.settledTail);
                tail.nextLink = static_cast<int16_t>(n);
                putBet(header.settledTail, tail);
            }
            header.settledTail = static_cast<int16_t>(n);
        } else {
            // A tail of 0 means the category has no unsettled bet yet, so this bet becomes its
            // head as well.
            const int tail = header.categoryTail[category];
            bet.prevLink = static_cast<int16_t>(tail);
            if (tail == 0) {
                header.categoryHead[category] = static_cast<int16_t>(n);
            } else {
                BetRecord before = this->bet(tail);
                before.nextLink = static_cast<int16_t>(n);
                putBet(tail, before);
            }
            header.categoryTail[category] = static_cast<int16_t>(n);
            ++header.unsettledCount;
        }
        // Has to come after the loop and the linking, which fill in slots, firstContinuation and
        // prevLink.
        putBet(n, bet);
        return n;
    }

    BetRecord bet(int n) const { return decodeBetRecord(records[n].data()); }
    // n must be a record already appended; records does not grow here.
    void putBet(int n, const BetRecord& bet) { encodeBetRecord(bet, records[n].data()); }
    ContinuationRecord continuation(int n) const {
        return decodeContinuationRecord(records[n].data());
    }
    void putContinuation(int n, const ContinuationRecord& record) {
        encodeContinuationRecord(record, records[n].data());
    }

    // Writes the five files as they stand now.
    void write() const {
        writeSetup();
        writeNames();
        writeCategories();
        writeBets();
        writeNotices();
    }

    void writeSetup() const {
        SetupBytes setup{};  // every privilege, $100.00, new accounts allowed
        platform::putU16(&setup[offsetof(SetupRecord, newAccountPrivileges)], 0xFFFF);
        platform::putF32(&setup[offsetof(SetupRecord, startingMoney)], 100);
        scrambleRecord(setup.data(), setup.size());
        writeFile("wg_setup.dat", {setup.begin(), setup.end()});
    }

    void writeNames() const {
        std::vector<uint8_t> names(2);
        // Writes playerCount, not players.size(), so a test can claim 5 players over 3 records.
        // The count stays unscrambled; each record is scrambled on its own.
        platform::putI16(names.data(), playerCount);
        for (const PlayerRecord& player : players) {
            uint8_t bytes[kPlayerRecordSize];
            encodePlayerRecord(player, bytes);
            scrambleRecord(bytes, kPlayerRecordSize);
            names.insert(names.end(), bytes, bytes + kPlayerRecordSize);
        }
        writeFile("wg_names.dat", names);
    }

    void writeCategories() const {
        std::string categories;
        for (int c = 0; c < categoryCount; ++c) {
            char line[40];
            // 26 columns of name and 2 of number, then a zero and a line feed: 30 bytes a record,
            // the number at offset 26.
            std::snprintf(line, sizeof line, "%-26s%2d", ("Topic " + std::to_string(c)).c_str(), c);
            categories.append(line, 28);
            categories += '\0';
            categories += '\n';
        }
        writeFile("wg_cats.dat", {categories.begin(), categories.end()});
    }

    void writeBets() const {
        // lastRecord and categoryCount are set afresh in this copy, so changing them in header has
        // no effect; the other header fields go out as a test left them.
        BetFileHeader written = header;
        written.lastRecord = static_cast<int16_t>(records.size() - 1);
        written.categoryCount = static_cast<int16_t>(categoryCount);
        std::vector<uint8_t> bets(records.size() * kBetRecordSize);
        encodeBetFileHeader(written, bets.data());
        for (size_t n = 1; n < records.size(); ++n) {
            std::memcpy(bets.data() + n * kBetRecordSize, records[n].data(), kBetRecordSize);
        }
        writeFile("wg_bets.dat", bets);
    }

    void writeNotices() const {
        std::vector<uint8_t> notes;
        for (const notices::NoticeRecord& notice : notices) {
            const notices::NoticeBytes bytes = notices::encodeNotice(notice);
            notes.insert(notes.end(), bytes.begin(), bytes.end());
        }
        writeFile("wg_note.dat", notes);
    }

    void writeFile(const std::string& name, const std::vector<uint8_t>& bytes) const {
        std::ofstream out(dir.file(name), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    }

    std::string directory() const { return dir.path() + "/"; }

    ScratchDir dir;
    std::vector<PlayerRecord> players;
    int16_t playerCount = 0;
    int categoryCount = 0;
    BetFileHeader header{};
    std::vector<Record> records;  // records[0] stands for the header, written from header
    std::vector<notices::NoticeRecord> notices;

private:
    void addPlayer(const char* name, float freeFunds) {
        PlayerRecord player{};
        std::strcpy(player.name, name);
        player.freeFunds = freeFunds;
        players.push_back(player);
        playerCount = static_cast<int16_t>(players.size());
    }

    // Gives a zero-padded field of 14 bytes, valid until the next call. At most 13 characters are
    // kept, just enough for "1994/06/05-09", so the last byte stays zero.
    static const char (&text(const char* value))[14] {
        static char field[14];
        std::memset(field, 0, sizeof field);
        std::strncpy(field, value, sizeof field - 1);
        return field;
    }
};
