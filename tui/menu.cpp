/*
 * Runs a menu bar and its nested boxes through one modal loop, execute, which calls itself through
 * runSubMenu and the owner's execView for each open level. A chosen command travels back up as the
 * return value, while exitHow tells each parent whether to stop or go on. Events meant for an
 * outer level are put back in the queue before a box ends, and the parent's loop reads them next.
 * The bar enters the loop from handleEvent by way of runFromEvent, which posts the resulting
 * command if it is enabled. Outside the loop the bar has no current item.
 */
#include "tui/menu.h"

#include <algorithm>
#include <functional>

#include "tui/group.h"

namespace {
constexpr uint8_t subMenuMark = 0x10;  // ►

char upper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}
}  // namespace

TMenuItem::TMenuItem(std::string_view aName, uint16_t aCommand, uint16_t aKeyCode,
                     uint16_t aHelpCtx, std::string_view aKeyText)
    : name(aName), command(aCommand), keyCode(aKeyCode), helpCtx(aHelpCtx), keyText(aKeyText) {}

TSubMenu::TSubMenu(std::string_view aName, uint16_t aKeyCode,
                   std::initializer_list<TMenuItem> items, uint16_t aHelpCtx)
    : TMenuItem(aName, 0, aKeyCode, aHelpCtx) {
    // Set in the base part of the item, so a submenu listed as a plain TMenuItem keeps its items.
    subMenu = std::make_shared<TMenu>(items);
}

TMenuItem newLine() {
    return TMenuItem();
}

// ---------------------------------------------------------------- TMenuView

TMenuView::TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TView(bounds), menu(aMenu), parentMenu(aParent) {
    eventMask |= evBroadcast;
}

// normal, disabled, shortcut, selected, selected disabled, selected shortcut
const TPalette& TMenuView::getPalette() const {
    static const TPalette p{2, 3, 4, 5, 6, 7};
    return p;
}

TMenuItem* TMenuView::hotKey(uint16_t keyCode) {
    if (!menu || keyCode == kbNoKey) return nullptr;
    // Searches depth first, and the first match wins. It is a std::function because the lambda
    // calls itself. The key code of an item that has a submenu is ignored. Disabled commands are
    // found too, so callers check them with commandEnabled.
    std::function<TMenuItem*(TMenu&)> search = [&](TMenu& m) -> TMenuItem* {
        for (TMenuItem& it : m.items) {
            if (it.subMenu) {
                if (TMenuItem* found = search(*it.subMenu)) return found;
            } else if (!it.isSeparator() && it.command && it.keyCode == keyCode) {
                return &it;
            }
        }
        return nullptr;
    };
    return search(*menu);
}

int TMenuView::findItem(char ch) const {
    if (!menu || !ch) return -1;
    ch = upper(ch);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const TMenuItem& it = menu->items[i];
        // The :: is needed, as the member hotKey hides the free function.
        if (!it.isSeparator() && ::hotKey(it.name) == ch) return static_cast<int>(i);
    }
    return -1;
}

uint16_t TMenuView::getHelpCtx() {
    // Looks from the innermost menu outwards, so the current item of a box wins over the title it
    // hangs from.
    for (TMenuView* m = this; m; m = m->parentMenu) {
        if (!m->menu || m->current < 0 || m->current >= static_cast<int>(m->menu->items.size()))
            continue;
        const TMenuItem& it = m->menu->items[m->current];
        if (!it.isSeparator() && it.helpCtx != hcNoContext) return it.helpCtx;
    }
    return helpCtx;
}

void TMenuView::moveCurrent(int step) {
    int n = static_cast<int>(menu->items.size());
    if (n == 0) return;
    // Without a current item the start is chosen so that one step lands on an end: with 5 items,
    // step 1 starts at 4 and reaches 0, and step -1 starts at 0 and reaches 4.
    int i = current < 0 ? (step > 0 ? n - 1 : 0) : current;
    // At most one full round, so a menu of separators alone ends the loop with current unchanged.
    for (int k = 0; k < n; ++k) {
        i = ((i + step) % n + n) % n;
        if (!menu->items[i].isSeparator()) {
            current = i;
            return;
        }
    }
}

int TMenuView::itemAt(TPoint global) const {
    TPoint p = makeLocal(global);
    for (size_t i = 0; i < menu->items.size(); ++i)
        if (!menu->items[i].isSeparator() && getItemRect(static_cast<int>(i)).contains(p))
            return static_cast<int>(i);
    return -1;
}

bool TMenuView::inParentChain(TPoint global) const {
    for (const TMenuView* p = parentMenu; p; p = p->parentMenu)
        if (p->mouseInView(global)) return true;
    return false;
}

uint16_t TMenuView::runSubMenu(Exit& how) {
    TMenu* sub = menu->items[current].subMenu.get();
    TRect r = getItemRect(current);
    // In the owner's coordinates: below the title for a bar, and for a box on the item's row, two
    // columns inside its right edge. The rectangle is empty, as the box works out its own size.
    TPoint at = isBar() ? origin + TPoint{r.a.x, r.b.y} : origin + TPoint{size.x - 2, r.a.y};
    auto* box = new TMenuBox(TRect(at, at), sub, this);
    uint16_t cmd = owner->execView(box);
    // Must be read before the box is destroyed.
    how = box->exitHow;
    destroy(box);
    return cmd;
}

// The modal loop of a bar or a box. A box ends with exitHow telling its parent what to do:
// chosen (a command), back (Esc), closeAll (click outside, a command event), or toParent (the
// event is put back for the parent: arrows to the next title, Alt letters, clicks on the bar).
uint16_t TMenuView::execute() {
    exitHow = Exit::none;
    auto& items = menu->items;
    int n = static_cast<int>(items.size());
    // A valid current item set by the caller, such as the title of an Alt letter, is kept.
    // Otherwise the default item is taken, or the next one if that is a separator.
    if (current < 0 || current >= n || items[current].isSeparator()) {
        current = std::clamp(menu->deflt, 0, std::max(n - 1, 0));
        if (n > 0 && items[current].isSeparator()) moveCurrent(1);
    }
    // An empty menu still runs the loop, so that it can be closed.
    if (n == 0) current = -1;
    uint16_t result = 0;
    // Chooses the current item: opens its submenu (true) or ends with its command.
    auto choose = [&]() -> bool {
        if (current < 0) return false;
        TMenuItem& it = items[current];
        if (it.subMenu) {
            if (isBar()) {
                // A bar just notes that its submenu is wanted, and the top of the loop opens it.
                // The flag outlives the box, so moving to another title opens that one as well.
                openSub = true;
                return false;
            }
            Exit how;
            uint16_t cmd = runSubMenu(how);
            if (how == Exit::chosen || how == Exit::closeAll) {
                result = cmd;
                exitHow = how;
                return true;
            }
            // After back or toParent this box stays open; an event put back by the child is read
            // by the next getEvent here.
            return false;
        }
        // An item with neither command nor submenu cannot be chosen.
        if (it.command == 0) return false;
        result = it.command;
        exitHow = Exit::chosen;
        return true;
    };

    drawView();
    for (;;) {
        // For example, Right in a box below the bar is put back and ends the box with toParent.
        // The bar then reads it, moves to the next title and opens its submenu here, as openSub is
        // still set.
        if (isBar() && openSub && current >= 0 && items[current].subMenu) {
            Exit how;
            uint16_t cmd = runSubMenu(how);
            if (how == Exit::chosen || how == Exit::closeAll) {
                result = cmd;
                exitHow = how;
                break;
            }
            if (how == Exit::back) {
                // Esc in the box closes it but leaves the bar active with the title selected.
                openSub = false;
                drawView();
            }
        }
        TEvent e;
        getEvent(e);
        bool done = false;
        if (e.what == evKeyDown) {
            uint16_t k = e.keyDown.keyCode;
            char alt = getAltChar(k);
            char letter = alt ? alt : static_cast<char>(e.keyDown.charCode);
            if (isBar()) {
                if (k == kbLeft || k == kbRight) {
                    moveCurrent(k == kbLeft ? -1 : 1);
                } else if (k == kbHome || k == kbEnd) {
                    // Clearing current first makes moveCurrent start from the end.
                    current = -1;
                    moveCurrent(k == kbHome ? 1 : -1);
                } else if (k == kbDown || k == kbEnter) {
                    done = choose();
                } else if (k == kbEsc || k == kbF10) {
                    // Leaves exitHow at none and the result at 0, so nothing is posted.
                    done = true;
                } else if (int i = findItem(letter); i >= 0) {
                    // Titles are tried before key codes, so a letter that names a title wins over
                    // an item with the same key.
                    current = i;
                    done = choose();
                } else if (TMenuItem* it = hotKey(k)) {
                    result = it->command;
                    exitHow = Exit::chosen;
                    done = true;
                }
            } else {
                if (k == kbUp || k == kbDown) {
                    moveCurrent(k == kbUp ? -1 : 1);
                } else if (k == kbHome || k == kbEnd) {
                    current = -1;
                    moveCurrent(k == kbHome ? 1 : -1);
                } else if (k == kbEnter ||
                           (k == kbRight && current >= 0 && items[current].subMenu)) {
                    done = choose();
                } else if (k == kbEsc) {
                    exitHow = Exit::back;
                    done = true;
                } else if (k == kbLeft || k == kbRight) {
                    // Directly below the bar the arrow belongs to the bar. Deeper down it closes
                    // just this box, and Right on an item with a submenu was taken above.
                    if (parentMenu && parentMenu->isBar()) {
                        putEvent(e);
                        exitHow = Exit::toParent;
                    } else {
                        exitHow = Exit::back;
                    }
                    done = true;
                } else if (int i = alt ? -1 : findItem(letter); i >= 0) {
                    current = i;
                    done = choose();
                } else if (alt && parentMenu) {
                    // Each nested box passes the key on in this way until the bar reads it.
                    putEvent(e);
                    exitHow = Exit::toParent;
                    done = true;
                }
            }
        } else if (e.what & (evMouseDown | evMouseUp | evMouseMove)) {
            if (mouseInView(e.mouse.where)) {
                int i = itemAt(e.mouse.where);
                // Moving with a button held counts as pressing, so the selection follows a drag.
                bool pressed = e.what == evMouseDown || (e.what == evMouseMove && e.mouse.buttons);
                if (pressed && i >= 0) {
                    current = i;
                    if (isBar() && e.what == evMouseDown) done = choose();
                } else if (e.what == evMouseUp && i >= 0 && i == current) {
                    // A box chooses on release. A title with a submenu is left out, as the press
                    // opened it already and choosing it again would be pointless.
                    if (!isBar() || !items[i].subMenu) done = choose();
                }
            } else if (inParentChain(e.mouse.where)) {
                putEvent(e);
                exitHow = Exit::toParent;
                done = true;
            } else if (e.what == evMouseDown) {
                // The click is used up by closing the menus. Releases and moves outside them are
                // ignored.
                exitHow = Exit::closeAll;
                done = true;
            }
        } else if (e.what == evCommand) {
            // Other commands go back in the queue for the program to handle once the menus are
            // closed; cmMenu is dropped, as it would open the menu again.
            if (e.message.command != cmMenu) putEvent(e);
            exitHow = Exit::closeAll;
            done = true;
        }
        if (done) break;
        drawView();
    }
    openSub = false;
    return result;
}

void TMenuView::runFromEvent(TEvent& event, bool openSubMenu) {
    clearEvent(event);
    // A title already picked by handleEvent is kept.
    if (current < 0) current = std::max(menu->deflt, 0);
    openSub = openSubMenu;
    uint16_t cmd = owner->execView(this);
    // Reset before drawing, so no title stays highlighted.
    current = -1;
    openSub = false;
    drawView();
    // execute also returns commands that are disabled; they are dropped here.
    if (cmd && commandEnabled(cmd)) putEvent(TEvent::command(cmd));
}

void TMenuView::handleEvent(TEvent& event) {
    if (!menu) return;
    switch (event.what) {
        case evMouseDown:
            if (isBar() && mouseInView(event.mouse.where)) {
                // The click must be put back before runFromEvent clears the event: execute reads
                // it again and finds the title under it.
                putEvent(event);
                runFromEvent(event, false);
            }
            break;
        case evKeyDown: {
            uint16_t k = event.keyDown.keyCode;
            if (isBar()) {
                if (k == kbF10) {
                    runFromEvent(event, false);
                    break;
                }
                // A key without an Alt letter gives 0, for which findItem returns -1.
                if (int i = findItem(getAltChar(k)); i >= 0) {
                    current = i;
                    runFromEvent(event, true);
                    break;
                }
            }
            // An item's key works with the menu closed. The event is turned into the command in
            // place, and the key of a disabled command is used up.
            if (TMenuItem* it = hotKey(k)) {
                if (commandEnabled(it->command))
                    event = TEvent::command(it->command);
                else
                    clearEvent(event);
            }
            break;
        }
        case evCommand:
            if (isBar() && event.message.command == cmMenu) runFromEvent(event, false);
            break;
        default:
            break;
    }
}

// ---------------------------------------------------------------- TMenuBar

TMenuBar::TMenuBar(const TRect& bounds, const TMenu& aMenu)
    : TMenuView(bounds, nullptr, nullptr), barMenu(aMenu) {
    // The base class is built before barMenu exists, so the pointer can be set only here.
    menu = &barMenu;
    growMode = gfGrowHiX;
    options |= ofPreProcess;
}

TRect TMenuBar::getItemRect(int index) const {
    // Titles stand side by side from column 1, each with a blank on both sides: two names of 4
    // cells take columns 1 to 6 and 7 to 12.
    int x = 1;
    for (int i = 0; i < index; ++i) x += cstrlen(menu->items[i].name) + 2;
    return TRect(x, 0, x + cstrlen(menu->items[index].name) + 2, 1);
}

void TMenuBar::draw() {
    // The low byte is the palette entry of the text, the high byte that of the shortcut letter: 1
    // and 3, or 4 and 6 when selected.
    uint16_t cNormal = getColor(0x0301);
    uint16_t cSelect = getColor(0x0604);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uint8_t>(cNormal), size.x);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        TRect r = getItemRect(static_cast<int>(i));
        // Later titles start further right still, so none of them would show.
        if (r.a.x >= size.x) break;
        uint16_t color = static_cast<int>(i) == current ? cSelect : cNormal;
        b.moveChar(r.a.x, ' ', static_cast<uint8_t>(color), r.width());
        b.moveCStr(r.a.x + 1, menu->items[i].name, color);
    }
    writeLine(0, 0, size.x, 1, b);
}

// ---------------------------------------------------------------- TMenuBox

static TRect boxBounds(const TRect& at, const TMenu* menu, const TMenuView* parent) {
    int w = 0;
    for (const TMenuItem& it : menu->items) {
        int l = cstrlen(it.name);
        // Two cells part the name from the key text. "Open" with "F3" needs 4 + 2 + 2 = 8, and the
        // frame and margins make the box 12 wide.
        if (!it.keyText.empty()) l += 2 + static_cast<int>(it.keyText.size());
        if (it.subMenu) l += 2;
        w = std::max(w, l);
    }
    TPoint sz{w + 4, static_cast<int>(menu->items.size()) + 2};
    TPoint a = at.a;
    if (parent && parent->owner) {
        TPoint screen = parent->owner->size;
        // Shifts the box back inside the owner: at width 80, a box of 12 wanted at 75 goes to 68.
        // The outer max keeps the start at 0 when the box is wider than the owner.
        a.x = std::max(0, std::min(a.x, screen.x - sz.x));
        a.y = std::max(0, std::min(a.y, screen.y - sz.y));
    }
    return TRect(a, a + sz);
}

TMenuBox::TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParent)
    : TMenuView(boxBounds(bounds, aMenu, aParent), aMenu, aParent) {
    state |= sfShadow;
}

TRect TMenuBox::getItemRect(int index) const {
    // Leaves out the frame, so a click on it hits no item. The rows must match those used by draw.
    return TRect(1, index + 1, size.x - 1, index + 2);
}

void TMenuBox::draw() {
    uint16_t cNormal = getColor(0x0301);
    uint16_t cSelect = getColor(0x0604);
    auto frame = static_cast<uint8_t>(cNormal);
    TDrawBuffer b;
    // Refills the shared buffer and writes it at once, so it must not be called while an item row
    // is half built.
    auto edge = [&](int y, uint8_t left, uint8_t right) {
        b.moveChar(0, 0xC4, frame, size.x);
        b.putChar(0, left);
        b.putChar(size.x - 1, right);
        writeLine(0, y, size.x, 1, b);
    };
    edge(0, 0xDA, 0xBF);
    for (size_t i = 0; i < menu->items.size(); ++i) {
        const TMenuItem& it = menu->items[i];
        int y = static_cast<int>(i) + 1;
        if (it.isSeparator()) {
            edge(y, 0xC3, 0xB4);
            continue;
        }
        uint16_t color = static_cast<int>(i) == current ? cSelect : cNormal;
        b.moveChar(0, 0xB3, frame, 1);
        b.moveChar(1, ' ', static_cast<uint8_t>(color), size.x - 2);
        b.moveChar(size.x - 1, 0xB3, frame, 1);
        b.moveCStr(2, it.name, color);
        // Ends two cells before the right edge: in a box 12 wide, "F3" starts at column 8. An item
        // with key text shows no submenu mark.
        if (!it.keyText.empty())
            b.moveStr(size.x - 2 - static_cast<int>(it.keyText.size()), it.keyText,
                      static_cast<uint8_t>(color));
        else if (it.subMenu)
            b.putChar(size.x - 3, subMenuMark);
        writeLine(0, y, size.x, 1, b);
    }
    edge(size.y - 1, 0xC0, 0xD9);
}
