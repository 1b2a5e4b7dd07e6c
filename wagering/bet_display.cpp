#include "wagering/bet_display.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "accounts/current_player.h"
#include "accounts/player_lines.h"
#include "bets/bet_buffer.h"
#include "bets/categories.h"
#include "common/commands.h"
#include "common/date_stamp.h"
#include "platform/system.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/collection.h"
#include "tui/dialog.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/message_box.h"
#include "tui/program.h"
#include "tui/scroll_bar.h"
#include "tui/static_text.h"
#include "wagering/bet_display_texts.h"
#include "wagering/bet_state.h"
#include "wagering/wager_area.h"
#include "wagering/wager_booking.h"
#include "wagering/wager_step.h"
#include "wagering/wager_tally.h"

DisplayData displayData{};
uint16_t winnersOnOutcome = 0;

namespace {

constexpr int kCannotCreate = 254;
constexpr int kAmountSize = sizeof(DisplayData::amountFor);

// The single-line frame that a framed view has around it, one cell outside its bounds. Where
// its bottom line would fall on the dialog's own frame, the dialog's frame serves instead.
class TFrameAround : public TView {
public:
    TFrameAround(const TRect& framed, const TDialog* dialog)
        : TView(TRect(framed.a.x - 1, framed.a.y - 1, framed.b.x + 1,
                      std::min(framed.b.y + 1, dialog->size.y - 1))),
          bottomLine(size.y == framed.b.y - framed.a.y + 2) {}

    void draw() override {
        const uint8_t color = getColor(1);
        TDrawBuffer b;
        for (int y = 0; y < size.y; ++y) {
            const bool top = y == 0;
            const bool bottom = bottomLine && y == size.y - 1;
            b.moveChar(0, top || bottom ? '\xC4' : ' ', color, size.x);
            b.putChar(0, top ? '\xDA' : bottom ? '\xC0' : '\xB3');
            b.putChar(size.x - 1, top ? '\xBF' : bottom ? '\xD9' : '\xB3');
            writeLine(0, y, size.x, 1, b);
        }
    }
    const TPalette& getPalette() const override {
        static const TPalette palette{dpStaticText};
        return palette;
    }

private:
    bool bottomLine;
};

// A view that carries data keeps its place in the record and in the Tab order when it is
// hidden; it just takes no focus.
void insertShownIf(TDialog* d, TView* view, bool shown) {
    if (!shown) view->state &= ~sfVisible;
    d->insert(view);
}

// A framed view, with its frame while it is shown.
void insertFramed(TDialog* d, TView* view, bool shown = true) {
    if (shown) d->insert(new TFrameAround(view->getBounds(), d));
    insertShownIf(d, view, shown);
}

void insertText(TDialog* d, const TRect& r, const std::string& text) {
    d->insert(new TStaticText(r, text));
}

// The controls of one display, for the loop and the focus.
struct DisplayViews {
    TDialog* dialog = nullptr;
    TListBox* slotList = nullptr;
    TInputLine* amountFor = nullptr;
    TRadioButtons* refereeChoice = nullptr;
    TButton* next = nullptr;
};

// What the display offers in a mode, decided before any view is made.
struct DisplayPlan {
    ScanFilter mode;
    bool canWager;
    bool pool;
    bool slotListShown;
    bool refereeControls;
};

// Rows S .. S + 2: the amount lines (shown only while wagers may be placed), the viewer's
// positions as their labels and the coverage offers between them. A pool has only the two
// amount lines, always hidden: its choice is made in the slot list.
TInputLine* insertWagerArea(TDialog* d, const DisplayPlan& plan, int s) {
    auto* amountFor = new TInputLine(TRect(68, s, 76, s + 1), kAmountSize);
    auto* amountAgainst = new TInputLine(TRect(68, s + 2, 76, s + 3), kAmountSize);
    if (plan.pool) {
        insertShownIf(d, amountFor, false);
        insertShownIf(d, amountAgainst, false);
        return amountFor;
    }
    const WagerAreaTexts area = wagerAreaTexts(betBuffer, wagerTally, CurrentPlayer.freeFunds);
    insertFramed(d, amountFor, plan.canWager);
    d->insert(new TLabel(TRect(3, s, 64, s + 1), area.positionFor, amountFor));
    if (area.forOffer > 0) insertText(d, TRect(4, s + 1, 64, s + 2), area.forOfferText);
    insertFramed(d, amountAgainst, plan.canWager);
    if (area.againstOffer > 0) insertText(d, TRect(4, s + 1, 64, s + 2), area.againstOfferText);
    d->insert(new TLabel(TRect(3, s + 2, 64, s + 3), area.positionAgainst, amountAgainst));
    return amountFor;
}

// The slot list's lines: " NO BET", then one per outcome with its number of wagers.
TCollection* makeSlotLines(const BetRecord& bet) {
    auto* lines = new TSortedStringCollection(bet.oddsFor + 1, 1);
    lines->insert(newStr(kNoBetLine));
    const int outcomes = std::min<int>(bet.oddsFor, kMaxPoolOutcomes);
    for (int k = 1; k <= outcomes; ++k) {
        lines->insert(newStr(slotLine(k, outcomes, wagerTally.outcomeBets[k - 1]).c_str()));
    }
    return lines;
}

DisplayViews makeDisplay(const DisplayPlan& plan) {
    const BetRecord& bet = betBuffer;
    DisplayViews v;
    auto* d = new TDialog(TRect(1, 1, 79, 23), "Display a Bet");
    v.dialog = d;
    d->helpCtx = hcNextBet;

    insertText(d, TRect(4, 1, 74, 2),
               betHeading(bet, categoryName(currentCategoryLine), shownPlayerLine(bet.author)));
    insertText(d, TRect(4, 3, 74, 4), wagerPeriodText(bet));
    insertText(d, TRect(4, 4, 74, 5), settlementText(bet, shownPlayerLine(bet.referee)));
    insertText(d, TRect(4, 5, 74, 6), outcomeIntroText(bet));
    const std::string proposition(bet.proposition, strnlen(bet.proposition, kPropositionSize));
    insertFramed(d, new TStaticText(TRect(4, 7, 64, 11), proposition));
    if (betState(bet) == bsClosed) insertText(d, TRect(30, 11, 36, 12), "Closed");
    if (betState(bet) == bsSettled) {
        const std::string settled = settledText(bet);
        insertText(d, TRect(24, 11, 24 + static_cast<int>(settled.size()), 12), settled);
    }

    // Each sentence has two rows; the next one covers the second.
    int row = 12;
    for (const std::string& sentence : oddsSentences(bet)) {
        insertText(d, TRect(4, row, 64, row + 2), sentence);
        ++row;
    }
    ++row;
    for (const std::string& sentence : totalsSentences(bet, wagerTally.reservedSlots)) {
        insertText(d, TRect(4, row, 64, row + 2), sentence);
        ++row;
    }
    const int s = row;

    TScrollBar* bar = d->standardScrollBar(sbVertical | sbHandleKeyboard);
    v.slotList = new TListBox(TRect(53, s - 3, 64, s + 4), 1, bar);
    insertShownIf(d, v.slotList, plan.slotListShown);
    if (plan.slotListShown) insertText(d, TRect(54, s - 4, 64, s - 3), "Slot #Bets");
    if (!plan.pool && plan.canWager) insertText(d, TRect(68, 14, 77, 15), "Lay Bets");
    v.amountFor = insertWagerArea(d, plan, s);
    v.refereeChoice =
        new TRadioButtons(TRect(65, 16, 76, 20), {"~S~kip", "~T~rue", "~F~alse", "~C~ancel"});
    insertShownIf(d, v.refereeChoice, plan.refereeControls);
    if (plan.refereeControls)
        d->insert(new TButton(TRect(67, 13, 76, 15), "~E~dit", cmNo, bfNormal));
    if (plan.mode == scPreview) {
        d->insert(new TButton(TRect(67, 13, 76, 15), "~C~ancel", cmCancel, bfNormal));
    }
    if (bet.slotCount > 0 && (CurrentPlayer.id == 0 || !(bet.flags & boSecret))) {
        d->insert(new TButton(TRect(67, 7, 76, 9), "~W~agers", cmYes, bfNormal));
    }
    v.next = new TButton(TRect(67, 10, 76, 12), "~N~ext", cmOK, bfDefault);
    d->insert(v.next);
    return v;
}

// The focus starts on the first input control shown, else on Next, so that Enter does what the
// status line says and never presses Cancel or Wagers by surprise.
void focusFirstInput(const DisplayViews& v) {
    for (TView* view : {static_cast<TView*>(v.slotList), static_cast<TView*>(v.amountFor),
                        static_cast<TView*>(v.refereeChoice), static_cast<TView*>(v.next)}) {
        if (view->getState(sfVisible)) {
            view->select();
            return;
        }
    }
}

}  // namespace

uint16_t displayBet(ScanFilter mode) {
    displayData = {};
    winnersOnOutcome = 0;
    DisplayPlan plan{};
    plan.mode = mode;
    plan.canWager = raiseStateByDates(betBuffer, bets::nowStamp());
    if (mode == scPreview) {
        wagerTally.reservedSlots = 0;
        wagerTally.viewerFor = wagerTally.viewerUncoveredFor = 0;
        wagerTally.viewerAgainst = wagerTally.viewerUncoveredAgainst = 0;
    }
    if (mode == scPreview || mode == scSettled || mode == scReferee) plan.canWager = false;
    plan.pool = betBuffer.kind == bkPool;
    plan.slotListShown = plan.pool && (plan.canWager || mode == scReferee);
    plan.refereeControls = mode == scReferee;

    DisplayViews v = makeDisplay(plan);
    if (!TProgram::application->validView(v.dialog)) platform::exitProgram(kCannotCreate);
    focusFirstInput(v);
    TCollection* slotLines = nullptr;
    if (plan.slotListShown) {
        slotLines = makeSlotLines(betBuffer);
        displayData.slotItems = slotLines;
    }
    v.dialog->setData(&displayData);

    uint16_t result;
    for (;;) {
        result = TProgram::application->execView(v.dialog);
        if (result != cmOK) break;
        v.dialog->getData(&displayData);
        const uint16_t outcome = displayData.selectedOutcome;
        if (plan.slotListShown && outcome >= 1 && outcome <= kMaxPoolOutcomes) {
            winnersOnOutcome = wagerTally.outcomeBets[outcome - 1];
        } else {
            winnersOnOutcome = 0;
        }
        if (!plan.canWager) break;
        const PlacedWager placed = placeWager(betBuffer.number, [&](float freeFunds) {
            return plan.pool ? decidePoolWager(betBuffer, wagerTally, outcome, freeFunds)
                             : decideWager(betBuffer, displayData.amountFor,
                                           displayData.amountAgainst, freeFunds);
        });
        if (placed.decision.verdict == WagerVerdict::rejected) {
            messageBox(placed.decision.message, mfError | mfOKButton);
            continue;
        }
        // A booking that failed has said why; the scan ends as after Cancel.
        if (placed.status != BetStatus::ok) result = cmCancel;
        if (placed.decision.verdict == WagerVerdict::accepted && placed.status == BetStatus::ok) {
            result = cmWagerPlaced;
        }
        break;
    }
    destroy(v.dialog);
    delete slotLines;
    displayData.slotItems = nullptr;
    return result;
}
