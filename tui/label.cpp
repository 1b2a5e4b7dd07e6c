/*
 * Draws a caption and passes clicks and hot keys on to the linked view. The owner offers it keys
 * both before and after the focused view: Alt+letter is taken in either pass, a plain letter only
 * in the later one, so typing into the focused view comes first. Focus broadcasts keep light in
 * step with the link.
 */
#include "tui/label.h"

#include <cctype>

#include "tui/group.h"

namespace {
enum : uint8_t { cNormal = 1, cSelected, cNormalShortcut, cSelectedShortcut };
}

TLabel::TLabel(const TRect& bounds, std::string_view aText, TView* aLink)
    : TStaticText(bounds, aText), link(aLink) {
    options |= ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
}

const TPalette& TLabel::getPalette() const {
    static const TPalette palette{dpLabelNormal, dpLabelSelected, dpLabelShortcut, dpLabelShortcut};
    return palette;
}

void TLabel::draw() {
    // Two colours travel in one value: the shortcut colour in the high byte and the text colour in
    // the low byte.
    const uint16_t color = light ? getColor(cSelectedShortcut << 8 | cSelected)
                                 : getColor(cNormalShortcut << 8 | cNormal);
    TDrawBuffer b;
    b.moveChar(0, ' ', color & 0xFF, size.x);
    b.moveCStr(1, text, color);
    writeLine(0, 0, size.x, 1, b);
}

void TLabel::focusLink(TEvent& event) {
    if (link && (link->state & sfVisible) && !(link->state & sfDisabled)) link->select();
    // The event is used up even when the link is missing, hidden or disabled.
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TStaticText::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        const char hot = hotKey(text);
        if (!hot) return;
        const uint16_t key = event.keyDown.keyCode;
        if (getAltChar(key) == hot ||
            (owner && owner->phase == TGroup::phPostProcess && key < 0x100 &&
             std::toupper(event.keyDown.charCode) == static_cast<uint8_t>(hot))) {
            focusLink(event);
        }
    } else if (event.what == evBroadcast && (event.message.command == cmReceivedFocus ||
                                             event.message.command == cmReleasedFocus)) {
        // Asks the link for its state instead of looking at the sender, so a broadcast about any
        // view gives the right answer.
        bool now = link && (link->state & sfFocused);
        if (now != light) {
            light = now;
            drawView();
        }
    }
}
