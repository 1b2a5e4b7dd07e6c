/*
 * Places views inside nested owners, paints them and passes events, colours and commands between
 * them. An origin is relative to the owner, so conversions walk up the owner chain. drawView calls
 * draw, whose write calls send line segments through passUp and passSiblings; these climb level by
 * level, cut away covered cells and store the rest in the root group's buffer. Palette entries are
 * translated along the same chain. The command set, shadow settings and theTopView are static and
 * so shared by all views.
 */
#include "tui/view.h"

#include <algorithm>
#include <climits>

#include "tui/group.h"

TPoint TView::shadowSize{2, 1};
uint8_t TView::shadowAttr = 0x08;
uint8_t TView::errorAttr = 0xCF;
// Every command in the set starts out enabled.
TCommandSet TView::curCommandSet = TCommandSet().set();
bool TView::commandSetChanged = false;
TView* TView::theTopView = nullptr;

// ---------------------------------------------------------------- text helpers

void TDrawBuffer::moveChar(int indent, uint8_t c, uint8_t attr, int count) {
    // The end is counted from the unclipped indent: indent -2 with count 5 fills columns 0 to 2.
    for (int i = std::max(indent, 0); i < indent + count && i < maxViewWidth; ++i) {
        // A zero character or attribute leaves that half of the cell as it was, so a caller can
        // recolour text or replace it alone.
        if (c) data[i].ch = c;
        if (attr) data[i].attr = attr;
    }
}

int TDrawBuffer::moveStr(int indent, std::string_view str, uint8_t attr, int maxCount) {
    int n = 0;
    for (char c : str) {
        if (maxCount >= 0 && n >= maxCount) break;
        // n also counts characters left of column 0, so clipping on the left does not shift the
        // rest of the text. A negative maxCount sets no limit.
        int i = indent + n++;
        if (i < 0) continue;
        if (i >= maxViewWidth) break;
        data[i].ch = static_cast<uint8_t>(c);
        if (attr) data[i].attr = attr;
    }
    return n;
}

int TDrawBuffer::moveCStr(int indent, std::string_view str, uint16_t attrs) {
    bool hot = false;
    int n = 0;
    for (char c : str) {
        // A tilde switches between the low and the high attribute and takes no column.
        if (c == '~') {
            hot = !hot;
            continue;
        }
        int i = indent + n++;
        if (i < 0) continue;
        if (i >= maxViewWidth) break;
        data[i].ch = static_cast<uint8_t>(c);
        data[i].attr = static_cast<uint8_t>(hot ? attrs >> 8 : attrs & 0xFF);
    }
    return n;
}

void TDrawBuffer::putChar(int indent, uint8_t c) {
    if (indent >= 0 && indent < maxViewWidth) data[indent].ch = c;
}

// Gives the columns moveCStr needs: "~F~ile" has 4.
int cstrlen(std::string_view s) {
    return static_cast<int>(s.size() - std::count(s.begin(), s.end(), '~'));
}

char hotKey(std::string_view s) {
    size_t p = s.find('~');
    // Zero means there is no hot key: no tilde, or nothing after it.
    if (p == std::string_view::npos || p + 1 >= s.size()) return 0;
    char c = s[p + 1];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

char getAltChar(uint16_t keyCode) {
    if (keyCode < kbAltBase) return 0;
    int c = keyCode - kbAltBase;
    // Alt codes are kbAltBase plus the upper-case letter or digit, so the results compare directly
    // with those of hotKey.
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<char>(c);
    return 0;
}

// ---------------------------------------------------------------- construction, geometry

TView::TView(const TRect& bounds) {
    setBounds(bounds);
}

TView::~TView() {
    // The derived parts are already destroyed here, so virtual calls on this view made during
    // removal reach the TView versions.
    if (owner) owner->remove(this);
    // Otherwise TopView would return a dangling pointer.
    if (theTopView == this) theTopView = nullptr;
}

void TView::setBounds(const TRect& bounds) {
    origin = bounds.a;
    size = bounds.b - bounds.a;
}

TRect TView::getClipRect() const {
    TRect clip = getBounds();
    if (owner) clip.intersect(owner->clip);
    // The clip is cut in the owner's coordinates and then moved so that the view's top-left corner
    // is 0,0.
    clip.move(-origin.x, -origin.y);
    return clip;
}

void TView::changeBounds(const TRect& bounds) {
    setBounds(bounds);
    drawView();
}

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    if (owner)
        max = owner->size;
    else
        max = {INT_MAX, INT_MAX};
}

// s is the owner's new size and d its change. Relative growth scales the edge and rounds: an owner
// going from 80 to 120 moves edge 20 to (20 * 120 + 40) / 80 = 30. An old size of zero or less
// leaves the edge alone.
static int growEdge(int v, int s, int d, bool rel) {
    if (!rel) return v + d;
    int old = s - d;
    return old > 0 ? (v * s + old / 2) / old : v;
}

void TView::calcBounds(TRect& bounds, TPoint delta) {
    bounds = getBounds();
    // A view that does not follow its owner keeps its size: a smaller owner clips it, so that
    // it is whole again when the owner grows back.
    if ((growMode & gfGrowAll) == 0) return;
    // The owner must already have its new size, since growEdge subtracts delta to find the old
    // one.
    int sx = owner ? owner->size.x : size.x;
    int sy = owner ? owner->size.y : size.y;
    bool rel = growMode & gfGrowRel;
    if (growMode & gfGrowLoX) bounds.a.x = growEdge(bounds.a.x, sx, delta.x, rel);
    if (growMode & gfGrowHiX) bounds.b.x = growEdge(bounds.b.x, sx, delta.x, rel);
    if (growMode & gfGrowLoY) bounds.a.y = growEdge(bounds.a.y, sy, delta.y, rel);
    if (growMode & gfGrowHiY) bounds.b.y = growEdge(bounds.b.y, sy, delta.y, rel);
    TPoint min, max;
    sizeLimits(min, max);
    // The limits are put in order first because std::clamp requires it; an owner smaller than the
    // minimum size would reverse them.
    int w = std::clamp(bounds.width(), std::min(min.x, max.x), std::max(min.x, max.x));
    int h = std::clamp(bounds.height(), std::min(min.y, max.y), std::max(min.y, max.y));
    bounds.b = {bounds.a.x + std::max(w, 0), bounds.a.y + std::max(h, 0)};
}

void TView::locate(TRect bounds) {
    TPoint min, max;
    sizeLimits(min, max);
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    TRect old = getBounds();
    // Unchanged bounds end here, so changeBounds and its redraw are skipped.
    if (bounds == old) return;
    changeBounds(bounds);
    if (owner && (state & sfVisible)) {
        // The rectangle spans the old and new places and the shadow, so that what the view
        // uncovered is painted again.
        TRect r = old;
        r.unite(bounds);
        if (state & sfShadow) r.b = r.b + shadowSize;
        drawUnderRect(r);
        drawView();
    }
}

void TView::moveTo(int x, int y) {
    locate(TRect(TPoint{x, y}, TPoint{x, y} + size));
}

TPoint TView::makeGlobal(TPoint source) const {
    // The loop starts with the view itself, so its own origin is included; makeLocal undoes
    // exactly this sum.
    for (const TView* v = this; v; v = v->owner) source = source + v->origin;
    return source;
}

TPoint TView::makeLocal(TPoint source) const {
    for (const TView* v = this; v; v = v->owner) source = source - v->origin;
    return source;
}

bool TView::mouseInView(TPoint mouse) const {
    return getExtent().contains(makeLocal(mouse));
}

bool TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) && mouseInView(event.mouse.where);
}

void TView::dragView(TEvent& event, uint8_t mode, TPoint minSize, TPoint maxSize) {
    if (!owner) return;
    // While this flag is set, getHelpCtx reports hcDragging.
    setState(sfDragging, true);
    TPoint start = event.mouse.where;
    TRect startBounds = getBounds();
    TRect limits = owner->getExtent();
    while (mouseEvent(event, evMouseMove)) {
        // Each step is measured from the starting point, not from the last one. A pointer that
        // overshoots a limit therefore has to come back before the view moves again.
        TPoint d = event.mouse.where - start;
        TRect r = startBounds;
        if (mode & dmDragMove) {
            // Keep the top line reachable inside the owner.
            int x = std::clamp(r.a.x + d.x, limits.a.x - r.width() + 1, limits.b.x - 1);
            int y = std::clamp(r.a.y + d.y, limits.a.y, limits.b.y - 1);
            r = TRect(TPoint{x, y}, TPoint{x, y} + size);
        } else {
            // Resizing keeps the top-left corner fixed, and the minimum wins if the maximum is
            // smaller.
            int w = std::clamp(r.width() + d.x, minSize.x, std::max(minSize.x, maxSize.x));
            int h = std::clamp(r.height() + d.y, minSize.y, std::max(minSize.y, maxSize.y));
            r.b = r.a + TPoint{w, h};
        }
        locate(r);
    }
    setState(sfDragging, false);
}

// ---------------------------------------------------------------- drawing

void TView::draw() {
    TDrawBuffer b;
    b.moveChar(0, ' ', mapColor(1), size.x);
    writeLine(0, 0, size.x, size.y, b);
}

void TView::drawView() {
    if (exposed()) {
        draw();
        resetCursor();
    }
}

void TView::show() {
    // Asking first avoids repeating the redraw and the owner's resetCurrent that setState
    // triggers.
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void TView::drawShow() {
    drawView();
    if (state & sfShadow) drawUnderView(true);
}

void TView::drawHide() {
    drawUnderView(state & sfShadow);
}

void TView::drawUnderRect(const TRect& r) {
    if (!owner) return;
    // The owner's clip is narrowed for this one redraw, so that cells outside r are not written,
    // and must be put back afterwards.
    TRect saved = owner->clip;
    owner->clip.intersect(r);
    if (!owner->clip.empty()) owner->drawView();
    owner->clip = saved;
}

void TView::drawUnderView(bool doShadow) {
    TRect r = getBounds();
    // The shadow falls to the right and below, so enlarging the lower right corner is enough to
    // include it.
    if (doShadow) r.b = r.b + shadowSize;
    drawUnderRect(r);
}

namespace {

// One line segment on its way from a view up to the screen: cells [x1, x2) of line y in the
// coordinates of the view at hand; the cell at x is src[x - shift].
struct Segment {
    int y, x1, x2;
    const Cell* src;
    // Grows together with x1 and x2 at each level, so x - shift keeps naming the same source cell.
    int shift;
    bool shadow;
    bool* probe;  // when set, nothing is written: it tells whether a cell reached the screen
};

// Declared early because the two functions call each other, one level further up each time.
void passUp(const TView* v, Segment s);

// Cuts away what the views in front of index idx (of group o) cover and darkens what their
// shadows cover, then passes the rest up to o's owner.
void passSiblings(const TGroup* o, size_t idx, Segment s) {
    // The list runs from back to front, so higher indexes cover lower ones.
    const auto& list = o->views();
    for (; idx < list.size(); ++idx) {
        const TView* p = list[idx];
        if (!(p->state & sfVisible)) continue;
        TRect b = p->getBounds();
        // Ends are exclusive. With p at columns 10 to 20 and a segment from 5 to 30, the pieces 5
        // to 10 and 20 to 30 go on and the middle is dropped.
        if (s.y >= b.a.y && s.y < b.b.y && s.x1 < b.b.x && s.x2 > b.a.x) {
            if (s.x1 < b.a.x) {
                Segment left = s;
                left.x2 = b.a.x;
                // The left piece is finished with p, because on these rows the shadow begins at
                // p's right edge.
                passSiblings(o, idx + 1, left);
            }
            if (s.x2 > b.b.x) {
                Segment right = s;
                right.x1 = b.b.x;
                // The same index is used again: this piece no longer overlaps p, so the next pass
                // goes on to the shadow test.
                passSiblings(o, idx, right);  // may still lie in p's shadow
            }
            return;
        }
        // Cells that are already dark need no second split, as one shadow looks like several.
        if ((p->state & sfShadow) && !s.shadow) {
            TPoint sh = TView::shadowSize;
            int sx1 = 0, sx2 = 0;
            // Rows below p get a strip shifted right by sh.x; rows beside it get one at the right
            // edge, starting sh.y rows below the top.
            if (s.y >= b.b.y && s.y < b.b.y + sh.y) {
                sx1 = b.a.x + sh.x, sx2 = b.b.x + sh.x;
            } else if (s.y >= b.a.y + sh.y && s.y < b.b.y) {
                sx1 = b.b.x, sx2 = b.b.x + sh.x;
            }
            if (sx1 < sx2 && s.x1 < sx2 && s.x2 > sx1) {
                Segment part = s;
                // The segment is split into up to three pieces, before, inside and after the
                // shadow. Each goes on to the next sibling, since p has been dealt with.
                if (s.x1 < sx1) {
                    part.x2 = sx1;
                    passSiblings(o, idx + 1, part);
                }
                part = s;
                part.x1 = std::max(s.x1, sx1), part.x2 = std::min(s.x2, sx2);
                part.shadow = true;
                passSiblings(o, idx + 1, part);
                if (s.x2 > sx2) {
                    part = s;
                    part.x1 = sx2;
                    passSiblings(o, idx + 1, part);
                }
                return;
            }
        }
    }
    // Nothing in front is left at this level, so the group itself takes the view's role one level
    // up.
    passUp(o, s);
}

void passUp(const TView* v, Segment s) {
    // The segment is in v's own coordinates here and is cut to v's size before being moved into
    // the owner's.
    if (s.y < 0 || s.y >= v->size.y) return;
    s.x1 = std::max(s.x1, 0);
    s.x2 = std::min(s.x2, v->size.x);
    // A hidden view anywhere on the way up stops the output.
    if (s.x1 >= s.x2 || !(v->state & sfVisible)) return;
    const TGroup* o = v->owner;
    if (!o) {
        auto* root = dynamic_cast<const TGroup*>(v);
        // Only a root group with a buffer can take cells; output from any other unowned view is
        // dropped.
        if (!root || !root->buffer) return;
        ScreenBuffer& screen = *root->buffer;
        if (s.y >= screen.height) return;
        int end = std::min(s.x2, screen.width);
        // The probe must return before the copy loop, because isVisibleAt passes no source cells.
        if (s.probe) {
            *s.probe = *s.probe || s.x1 < end;
            return;
        }
        for (int x = s.x1; x < end; ++x) {
            Cell c = s.src[x - s.shift];
            // A shadow replaces the colours and keeps the character.
            if (s.shadow) c.attr = TView::shadowAttr;
            screen.at(x, s.y) = c;
        }
        return;
    }
    // With origin 10, a cell at x 3 and shift 3 becomes x 13 and shift 13, still source cell 0.
    s.y += v->origin.y;
    s.x1 += v->origin.x;
    s.x2 += v->origin.x;
    s.shift += v->origin.x;
    if (s.y < o->clip.a.y || s.y >= o->clip.b.y) return;
    s.x1 = std::max(s.x1, o->clip.a.x);
    s.x2 = std::min(s.x2, o->clip.b.x);
    if (s.x1 >= s.x2) return;
    // Starts with the sibling directly in front; the view itself and those behind it cannot cover
    // it.
    passSiblings(o, static_cast<size_t>(o->indexOf(v) + 1), s);
}

}  // namespace

void TView::writeCells(int x, int y, int count, const Cell* cells) {
    if (!exposed() || count <= 0) return;
    // A shift of x makes cells[0] land in column x, even when the left part is clipped.
    passUp(this, Segment{y, x, x + count, cells, x, false, nullptr});
}

bool TView::isVisibleAt(TPoint local) const {
    if (!exposed()) return false;
    bool seen = false;
    // Sends a one-cell segment along the normal drawing path, so the answer takes siblings and
    // clips into account.
    passUp(this, Segment{local.y, local.x, local.x + 1, nullptr, local.x, false, &seen});
    return seen;
}

void TView::writeBuf(int x, int y, int w, int h, const Cell* buf) {
    for (int i = 0; i < h; ++i) writeCells(x, y + i, w, buf + static_cast<size_t>(i) * w);
}

void TView::writeBuf(int x, int y, int w, int h, const TDrawBuffer& b) {
    if (w <= 0) return;
    // The rows lie one after another in the buffer, so their number is limited to what its
    // maxViewWidth cells can hold.
    writeBuf(x, y, w, std::min(h, maxViewWidth / w), b.cells());
}

void TView::writeLine(int x, int y, int w, int h, const TDrawBuffer& b) {
    w = std::min(w, maxViewWidth);
    // Every row gets the same cells, unlike writeBuf, which moves on through the buffer.
    for (int i = 0; i < h; ++i) writeCells(x, y + i, w, b.cells());
}

void TView::writeChar(int x, int y, uint8_t c, uint8_t color, int count) {
    TDrawBuffer b;
    count = std::min(count, maxViewWidth);
    // color is a palette entry here, while moveChar expects a finished attribute.
    b.moveChar(0, c, mapColor(color), count);
    writeCells(x, y, count, b.cells());
}

// ---------------------------------------------------------------- colours

const TPalette& TView::getPalette() const {
    static const TPalette none;
    return none;
}

uint8_t TView::mapColor(uint8_t color) const {
    if (color == 0) return errorAttr;
    // Each palette turns the number into an entry of the next one up: entry 1 of a scroll bar
    // becomes 4, which is then looked up in its owner's palette. Views with an empty palette are
    // skipped, and the last number is the attribute. Zero or a number beyond a palette gives
    // errorAttr.
    for (const TView* v = this; v; v = v->owner) {
        const TPalette& p = v->getPalette();
        if (p.size() == 0) continue;
        if (color > p.size()) return errorAttr;
        color = p[color];
        if (color == 0) return errorAttr;
    }
    return color;
}

uint16_t TView::getColor(uint16_t color) const {
    uint16_t lo = mapColor(color & 0xFF);
    // A high byte of zero means that no second colour is wanted, so it stays zero and does not
    // become errorAttr.
    uint16_t hi = (color >> 8) ? mapColor(color >> 8) : 0;
    return static_cast<uint16_t>(hi << 8 | lo);
}

// ---------------------------------------------------------------- cursor

void TView::setCursor(int x, int y) {
    cursor = {x, y};
    resetCursor();
}

void TView::showCursor() {
    setState(sfCursorVis, true);
}

// The program places the terminal cursor for the focused view when it shows the screen.
void TView::resetCursor() {}

// ---------------------------------------------------------------- state

void TView::setState(uint16_t aState, bool enable) {
    if (enable)
        state |= aState;
    else
        state &= ~aState;
    if (!owner) return;
    // The whole argument is compared, so a call with several flags combined sets the bits but runs
    // none of these reactions.
    switch (aState) {
        case sfVisible:
            // Set before drawing, and only when the owner is exposed itself. The nested call is
            // virtual, so overrides see this change as well.
            if (owner->state & sfExposed) setState(sfExposed, enable);
            if (enable)
                drawShow();
            else
                drawHide();
            if (options & ofSelectable) owner->resetCurrent();
            break;
        case sfShadow:
            drawUnderView(true);
            break;
        case sfFocused:
            message(owner, evBroadcast, enable ? cmReceivedFocus : cmReleasedFocus, this);
            break;
        case sfDisabled:
            drawView();
            // Enabling or disabling can change which view may be current, so the owner chooses
            // again.
            if (options & ofSelectable) owner->resetCurrent();
            break;
        default:
            break;
    }
}

void TView::select() {
    if (!(options & ofSelectable)) return;
    if (options & ofTopSelect)
        makeFirst();
    else if (owner)
        owner->setCurrent(this, TGroup::normalSelect);
}

void TView::focus() {
    // Goes straight to the owner, without the ofSelectable and ofTopSelect checks of select.
    if (owner) owner->setCurrent(this, TGroup::normalSelect);
}

void TView::makeFirst() {
    putInFrontOf(nullptr);
}

// Moves the view in front of target (nullptr: in front of all), redraws, and selects it when
// it selects on top.
void TView::putInFrontOf(TView* target) {
    if (!owner || target == this) return;
    TGroup* o = owner;
    int from = o->indexOf(this);
    // Null stands for the position past the last view, which is the front of the list.
    int to = target ? o->indexOf(target) : static_cast<int>(o->views().size());
    if (from < 0 || to < 0) return;
    if (to != from + 1) {
        auto& list = o->subviews;
        list.erase(list.begin() + from);
        // Erasing moves later views down by one. With four views, from 1 and to 4, the insertion
        // index becomes 3, the last place.
        if (to > from) --to;
        list.insert(list.begin() + to, this);
        if (state & sfVisible) {
            drawView();
            drawUnderView(state & sfShadow);
        }
    }
    // Runs even if the order did not change, so a view already in front can still become current.
    if (options & ofSelectable) o->setCurrent(this, TGroup::normalSelect);
}

TView* TView::TopView() {
    // An explicitly set top view wins; otherwise it is the nearest modal view, starting with this
    // one, or null if there is none.
    if (theTopView) return theTopView;
    TView* p = this;
    while (p && !(p->state & sfModal)) p = p->owner;
    return p;
}

// ---------------------------------------------------------------- events

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown && !(state & (sfSelected | sfDisabled)) &&
        (options & ofSelectable)) {
        select();
        // The click that selects a view is normally used up by that. It goes on to the derived
        // handler only if the selection worked and ofFirstClick is set.
        if (!(state & sfSelected) || !(options & ofFirstClick)) clearEvent(event);
    }
}

void TView::getEvent(TEvent& event) {
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::putEvent(const TEvent& event) {
    if (owner) owner->putEvent(event);
}

bool TView::eventAvail() {
    return owner && owner->eventAvail();
}

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    // Leaves the handling view in the event, which is how message can return it.
    event.message.infoPtr = this;
}

bool TView::mouseEvent(TEvent& event, uint16_t mask) {
    for (;;) {
        getEvent(event);
        // The release stays in event, so callers can tell it from other reasons for stopping.
        if (event.what == evMouseUp) return false;
        if (event.what & mask) return true;
        if (event.what == evNothing) continue;
        // Mouse events outside the mask are dropped, but any other event is put back for later and
        // ends the tracking.
        if (!(event.what & evMouse)) {
            putEvent(event);
            return false;
        }
    }
}

uint16_t TView::execute() {
    return cmCancel;
}

void TView::endModal(uint16_t command) {
    // Hands the request to the modal view; without the comparison with this, a modal view would
    // call itself endlessly.
    if (TView* top = TopView(); top && top != this) top->endModal(command);
}

bool TView::valid(uint16_t) {
    return true;
}

uint16_t TView::getHelpCtx() {
    return (state & sfDragging) ? uint16_t{hcDragging} : helpCtx;
}

size_t TView::dataSize() const {
    return 0;
}
void TView::getData(void*) {}
void TView::setData(const void*) {}

// ---------------------------------------------------------------- commands

bool TView::commandEnabled(uint16_t command) {
    // Commands above 255 are outside the set and count as enabled at all times.
    return command > 255 || curCommandSet.test(command);
}

void TView::enableCommand(uint16_t command) {
    // Works on a copy, so setCommands can compare it with the current set and ignore a call that
    // changes nothing.
    if (command <= 255) setCommands(TCommandSet(curCommandSet).set(command));
}

void TView::disableCommand(uint16_t command) {
    if (command <= 255) setCommands(TCommandSet(curCommandSet).reset(command));
}

void TView::setCommands(const TCommandSet& commands) {
    if (commands == curCommandSet) return;
    curCommandSet = commands;
    // Just raises the flag; no view is told from here.
    commandSetChanged = true;
}

// ---------------------------------------------------------------- helpers

TView* message(TView* receiver, uint16_t what, uint16_t command, void* infoPtr) {
    if (!receiver) return nullptr;
    TEvent e;
    e.what = what;
    e.message.command = command;
    e.message.infoPtr = infoPtr;
    receiver->handleEvent(e);
    // Returns the view that cleared the event, or null if none did; this depends on clearEvent
    // storing itself in infoPtr.
    return e.what == evNothing ? static_cast<TView*>(e.message.infoPtr) : nullptr;
}

void destroy(TView* view) {
    // Null is allowed, since deleting it does nothing. An owned view is removed from its owner by
    // the destructor.
    delete view;
}
