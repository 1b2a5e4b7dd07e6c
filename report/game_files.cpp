/*
 * Turns a snapshot's raw bytes into plain records. Setup and players are unscrambled in copies
 * before decoding, bets are gathered by following links between records of fixed size, and
 * category lines and notices are cut at fixed strides. The header of the bet file is decoded
 * before the walks because it holds the heads of the chains. Sizes are compared before bytes are
 * read, so short input gives fewer or empty entries.
 */
#include "report/game_files.h"

#include <algorithm>
#include <cstring>

#include "accounts/names_file.h"
#include "bets/bet_file.h"
#include "bets/categories.h"
#include "common/scramble.h"
#include "platform/little_endian.h"

namespace report {

namespace {

// Record 0 is the header, so a link of 0 or less ends a chain. The bytes are held by reference and
// must outlive the walk.
class BetWalk {
public:
    explicit BetWalk(const platform::FileBytes& bytes)
        : bytes_(bytes), records_(static_cast<int>(bytes.size() / kBetRecordSize)) {}

    BetFileHeader header() const {
        return records_ > 0 ? decodeBetFileHeader(bytes_.data()) : BetFileHeader{};
    }

    // The bets from head along nextLink; a walk never takes more steps than there are records.
    void chain(int head, std::vector<FiledBet>& bets) const {
        // The step count ends a chain that loops: with 8 records, links 3, 5, 3, 5 stop after 8
        // bets.
        for (int n = head, steps = 0; held(n) && steps < records_; ++steps) {
            const BetRecord bet = decodeBetRecord(record(n));
            bets.push_back({bet, slotsOf(bet)});
            n = bet.nextLink;
        }
    }

private:
    const platform::FileBytes& bytes_;
    // The division rounds down, so a partial record at the end is never decoded.
    int records_;

    bool held(int n) const { return n > 0 && n < records_; }
    const uint8_t* record(int n) const {
        return bytes_.data() + static_cast<size_t>(n) * kBetRecordSize;
    }

    // The bet's own slots come first, then the continuations. With a slotCount 2 above
    // kSlotsInBet, the first continuation gives just 2 slots and the walk ends.
    std::vector<WagerSlot> slotsOf(const BetRecord& bet) const {
        const int count = std::max<int>(bet.slotCount, 0);
        std::vector<WagerSlot> slots(bet.slots, bet.slots + std::min(count, kSlotsInBet));
        for (int c = bet.firstContinuation, steps = 0;
             static_cast<int>(slots.size()) < count && held(c) && steps < records_; ++steps) {
            const ContinuationRecord continuation = decodeContinuationRecord(record(c));
            const int take =
                std::min(count - static_cast<int>(slots.size()), kSlotsPerContinuation);
            slots.insert(slots.end(), continuation.slots, continuation.slots + take);
            c = continuation.nextLink;
        }
        return slots;
    }
};

// The leading signed 16-bit count is clamped, so a negative one gives no players. A record is
// taken only when the bytes reach the start of the next one.
std::vector<PlayerRecord> decodePlayers(const platform::FileBytes& bytes) {
    std::vector<PlayerRecord> players;
    if (bytes.size() < 2) return players;
    const int count = std::clamp<int>(platform::getI16(bytes.data()), 0, kMaxPlayers);
    for (int id = 0; id < count && playerRecordOffset(id + 1) <= bytes.size(); ++id) {
        uint8_t plain[kPlayerRecordSize];
        std::memcpy(plain, bytes.data() + playerRecordOffset(id), kPlayerRecordSize);
        unscrambleRecord(plain, kPlayerRecordSize);
        players.push_back(decodePlayerRecord(plain));
    }
    return players;
}

SetupRecord decodeSetupFile(const platform::FileBytes& bytes) {
    // Zeros stand in for whatever a short file lacks.
    SetupBytes plain{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), plain.size()), plain.begin());
    unscrambleRecord(plain.data(), plain.size());
    return decodeSetup(plain);
}

}  // namespace

GameFiles decodeGameFiles(const check::Snapshot& snapshot) {
    GameFiles files;
    files.setup = decodeSetupFile(snapshot.setup);
    files.players = decodePlayers(snapshot.names);

    const BetWalk walk(snapshot.bets);
    const BetFileHeader header = walk.header();
    const int categories = std::clamp<int>(header.categoryCount, 0, kMaxCategories);
    for (int c = 0; c < categories; ++c) {
        const size_t at = static_cast<size_t>(c) * kCategoryRecordSize;
        const size_t lineLength = offsetof(CategoryRecord, nul);
        // A category whose text does not fit in the bytes still gets an empty line, so that the
        // index stays the category number.
        files.categoryLines.emplace_back(
            at + lineLength <= snapshot.categories.size()
                ? std::string(reinterpret_cast<const char*>(snapshot.categories.data() + at),
                              lineLength)
                : std::string());
        walk.chain(header.categoryHead[c], files.unsettled);
    }
    walk.chain(header.settledHead, files.settled);

    for (size_t at = 0; at + notices::noticeDiskSize <= snapshot.notices.size();
         at += notices::noticeDiskSize) {
        files.notices.push_back(notices::decodeNotice(snapshot.notices.data() + at));
    }
    return files;
}

}  // namespace report
