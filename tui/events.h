// Events, key codes and the framework's own command numbers. Shared by the views and the
// screen backends; character codes are code page 437 bytes throughout.
#pragma once

#include <cstdint>

#include "tui/geometry.h"

// Event classes (TEvent::what).
enum : uint16_t {
    evNothing = 0x0000,
    evMouseDown = 0x0001,
    evMouseUp = 0x0002,
    evMouseMove = 0x0004,
    evMouseAuto = 0x0008,
    evKeyDown = 0x0010,
    evMouseWheel = 0x0020,
    evCommand = 0x0100,
    evBroadcast = 0x0200,

    evMouse = evMouseDown | evMouseUp | evMouseMove | evMouseAuto | evMouseWheel,
    evKeyboard = evKeyDown,
    evMessage = 0xFF00,
};

// Key codes (KeyDownEvent::keyCode). Codes below 0x100 are the character with that code,
// control characters included (Ctrl-A is 1, Backspace 8, Tab 9, Enter 13, Esc 27).
enum : uint16_t {
    kbNoKey = 0,
    kbCtrlA = 1,
    kbCtrlZ = 26,
    kbBack = 8,
    kbTab = 9,
    kbEnter = 13,
    kbEsc = 27,

    kbShiftTab = 0x100,
    kbUp,
    kbDown,
    kbLeft,
    kbRight,
    kbPgUp,
    kbPgDn,
    kbHome,
    kbEnd,
    kbIns,
    kbDel,
    kbCtrlLeft,
    kbCtrlRight,
    kbCtrlUp,
    kbCtrlDown,
    kbCtrlPgUp,
    kbCtrlPgDn,
    kbCtrlHome,
    kbCtrlEnd,
    kbCtrlBack,
    kbCtrlDel,
    kbShiftIns,
    kbShiftDel,

    kbF1 = 0x140,  // kbF1 .. kbF12 are consecutive
    kbF2,
    kbF3,
    kbF4,
    kbF5,
    kbF6,
    kbF7,
    kbF8,
    kbF9,
    kbF10,
    kbF11,
    kbF12,
    kbShiftF1 = 0x150,  // consecutive to kbShiftF12
    kbCtrlF1 = 0x160,   // consecutive to kbCtrlF12
    kbAltF1 = 0x170,    // consecutive to kbAltF12

    kbAltBase = 0x200,  // Alt + an ASCII letter or digit: kbAltBase + upper-case character
    kbAltA = kbAltBase + 'A',
    kbAltX = kbAltBase + 'X',
    kbAlt0 = kbAltBase + '0',
    kbAlt1 = kbAltBase + '1',
    kbAlt9 = kbAltBase + '9',
};

// Alt + a letter or digit, e.g. altKey('x') == kbAltX.
constexpr uint16_t altKey(char c) {
    return static_cast<uint16_t>(kbAltBase + ((c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c));
}

// Modifier state (KeyDownEvent::modifiers).
enum : uint8_t { kmShift = 0x01, kmCtrl = 0x02, kmAlt = 0x04 };

// Mouse buttons and wheel directions.
enum : uint8_t { mbLeftButton = 0x01, mbRightButton = 0x02, mbMiddleButton = 0x04 };
enum : uint8_t { mwNone = 0, mwUp = 1, mwDown = 2 };

// Framework commands. 0-255 can be disabled; the application's own start at 200.
enum : uint16_t {
    cmValid = 0,
    cmQuit = 1,
    cmError = 2,
    cmMenu = 3,
    cmClose = 4,
    cmZoom = 5,
    cmResize = 6,
    cmNext = 7,
    cmPrev = 8,
    cmHelp = 9,
    cmOK = 10,
    cmCancel = 11,
    cmYes = 12,
    cmNo = 13,
    cmDefault = 14,

    // Broadcasts; never disabled.
    cmReceivedFocus = 0x8001,
    cmReleasedFocus,
    cmCommandSetChanged,
    cmScrollBarChanged,
    cmScrollBarClicked,
    cmSelectWindowNum,
    cmListItemSelected,
    cmGrabDefault,
    cmReleaseDefault,
    cmScreenChanged,  // the backend's screen changed size
};

struct KeyDownEvent {
    uint16_t keyCode = kbNoKey;
    uint8_t charCode = 0;  // CP437 character, 0 for keys that produce none
    uint8_t modifiers = 0;
};

struct MouseEvent {
    TPoint where;  // screen coordinates until a view makes them local
    uint8_t buttons = 0;
    uint8_t wheel = mwNone;
    bool doubleClick = false;
};

struct MessageEvent {
    uint16_t command = 0;
    void* infoPtr = nullptr;
    long infoLong = 0;
};

struct TEvent {
    uint16_t what = evNothing;
    KeyDownEvent keyDown;
    MouseEvent mouse;
    MessageEvent message;

    static TEvent key(uint16_t code, uint8_t ch = 0, uint8_t modifiers = 0) {
        TEvent e;
        e.what = evKeyDown;
        e.keyDown = {code, ch, modifiers};
        return e;
    }
    static TEvent command(uint16_t cmd, void* info = nullptr) {
        TEvent e;
        e.what = evCommand;
        e.message.command = cmd;
        e.message.infoPtr = info;
        return e;
    }
    static TEvent broadcast(uint16_t cmd, void* info = nullptr) {
        TEvent e = command(cmd, info);
        e.what = evBroadcast;
        return e;
    }
};
