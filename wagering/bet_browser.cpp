#include "wagering/bet_browser.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "accounts/current_player.h"
#include "bets/bet_buffer.h"
#include "bets/bet_chains.h"
#include "bets/bet_store.h"
#include "bets/categories.h"
#include "bets/select_category.h"
#include "bets/wager_slots.h"
#include "common/commands.h"
#include "common/lists.h"
#include "platform/journal.h"
#include "platform/printf_text.h"
#include "platform/shared_file.h"
#include "platform/user_message.h"
#include "tui/message_box.h"
#include "wagering/bet_display.h"
#include "wagering/bet_read_ahead.h"
#include "wagering/create_bet.h"
#include "wagering/scan_rules.h"
#include "wagering/settlement.h"
#include "wagering/wager_list.h"
#include "wagering/wager_tally.h"
#include "wagering/wagers_window.h"

namespace {

constexpr int kShownBetWaitMs = 1000;

void warn(const std::string& text) {
    messageBox(text, mfWarning | mfOKButton);
}

// What read() reads, read between changes (under the reading lock), so that no link in it is
// half changed by a live writer; nullopt, said, when the lock cannot be had.
template <class Read>
auto betweenChanges(Read read) -> std::optional<decltype(read())> {
    const platform::ReadingLock lock;
    if (lock.result() != platform::LockResult::granted) {
        platform::showLockFailure(lock.result());
        return std::nullopt;
    }
    return read();
}

// A link read from the file: a record the file holds. The header read at the start of the chain
// may be older than a bet appended since, so a link beyond it is checked against a fresh one.
// nullopt when the lock for that read cannot be had (said).
std::optional<bool> linkInFile(int16_t link, BetFileHeader& header) {
    if (link > header.lastRecord) {
        const std::optional<BetFileHeader> fresh = betweenChanges(readBetHeader);
        if (!fresh) return std::nullopt;
        header = *fresh;
    }
    return link >= 1 && link <= header.lastRecord;
}

// Whether the bet in bytes would be shown: it passes the filter and the viewer may see it, for
// which the viewer's slots are looked for only where they decide. Damage found in the slots
// comes back in status, not shown yet.
bool wouldShow(ScanFilter filter, int category, const uint8_t* bytes, int16_t viewer,
               BetStatus& status) {
    const BetScanFields fields = decodeScanFields(bytes);
    if (!passesScanFilter(filter, fields, category, viewer)) return false;
    if (visibleWithoutSlot(filter, fields, viewer)) return true;
    bool holdsSlot = false;
    status =
        walkWagerSlotsUnreported(decodeBetRecord(bytes), [&](int, const WagerSlot& slot, int16_t) {
            holdsSlot = slot.player == viewer;
            return !holdsSlot;
        });
    return holdsSlot;
}

// The slot pass: the tally and the wager lines of every slot, in slot order. Whether the viewer
// holds a slot comes back in holdsSlot.
BetStatus passSlots(const BetRecord& bet, int16_t viewer, bool& holdsSlot) {
    resetTally(wagerTally, bet);
    const float ratio = oddsRatio(bet);
    const bool pool = bet.kind == bkPool;
    return walkWagerSlots(bet, [&](int index, const WagerSlot& slot, int16_t) {
        tallySlot(wagerTally, slot, ratio, pool, viewer);
        listWagerSlot(slot, ratio, pool, index);
        if (slot.player == viewer) holdsSlot = true;
        return true;
    });
}

void takeCategoryLine(int16_t category) {
    const char* line =
        category >= 0 && category < kMaxCategories ? categoryLines[category] : nullptr;
    std::memset(currentCategoryLine, 0, sizeof currentCategoryLine);
    if (line) std::strncpy(currentCategoryLine, line, 30);
}

// The display loop of bet e (locked, in betBuffer): Wagers and Edit show the bet again.
uint16_t showBet(ScanFilter filter, int16_t e, BetStatus& status) {
    for (;;) {
        const uint16_t command = displayBet(filter);
        if (command == cmNo) {
            if (createBet(true) != cmOK) continue;
            status = writeBackBet(e, betBuffer);
            if (status != BetStatus::ok) {
                reportLockFailure(status);
                return command;
            }
        } else if (command == cmYes) {
            showWagerList();
        } else {
            return command;
        }
    }
}

enum class Walk { goOn, endScan };

// One bet of the chain, locked: read and filtered again, passed over its slots, shown, booked
// and settled, and unlocked. next comes in as the link of the copy read ahead (0 without one)
// and goes out as the bet after it.
Walk visitBet(ScanFilter filter, int category, int16_t e, int16_t& next) {
    // Each bet shown is an action of its own: a wait given up at the last one does not make this
    // one's waits give up at once.
    platform::beginNextAction();
    const int16_t viewer = CurrentPlayer.id;
    const std::optional<BetRecord> read = betweenChanges([e] { return readBet(e); });
    if (!read) {
        unlockBetRecord(e);
        return Walk::endScan;
    }
    const BetRecord bet = *read;
    const BetScanFields fields = scanFieldsOf(bet);
    // A bet that left the chain while this station waited for it (settled at another station)
    // links into another chain; the copy's link still names the bet that followed it here.
    if (inScannedChain(filter, fields)) next = bet.nextLink;
    bool shown = passesScanFilter(filter, fields, category, viewer);
    if (shown) {
        bool holdsSlot = false;
        if (passSlots(bet, viewer, holdsSlot) != BetStatus::ok) {
            wagerList->freeAll();
            unlockBetRecord(e);
            return Walk::endScan;
        }
        shown = holdsSlot || visibleWithoutSlot(filter, fields, viewer);
    }
    if (!shown) {
        wagerList->freeAll();
        unlockBetRecord(e);
        return Walk::goOn;
    }

    takeCategoryLine(bet.category);
    betBuffer = bet;
    BetStatus status = BetStatus::ok;
    const uint16_t command = showBet(filter, e, status);
    wagerList->freeAll();
    if (command == cmCancel || status != BetStatus::ok) {
        unlockBetRecord(e);
        return Walk::endScan;
    }
    // Links change under record 0 while the bet is shown (a bet appended after it, its successor
    // settled); the record as it stands now names the next bet. A wager was booked on Next.
    const std::optional<BetRecord> now = betweenChanges([e] { return readBet(e); });
    if (!now) {
        unlockBetRecord(e);
        return Walk::endScan;
    }
    next = now->nextLink;
    if (filter == scReferee) {
        status = settleBet(e, displayData.refereeChoice,
                           PoolOutcome{displayData.selectedOutcome, winnersOnOutcome});
    }
    unlockBetRecord(e);
    return status == BetStatus::ok ? Walk::goOn : Walk::endScan;
}

// The chain of one category (or, for scSettled, the settled chain for that category). The bets
// are filtered on copies read ahead between changes (the read-ahead holds the write lock shared
// and is dropped before any message or record lock); a bet about to be shown is locked, read
// again and filtered again. A bet another station holds is reported and passed over by the link of
// its copy; without a copy (a share that refuses to read a locked range) the rest of the chain
// is passed over.
Walk walkCategory(ScanFilter filter, int category, BetReadAhead& ahead) {
    const std::optional<BetFileHeader> start = betweenChanges(readBetHeader);
    if (!start) return Walk::endScan;
    BetFileHeader header = *start;
    int16_t e = filter == scSettled ? header.settledHead : header.categoryHead[category];
    for (int steps = 0; e != 0; ++steps) {
        const std::optional<bool> inFile = linkInFile(e, header);
        if (!inFile) {
            ahead.drop();
            return Walk::endScan;
        }
        if (!*inFile || steps > header.lastRecord) {
            ahead.drop();
            reportDamage();
            return Walk::endScan;
        }
        const uint8_t* copy = ahead.record(e);
        if (!copy && ahead.lockResult() != platform::LockResult::granted) {
            platform::showLockFailure(ahead.lockResult());
            return Walk::endScan;
        }
        const int16_t copyNext = copy ? decodeScanFields(copy).nextLink : 0;
        if (!copy && betFile().size() < static_cast<long>(betRecordOffset(e + 1))) {
            ahead.drop();
            reportDamage();  // a header that names records the file does not hold
            return Walk::endScan;
        }
        if (copy) {
            BetStatus status = BetStatus::ok;
            const bool show = wouldShow(filter, category, copy, CurrentPlayer.id, status);
            if (status != BetStatus::ok) {
                ahead.drop();
                reportSlotDamage(status);
                return Walk::endScan;
            }
            if (!show) {
                e = copyNext;
                continue;
            }
        }
        ahead.drop();
        const platform::LockResult lock = lockBetRecordFor(e, kShownBetWaitMs);
        if (lock == platform::LockResult::lost) {
            reportLockFailure(BetStatus::lockLost);
            return Walk::endScan;
        }
        if (lock == platform::LockResult::busy) {
            warn(platform::printfText("Bet #%d is in use at another station.", e));
            if (!copy) return Walk::goOn;
            e = copyNext;
            continue;
        }
        int16_t next = copyNext;
        if (visitBet(filter, category, e, next) == Walk::endScan) return Walk::endScan;
        e = next;
    }
    return Walk::goOn;
}

}  // namespace

void browseBets(ScanFilter filter) {
    const int chosen = selectCategory(false);
    if (chosen < 0) return;
    // A change that a station left half done when it died is undone before the scan reads.
    const platform::LockResult recovered = platform::recoverJournal();
    if (recovered != platform::LockResult::granted) {
        platform::showLockFailure(recovered);
        return;
    }
    int first = chosen - 1;
    int last = chosen - 1;
    if (chosen == 0) {
        // Every category this station knows: those created elsewhere since its login come with
        // the next login, as their names do.
        first = 0;
        last = std::clamp(stationCategoryCount, 0, kMaxCategories) - 1;
    }
    BetReadAhead ahead;
    for (int category = first; category <= last; ++category) {
        if (walkCategory(filter, category, ahead) == Walk::endScan) return;
    }
    ahead.drop();
    warn("No more bets in this category.");
}
