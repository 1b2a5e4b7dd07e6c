// Damaged data files, crafted and random: wg_check, wg_alarm and a station running wagora's
// operations end on their own, in time, with one of their statuses and no sanitizer report.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "accounts/player_record.h"
#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "bets/categories.h"
#include "common/scramble.h"
#include "notices/notice_record.h"
#include "platform/little_endian.h"
#include "tests/stress/station_runs.h"
#include "tests/unit/scratch_dir.h"

namespace {

namespace fs = std::filesystem;

// Given to the stations both when the sound files are played and when the damaged ones are run, so
// the dates in the files and the time of the later run agree and no result depends on the day of
// the test.
constexpr const char* kClock = "2026/06/03-09";
// Much longer than any of the programs takes on these few records: beyond it, it hangs.
constexpr int kHangMs = 20000;

// The five data files of a directory, as bytes.
struct DataFiles {
    // File name to contents. Looking up a name with [] adds an empty entry, which write() would
    // then create as an empty file, so a misspelt name gives a stray file and leaves the intended
    // one undamaged.
    std::map<std::string, std::string> bytes;

    static DataFiles read(const std::string& directory) {
        DataFiles files;
        for (const char* name :
             {"wg_setup.dat", "wg_names.dat", "wg_cats.dat", "wg_bets.dat", "wg_note.dat"}) {
            files.bytes[name] = fileText(directory + "/" + name);
        }
        return files;
    }
    // Replaces the contents of files already there, so a shortened entry leaves no old tail
    // behind. The directory must exist.
    void write(const std::string& directory) const {
        for (const auto& [name, contents] : bytes) {
            std::ofstream(directory + "/" + name, std::ios::binary) << contents;
        }
    }

    std::string& bets() { return bytes["wg_bets.dat"]; }
    // Counts record 0, the header, and drops a record cut at the end: three and a half records
    // give 3, so the highest number to ask for is 2.
    int records() { return static_cast<int>(bets().size() / kBetRecordSize); }
    // Points into the string itself, so writing through it changes the file. It is valid until
    // that string is resized, and n must be below records(), which is not checked here.
    uint8_t* record(int n) { return reinterpret_cast<uint8_t*>(&bets()[n * kBetRecordSize]); }
    BetFileHeader header() { return decodeBetFileHeader(record(0)); }
    void setHeader(const BetFileHeader& header) { encodeBetFileHeader(header, record(0)); }
    BetRecord bet(int n) { return decodeBetRecord(record(n)); }
    void setBet(int n, const BetRecord& bet) { encodeBetRecord(bet, record(n)); }

    // The bets of category chains in chain order, and those with continuation records.
    std::vector<int> chainBets() {
        std::vector<int> found;
        // Starts from all kMaxCategories heads, not just the first categoryCount, so it doesn't
        // depend on that count being sound. A link of 0 ends a chain, since record 0 is the
        // header, and so does one outside the file. The step limit ends a chain that loops, after
        // at most records() bets, some of them then listed more than once.
        const BetFileHeader h = header();
        for (int c = 0; c < kMaxCategories; ++c) {
            for (int n = h.categoryHead[c], steps = 0; n > 0 && n < records() && steps < records();
                 n = bet(n).nextLink, ++steps) {
                found.push_back(n);
            }
        }
        return found;
    }
    // The first such bet in chain order. 0 means none and can't be mistaken for a bet, since
    // record 0 is the header; callers test for it and then leave the files as they are.
    int betWithContinuation() {
        for (int n : chainBets()) {
            if (bet(n).firstContinuation != 0) return n;
        }
        return 0;
    }

    // Player record id, plain.
    PlayerRecord player(int id) {
        uint8_t plain[kPlayerRecordSize];
        // The records follow the 2-byte player count, hence the offset. They are stored scrambled,
        // so a copy is unscrambled and the file's own bytes stay as they were.
        std::memcpy(plain, &bytes["wg_names.dat"][2 + id * kPlayerRecordSize], kPlayerRecordSize);
        unscrambleRecord(plain, kPlayerRecordSize);
        return decodePlayerRecord(plain);
    }
    // The reverse of player(): encode first, then scramble, or the programs would unscramble plain
    // bytes into noise and never see the planted values.
    void setPlayer(int id, const PlayerRecord& record) {
        uint8_t plain[kPlayerRecordSize];
        encodePlayerRecord(record, plain);
        scrambleRecord(plain, kPlayerRecordSize);
        std::memcpy(&bytes["wg_names.dat"][2 + id * kPlayerRecordSize], plain, kPlayerRecordSize);
    }
    // The offset is in bytes. A field that doesn't fit in the file is left alone, so the file
    // never grows. Only the low 16 bits count: -1 is stored as FF FF, which reads as 65535 without
    // a sign.
    void setI16(const std::string& name, size_t at, int value) {
        if (bytes[name].size() >= at + 2) {
            platform::putI16(reinterpret_cast<uint8_t*>(&bytes[name][at]),
                             static_cast<int16_t>(value));
        }
    }
};

using Damage = std::function<void(DataFiles&)>;

// A bet's field changed.
Damage onBet(int which, const std::function<void(BetRecord&, DataFiles&)>& change) {
    // Both parameters are captured by value because the damage runs after this call has returned.
    // The bet is looked up only then, in the files as they are at that moment.
    return [which, change](DataFiles& files) {
        const std::vector<int> bets = files.chainBets();
        // which is a position in chain order, not a record number, and wraps round: with 5 bets in
        // the chains, 7 picks the third. At least one bet must be in a chain.
        const int n = bets.at(which % bets.size());
        BetRecord bet = files.bet(n);
        // The bet is written back after the change, so edits to it must go through the BetRecord;
        // edits made to the same record through files would be overwritten. The files are passed
        // for changes elsewhere, such as to a player.
        change(bet, files);
        files.setBet(n, bet);
    };
}

Damage onHeader(const std::function<void(BetFileHeader&)>& change) {
    return [change](DataFiles& files) {
        BetFileHeader header = files.header();
        change(header);
        files.setHeader(header);
    };
}

// A keep of 0 or more is the size to keep, a negative one the number of bytes to drop from the
// end. Both stop at the file's size: of 1000 bytes, 100 keeps 100 and -100 keeps 900, while -100
// on a file of 50 bytes leaves it empty.
Damage truncated(const std::string& name, long keep) {
    return [name, keep](DataFiles& files) {
        std::string& bytes = files.bytes[name];
        bytes.resize(keep >= 0 ? std::min<size_t>(keep, bytes.size())
                               : bytes.size() - std::min<size_t>(-keep, bytes.size()));
    };
}

// Comparisons with it, other than !=, are false, so a range check written as "reject if below or
// above" lets it through, and a sum that takes it in becomes NaN as well.
const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInfinity = std::numeric_limits<float>::infinity();

// One named damage. It is applied to a fresh copy of the sound files, so the entries don't add up
// and their order doesn't matter.
struct Crafted {
    const char* name;
    Damage damage;
    const char* untouched = nullptr;  // a damaged file no program may write to
};

std::vector<Crafted> craftedDamages() {
    return {
        {"a category chain that loops",
         [](DataFiles& f) {
             const std::vector<int> bets = f.chainBets();
             BetRecord last = f.bet(bets.back());
             last.nextLink = static_cast<int16_t>(bets.front());
             f.setBet(bets.back(), last);
         }},
        {"a bet that links to itself", onBet(1,
                                             [](BetRecord& b, DataFiles&) {
                                                 b.nextLink = b.number;
                                                 b.prevLink = b.number;
                                             })},
        {"a settled chain that loops",
         [](DataFiles& f) {
             // The bet stays linked in its category chain too, so it is reached both from there
             // and from the settled list. The list needs at() to find a third bet, which throws if
             // the play left fewer.
             const int n = f.chainBets().at(2);
             BetRecord bet = f.bet(n);
             bet.nextLink = bet.number;
             setBetState(bet, bsSettled);
             f.setBet(n, bet);
             // onHeader() only builds the damage; the trailing (f) runs it at once. Head and tail
             // both name the bet, making a settled list of one whose next link leads back to
             // itself.
             onHeader([n](BetFileHeader& h) { h.settledHead = h.settledTail = n; })(f);
         }},
        {"a head past the end", onHeader([](BetFileHeader& h) { h.categoryHead[0] += 500; })},
        {"links past the end and below 0", onBet(0,
                                                 [](BetRecord& b, DataFiles&) {
                                                     b.nextLink = 32000;
                                                     b.prevLink = -7;
                                                 })},
        {"lastRecord beyond the file", onHeader([](BetFileHeader& h) { h.lastRecord = 32767; })},
        {"lastRecord below 0", onHeader([](BetFileHeader& h) { h.lastRecord = -3; })},
        {"a settled head past the end", onHeader([](BetFileHeader& h) { h.settledHead = 9000; })},
        {"negative slotCount", onBet(0, [](BetRecord& b, DataFiles&) { b.slotCount = -7; })},
        {"huge slotCount", onBet(1, [](BetRecord& b, DataFiles&) { b.slotCount = 32767; })},
        {"huge slotCount on a continuation chain",
         [](DataFiles& f) {
             if (const int n = f.betWithContinuation()) {
                 BetRecord bet = f.bet(n);
                 // The chain itself stays sound here and ends long before the count is used up, so
                 // a walk has to stop at the missing link and not trust the count.
                 bet.slotCount = 32767;
                 f.setBet(n, bet);
             }
         }},
        {"a continuation chain that loops",
         [](DataFiles& f) {
             if (const int n = f.betWithContinuation()) {
                 const int c = f.bet(n).firstContinuation;
                 ContinuationRecord record = decodeContinuationRecord(f.record(c));
                 record.nextLink = static_cast<int16_t>(c);
                 encodeContinuationRecord(record, f.record(c));
                 BetRecord bet = f.bet(n);
                 // Without a larger count, a walk that stops after slotCount slots could finish
                 // before it came round again, and the loop would not be tried.
                 bet.slotCount = 2000;
                 f.setBet(n, bet);
             }
         }},
        {"a continuation link to the header and past the end", onBet(2,
                                                                     [](BetRecord& b, DataFiles&) {
                                                                         b.firstContinuation =
                                                                             30000;
                                                                         // More wagers than the bet record holds by itself,
                                                                         // so that a reader has to follow the bad
                                                                         // continuation link to find the rest.
                                                                         b.slotCount = 60;
                                                                     })},
        {"category numbers of 64 and more",
         onBet(0, [](BetRecord& b, DataFiles&) { b.category = 64; })},
        {"a huge and a negative category",
         [](DataFiles& f) {
             // Only the category field changes, not the links, so the chains keep their order and
             // the second damage still lands on a different bet.
             onBet(1, [](BetRecord& b, DataFiles&) { b.category = 30000; })(f);
             onBet(2, [](BetRecord& b, DataFiles&) { b.category = -1; })(f);
         }},
        {"categoryCount out of range", onHeader([](BetFileHeader& h) { h.categoryCount = 100; })},
        {"negative categoryCount", onHeader([](BetFileHeader& h) { h.categoryCount = -4; })},
        {"unknown player ids", onBet(0,
                                     [](BetRecord& b, DataFiles&) {
                                         b.author = 300;
                                         b.referee = -2;
                                         b.slots[0].player = 999;
                                         b.slots[1].player = -1;
                                         // Brings both altered slots into the counted range; on a
                                         // bet with fewer wagers the bad ids would otherwise lie
                                         // in slots that a walk by count never reaches.
                                         if (b.slotCount < 2) b.slotCount = 2;
                                     })},
        {"numbers that are not numbers", onBet(1,
                                               [](BetRecord& b, DataFiles& f) {
                                                   b.totalFor = kNaN;
                                                   b.totalAgainst = kInfinity;
                                                   b.slots[0].amount = -kInfinity;
                                                   if (b.slotCount < 1) b.slotCount = 1;
                                                   // The player is in another file, so it is changed
                                                   // through f and stored here directly; onBet() writes
                                                   // back only the bet.
                                                   PlayerRecord p = f.player(1);
                                                   p.freeFunds = kNaN;
                                                   p.staked = -kInfinity;
                                                   f.setPlayer(1, p);
                                               })},
        {"pools of no, one and a thousand outcomes",
         [](DataFiles& f) {
             for (int i = 0; i < 3; ++i) {
                 onBet(i, [i](BetRecord& b, DataFiles&) {
                     b.kind = bkPool;
                     // Gives oddsFor and oddsAgainst of 0 and 0, then 1 and 0, then 1000 and -5.
                     // For a pool oddsFor is the number of outcomes, so the three bets try none, a
                     // single one and far too many.
                     b.oddsFor = static_cast<int16_t>(i == 0 ? 0 : i == 1 ? 1 : 1000);
                     b.oddsAgainst = static_cast<int16_t>(i == 2 ? -5 : 0);
                     b.slots[0].amount = 700;
                     if (b.slotCount < 1) b.slotCount = 1;
                 })(f);
             }
         }},
        {"odds of 0 to 0 and unknown kinds and states",
         [](DataFiles& f) {
             onBet(0, [](BetRecord& b, DataFiles&) {
                 b.kind = bkFixed;
                 b.oddsFor = b.oddsAgainst = 0;
             })(f);
             onBet(1, [](BetRecord& b, DataFiles&) {
                 b.kind = 9;
                 b.state = 0xFF;
                 b.result = -3;
             })(f);
         }},
        {"an unterminated proposition and dates",
         onBet(0,
               [](BetRecord& b, DataFiles&) {
                   // Fills the whole array so that no zero byte ends the text. The dates below get
                   // two sorts of nonsense: digits that form no real date, and bytes that are no
                   // digits at all.
                   std::memset(b.proposition, 'x', sizeof b.proposition);
                   std::memset(b.reserved, 'y', sizeof b.reserved);
                   std::memset(&b.startDate, '9', sizeof b.startDate);
                   std::memset(&b.endDate, 0xFF, sizeof b.endDate);
               })},
        {"unterminated names",
         [](DataFiles& f) {
             PlayerRecord p = f.player(0);
             std::memset(p.name, 'A', sizeof p.name);
             std::memset(p.password, 'B', sizeof p.password);
             p.passwordLength = 200;
             f.setPlayer(0, p);
             std::string& cats = f.bytes["wg_cats.dat"];
             // Overwrites the first 60 bytes, or the whole file if it is shorter, so that the
             // names there have no zero byte to end them.
             std::fill(cats.begin(), cats.begin() + std::min<size_t>(cats.size(), 60), 'C');
         }},
        {"playerCount beyond the records", [](DataFiles& f) { f.setI16("wg_names.dat", 0, 300); },
         "wg_names.dat"},
        {"playerCount of 65535", [](DataFiles& f) { f.setI16("wg_names.dat", 0, -1); },
         "wg_names.dat"},
        {"a bet file cut in a record", truncated("wg_bets.dat", -100)},
        {"a bet file shorter than its header", truncated("wg_bets.dat", 100)},
        {"an empty bet file", truncated("wg_bets.dat", 0)},
        {"a names file cut in a record", truncated("wg_names.dat", -20), "wg_names.dat"},
        {"a names file of one byte", truncated("wg_names.dat", 1)},
        {"a setup file shorter than 32 bytes", truncated("wg_setup.dat", 10), "wg_setup.dat"},
        {"a category file cut", truncated("wg_cats.dat", 45)},
        {"a notice file cut in a record", truncated("wg_note.dat", -7)},
        {"notices of unknown kinds and players",
         [](DataFiles& f) {
             std::string& notes = f.bytes["wg_note.dat"];
             // Stops at the last whole notice, so a cut one at the end is left as it is.
             for (size_t at = 0; at + notices::noticeDiskSize <= notes.size();
                  at += notices::noticeDiskSize) {
                 std::memset(&notes[at], 0xEE, 14);
                 notes[at + 14] = static_cast<char>(at);
                 // The set top bit makes the little-endian 16-bit number in these two bytes
                 // negative: for the first notice, at 0, they are 00 80, which is -32768.
                 notes[at + 15] = static_cast<char>(0x80 | at);
                 // Spreads the kinds from 'A' to at most 'h', so known and unknown ones may both
                 // turn up in one file.
                 notes[at + notices::noticeKindOffset] = static_cast<char>('A' + at % 40);
             }
         }},
    };
}

// A random damage: bytes overwritten, link-sized fields set to telling values, or a file cut.
void damageAtRandom(DataFiles& files, std::mt19937& random) {
    // Both ends are included. Each call draws from the shared generator, so adding, removing or
    // reordering calls changes what a given seed produces.
    auto pick = [&random](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    // The bet file is listed three times to be hit in 3 of 7 picks, as it holds the links and
    // counts that the programs follow.
    static const char* const kNames[] = {"wg_setup.dat", "wg_names.dat", "wg_cats.dat",
                                         "wg_bets.dat",  "wg_bets.dat",  "wg_bets.dat",
                                         "wg_note.dat"};
    for (int n = pick(1, 4); n > 0; --n) {
        std::string& bytes = files.bytes[kNames[pick(0, 6)]];
        // An earlier cut in the same call may have emptied the file, and then there is no valid
        // offset to pick below.
        if (bytes.empty()) continue;
        // One case in six overwrites scattered bytes, one fills a run, three set a 16-bit field
        // and one cuts the file.
        switch (pick(0, 5)) {
            case 0:  // a few bytes
                for (int k = pick(1, 16); k > 0; --k) {
                    bytes[pick(0, static_cast<int>(bytes.size()) - 1)] =
                        static_cast<char>(pick(0, 255));
                }
                break;
            case 1:  // a run of bytes
            {
                const int at = pick(0, static_cast<int>(bytes.size()) - 1);
                // Shortened to end with the file: from offset 90 of 100 bytes, a run of 400
                // becomes 10.
                const int length = std::min<int>(pick(1, 400), static_cast<int>(bytes.size()) - at);
                std::fill_n(bytes.begin() + at, length, static_cast<char>(pick(0, 255)));
                break;
            }
            case 2:
            case 3:
            case 4:  // a 16-bit field of a record: links, counts, ids
            {
                static const int kValues[] = {-32768, -1, 0, 1, 2, 63, 64, 255, 256, 32767};
                const int at = pick(0, static_cast<int>(bytes.size()) / 2 - 1) * 2;
                // One time in four any 16-bit value, otherwise one from the table: the ends of the
                // range and the neighbours of 0, 64 and 256, where range checks are most likely to
                // be off by one.
                const int value = pick(0, 3) == 0 ? pick(-32768, 32767) : kValues[pick(0, 9)];
                if (bytes.size() >= static_cast<size_t>(at) + 2) {
                    platform::putI16(reinterpret_cast<uint8_t*>(&bytes[at]),
                                     static_cast<int16_t>(value));
                }
                break;
            }
            default:  // cut
                // The size picked may be 0, which empties the file, or the full size, which
                // changes nothing.
                bytes.resize(pick(0, static_cast<int>(bytes.size())));
                break;
        }
    }
}

// The sound files are made once for the suite and only copied by the tests. A test damages its
// copy and hands it to expectSurvived(), which runs the programs on it.
class DamagedFiles : public ::testing::Test {
protected:
    // Sound files of some play: accounts, categories, bets with continuation records, settled
    // bets and notices, the same at every run.
    static void SetUpTestSuite() {
        sound = new DataFiles;
        ScratchDir played;
        for (int s = 0; s < 2; ++s) {
            const StationRun run{s, 17, 300, {"--clock", kClock}};
            // Waits for one station to end before the next starts. Run together they would
            // interleave differently each time, and the files would not be the same at every run.
            ASSERT_EQ(waitForExit(startStation(played.path(), run, played.file("log"))), 0);
        }
        *sound = DataFiles::read(played.path());
        // The starting point must be sound, or a failure later could not be put down to the
        // planted damage.
        ASSERT_EQ(runWgCheck(played.path()).status, 0);
    }
    static void TearDownTestSuite() {
        delete sound;
        sound = nullptr;
    }

    // Runs the programs on files in a fresh directory; each must end by itself with one of its
    // statuses and without a sanitizer's report. The files as the programs left them.
    DataFiles expectSurvived(const DataFiles& files, const std::string& what) {
        ScratchDir dir;
        files.write(dir.path());
        // wg_alarm and the station are not given the directory on their command lines and find it
        // through this variable; wg_check gets it as an argument.
        const EnvChanges env{{"WAGORA", dir.path()}};
        struct Run {
            std::vector<std::string> command;
            std::set<int> statuses;
        };
        // The programs share one directory and run in this order, so a later one meets what an
        // earlier one wrote. wg_check comes first and so sees the damage as it was planted.
        const Run runs[] = {
            {{programPath("wg_check"), dir.path()}, {0, 1, 2}},
            {{programPath("wg_check"), "--json", dir.path()}, {0, 1, 2}},
            {{programPath("wg_alarm"), "-s", "1"}, {0}},
            {{programPath("wg_alarm"), "-s", "0"}, {0}},
            // A station: 0 when its operations ran, 3 when the bet file could not be read
            // (the abort), 2 when the directory could not be used at all.
            {{programPath("tests/wg_station"), "--seed", "3", "--ops", "60", "--clock", kClock},
             {0, 2, 3}},
        };
        for (const Run& run : runs) {
            const ProcessRun result = runWithin(run.command, env, kHangMs);
            const std::string name = fs::path(run.command[0]).filename().string();
            // A hung program gives -1, which is in none of the sets and so fails here too. EXPECT,
            // not ASSERT, lets the remaining programs run after a failure.
            EXPECT_TRUE(run.statuses.count(result.status))
                << what << ": " << name << " ended with " << result.status
                << (result.status == -1 ? " (hung)" : "") << "\n"
                << lastLines(result.out, 5) << result.err;
            // The status alone would not show this: AddressSanitizer by default ends a program
            // with 1, which wg_check may also return.
            EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos)
                << what << ": " << name << "\n"
                << result.err;
            // UndefinedBehaviorSanitizer by default prints its report and lets the program go on,
            // so it can still end with an accepted status.
            EXPECT_EQ(result.err.find("runtime error"), std::string::npos)
                << what << ": " << name << "\n"
                << result.err;
        }
        ++directories;
        return DataFiles::read(dir.path());
    }

    static DataFiles* sound;
    // Counted per test, since GoogleTest makes a new fixture object for each one.
    int directories = 0;
};

DataFiles* DamagedFiles::sound = nullptr;

TEST_F(DamagedFiles, CraftedDamageEndsEveryProgramNormally) {
    for (const Crafted& crafted : craftedDamages()) {
        DataFiles files = *sound;
        crafted.damage(files);
        const DataFiles after = expectSurvived(files, crafted.name);
        if (crafted.untouched) {
            // Compared with the damaged bytes, not the sound ones: a program may neither repair
            // such a file nor change it further.
            EXPECT_EQ(after.bytes.at(crafted.untouched), files.bytes.at(crafted.untouched))
                << crafted.name << ": " << crafted.untouched << " was written to";
        }
    }
    std::cout << directories << " crafted damages\n";
}

TEST_F(DamagedFiles, RandomDamageEndsEveryProgramNormally) {
    const int rounds = 25 * stressScale();
    for (int round = 0; round < rounds; ++round) {
        // A seed of its own for each round, so a failure can be repeated alone: round 7 is seed
        // 1007, whatever the rounds before it drew.
        std::mt19937 random(1000 + round);
        DataFiles files = *sound;
        damageAtRandom(files, random);
        expectSurvived(files, "random damage " + std::to_string(round));
    }
    std::cout << directories << " randomly damaged directories\n";
}

}  // namespace
