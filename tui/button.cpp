/*
 * Draws a push button and turns clicks, keys and the cmDefault broadcast into a call to press(),
 * which sends the command. A focus change runs through setState to makeDefault, whose broadcast
 * comes back to the bfDefault buttons in handleEvent and flips their amDefault. drawState and
 * answersDefault both read that flag, so the button that looks like the default and the one that
 * answers Enter stay in step.
 */
#include "tui/button.h"

#include <algorithm>
#include <cctype>

#include "tui/group.h"

namespace {

// Palette entries.
enum : uint8_t {
    cNormal = 1,
    cDefault,
    cSelected,
    cDisabled,
    cNormalShortcut,
    cDefaultShortcut,
    cSelectedShortcut,
    cShadow,
};

constexpr uint8_t kShadowRight = 0xDC;   // lower half block
constexpr uint8_t kShadowFull = 0xDB;    // full block
constexpr uint8_t kShadowBottom = 0xDF;  // upper half block

}  // namespace

TButton::TButton(const TRect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags)
    : TView(bounds),
      title(aTitle),
      command(aCommand),
      flags(aFlags),
      amDefault((aFlags & bfDefault) != 0) {
    // Pre- and post-processing let an unfocused button see keys, which its hot letter needs;
    // handleEvent tells the passes apart by owner->phase.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    eventMask |= evBroadcast;
    if (!commandEnabled(command)) state |= sfDisabled;
}

const TPalette& TButton::getPalette() const {
    // Entry k, counted from 1, serves enum value k above, so both lists must keep the same order.
    static const TPalette palette{dpButtonNormal,   dpButtonDefault,  dpButtonSelected,
                                  dpButtonDisabled, dpButtonShortcut, dpButtonShortcut,
                                  dpButtonShortcut, dpButtonShadow};
    return palette;
}

void TButton::draw() {
    drawState(false);
}

// The face is the view less the shadow (the program's shadow width) on the right and one row
// at the bottom; pressed down, the face moves onto the shadow.
void TButton::drawState(bool down) {
    // The inner max keeps the upper bound at 1 or more, as std::clamp needs low <= high. With
    // size.x 10 and a shadow of 2 the face gets 8 columns.
    const int shadowW = std::clamp(shadowSize.x, 1, std::max(size.x - 1, 1));
    const int faceW = std::max(size.x - shadowW, 1);
    const int faceH = size.y > 1 ? size.y - 1 : 1;
    uint16_t color;
    // Disabled wins over focused, and focused over default. The high byte colours the hot letter,
    // the low byte the rest.
    if (state & sfDisabled)
        color = getColor(cDisabled << 8 | cDisabled);
    else if (state & sfFocused)
        color = getColor(cSelectedShortcut << 8 | cSelected);
    else if (amDefault)
        color = getColor(cDefaultShortcut << 8 | cDefault);
    else
        color = getColor(cNormalShortcut << 8 | cNormal);
    const uint8_t shadow = getColor(cShadow);
    const uint8_t face = color & 0xFF;
    const int titleRow = (faceH - 1) / 2;
    const int offset = down ? shadowW : 0;

    TDrawBuffer b;
    for (int y = 0; y < faceH; ++y) {
        b.moveChar(0, ' ', shadow, size.x);
        b.moveChar(offset, ' ', face, faceW);
        if (y == titleRow) {
            const int len = cstrlen(title);
            // A face of 10 and a title of 4 start the text at column 3; a title wider than the
            // face starts at 0.
            const int x = (flags & bfLeftJust) ? 1 : std::max((faceW - len) / 2, 0);
            b.moveCStr(offset + x, title, color);
            // The title never spills onto the shadow.
            b.moveChar(offset + faceW, ' ', shadow, size.x - offset - faceW);
        }
        // When pressed, the face itself covers these columns, so no shadow is drawn.
        if (!down) b.moveChar(faceW, y == 0 ? kShadowRight : kShadowFull, shadow, shadowW);
        writeLine(0, y, size.x, 1, b);
    }
    if (size.y > 1) {
        b.moveChar(0, ' ', shadow, size.x);
        if (!down) b.moveChar(shadowW, kShadowBottom, shadow, faceW);
        writeLine(0, size.y - 1, size.x, 1, b);
    }
}

void TButton::press() {
    if (flags & bfBroadcast)
        message(owner, evBroadcast, command, this);
    else
        putEvent(TEvent::command(command, this));
}

void TButton::makeDefault(bool enable) {
    // A bfDefault button changes only through the grab and release broadcasts, so its own focus
    // has no effect here.
    if (flags & bfDefault) return;
    message(owner, evBroadcast, enable ? cmGrabDefault : cmReleaseDefault, this);
    amDefault = enable;
    drawView();
}

void TButton::setState(uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfSelected | sfActive | sfFocused)) drawView();
    if (aState & sfFocused) makeDefault(enable);
}

// The default button answers Enter unless a default button in front of it will.
bool TButton::answersDefault() const {
    if (!amDefault || (state & sfDisabled)) return false;
    if (!owner) return true;
    const auto& views = owner->views();
    // Later views lie in front. With enabled default buttons at 2 and 5, the one at 2 finds 5 and
    // declines, while 5 finds none and answers.
    for (int i = owner->indexOf(this) + 1; i < static_cast<int>(views.size()); ++i) {
        auto* b = dynamic_cast<const TButton*>(views[i]);
        if (b && b->amDefault && !(b->state & sfDisabled)) return false;
    }
    return true;
}

void TButton::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        // Cleared before the base handler runs, so a click on a disabled button goes no further.
        if (state & sfDisabled) {
            clearEvent(event);
            return;
        }
        TView::handleEvent(event);
        // Tracks the mouse: the face shows pressed while the mouse is on it.
        bool down = true;
        drawState(true);
        TEvent e = event;
        while (mouseEvent(e, evMouseMove | evMouseAuto)) {
            bool inside = mouseInView(e.mouse.where);
            if (inside != down) {
                down = inside;
                drawState(down);
            }
        }
        drawState(false);
        // Releasing outside the view cancels the press.
        if (e.what == evMouseUp && mouseInView(e.mouse.where)) press();
        clearEvent(event);
        return;
    }
    TView::handleEvent(event);
    switch (event.what) {
        case evKeyDown: {
            const char hot = hotKey(title);
            const uint16_t key = event.keyDown.keyCode;
            // A plain letter counts only in the post-process pass, after the focused view has had
            // its chance at it; key < 0x100 keeps out arrows, function keys and Alt codes.
            const bool plain = hot && key < 0x100 &&
                               std::toupper(event.keyDown.charCode) == static_cast<uint8_t>(hot) &&
                               (owner && owner->phase == TGroup::phPostProcess);
            const bool focusedPress = (state & sfFocused) && owner &&
                                      owner->phase == TGroup::phFocused &&
                                      (key == kbEnter || key == ' ');
            if ((hot && getAltChar(key) == hot) || plain || focusedPress) {
                press();
                clearEvent(event);
            }
            break;
        }
        case evBroadcast:
            switch (event.message.command) {
                case cmDefault:
                    if (answersDefault()) {
                        press();
                        clearEvent(event);
                    }
                    break;
                case cmGrabDefault:
                case cmReleaseDefault:
                    // Release gives true and grab gives false; normal buttons ignore both and
                    // follow their own focus in makeDefault.
                    if (flags & bfDefault) {
                        amDefault = event.message.command == cmReleaseDefault;
                        drawView();
                    }
                    break;
                case cmCommandSetChanged:
                    // Equality here means flag and command disagree: disabled while the command is
                    // enabled, or the reverse. Otherwise nothing is set.
                    if (((state & sfDisabled) != 0) == commandEnabled(command))
                        setState(sfDisabled, !commandEnabled(command));
                    break;
                default:
                    break;
            }
            break;
        default:
            break;
    }
}
