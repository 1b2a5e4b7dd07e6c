// Menus: items with a ~hot~ letter, command, hot key, help context and key text; submenus and
// separators. Built as values, e.g.
//
//   new TMenuBar(r, TMenu{
//       TSubMenu("~F~ile", altKey('F'), {
//           TMenuItem("~O~pen", cmOpen, kbF3, hcOpen, "F3"),
//           newLine(),
//           TMenuItem("E~x~it", cmQuit, kbAltX, hcExit, "Alt-X"),
//       }),
//   });
//
// A chosen item, or an item's hot key pressed anywhere (the bar pre-processes keys), becomes
// the item's command, unless that command is disabled: then nothing happens. Items of disabled
// commands are drawn like the others.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "tui/view.h"

struct TMenu;

struct TMenuItem {
    TMenuItem() = default;  // a separator
    TMenuItem(std::string_view aName, uint16_t aCommand, uint16_t aKeyCode,
              uint16_t aHelpCtx = hcNoContext, std::string_view aKeyText = {});

    bool isSeparator() const { return name.empty(); }

    std::string name;  // with ~X~ around the hot letter; empty for a separator
    uint16_t command = 0;
    uint16_t keyCode = kbNoKey;
    uint16_t helpCtx = hcNoContext;
    std::string keyText;  // right-aligned in a menu box, e.g. "Alt-X"
    std::shared_ptr<TMenu> subMenu;
};

// An item that opens a submenu (a title of the bar).
struct TSubMenu : TMenuItem {
    TSubMenu(std::string_view aName, uint16_t aKeyCode, std::initializer_list<TMenuItem> items,
             uint16_t aHelpCtx = hcNoContext);
};

// A separator row.
TMenuItem newLine();

struct TMenu {
    TMenu() = default;
    TMenu(std::initializer_list<TMenuItem> list) : items(list) {}
    std::vector<TMenuItem> items;
    int deflt = 0;  // the item highlighted when the menu opens
};

// The common part of the bar and the boxes: a modal loop (execute) that returns the chosen
// command or 0.
class TMenuView : public TView {
public:
    TMenuView(const TRect& bounds, TMenu* aMenu, TMenuView* aParent);

    uint16_t execute() override;
    uint16_t getHelpCtx() override;
    const TPalette& getPalette() const override;
    void handleEvent(TEvent& event) override;

    // The item whose hot key is keyCode, searched through the submenus.
    TMenuItem* hotKey(uint16_t keyCode);
    // The index of the item whose ~hot~ letter is ch, -1 when none.
    int findItem(char ch) const;
    virtual TRect getItemRect(int index) const = 0;

    TMenu* menu = nullptr;
    TMenuView* parentMenu = nullptr;
    int current = -1;

protected:
    enum class Exit { none, chosen, back, closeAll, toParent };
    virtual bool isBar() const = 0;
    // Opens the box of the current item's submenu; returns its command and how it ended.
    uint16_t runSubMenu(Exit& how);
    void moveCurrent(int step);
    int itemAt(TPoint global) const;
    bool inParentChain(TPoint global) const;
    // Opens the menu bar (from the key, the mouse or cmMenu) and carries out its choice.
    void runFromEvent(TEvent& event, bool openSubMenu);

    Exit exitHow = Exit::none;
    bool openSub = false;  // the bar has its current submenu dropped down
};

class TMenuBar : public TMenuView {
public:
    TMenuBar(const TRect& bounds, const TMenu& aMenu);
    void draw() override;
    TRect getItemRect(int index) const override;

    TMenu barMenu;

protected:
    bool isBar() const override { return true; }
};

class TMenuBox : public TMenuView {
public:
    // bounds: where it should go (its top-left); the size comes from the items.
    TMenuBox(const TRect& bounds, TMenu* aMenu, TMenuView* aParent);
    void draw() override;
    TRect getItemRect(int index) const override;

protected:
    bool isBar() const override { return false; }
};
