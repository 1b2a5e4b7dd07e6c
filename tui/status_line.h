// TStatusLine: the bottom line. Definitions (TStatusDef) cover ranges of help contexts; the one
// covering the current context gives the items. Items show "~Alt-X~ Exit" style texts; items
// without text are invisible but their keys work. To the right of the items: hint(context).
// The current help context is the top view's (the focused view chain, or the highlighted menu
// item's while a menu is open); update() redraws the line when it changed.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "tui/view.h"

struct TStatusItem {
    TStatusItem(std::string_view aText, uint16_t aKeyCode, uint16_t aCommand)
        : text(aText), keyCode(aKeyCode), command(aCommand) {}
    std::string text;
    uint16_t keyCode;
    uint16_t command;
};

struct TStatusDef {
    TStatusDef(uint16_t aMin, uint16_t aMax, std::initializer_list<TStatusItem> list)
        : min(aMin), max(aMax), items(list) {}
    uint16_t min;
    uint16_t max;
    std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> aDefs);

    void draw() override;
    void handleEvent(TEvent& event) override;
    const TPalette& getPalette() const override;
    // The text shown right of the items for a help context; empty by default.
    virtual const char* hint(uint16_t aHelpCtx);
    // Follows the current help context; redraws only when it changed.
    void update();

    std::vector<TStatusDef> defs;
    const std::vector<TStatusItem>* items = nullptr;  // of the definition in force

private:
    void findItems();
    int itemAt(int x) const;  // index into *items of the visible item at column x, or -1
    void drawSelect(int selected);
};
