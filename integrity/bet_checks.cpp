/*
 * Checks the bet file by following its links from the header: the category chains first, then the
 * settled chain. Each bet reached has its place in the chain, its fields and its slots checked,
 * and the slot check follows the bet's own continuation chain. The walks share one table of marks,
 * a mark for each record, which exposes loops and shared records and keeps every walk finite.
 * Faults become findings in the report, while the stakes found are gathered by player for the
 * later money check.
 */
#include "integrity/bet_checks.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "bets/bet_file.h"
#include "bets/bet_record.h"
#include "integrity/snapshot.h"

namespace check {

namespace {

// A bet's own slots and those of its continuation chain that slotCount covers are checked;
// past this many faults a bet gets one line for the rest.
constexpr int kSlotFaultsShown = 5;
// The least stake for one slot of a pool, which such a bet keeps in totalAgainst.
constexpr float kSmallestPoolStake = 0.01f;

// Which walk reached a record first.
struct Reach {
    enum Kind : uint8_t { none, category, settled, continuation } kind = none;
    int16_t which = 0;  // the category, or the bet of a continuation chain
    // Equality tells a loop from a crossing: a walk that meets its own mark has come round, while
    // another walk's mark means two chains share the record.
    bool operator==(const Reach&) const = default;
};

std::string describe(const Reach& reach) {
    switch (reach.kind) {
        case Reach::category:
            return "the chain of category " + std::to_string(reach.which);
        case Reach::settled:
            return "the settled chain";
        case Reach::continuation:
            return "the continuation chain of bet #" + std::to_string(reach.which);
        case Reach::none:
            break;
    }
    return "nothing";
}

std::string betName(int record) {
    return "bet #" + std::to_string(record);
}

// Where a followed link was read. It is named only when a finding needs it: the walks pass tens
// of thousands of sound links.
struct LinkSource {
    enum Kind { categoryHead, settledHead, bet, firstContinuation, continuation } kind;
    int which = 0;   // the category, or the bet
    int record = 0;  // the continuation record
};

std::string describe(const LinkSource& source) {
    switch (source.kind) {
        case LinkSource::categoryHead:
            return "categoryHead[" + std::to_string(source.which) + "]";
        case LinkSource::settledHead:
            return "settledHead";
        case LinkSource::bet:
            return betName(source.which);
        case LinkSource::firstContinuation:
            return betName(source.which) + " (firstContinuation)";
        case LinkSource::continuation:
            break;
    }
    return "continuation record " + std::to_string(source.record) + " of bet #" +
           std::to_string(source.which);
}

// Serves a single run: run() sets the limits and the table of marks from the header, and the walks
// rely on them.
class BetFileCheck {
public:
    BetFileCheck(std::span<const uint8_t> bytes, const Players& players, Stakes& stakes,
                 Report& report)
        : bytes_(bytes),
          players_(players),
          stakes_(stakes),
          report_(report),
          bets_(report, kBetsFile) {}

    int run();

private:
    struct ChainEnd {
        int last;    // the last bet reached, 0 for an empty chain
        bool whole;  // the walk ended at a link of 0, not at a fault
        int bets;    // bets reached
    };

    std::span<const uint8_t> bytes_;
    const Players& players_;
    Stakes& stakes_;
    Report& report_;
    FileFindings bets_;
    BetFileHeader header_{};
    int last_ = 0;        // lastRecord, 0 when negative
    int held_ = 0;        // whole records in the file
    int categories_ = 0;  // categoryCount within 0..64
    // One mark for each record number from 0 to last_, so a link may index it once followable has
    // accepted it.
    std::vector<Reach> reached_;

    // n must be below held_, or the pointer leads past the file's bytes; record 0 is the header.
    const uint8_t* record(int n) const {
        return bytes_.data() + static_cast<size_t>(n) * kBetRecordSize;
    }
    bool followable(int link, const LinkSource& from);
    bool enter(int link, const Reach& walk, const LinkSource& from);
    ChainEnd walkBets(const Reach& walk, int head, const LinkSource& headSource);
    void checkPlace(const Reach& walk, int n, int prev, const BetRecord& bet);
    void checkFields(int n, const BetRecord& bet, bool settled);
    // A bet's stakes are open while it is in a category chain; a settlement moves it to the
    // settled chain before it books any slot.
    void checkSlots(int n, const BetRecord& bet, bool open);
    void countState(uint8_t state);
};

int BetFileCheck::run() {
    // Without a whole header there is nothing to walk. The result 0 then makes the category check
    // expect an empty file.
    if (bytes_.size() < kBetRecordSize) {
        bets_("bets-short", "%zu bytes, shorter than the %zu-byte header", bytes_.size(),
              kBetRecordSize);
        return 0;
    }
    header_ = decodeBetFileHeader(bytes_.data());
    // The division drops a partial record at the end, so no link can lead into it.
    held_ = static_cast<int>(bytes_.size() / kBetRecordSize);
    last_ = header_.lastRecord;
    if (last_ < 0) {
        bets_("last-record", "lastRecord %d is negative", last_);
        // With last_ at 0, every link other than 0 is reported as out of range.
        last_ = 0;
    } else if (bytes_.size() != static_cast<size_t>(last_ + 1) * kBetRecordSize) {
        bets_("bets-size", "%zu bytes, not the lastRecord + 1 = %d records of %zu bytes",
              bytes_.size(), last_ + 1, kBetRecordSize);
    }
    categories_ = header_.categoryCount;
    if (categories_ < 0 || categories_ > kMaxCategories) {
        bets_("category-count", "categoryCount %d is outside 0..%d", categories_, kMaxCategories);
        categories_ = std::clamp(categories_, 0, kMaxCategories);
    }
    report_.categories = categories_;
    // Sized after last_ has been corrected, since a negative count would give a huge size.
    reached_.assign(static_cast<size_t>(last_) + 1, Reach{});

    int unsettled = 0;
    // Visits every head in the header, even those beyond categoryCount, so bets hanging on an
    // unused category are still checked, marked and counted.
    for (int c = 0; c < kMaxCategories; ++c) {
        const int head = header_.categoryHead[c];
        const int tail = header_.categoryTail[c];
        if (c >= categories_ && (head != 0 || tail != 0)) {
            bets_("unused-category", "category %d does not exist, but its head is %d and tail %d",
                  c, head, tail);
        }
        const ChainEnd end = walkBets({Reach::category, static_cast<int16_t>(c)}, head,
                                      {LinkSource::categoryHead, c});
        // Bets reached before a fault count too, so a broken chain can also bring an
        // unsettled-count finding.
        unsettled += end.bets;
        // After a fault, end.last is merely the last bet reached, so the tail is compared only
        // when the walk came to a proper end. For an empty chain the tail must be 0.
        if (end.whole && tail != end.last) {
            bets_("chain-tail", "categoryTail[%d] is %d, but the chain ends at %s", c, tail,
                  end.last == 0 ? "its head (empty)" : betName(end.last).c_str());
        }
    }
    // With a head of 0 the settled tail is not looked at, unlike the tail of an empty category
    // chain.
    if (header_.settledHead != 0) {
        const ChainEnd end = walkBets({Reach::settled, 0}, header_.settledHead,
                                      {LinkSource::settledHead});
        if (end.whole && header_.settledTail != end.last) {
            bets_("chain-tail", "settledTail is %d, but the settled chain ends at %s",
                  header_.settledTail, betName(end.last).c_str());
        }
    }
    if (header_.unsettledCount != unsettled) {
        bets_("unsettled-count", "unsettledCount %d, but the category chains hold %d bets",
              header_.unsettledCount, unsettled);
    }
    // Returns the header's own value, not the clamped one, so that the category file is measured
    // against what the header says.
    return header_.categoryCount;
}

// Tests a link against both limits because they can differ in a file cut short: with lastRecord 9
// but six whole records, link 7 passes the first test and fails the second. Passing both makes
// record(link) and reached_[link] valid.
bool BetFileCheck::followable(int link, const LinkSource& from) {
    if (link < 1 || link > last_) {
        bets_("link-range", "%s links to record %d, outside 1..lastRecord %d",
              describe(from).c_str(), link, last_);
        return false;
    }
    if (link >= held_) {
        bets_("link-past-end", "%s links to record %d, past the end of the file (%d records)",
              describe(from).c_str(), link, held_);
        return false;
    }
    return true;
}

// Marks link as reached by walk; false, with the finding, when it cannot be or was before.
bool BetFileCheck::enter(int link, const Reach& walk, const LinkSource& from) {
    if (!followable(link, from)) return false;
    Reach& reach = reached_[link];
    // Must come before the test for any earlier mark, which would report a loop as a record
    // reached twice.
    if (reach == walk) {
        bets_("chain-loop", "%s comes back to record %d from %s", describe(walk).c_str(), link,
              describe(from).c_str());
        return false;
    }
    if (reach.kind != Reach::none) {
        bets_("reached-twice", "record %d is reached from %s and from %s", link,
              describe(reach).c_str(), describe(walk).c_str());
        return false;
    }
    // Since a marked record is refused from now on, even links that form a circle end after
    // finitely many steps.
    reach = walk;
    return true;
}

// Follows nextLink from head until 0 or a faulty link. With head 3, bet 3 linking to 7 and bet 7
// linking to 0, the result is last 7, whole, two bets.
BetFileCheck::ChainEnd BetFileCheck::walkBets(const Reach& walk, int head,
                                              const LinkSource& headSource) {
    int prev = 0;
    int reached = 0;
    LinkSource from = headSource;
    BetRecord bet{};  // dates and text stay zero: the proposition is checked in the file's bytes
    for (int n = head; n != 0; ++reached) {
        // A refused link ends the walk, as nothing behind it can be relied on; prev is still the
        // last bet that was accepted.
        if (!enter(n, walk, from)) return {prev, false, reached};
        decodeBetFields(record(n), bet);
        // Taken from the bet's state, whereas checkSlots goes by the chain; the two can disagree,
        // which checkPlace reports.
        const bool settled = betState(bet) == bsSettled;
        countState(betState(bet));
        checkPlace(walk, n, prev, bet);
        checkFields(n, bet, settled);
        checkSlots(n, bet, walk.kind == Reach::category);
        prev = n;
        // Names bet n as the source of the next link, so it has to be set before n moves on.
        from = {LinkSource::bet, n};
        n = bet.nextLink;
    }
    return {prev, true, reached};
}

// What the chain that reached bet n says about it.
void BetFileCheck::checkPlace(const Reach& walk, int n, int prev, const BetRecord& bet) {
    if (bet.number != n) bets_("bet-number", "record %d holds bet number %d", n, bet.number);
    // On the settled chain only the number and the state are compared; prevLink and category are
    // held to the chain just for category walks.
    if (walk.kind == Reach::settled) {
        if (betState(bet) != bsSettled) {
            bets_("bet-state", "bet #%d on the settled chain is not settled (state %d)", n,
                  betState(bet));
        }
        return;
    }
    if (bet.prevLink != prev) {
        bets_("prev-link", "bet #%d: prevLink %d, expected %d", n, bet.prevLink, prev);
    }
    if (bet.category != walk.which) {
        bets_("bet-category", "bet #%d in the chain of category %d carries category %d", n,
              walk.which, bet.category);
    }
    if (betState(bet) == bsSettled) {
        bets_("bet-state", "bet #%d in the chain of category %d is settled", n, walk.which);
    }
}

void BetFileCheck::checkFields(int n, const BetRecord& bet, bool settled) {
    const uint8_t state = betState(bet);
    if (state != bsPending && state != bsOpen && state != bsClosed && state != bsSettled) {
        bets_("bet-field", "bet #%d: state %d is no bet state", n, state);
    }
    if (bet.kind < bkEven || bet.kind > bkPool) {
        bets_("bet-field", "bet #%d: kind %d is outside 0..3", n, bet.kind);
    }
    if (bet.category < 0 || bet.category >= categories_) {
        bets_("bet-field", "bet #%d: category %d does not exist", n, bet.category);
    }
    if (!players_.known(bet.author)) {
        bets_("bet-field", "bet #%d: author %d is no known player", n, bet.author);
    }
    if (!players_.known(bet.referee)) {
        bets_("bet-field", "bet #%d: referee %d is no known player", n, bet.referee);
    }
    // A settled bet needs a result from brTrue to brCanceled, an unsettled one exactly brNone. The
    // text completes the article too: "a" with " settled", or "a" with "n unsettled".
    if (settled ? (bet.result < brTrue || bet.result > brCanceled) : bet.result != brNone) {
        bets_("bet-field", "bet #%d: result %d on a%s bet", n, bet.result,
              settled ? " settled" : "n unsettled");
    }
    // A pool uses the odds and total fields in its own way: oddsFor is the number of outcomes, and
    // totalAgainst is the stake of each slot that has picked one.
    if (bet.kind == bkPool) {
        if (bet.oddsFor < 2 || bet.oddsFor > kMaxPoolOutcomes) {
            bets_("bet-field", "bet #%d: a pool of %d outcomes, outside 2..%d", n, bet.oddsFor,
                  kMaxPoolOutcomes);
        }
        if (settled ? (bet.oddsAgainst < 0 || bet.oddsAgainst > bet.oddsFor)
                    : bet.oddsAgainst != 1) {
            bets_("bet-field", "bet #%d: oddsAgainst %d of a%s pool", n, bet.oddsAgainst,
                  settled ? " settled" : "n unsettled");
        }
        // Written as a negated comparison so that a NaN, which compares false with everything, is
        // reported as well.
        if (!(bet.totalAgainst >= kSmallestPoolStake)) {
            bets_("bet-field", "bet #%d: the pool's stake %g is below %.2f", n, bet.totalAgainst,
                  kSmallestPoolStake);
        }
    } else if (bet.kind == bkFixed ? (bet.oddsFor < 1 || bet.oddsAgainst < 1)
                                   : (bet.oddsFor != 1 || bet.oddsAgainst != 1)) {
        bets_("bet-field", "bet #%d: odds %d to %d for kind %d", n, bet.oddsFor, bet.oddsAgainst,
              bet.kind);
    }
    if (!std::isfinite(bet.totalFor) || !std::isfinite(bet.totalAgainst)) {
        bets_("bet-field", "bet #%d: a total is not a finite number", n);
    }
    if (bet.slotCount < 0) bets_("bet-field", "bet #%d: slotCount %d", n, bet.slotCount);
    // A proposition of 128 characters ends in the first reserved byte.
    const uint8_t* text = record(n) + offsetof(BetRecord, proposition);
    // Searches the file's bytes, because the decoded bet leaves its text empty, and looks no
    // further than the one extra byte.
    if (!std::memchr(text, '\0', kPropositionSize + 1)) {
        bets_("bet-field", "bet #%d: the proposition has no end within %zu bytes", n,
              kPropositionSize + 1);
    }
}

// Walks bet n's continuation chain, checks the slots that slotCount covers and gathers their
// stakes.
void BetFileCheck::checkSlots(int n, const BetRecord& bet, bool open) {
    // A negative slotCount, already reported by checkFields, is treated as no slots.
    const int slotCount = std::max<int>(bet.slotCount, 0);
    // Rounds up: one slot more than kSlotsInBet needs one continuation record, and
    // kSlotsPerContinuation + 1 more need two.
    const int needed =
        slotCount > kSlotsInBet
            ? (slotCount - kSlotsInBet + kSlotsPerContinuation - 1) / kSlotsPerContinuation
            : 0;
    const Reach walk{Reach::continuation, static_cast<int16_t>(n)};
    std::vector<ContinuationRecord> chain;
    int prev = n;
    LinkSource from{LinkSource::firstContinuation, n};
    // Stops at 0 or at the first link that enter refuses. Records beyond the needed number are
    // still followed, marked and counted, so a chain that is too long is not cut off here.
    for (int c = bet.firstContinuation; c != 0 && enter(c, walk, from);) {
        const ContinuationRecord continuation = decodeContinuationRecord(record(c));
        if (continuation.prevLink != prev) {
            bets_("prev-link", "continuation record %d of bet #%d: prevLink %d, expected %d", c, n,
                  continuation.prevLink, prev);
        }
        chain.push_back(continuation);
        prev = c;
        from = {LinkSource::continuation, n, c};
        c = continuation.nextLink;
    }
    report_.continuationRecords += static_cast<int>(chain.size());
    if (static_cast<int>(chain.size()) < needed) {
        bets_("continuation-short",
              "bet #%d: slotCount %d needs %d continuation records, its chain holds %zu", n,
              slotCount, needed, chain.size());
    }

    // Limits the loop to slots that are really at hand. If the chain is too short, the slots
    // missing from it are left out, and chain[place.continuation] stays within the vector.
    const int usable = std::min<int>(
        slotCount, kSlotsInBet + kSlotsPerContinuation * static_cast<int>(chain.size()));
    report_.slots += usable;
    const bool pool = bet.kind == bkPool;
    int faults = 0;
    // Counts a fault on each call, shown or not, so it must be called exactly once for each fault;
    // the line for the rest depends on that count.
    auto shown = [&faults] { return ++faults <= kSlotFaultsShown; };
    for (int i = 0; i < usable; ++i) {
        const SlotPlace place = slotPlace(i);
        // A negative continuation means that slot i lies in the bet record itself.
        const WagerSlot& slot =
            place.continuation < 0 ? bet.slots[i] : chain[place.continuation].slots[place.slot];
        if (!players_.known(slot.player)) {
            if (shown()) {
                bets_("slot-player", "bet #%d: slot %d: unknown player %d", n, i, slot.player);
            }
            // An unknown player has no entry in stakes_, so the slot must be left before it is
            // used as an index.
            continue;
        }
        if (!std::isfinite(slot.amount)) {
            if (shown()) {
                bets_("slot-amount", "bet #%d: slot %d: the amount is not a finite number", n, i);
            }
            continue;
        }
        // shown() stands last so that it runs, and counts, only for an outcome out of range. An
        // amount of 0 is accepted in a pool and carries no stake. A bad outcome is reported, but
        // its stake is still gathered below.
        if (pool && slot.amount != 0 && !(slot.amount >= 1 && slot.amount <= bet.oddsFor) &&
            shown()) {
            bets_("slot-outcome", "bet #%d: slot %d: outcome %g is outside 1..%d", n, i,
                  slot.amount, bet.oddsFor);
        }
        // In a pool the amount names the outcome, so the stake is the bet's totalAgainst. For
        // other kinds the amount is the stake and its sign is dropped: -25 gives 25.
        const double stake = pool ? (slot.amount != 0 ? bet.totalAgainst : 0.0)
                                  : std::fabs(static_cast<double>(slot.amount));
        // A pool's totalAgainst can itself be infinite or NaN; leaving it out keeps the player's
        // sums finite.
        if (stake == 0 || !std::isfinite(stake)) continue;
        PlayerStakes& player = stakes_[slot.player];
        if (open) {
            player.open += stake;
            // Comparing with the last entry is enough to list a bet once, because its slots are
            // handled in one go. Two slots of 10 and 15 on bet 4 add 25 to open and a single 4 to
            // openBets.
            if (player.openBets.empty() || player.openBets.back() != n) {
                player.openBets.push_back(n);
            }
        } else {
            if (player.settled.empty() || player.settled.back().bet != n) {
                player.settled.push_back({n, {}});
            }
            // Settled stakes are kept one by one under their bet, not summed as the open ones are.
            player.settled.back().stakes.push_back(stake);
        }
    }
    if (faults > kSlotFaultsShown) {
        bets_("slot-more", "bet #%d: %d more slots with faults", n, faults - kSlotFaultsShown);
    }
}

void BetFileCheck::countState(uint8_t state) {
    BetCounts& bets = report_.bets;
    // A state outside the four is counted nowhere; checkFields reports it.
    int* count = state == bsPending   ? &bets.pending
                 : state == bsOpen    ? &bets.open
                 : state == bsClosed  ? &bets.closed
                 : state == bsSettled ? &bets.settled
                                      : nullptr;
    if (count) ++*count;
}

}  // namespace

int checkBets(std::span<const uint8_t> bytes, const Players& players, Stakes& stakes,
              Report& report) {
    // Gives every known player an empty entry before the walk, which lets checkSlots index by
    // player number.
    stakes.assign(players.count(), PlayerStakes{});
    return BetFileCheck(bytes, players, stakes, report).run();
}

}  // namespace check
