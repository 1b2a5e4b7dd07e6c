#include "wagering/create_bet.h"

#include "accounts/current_player.h"
#include "accounts/player_lines.h"
#include "accounts/player_picker.h"
#include "accounts/ui_support.h"
#include "bets/bet_buffer.h"
#include "bets/bet_dialogs.h"
#include "bets/bet_terms.h"
#include "bets/new_bet.h"
#include "bets/select_category.h"
#include "bets/wager_slots.h"
#include "wagering/bet_display.h"
#include "wagering/scan_filter.h"

namespace {

using bets::DateStamp;

// The Create a Bet dialog; false when cancelled. terms holds the accepted data.
bool runTermsDialog(BetDialogData& terms, const char* author, bool editing, const DateStamp& now,
                    const BetRecord* lockedOdds) {
    return runUntilAccepted(makeBetDialog(author), &terms,
                            [&] { return checkBetTerms(terms, editing, now, lockedOdds); });
}

// The Fixed Odds dialog, shown with the bet's odds when editing; false when cancelled.
bool runFixedOdds(const BetRecord& bet, bool editing, const BetRecord* lockedOdds, int& oddsFor,
                  int& oddsAgainst) {
    FixedOddsData data =
        editing ? fixedOddsOf(bet.oddsFor, bet.oddsAgainst) : fixedOddsFields(" 1", " 1");
    return runUntilAccepted(makeFixedOddsDialog(), &data, [&] {
        oddsFor = parseWholeNumber(data.forText, sizeof data.forText);
        oddsAgainst = parseWholeNumber(data.against, sizeof data.against);
        return checkFixedOdds(oddsFor, oddsAgainst, lockedOdds);
    });
}

// The Pool Size dialog; its accepted values go into bet. False when cancelled.
bool runPoolSize(BetRecord& bet, const BetRecord* lockedOdds) {
    const PoolSizeData shown = poolSizeOf(bet);
    PoolSizeData data = shown;
    return runUntilAccepted(makePoolSizeDialog(), &data,
                            [&] { return takePoolSize(data, shown, bet, lockedOdds); });
}

// The name behind "Author:": the logged-in player's for a new bet, the author's line else.
const char* authorText(const BetRecord& bet, bool editing) {
    if (!editing) return CurrentPlayer.name;
    const bool known = bet.author >= 0 && bet.author < kMaxPlayers && playerLines[bet.author];
    return known ? playerLines[bet.author] : "";
}

// Invites players until the picker is cancelled: each gets a reserved slot in the new bet
// (record number, in betBuffer) and an invitation notice with its start date.
void invitePlayers(int16_t number) {
    while (pickPlayer(pkInvitation, "Invitations") == cmOK) {
        const int id = playerIdOfLine(pickedLine);
        if (id < 0) continue;
        if (id == CurrentPlayer.id) {
            showError("You cannot invite yourself.");
            continue;
        }
        if (invitePlayer(number, static_cast<int16_t>(id)) != BetStatus::ok) return;
    }
}

// Confirms, stores and announces the new bet in betBuffer.
void confirmNewBet() {
    if ((displayBet(scPreview) & 0xFF) == cmCancel) return;
    if (storeNewBet(betBuffer) != BetStatus::ok) return;
    const int16_t number = betBuffer.number;
    invitePlayers(number);
    unlockBetRecord(number);
}

}  // namespace

int createBet(bool editing) {
    const BetRecord before = betBuffer;
    BetRecord bet{};
    if (editing) {
        bet = before;
    } else {
        const int k = selectCategory(true);
        if (k < 1) return 0;
        bet.author = CurrentPlayer.id;
        bet.category = static_cast<int16_t>(k - 1);
    }
    const int cancelled = editing ? cmCancel : 0;
    const DateStamp now = bets::nowStamp();
    bool wagersPlaced = false;
    if (editing && findRealWagers(before, wagersPlaced) != BetStatus::ok) return cancelled;
    const BetRecord* lockedOdds = wagersPlaced ? &before : nullptr;

    BetDialogData terms = editing ? termsOfBet(before) : newBetTerms(now);
    if (!runTermsDialog(terms, authorText(bet, editing), editing, now, lockedOdds)) {
        return cancelled;
    }
    int oddsFor = editing ? before.oddsFor : 1;
    int oddsAgainst = 1;
    if (terms.odds == bkFixed && !runFixedOdds(before, editing, lockedOdds, oddsFor, oddsAgainst)) {
        return cancelled;
    }
    if (pickPlayer(pkReferee, "Select a Referee") != cmOK) return cancelled;
    applyBetTerms(terms, oddsFor, oddsAgainst, static_cast<int16_t>(playerIdOfLine(pickedLine)),
                  bet);
    if (bet.kind == bkPool && !runPoolSize(bet, lockedOdds)) return cancelled;

    betBuffer = bet;
    if (editing) return cmOK;
    confirmNewBet();
    return 0;
}
