// The menu bar and its boxes, hot keys, disabled commands, and the status line with its hint.
#include <gtest/gtest.h>

#include "tests/ui/tui_fixtures.h"

namespace {

enum : uint16_t { cmLogin = 200, cmScanAll, cmCreate, cmReadMe, cmAbout, cmDeep };
// HintLine has texts for four of these six. hcScanAll and hcAbout fall through to its empty
// string, and the hint test uses hcScanAll for just that case.
enum : uint16_t { hcLogin = 1000, hcExit, hcScanAll, hcCreate, hcReadMe, hcAbout };

struct HintLine : TStatusLine {
    using TStatusLine::TStatusLine;
    const char* hint(uint16_t ctx) override {
        switch (ctx) {
            case hcLogin:
                return "Switch to another account";
            case hcExit:
                return "Quit - Have a nice day!";
            case hcCreate:
                return "Create a new bet";
            case hcReadMe:
                return "Display the read.me file";
            default:
                // An empty string stands for no hint: the status line then draws no "│" after its
                // items, which is what hintIs("") looks for.
                return "";
        }
    }
};

TProgInit menuInit() {
    TProgInit init;
    // A title is drawn with one blank on each side, so "System  " fills 8 + 2 = 10 columns and
    // "Bets  " 6 + 2 = 8. Changing a title or its trailing blanks moves the columns that the mouse
    // test clicks.
    init.createMenuBar = [](TRect r) {
        return new TMenuBar(
            r, TMenu{
                   TSubMenu("~S~ystem  ", altKey('S'),
                            {TMenuItem("~L~ogin", cmLogin, kbNoKey, hcLogin), newLine(),
                             TMenuItem("E~x~it", cmQuit, kbAltX, hcExit, "Alt-X")}),
                   TSubMenu("~B~ets  ", altKey('B'),
                            {TMenuItem("~A~ll", cmScanAll, kbF2, hcScanAll, "F2"),
                             TMenuItem("~C~reate", cmCreate, kbF6, hcCreate, "F6"),
                             TSubMenu("~M~ore", kbNoKey, {TMenuItem("~D~eep", cmDeep, kbNoKey)})}),
                   TSubMenu("~H~elp", altKey('H'),
                            {TMenuItem("~F~ile", cmReadMe, kbNoKey, hcReadMe, "F1"), newLine(),
                             TMenuItem("~A~bout", cmAbout, kbNoKey, hcAbout)}),
               });
    };
    // The one definition covers the contexts 0 to 0xFFFF. Its first two items have empty texts, so
    // they take no columns but still bind F10 and F1. The Help menu's File item shows "F1" as key
    // text yet has kbNoKey, so the key works through this line and not through the menu.
    init.createStatusLine = [](TRect r) {
        return new HintLine(
            r, {TStatusDef(0, 0xFFFF,
                           {TStatusItem("", kbF10, cmMenu), TStatusItem("", kbF1, cmReadMe),
                            TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)})});
    };
    return init;
}

// Runs the script on an application with the menu and returns the commands that reached it.
std::vector<uint16_t> runMenu(MemoryBackend& be, const std::vector<uint16_t>& disabled = {}) {
    // The backend must hold its whole script before this call. A script need not end with a quit:
    // once it runs out, the backend's fallback events end the program.
    RecordingApp app(&be, menuInit());
    // Done before run(), so the commands are off from the first scripted event.
    for (uint16_t c : disabled) TView::disableCommand(c);
    app.run();
    // Without this, a program that ended early could pass a case that expects no commands.
    EXPECT_TRUE(be.scriptDone());
    return app.commands;
}

using Commands = std::vector<uint16_t>;

TEST(TuiMenu, KeyboardChoosesItems) {
    struct Case {
        const char* what;
        std::function<void(MemoryBackend&)> keys;
        Commands expected;
    };
    // A box opens with its first item highlighted, and the cases count from there. In "Up wraps
    // around", Up goes from All to More, the first Enter opens More and the second takes Deep. In
    // the Esc case the final "l" would choose Login if the System box were still open, so an empty
    // result shows that it closed.
    const std::vector<Case> cases = {
        {"Alt-letter, Enter", [](MemoryBackend& b) { b.alt('s').key(kbEnter); }, {cmLogin}},
        {"Down skips the separator",
         [](MemoryBackend& b) { b.alt('h').key(kbDown).key(kbEnter); },
         {cmAbout}},
        {"Up wraps around to a submenu",
         [](MemoryBackend& b) { b.alt('b').key(kbUp).key(kbEnter).key(kbEnter); },
         {cmDeep}},
        {"hot letter in the box", [](MemoryBackend& b) { b.alt('b').type("c"); }, {cmCreate}},
        {"Right moves to the next box",
         [](MemoryBackend& b) { b.alt('s').key(kbRight).key(kbEnter); },
         {cmScanAll}},
        {"Left wraps to the last box",
         [](MemoryBackend& b) { b.alt('s').key(kbLeft).type("f"); },
         {cmReadMe}},
        {"Alt-letter in a box switches box",
         [](MemoryBackend& b) { b.alt('s').alt('h').type("a"); },
         {cmAbout}},
        {"F10, Right, Down, Enter",
         [](MemoryBackend& b) { b.key(kbF10).key(kbRight).key(kbDown).key(kbEnter); },
         {cmScanAll}},
        {"cmMenu opens the bar",
         [](MemoryBackend& b) { b.command(cmMenu).type("h").type("a"); },
         {cmAbout}},
        {"a submenu inside a box",
         [](MemoryBackend& b) { b.alt('b').type("m").type("d"); },
         {cmDeep}},
        {"Esc closes the box, Esc the bar, nothing chosen",
         [](MemoryBackend& b) { b.alt('s').key(kbEsc).key(kbEsc).type("l"); },
         {}},
        {"hot keys work with the menu closed",
         [](MemoryBackend& b) { b.key(kbF2).key(kbF6); },
         {cmScanAll, cmCreate}},
    };
    // A backend and an application of its own for each case, so an open menu or a recorded command
    // can't carry over into the next one.
    for (const Case& c : cases) {
        MemoryBackend be;
        c.keys(be);
        EXPECT_EQ(runMenu(be), c.expected) << c.what;
    }
}

TEST(TuiMenu, MouseOpensAndChooses) {
    // Row 0 is the bar and row 1 the top frame of an open box, so the items start at row 2. In the
    // System box Login is on row 2, the separator on row 3 and Exit on row 4.
    struct Case {
        const char* what;
        std::function<void(MemoryBackend&)> act;
        Commands expected;
    };
    // Titles: "System" at columns 1-10, "Bets" at 11-18, "Help" at 19-24.
    const std::vector<Case> cases = {
        {"title, then item", [](MemoryBackend& b) { b.click(3, 0).click(4, 2); }, {cmLogin}},
        {"drag down the box and release",
         [](MemoryBackend& b) {
             // One press held from the title to row 3: All is on row 2, so the release falls on
             // Create.
             b.drag({15, 0}, {15, 3});
         },
         {cmCreate}},
        {"another title while open",
         [](MemoryBackend& b) { b.click(3, 0).click(23, 0).click(24, 2); },
         {cmReadMe}},
        {"a click outside closes",
         [](MemoryBackend& b) { b.click(3, 0).click(60, 15).type("l"); },
         {}},
        {"the separator does nothing",
         [](MemoryBackend& b) { b.click(3, 0).click(4, 3).key(kbEsc); },
         {}},
    };
    for (const Case& c : cases) {
        MemoryBackend be;
        c.act(be);
        EXPECT_EQ(runMenu(be), c.expected) << c.what;
    }
}

TEST(TuiMenu, BoxShowsItemsKeyTextsAndSeparators) {
    MemoryBackend be;
    // The checks run as a step of the script, while the box is still open; after run() there would
    // be nothing left to look at.
    be.alt('s').check([](const MemoryBackend& b) {
        // The box under "System": frame from column 1.
        EXPECT_EQ(b.charAt(1, 1), 0xDA);
        EXPECT_NE(b.find(2, "Login"), -1);
        EXPECT_EQ(b.charAt(1, 3), 0xC3) << "separator";
        int x = b.find(4, "Alt-X");
        ASSERT_NE(x, -1);
        // "Alt-X" has five characters, so x + 5 is the cell after it and x + 6 the right frame.
        EXPECT_EQ(b.charAt(x + 5, 4), ' ') << "key text right-aligned, one blank before the frame";
        EXPECT_EQ(b.charAt(x + 6, 4), 0xB3);
        // Item texts start at column 3, after the frame and a blank. Column 5 is therefore inside
        // "Login", and columns 3 and 4 of row 4 are the E and x of "Exit".
        EXPECT_EQ(b.attrAt(5, 2), 0x20) << "highlighted item";
        EXPECT_EQ(b.attrAt(3, 4), 0x70);
        EXPECT_EQ(b.attrAt(4, 4), 0x74) << "hot letter x of Exit";
        EXPECT_EQ(b.attrAt(2, 0), 0x24) << "the open title, its hot letter";
    });
    runMenu(be);
}

TEST(TuiMenu, DisabledCommandsDoNothingFromMenuHotKeyOrStatusLine) {
    MemoryBackend be;
    be.alt('b')
        .type("c")  // menu item
        .alt('b')
        .key(kbDown)
        .key(kbEnter)  // menu item by arrows
        .key(kbF6)     // menu hot key
        .key(kbF1)     // status line key
        .key(kbF2)     // enabled: arrives
        .alt('b')
        .check([](const MemoryBackend& b) {
            // Row 2 holds All, which is highlighted because the box has just been opened again, so
            // Create is drawn in its normal colours.
            int y = 3;  // "Create" row of the Bets box
            int x = b.find(y, "Create");
            ASSERT_NE(x, -1);
            // One cell past the start, because the C at x is the hot letter and has another
            // colour.
            EXPECT_EQ(b.attrAt(x + 1, y), 0x70) << "drawn like an available item";
        });
    // F2 comes after the attempts with disabled commands. Its lone cmScanAll shows that none of
    // them got through and that the program was still taking keys.
    EXPECT_EQ(runMenu(be, {cmCreate, cmReadMe}), (Commands{cmScanAll}));
}

TEST(TuiMenu, HintFollowsTheHighlightedItem) {
    MemoryBackend be;
    auto hintIs = [](const char* text) {
        // The text is captured by value because the check runs long after hintIs has returned; the
        // string literals passed in outlive both.
        return [text](const MemoryBackend& b) {
            std::string row = b.row(24);
            if (*text)
                EXPECT_TRUE(contains(row, std::string("│ ") + text)) << row;
            else
                EXPECT_FALSE(contains(row, "│")) << row;
        };
    };
    // Moving the highlight is enough to change the hint; no item is chosen. The first Down goes
    // from Login straight to Exit over the separator, and Right opens the Bets box on All.
    be.check(hintIs(""))
        .alt('s')
        .check(hintIs("Switch to another account"))
        .key(kbDown)
        .check(hintIs("Quit - Have a nice day!"))
        .key(kbRight)
        .check(hintIs(""))  // "All" has a context without hint
        .key(kbDown)
        .check(hintIs("Create a new bet"))
        .key(kbEsc)
        .check(hintIs(""))  // the bar alone has no context
        .key(kbEsc)
        .check(hintIs(""));
    runMenu(be);
}

TEST(TuiStatusLine, InvisibleItemsStillTakeTheirKeys) {
    MemoryBackend be;
    be.check([](const MemoryBackend& b) {
          // The text starts at column 0, so the two items without text in front of it take no
          // space. Column 1 is the A of "Alt-X" and column 8 the x of "Exit".
          EXPECT_EQ(b.row(24).substr(0, 12), " Alt-X Exit ");
          EXPECT_EQ(b.attrAt(1, 24), 0x74) << "hot part";
          EXPECT_EQ(b.attrAt(8, 24), 0x70);
      })
        .key(kbF1)
        .click(5, 24);  // "Alt-X Exit" gives cmQuit
    RecordingApp app(&be, menuInit());
    app.run();
    // The click's cmQuit ends the program but is not among the recorded commands.
    EXPECT_EQ(app.commands, (Commands{cmReadMe}));
    EXPECT_EQ(be.fallbackCount(), 0) << "the click ended the program";
}

TEST(TuiStatusLine, HintOfTheFocusedViewAndDefinitionsByContext) {
    MemoryBackend be;
    TProgInit init;
    // hcReadMe lies in both ranges and the F9 items are expected for it, so the narrow definition
    // has to stand before the catch-all one.
    init.createStatusLine = [](TRect r) {
        return new HintLine(r,
                            {TStatusDef(hcReadMe, hcReadMe, {TStatusItem("~F9~ Other", kbF9, 300)}),
                             TStatusDef(0, 0xFFFF, {TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit)})});
    };
    TApplication app(&be, init);
    auto* d = new TDialog(TRect(10, 5, 40, 15), "Ctx");
    d->helpCtx = hcCreate;
    auto* f = new Field(TRect(2, 2, 10, 3), 'A');
    d->insert(f);
    TProgram::deskTop->insert(d);
    // No event loop runs in this test: idle() makes the status line look up the context again, and
    // flushScreen() brings the result to the backend.
    app.idle();
    app.flushScreen();
    EXPECT_TRUE(contains(be.row(24), "Create a new bet")) << "the dialog's, as the field has none";
    // A plain assignment tells nobody, so the new context shows after the next idle(). The field's
    // own context now goes before the dialog's, and it changes the items as well as the hint.
    f->helpCtx = hcReadMe;
    app.idle();
    app.flushScreen();
    EXPECT_TRUE(contains(be.row(24), " F9 Other │ Display the read.me file")) << be.row(24);
}

}  // namespace
