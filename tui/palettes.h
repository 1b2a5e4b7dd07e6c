// The colour layout of the framework. A view's palette maps its colour indexes (1-based) to
// indexes of its owner's palette, up the owner chain to the application palette, whose entries
// are PC text attributes. A view without a palette passes indexes through unchanged.
//
// Application palette (1-based entries):
//   1       desktop background
//   2-7     menu bar, menu boxes and status line: normal, disabled, shortcut, selected,
//           selected disabled, selected shortcut
//   8-15    blue window:  frame passive, frame active, frame icons, scroll bar page,
//           scroll bar controls, scroller normal text, scroller selected text, reserved
//   16-23   cyan window (same order)
//   24-31   grey window (same order)
//   32-63   grey dialog, the 32 entries of the dialog palette below
//
// Window palette (8 entries; blue maps to 8-15, cyan to 16-23, grey to 24-31):
//   1 frame passive, 2 frame active, 3 frame icons, 4 scroll bar page, 5 scroll bar controls,
//   6 scroller normal text, 7 scroller selected text, 8 reserved
//
// Dialog palette (32 entries, mapped to application entries 32-63):
//   1 frame passive        2 frame active          3 frame icons
//   4 scroll bar page      5 scroll bar controls   6 static text
//   7 label normal         8 label selected        9 label shortcut
//   10 button normal       11 button default       12 button selected
//   13 button disabled     14 button shortcut      15 button shadow
//   16 cluster normal      17 cluster selected     18 cluster shortcut
//   19 input line normal   20 input line selected  21 input line arrows
//   22 history arrow       23 history sides        24 history window scroll bar page
//   25 history window scroll bar controls          26 list normal
//   27 list focused        28 list selected        29 list divider
//   30 info pane           31 cluster disabled     32 reserved
//
// A control inside a dialog therefore maps its own entries to dialog entries, for example a
// button palette {10, 11, 12, 13, 14, 14, 14, 15}.
#pragma once

#include <cstdint>

// Dialog palette entries, for controls that build their palettes from them.
enum : uint8_t {
    dpFramePassive = 1,
    dpFrameActive,
    dpFrameIcons,
    dpScrollBarPage,
    dpScrollBarControls,
    dpStaticText,
    dpLabelNormal,
    dpLabelSelected,
    dpLabelShortcut,
    dpButtonNormal,
    dpButtonDefault,
    dpButtonSelected,
    dpButtonDisabled,
    dpButtonShortcut,
    dpButtonShadow,
    dpClusterNormal,
    dpClusterSelected,
    dpClusterShortcut,
    dpInputNormal,
    dpInputSelected,
    dpInputArrows,
    dpHistoryArrow,
    dpHistorySides,
    dpHistoryScrollBarPage,
    dpHistoryScrollBarControls,
    dpListNormal,
    dpListFocused,
    dpListSelected,
    dpListDivider,
    dpInfoPane,
    dpClusterDisabled,
    dpReserved,
};

// Application palette entries that views outside windows use directly.
enum : uint8_t {
    apDesktop = 1,
    apMenuNormal = 2,  // 2-7: the six menu colours in the order above
    apBlueWindow = 8,
    apCyanWindow = 16,
    apGrayWindow = 24,
    apGrayDialog = 32,
    apPaletteSize = 63,
};

// The two application palettes (63 attributes each, entry 1 first).
extern const uint8_t colorAppPalette[apPaletteSize];
extern const uint8_t monoAppPalette[apPaletteSize];
