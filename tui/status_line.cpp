/*
 * Shows the items of the definition that covers the current help context and turns clicks and
 * shortcut keys into commands. update or the constructor sets items through findItems; drawing,
 * hit testing and key handling then all read that list. A click tracks the mouse inside
 * handleEvent and posts the command on release, while a key is rewritten in place into a command
 * event.
 */
#include "tui/status_line.h"

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs)
    : TView(bounds), defs(std::move(aDefs)) {
    options |= ofPreProcess;
    eventMask |= evBroadcast;
    // Both horizontal edges follow the owner's bottom, so the line keeps its height while its
    // width stretches.
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
    findItems();
}

// normal, disabled, shortcut, selected, selected disabled, selected shortcut
const TPalette& TStatusLine::getPalette() const {
    static const TPalette p{2, 3, 4, 5, 6, 7};
    return p;
}

const char* TStatusLine::hint(uint16_t) {
    return "";
}

// The bounds are inclusive and the first match wins. items points into defs, so it must be looked
// up again after defs is changed; it is null when no definition matches.
void TStatusLine::findItems() {
    items = nullptr;
    for (const TStatusDef& d : defs) {
        if (helpCtx >= d.min && helpCtx <= d.max) {
            items = &d.items;
            return;
        }
    }
}

void TStatusLine::update() {
    TView* top = TopView();
    uint16_t h = top ? top->getHelpCtx() : uint16_t{hcNoContext};
    if (h != helpCtx) {
        helpCtx = h;
        findItems();
        drawView();
    }
}

void TStatusLine::draw() {
    drawSelect(-1);
}

void TStatusLine::drawSelect(int selected) {
    // The low byte is the palette entry for plain text, the high byte the one for text between
    // tildes.
    uint16_t cNormal = getColor(0x0301);
    uint16_t cSelect = getColor(0x0604);
    uint16_t cNormDisabled = getColor(0x0202);
    uint16_t cSelDisabled = getColor(0x0505);
    TDrawBuffer b;
    b.moveChar(0, ' ', static_cast<uint8_t>(cNormal), size.x);
    int x = 0;
    if (items) {
        for (size_t i = 0; i < items->size(); ++i) {
            const TStatusItem& it = (*items)[i];
            if (it.text.empty()) continue;
            int l = cstrlen(it.text);
            // An item that does not fit is left out, but x still advances, which keeps the columns
            // equal to those in itemAt. "~Alt-X~ Exit" takes 10 cells plus a blank on either side.
            if (x + l + 2 <= size.x) {
                bool enabled = commandEnabled(it.command);
                uint16_t color = static_cast<int>(i) == selected
                                     ? (enabled ? cSelect : cSelDisabled)
                                     : (enabled ? cNormal : cNormDisabled);
                b.moveChar(x, ' ', static_cast<uint8_t>(color), l + 2);
                b.moveCStr(x + 1, it.text, color);
            }
            x += l + 2;
        }
    }
    const char* h = hint(helpCtx);
    if (h && *h && x + 2 < size.x) {
        b.moveChar(x, 0xB3, static_cast<uint8_t>(cNormal), 1);
        b.moveStr(x + 2, h, static_cast<uint8_t>(cNormal), size.x - x - 2);
    }
    writeLine(0, 0, size.x, 1, b);
}

// Walks the items with the same widths as drawSelect; the two must change together. A first item
// 12 cells wide covers columns 0 to 11.
int TStatusLine::itemAt(int px) const {
    if (!items) return -1;
    int x = 0;
    for (size_t i = 0; i < items->size(); ++i) {
        const TStatusItem& it = (*items)[i];
        if (it.text.empty()) continue;
        int l = cstrlen(it.text);
        if (px >= x && px < x + l + 2) return static_cast<int>(i);
        x += l + 2;
    }
    return -1;
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    switch (event.what) {
        case evMouseDown: {
            int sel = itemAt(makeLocal(event.mouse.where).x);
            drawSelect(sel);
            while (mouseEvent(event, evMouseMove)) {
                sel = mouseInView(event.mouse.where) ? itemAt(makeLocal(event.mouse.where).x) : -1;
                drawSelect(sel);
            }
            drawSelect(-1);
            // mouseEvent also stops at events that are not from the mouse, so the command is
            // posted just for a real release over an enabled item.
            if (event.what == evMouseUp && sel >= 0 && commandEnabled((*items)[sel].command))
                putEvent(TEvent::command((*items)[sel].command));
            clearEvent(event);
            break;
        }
        case evKeyDown:
            if (!items) break;
            for (const TStatusItem& it : *items) {
                // Items without text take part here too. The key of a disabled command is
                // swallowed, so it does not reach another view as an ordinary key.
                if (it.keyCode != kbNoKey && it.keyCode == event.keyDown.keyCode) {
                    if (commandEnabled(it.command))
                        event = TEvent::command(it.command);
                    else
                        clearEvent(event);
                    return;
                }
            }
            break;
        case evBroadcast:
            // Items may have become enabled or disabled, which changes their colours.
            if (event.message.command == cmCommandSetChanged) drawView();
            break;
        default:
            break;
    }
}
