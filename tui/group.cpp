/*
 * Holds an ordered list of views and passes drawing, state, events and data on to them. An event
 * enters through handleEvent, which sets phase and picks the views that see it; execute repeats
 * this until endState is set and valid agrees. Focus runs through current, which setCurrent
 * changes, so the old view is told before the new one. execView puts a modal loop on top of this
 * and restores the earlier current view, options and commands afterwards. Handlers may change the
 * list, so most walks go through forEach.
 */
#include "tui/group.h"

#include <algorithm>
#include <climits>

namespace {
// The limits are halved so that arithmetic on them stays within int: the width is 1073741823 +
// 1073741824, exactly INT_MAX.
const TRect noClip(INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2);
}

TGroup::TGroup(const TRect& bounds) : TView(bounds), clip(noClip), layoutSize(size) {
    options |= ofSelectable;
    eventMask = 0xFFFF;
}

// Deletes the views only after emptying the list and clearing each owner, so code that runs during
// a delete finds no freed view here and no way back to a half-destroyed group.
TGroup::~TGroup() {
    std::vector<TView*> list;
    list.swap(subviews);
    current = nullptr;
    for (TView* p : list) {
        p->owner = nullptr;
        delete p;
    }
}

int TGroup::indexOf(const TView* p) const {
    auto it = std::find(subviews.begin(), subviews.end(), p);
    return it == subviews.end() ? -1 : static_cast<int>(it - subviews.begin());
}

void TGroup::insert(TView* p) {
    insertBefore(p, nullptr);
}

// A null view, or one that already has an owner, is ignored. A target that is not in this group
// counts as none, and the view goes to the front.
void TGroup::insertBefore(TView* p, TView* target) {
    if (!p || p->owner) return;
    // Centring uses the sizes at insertion: a view 30 wide in a group 80 wide gets x = 25.
    if (p->options & ofCenterX) p->origin.x = (size.x - p->size.x) / 2;
    if (p->options & ofCenterY) p->origin.y = (size.y - p->size.y) / 2;
    uint16_t saveState = p->state;
    // The view joins the list hidden. show() below then makes it visible once its owner and its
    // place in the order are set.
    p->state &= ~(sfVisible | sfExposed);
    int at = target ? indexOf(target) : -1;
    if (at < 0)
        subviews.push_back(p);
    else
        subviews.insert(subviews.begin() + at, p);
    p->owner = this;
    if (saveState & sfVisible) p->show();
    if (saveState & sfActive) p->setState(sfActive, true);
    // Must follow show(), because canFocus refuses a view without sfVisible.
    if (at < 0 && (p->options & ofTopSelect) && canFocus(p)) setCurrent(p, normalSelect);
}

// Takes p out without deleting it, so the caller owns it afterwards.
void TGroup::remove(TView* p) {
    if (indexOf(p) < 0) return;
    uint16_t saveState = p->state;
    p->hide();
    // Looked up again because hide() may have changed the list.
    int i = indexOf(p);
    if (i >= 0) subviews.erase(subviews.begin() + i);
    p->owner = nullptr;
    if (current == p) {
        // Cleared first so that setCurrent, called through resetCurrent, no longer treats p as the
        // old view. Its focus and selection are therefore taken away by hand here.
        current = nullptr;
        if (p->state & sfFocused) p->setState(sfFocused, false);
        if (p->state & sfSelected) p->setState(sfSelected, false);
        resetCurrent();
    }
    // Only the bit is put back, with no drawing, so that a later insert shows the view again.
    if (saveState & sfVisible) p->state |= sfVisible;
}

void TGroup::forEach(const std::function<void(TView*)>& action) {
    // Walks a copy. Views the action removes are skipped by the indexOf test, and views it inserts
    // are not visited.
    std::vector<TView*> list = subviews;
    for (TView* p : list)
        if (indexOf(p) >= 0) action(p);
}

// Walks the live list, so test must not insert or remove views.
TView* TGroup::firstThat(const std::function<bool(TView*)>& test) {
    for (TView* p : subviews)
        if (test(p)) return p;
    return nullptr;
}

// ---------------------------------------------------------------- focus

bool TGroup::canFocus(const TView* p) const {
    return p && (p->state & sfVisible) && !(p->state & sfDisabled) && (p->options & ofSelectable);
}

// The old view loses focus before selection, and the new one gains selection before focus.
// enterSelect leaves the old view selected and leaveSelect does not select the new one again, so
// the pair brackets a modal view without disturbing the view beneath.
void TGroup::setCurrent(TView* p, SelectMode mode) {
    if (current == p) return;
    TView* old = current;
    if (old && (state & sfFocused)) old->setState(sfFocused, false);
    if (mode != enterSelect && old) old->setState(sfSelected, false);
    current = p;
    if (mode != leaveSelect && p) p->setState(sfSelected, true);
    if ((state & sfFocused) && p) p->setState(sfFocused, true);
}

void TGroup::resetCurrent() {
    // A modal view stays current although execView has made it unselectable, which canFocus alone
    // would reject.
    if (current && ((current->state & sfModal) || canFocus(current))) return;
    TView* pick = nullptr;
    // The front-most top-select view wins; only without one does the first focusable view in Tab
    // order get picked.
    for (auto it = subviews.rbegin(); it != subviews.rend() && !pick; ++it)
        if (canFocus(*it) && ((*it)->options & ofTopSelect)) pick = *it;
    for (auto it = subviews.begin(); it != subviews.end() && !pick; ++it)
        if (canFocus(*it)) pick = *it;
    setCurrent(pick, normalSelect);
}

TView* TGroup::findNext(bool backwards) const {
    int n = static_cast<int>(subviews.size());
    if (n == 0) return nullptr;
    // Without a current view the start is chosen so that the first step lands on the first view,
    // or on the last when going backwards.
    int start = current ? indexOf(current) : (backwards ? 0 : n - 1);
    for (int k = 1; k <= n; ++k) {
        // The second modulo repairs negative remainders: with 4 views, one step back from 0 gives
        // -1, then 3.
        int i = ((start + (backwards ? -k : k)) % n + n) % n;
        if (subviews[i] != current && canFocus(subviews[i])) return subviews[i];
    }
    return nullptr;
}

void TGroup::selectNext(bool backwards) {
    if (TView* p = findNext(backwards)) p->select();
}

// False means only that the current view refused; true is returned even when there is no other
// view to go to.
bool TGroup::focusNext(bool backwards) {
    if (current && !current->valid(cmReleasedFocus)) return false;
    selectNext(backwards);
    return true;
}

// ---------------------------------------------------------------- drawing, geometry

void TGroup::draw() {
    forEach([](TView* p) {
        if (p->state & sfVisible) p->drawView();
    });
}

void TGroup::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    // A group without room for its views (empty, or below its minimum size in a tiny screen)
    // leaves them as they are; they follow once it has room again, from the size they were
    // laid out for, so that nothing is cut for good.
    TPoint min, max;
    sizeLimits(min, max);
    // Measured from the last layout, not the previous size: laid out 40 wide, shrunk to 0 and
    // regrown to 50, the views get d.x = 10, not 50.
    TPoint d = size - layoutSize;
    bool room = size.x > 0 && size.y > 0 && size.x >= min.x && size.y >= min.y;
    if (room && d != TPoint{}) {
        layoutSize = size;
        forEach([d](TView* p) {
            TRect r;
            p->calcBounds(r, d);
            p->changeBounds(r);
        });
    }
    drawView();
}

// ---------------------------------------------------------------- state, events

void TGroup::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging))
        forEach(
            [aState, enable](TView* p) { p->setState(aState & (sfActive | sfDragging), enable); });
    // Focus goes down one path only, through the current view of each nested group.
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
    if (aState & sfExposed) {
        forEach([enable](TView* p) {
            if (p->state & sfVisible) p->setState(sfExposed, enable);
        });
    }
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) return;
    // Checks event.what before each view, so the first one that clears the event ends its journey.
    auto doHandle = [this, &event](TView* p) {
        if (!p || event.what == evNothing) return;
        if ((p->state & sfDisabled) && (event.what & (positionalEvents | focusedEvents))) return;
        // The focused view gets its event once, in the focused phase.
        if (phase == phPreProcess && (!(p->options & ofPreProcess) || p == current)) return;
        if (phase == phPostProcess && (!(p->options & ofPostProcess) || p == current)) return;
        if (event.what & p->eventMask) p->handleEvent(event);
    };
    if (event.what & focusedEvents) {
        phase = phPreProcess;
        forEach(doHandle);
        phase = phFocused;
        doHandle(current);
        phase = phPostProcess;
        forEach(doHandle);
        phase = phFocused;
    } else if (event.what & positionalEvents) {
        phase = phFocused;
        for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
            if ((*it)->containsMouse(event)) {
                doHandle(*it);
                // A disabled front view still stops the search, so the mouse does not reach views
                // behind it. Leaving here also avoids using an iterator that the handler may have
                // invalidated.
                break;
            }
        }
    } else {
        phase = phFocused;
        forEach(doHandle);
    }
}

uint16_t TGroup::execute() {
    do {
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing) eventError(e);
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

// A quit that a modal view leaves unused ends that view (as cancelled) and goes on outwards,
// so that quitting works from inside dialogs and every nested loop ends.
void TGroup::eventError(TEvent& event) {
    if (event.what == evCommand && event.message.command == cmQuit && (state & sfModal) && owner) {
        putEvent(event);
        endModal(cmCancel);
        return;
    }
    if (owner) owner->eventError(event);
}

uint16_t TGroup::execView(TView* p) {
    if (!p) return cmCancel;
    uint16_t saveOptions = p->options;
    TGroup* saveOwner = p->owner;
    TView* saveTopView = theTopView;
    TView* saveCurrent = current;
    TCommandSet saveCommands = curCommandSet;
    theTopView = p;
    // Keeps canFocus from choosing p, so insert below does not make it current a second time.
    p->options &= ~ofSelectable;
    p->setState(sfModal, true);
    setCurrent(p, enterSelect);
    if (!saveOwner) insert(p);
    uint16_t result = p->execute();
    // The current view goes back before p leaves: removing the current view would select
    // another one, which leaveSelect then deselects.
    setCurrent(saveCurrent, leaveSelect);
    if (!saveOwner) remove(p);
    p->setState(sfModal, false);
    p->options = saveOptions;
    theTopView = saveTopView;
    setCommands(saveCommands);
    return result;
}

void TGroup::endModal(uint16_t command) {
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

// Losing the focus concerns the current view alone; any other command needs the consent of all
// views and stops at the first refusal.
bool TGroup::valid(uint16_t command) {
    if (command == cmReleasedFocus) return !current || current->valid(command);
    for (TView* p : subviews)
        if (!p->valid(command)) return false;
    return true;
}

uint16_t TGroup::getHelpCtx() {
    uint16_t h = current ? current->getHelpCtx() : uint16_t{hcNoContext};
    return h != hcNoContext ? h : TView::getHelpCtx();
}

// ---------------------------------------------------------------- data

size_t TGroup::dataSize() const {
    size_t n = 0;
    for (const TView* p : subviews) n += p->dataSize();
    return n;
}

// The record is the views' data end to end in insertion order, without padding: after an input
// line with a 21-byte buffer, the next view starts at offset 21. Reordering insertions changes the
// layout, and rec must have room for dataSize() bytes.
void TGroup::getData(void* rec) {
    auto* out = static_cast<uint8_t*>(rec);
    for (TView* p : subviews) {
        p->getData(out);
        out += p->dataSize();
    }
}

void TGroup::setData(const void* rec) {
    auto* in = static_cast<const uint8_t*>(rec);
    for (TView* p : subviews) {
        p->setData(in);
        in += p->dataSize();
    }
}
