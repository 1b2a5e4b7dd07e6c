// Views and groups: focus and Tab order, data transfer, modal loops, idle, drawing (exposure,
// shadows, the cell diff), palettes, resizing and small screens.
#include <gtest/gtest.h>

#include "platform/clock.h"
#include "tests/ui/tui_fixtures.h"

namespace {

// A dialog of fields: letter, data size, and what is done to it before the test.
struct FieldSpec {
    char letter;
    size_t bytes;
    // Defaults to plain, so a spec such as {'B', 0} is an ordinary field that can take the focus.
    enum { plain, hidden, disabled, unselectable } kind = plain;
};

// Appends the fields in the order of the specs, so fields[i] belongs to specs[i] when the vector
// starts empty. The dialog is not in any group yet: the caller has to insert it or destroy it.
TDialog* dialogOf(const std::vector<FieldSpec>& specs, std::vector<Field*>& fields) {
    auto* d = new TDialog(TRect(0, 0, 40, 12), "Fields");
    int y = 1;
    for (const FieldSpec& s : specs) {
        auto* f = new Field(TRect(2, y, 10, y + 1), s.letter, s.bytes);
        // The states are set before insert(), so the group already sees them when it picks its
        // current view.
        if (s.kind == FieldSpec::hidden) f->hide();
        if (s.kind == FieldSpec::disabled) f->setState(sfDisabled, true);
        if (s.kind == FieldSpec::unselectable) f->options &= ~ofSelectable;
        d->insert(f);
        fields.push_back(f);
        ++y;
    }
    return d;
}

char focusedLetter(TGroup* g) {
    auto* f = dynamic_cast<Field*>(g->current);
    // Being current is not enough: without sfFocused, which needs the whole chain of owners to be
    // active, the answer is '-'. It is also '-' when there is no current view or it is not a
    // Field.
    return f && (f->state & sfFocused) ? f->letter : '-';
}

TEST(TuiFocus, TabOrderSkipsHiddenDisabledAndUnselectableViews) {
    MemoryBackend be;
    TApplication app(&be);
    std::vector<Field*> f;
    TDialog* d = dialogOf({{'A', 0, FieldSpec::unselectable},
                           {'B', 0},
                           {'C', 0, FieldSpec::hidden},
                           {'D', 0, FieldSpec::disabled},
                           {'E', 0}},
                          f);
    // Inserted into the desktop because a dialog without an owner would not have the focus to hand
    // on.
    TProgram::deskTop->insert(d);
    EXPECT_EQ(focusedLetter(d), 'B') << "the first selectable view has the focus";

    struct Step {
        uint16_t key;
        char expected;
    };
    // B and E are the only views that can take the focus here, so either direction wraps between
    // them.
    for (Step s :
         {Step{kbTab, 'E'}, Step{kbTab, 'B'}, Step{kbShiftTab, 'E'}, Step{kbShiftTab, 'B'}}) {
        // A new event for each step, because a handled one is cleared.
        TEvent e = TEvent::key(s.key);
        d->handleEvent(e);
        EXPECT_EQ(focusedLetter(d), s.expected) << "after key " << s.key;
    }

    f[2]->show();
    f[3]->setState(sfDisabled, false);
    TEvent tab = TEvent::key(kbTab);
    d->handleEvent(tab);
    EXPECT_EQ(focusedLetter(d), 'C');
    tab = TEvent::key(kbTab);
    d->handleEvent(tab);
    EXPECT_EQ(focusedLetter(d), 'D');

    // Hiding or disabling the focused view moves the focus on.
    f[3]->setState(sfDisabled, true);
    // The focus goes back to B, the first view that can take it, and not to E, the next one in Tab
    // order.
    EXPECT_EQ(focusedLetter(d), 'B');
    f[1]->hide();
    EXPECT_EQ(focusedLetter(d), 'C');
}

TEST(TuiFocus, KeysGoToTheFocusedViewAndPreProcessViewsFirst) {
    MemoryBackend be;
    TApplication app(&be);
    std::vector<Field*> f;
    TDialog* d = dialogOf({{'A', 0}, {'B', 0}, {'C', 0}}, f);
    // C is not focused and would not see the key without ofPreProcess.
    f[2]->options |= ofPreProcess | ofSelectable;
    f[0]->options |= ofPostProcess;
    TProgram::deskTop->insert(d);
    TEvent e = TEvent::key('x', 'x');
    d->handleEvent(e);
    // C has had the key before and A still gets it, so Field records keys without clearing them.
    // The count is exactly 1 although A is also marked for post-processing: the focused view is
    // not given the same key twice.
    EXPECT_EQ(f[0]->keys.size(), 1u) << "focused";
    EXPECT_TRUE(f[1]->keys.empty());
    EXPECT_EQ(f[2]->keys.size(), 1u) << "pre-process";
}

TEST(TuiData, TransferFollowsInsertionOrderAndSizes) {
    MemoryBackend be;
    TApplication app(&be);
    std::vector<Field*> f;
    TDialog* d = dialogOf({{'A', 2}, {'B', 0, FieldSpec::unselectable}, {'C', 4}, {'D', 1}}, f);
    // 2 + 0 + 4 + 1. B takes no bytes, so C's part starts at offset 2 and D's at 6.
    EXPECT_EQ(d->dataSize(), 7u);
    const uint8_t in[7] = {1, 2, 3, 4, 5, 6, 7};
    d->setData(in);
    EXPECT_EQ(f[0]->data, (std::vector<uint8_t>{1, 2}));
    EXPECT_EQ(f[2]->data, (std::vector<uint8_t>{3, 4, 5, 6}));
    EXPECT_EQ(f[3]->data, (std::vector<uint8_t>{7}));
    f[2]->data = {9, 9, 9, 9};
    uint8_t out[7] = {};
    d->getData(out);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 7), (std::vector<uint8_t>{1, 2, 9, 9, 9, 9, 7}));
    // Never inserted anywhere, so the test destroys it itself; the pointers in f are dead from
    // here on.
    destroy(d);
}

TEST(TuiModal, EnterPressesTheDefaultViewAndEscCancels) {
    struct Case {
        const char* keys;
        uint16_t expected;
    };
    // With no keys at all, the backend's fallback ends the loop, and that counts as a cancel.
    for (Case c : {Case{"\n", cmOK}, Case{"\x1b", cmCancel}, Case{"", cmCancel}}) {
        MemoryBackend be;
        be.type(c.keys);
        TApplication app(&be);
        auto* d = new TDialog(TRect(10, 5, 50, 15), "Modal");
        d->insert(new Field(TRect(2, 2, 10, 3), 'A'));
        // The field in front of it has the focus, so Enter has to find its way to a view that is
        // not focused.
        d->insert(new DefaultButton(TRect(2, 4, 10, 5)));
        // execView() runs its own event loop, so app.run() is not needed.
        EXPECT_EQ(TProgram::deskTop->execView(d), c.expected) << "keys " << c.keys;
        EXPECT_EQ(d->owner, nullptr) << "execView takes the dialog out again";
        EXPECT_FALSE(d->state & sfModal);
        // execView() leaves the dialog to the caller, who can still read its state and must
        // destroy it.
        destroy(d);
    }
}

TEST(TuiModal, ExecuteDialogCopiesDataInAndOutUnlessCancelled) {
    // Typing x changes the field's data.
    struct Typing : Field {
        using Field::Field;
        void handleEvent(TEvent& e) override {
            if (e.what == evKeyDown && e.keyDown.keyCode == 'x') {
                data = {7, 8};
                // Clearing the event marks the key as used, so no other view acts on it.
                clearEvent(e);
            }
        }
    };
    for (uint16_t key : {uint16_t{kbEnter}, uint16_t{kbEsc}}) {
        MemoryBackend be;
        be.type("x").key(key);
        TApplication app(&be);
        auto* d = new TDialog(TRect(10, 5, 50, 15), "Data");
        d->insert(new Typing(TRect(2, 2, 10, 3), 'A', 2));
        d->insert(new DefaultButton(TRect(2, 4, 10, 5)));
        uint8_t rec[2] = {1, 2};
        // The record goes into the field as {1, 2} and x makes that {7, 8}. Enter copies it back,
        // Esc does not. The test doesn't touch d again after this call, unlike those that use
        // execView().
        uint16_t r = app.executeDialog(d, rec);
        EXPECT_EQ(r, key == kbEnter ? cmOK : cmCancel);
        EXPECT_EQ(rec[0], key == kbEnter ? 7 : 1) << "a cancelled dialog leaves the record alone";
    }
}

TEST(TuiModal, FallbackEndsNestedModalLoopsThatIgnoreEsc) {
    // A modal window ignores Esc; the fallback's cmQuit ends it, the outer dialog and the program.
    MemoryBackend be;
    RecordingApp app(&be);
    uint16_t inner = 0, outer = 0;
    struct Opener : TView {
        // Selectable, so that it gets the focus and with it the "o". The result is kept by
        // reference, and so can still be read after the dialog and this view are destroyed.
        Opener(const TRect& r, uint16_t& res) : TView(r), result(res) { options |= ofSelectable; }
        void handleEvent(TEvent& e) override {
            if (e.what == evKeyDown && e.keyDown.keyCode == 'o') {
                clearEvent(e);
                auto* w = new TWindow(TRect(20, 8, 40, 14), "Inner", wnNoNumber);
                // A second modal loop inside the handler: the outer loop stands still until this
                // one returns.
                result = TProgram::deskTop->execView(w);
                destroy(w);
            }
        }
        uint16_t& result;
    };
    be.type("o");
    auto* d = new TDialog(TRect(5, 3, 60, 20), "Outer");
    d->insert(new Opener(TRect(1, 1, 5, 2), inner));
    // Queued behind the "o", so the inner window's loop is the one that runs it.
    be.check([&](const MemoryBackend& b) { EXPECT_TRUE(contains(b.text(), "Inner")); });
    outer = TProgram::deskTop->execView(d);
    destroy(d);
    EXPECT_EQ(inner, cmCancel);
    EXPECT_EQ(outer, cmCancel);
    app.run();  // the quit put back by the inner loops ends the program at once
    // A small bound shows that one quit is passed on from loop to loop, and that the fallback
    // doesn't have to go on sending.
    EXPECT_LE(be.fallbackCount(), 4);
}

TEST(TuiModal, ValidViewDestroysAViewThatIsNotValid) {
    MemoryBackend be;
    TApplication app(&be);
    // Static because a local struct can't use the function's ordinary variables. It would keep its
    // count if the test were repeated in the same process.
    static int destroyed = 0;
    struct Refusing : TView {
        using TView::TView;
        ~Refusing() override { ++destroyed; }
        // Refuses just the check made when a view is about to be used.
        bool valid(uint16_t c) override { return c != cmValid; }
    };
    EXPECT_EQ(app.validView(new Refusing(TRect(0, 0, 1, 1))), nullptr);
    EXPECT_EQ(destroyed, 1);
    auto* ok = new Field(TRect(0, 0, 1, 1), 'A');
    EXPECT_EQ(app.validView(ok), ok);
    // execView() makes the same check: the view is destroyed without being shown and the answer is
    // cmCancel, so the caller must not destroy it again.
    EXPECT_EQ(app.execView(new Refusing(TRect(0, 0, 1, 1))), cmCancel);
    EXPECT_EQ(destroyed, 2);
    destroy(ok);
}

TEST(TuiLoop, IdleRunsWheneverNoEventWaits) {
    MemoryBackend be;
    int idlesAtCheck = -1;
    // The script is written before the application exists, so the check goes through a pointer
    // that is set before run().
    RecordingApp* appPtr = nullptr;
    be.pause().pause().key('a').check([&](const MemoryBackend&) { idlesAtCheck = appPtr->idles; });
    RecordingApp app(&be);
    appPtr = &app;
    app.run();
    EXPECT_EQ(idlesAtCheck, 3) << "two pauses and the check point's wait";
}

TEST(TuiLoop, WaitsUntilTheNextWholeSecond) {
    struct Recorder : MemoryBackend {
        // Notes the timeout that the program asks for and leaves the event itself to the scripted
        // backend.
        bool getEvent(TEvent& e, int timeoutMs) override {
            timeouts.push_back(timeoutMs);
            return MemoryBackend::getEvent(e, timeoutMs);
        }
        std::vector<int> timeouts;
    };
    struct HalfSecond : platform::Clock {
        platform::LocalTime now() const override { return {}; }
        int msToNextSecond() const override { return 480; }
    } clock;
    // Set before the program starts, because its loop asks the clock how long it may wait.
    platform::setClock(&clock);
    Recorder be;
    be.pause();
    TApplication app(&be);
    app.run();
    // The clock is a local object, so its address must not stay registered after this test.
    platform::setClock(nullptr);
    // Stops here on failure, so the two reads below can't go past the end.
    ASSERT_GE(be.timeouts.size(), 2u);
    EXPECT_EQ(be.timeouts[0], 0) << "first a look whether an event waits";
    EXPECT_EQ(be.timeouts[1], 480) << "then a wait to the next second";
}

// A view that draws one changeable character at its origin.
struct Cellview : TView {
    Cellview(const TRect& r, uint8_t c) : TView(r), ch(c) {}
    void draw() override {
        TDrawBuffer b;
        b.moveChar(0, ' ', 0x1E, size.x);
        b.putChar(0, ch);
        // The one buffer line is written to all size.y rows, so ch appears in the first column of
        // each row, with blanks of attribute 0x1E behind it.
        writeLine(0, 0, size.x, size.y, b);
    }
    uint8_t ch;
};

TEST(TuiDraw, OneChangedCellFlushesOneCell) {
    MemoryBackend be;
    Cellview* v = nullptr;
    long before = 0;
    be.check([&](const MemoryBackend& b) {
          EXPECT_EQ(b.charAt(3, 2), 'a');
          before = b.cellsWritten;
          // The view redraws all seven of its cells, but just this character differs from what the
          // screen shows, so the next flush has one cell to send.
          v->ch = 'b';
          v->drawView();
      })
        .check([&](const MemoryBackend& b) {
            EXPECT_EQ(b.charAt(3, 2), 'b');
            EXPECT_EQ(b.lastFlushCells, 1);
            EXPECT_EQ(b.cellsWritten - before, 1);
        })
        .check([](const MemoryBackend& b) { EXPECT_EQ(b.lastFlushCells, 0); });
    TApplication app(&be);
    // Desktop row 1 is screen row 2, since the menu bar takes row 0; hence charAt(3, 2) above.
    v = new Cellview(TRect(3, 1, 10, 2), 'a');
    TProgram::deskTop->insert(v);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST(TuiDraw, ViewsInFrontClipAndShadowWhatIsBehind) {
    MemoryBackend be;
    TApplication app(&be);
    auto* back = new Cellview(TRect(0, 0, 40, 10), 'x');
    TProgram::deskTop->insert(back);
    // On the screen the window takes columns 5 to 19 and rows 3 to 6. With a shadow size of 2 by
    // 1, its shadow falls on columns 20 and 21 of rows 4 to 7 and on row 7 from column 7.
    auto* front = new TWindow(TRect(5, 2, 20, 6), "W", wnNoNumber);
    TProgram::deskTop->insert(front);
    back->ch = 'y';
    back->drawView();  // draws behind the window only where it is visible
    app.flushScreen();
    // Screen rows are desktop rows + 1.
    EXPECT_EQ(be.charAt(0, 3), 'y');
    EXPECT_EQ(be.charAt(5, 3), 0xC9) << "the window stays in front";
    EXPECT_EQ(be.attrAt(1, 3), 0x1E);
    // Its shadow: two columns right of it from its second row, one row below from column 7.
    EXPECT_EQ(be.attrAt(20, 4), TView::shadowAttr);
    EXPECT_EQ(be.attrAt(21, 4), TView::shadowAttr);
    EXPECT_EQ(be.attrAt(20, 3), 0x1E) << "no shadow beside the first row";
    EXPECT_EQ(be.attrAt(22, 4), 0x1E);
    EXPECT_EQ(be.attrAt(6, 7), 0x1E);
    EXPECT_EQ(be.attrAt(7, 7), TView::shadowAttr);
    EXPECT_EQ(be.attrAt(21, 7), TView::shadowAttr);
    // The cells behind are the blanks of the back view; the shadow changes their attribute alone.
    EXPECT_EQ(be.charAt(7, 7), ' ') << "the shadow keeps the character behind it";

    // Destroyed while still in the desktop, which has to remove it and draw both the window's and
    // the shadow's cells again.
    destroy(front);
    app.flushScreen();
    EXPECT_EQ(be.charAt(5, 3), ' ') << "what the window covered is drawn again";
    EXPECT_EQ(be.attrAt(5, 3), 0x1E);
    EXPECT_EQ(be.attrAt(21, 4), 0x1E);
}

TEST(TuiDraw, ApplicationPalettesGiveThePanelAndClockColours) {
    struct Case {
        bool colors;
        uint8_t entry9, entry13, desktop;
    };
    for (Case c : {Case{true, 0x1F, 0x1E, 0x71}, Case{false, 0x0F, 0x07, 0x07}}) {
        // The colour setting has to be there before the application is built, since the palette
        // depends on it.
        MemoryBackend be(80, 25, c.colors);
        TApplication app(&be);
        auto* v = new TView(TRect(0, 0, 1, 1));
        TProgram::deskTop->insert(v);
        // The plain view adds no palette of its own, so the index goes up through its owners to
        // the application's palette.
        EXPECT_EQ(v->mapColor(9), c.entry9) << "colors " << c.colors;
        EXPECT_EQ(v->mapColor(13), c.entry13);
        app.flushScreen();
        // A cell far from the 1 by 1 view, so it shows the desktop's own pattern.
        EXPECT_EQ(be.attrAt(40, 10), c.desktop);
        EXPECT_EQ(be.charAt(40, 10), 0xB0);
    }
}

TEST(TuiDraw, ScrollerInABlueWindowDrawsYellowOnBlue) {
    MemoryBackend be;
    TApplication app(&be);
    auto* w = new TWindow(TRect(0, 0, 30, 10), "Blue", wnNoNumber);
    auto* s = new TScroller(TRect(1, 1, 29, 9), nullptr, nullptr);
    w->insert(s);
    TProgram::deskTop->insert(w);
    EXPECT_EQ(s->mapColor(1), 0x1E);
    // Takes effect on the next mapColor() without inserting or drawing anything again, because the
    // colour is looked up through the owner on each call.
    w->palette = wpGrayWindow;
    EXPECT_EQ(s->mapColor(1), 0x70);
    auto* d = new TDialog(TRect(0, 0, 30, 10), "Grey");
    TProgram::deskTop->insert(d);
    EXPECT_EQ(d->mapColor(dpFrameActive), 0x7F);
    EXPECT_EQ(d->mapColor(dpButtonNormal), 0x20);
    EXPECT_EQ(d->mapColor(dpListNormal), 0x30);
}

TEST(TuiDraw, TildesMarkTheHotLetter) {
    TDrawBuffer b;
    // The low byte 0x70 is the normal attribute and the high byte 0x74 the one between tildes. The
    // result 4 counts the cells written, without the tildes.
    EXPECT_EQ(b.moveCStr(0, "E~x~it", 0x7470), 4);
    EXPECT_EQ(b[0].ch, 'E');
    EXPECT_EQ(b[0].attr, 0x70);
    EXPECT_EQ(b[1].ch, 'x');
    EXPECT_EQ(b[1].attr, 0x74);
    EXPECT_EQ(b[2].attr, 0x70);
    EXPECT_EQ(cstrlen("~A~lt-X"), 5);
    // The letter comes back in upper case, and 0 means that the text has none.
    EXPECT_EQ(hotKey("Con~f~igure"), 'F');
    EXPECT_EQ(hotKey("plain"), 0);
}

TEST(TuiScreen, ResizeLaysTheApplicationOutAgain) {
    MemoryBackend be;
    // The checks are written before these views exist; they capture the pointers by reference and
    // run after all three are set.
    TView* fixed = nullptr;
    TView* inner = nullptr;
    TWindow* w = nullptr;
    be.resize(100, 30).check([&](const MemoryBackend& b) {
        // 30 rows less one each for the menu bar and the status line.
        EXPECT_EQ(TProgram::deskTop->size, (TPoint{100, 28}));
        EXPECT_EQ(TProgram::statusLine->origin.y, 29);
        EXPECT_EQ(TProgram::menuBar->size.x, 100);
        EXPECT_EQ(fixed->getBounds(), TRect(0, 0, 80, 9)) << "growMode 0 stays put";
        EXPECT_EQ(w->getBounds(), TRect(0, 0, 100, 28)) << "a window covering the desktop grows";
        EXPECT_TRUE(contains(b.row(29), "Alt-X Exit"));
        EXPECT_EQ(b.row(0).size(), 100u);
    });
    be.resize(40, 12).check([&](const MemoryBackend&) {
        EXPECT_EQ(fixed->getBounds(), TRect(0, 0, 80, 9)) << "clipped, not cut to the desktop";
    });
    be.resize(10, 3);  // the window below its minimum size
    be.resize(80, 1);  // no room for the desktop at all
    // After sizes too small for the window, the old size must give exactly the old bounds. A
    // change lost while the window was held at its minimum would show up here.
    be.resize(80, 25).check([&](const MemoryBackend& b) {
        EXPECT_EQ(TProgram::deskTop->getBounds(), TRect(0, 1, 80, 24));
        EXPECT_EQ(w->getBounds(), TRect(0, 0, 80, 23));
        EXPECT_EQ(inner->getBounds(), TRect(1, 1, 79, 22)) << "the interior as it was";
        EXPECT_EQ(fixed->getBounds(), TRect(0, 0, 80, 9));
        EXPECT_TRUE(contains(b.row(24), "Alt-X Exit"));
    });
    TApplication app(&be);
    fixed = new Cellview(TRect(0, 0, 80, 9), 'p');
    TProgram::deskTop->insert(fixed);
    w = new TWindow(TProgram::deskTop->getExtent(), "All", wnNoNumber);
    inner = new Cellview(TRect(1, 1, 79, 22), 'i');
    // The right and bottom edges follow the window, which keeps the one-cell margin for its frame.
    inner->growMode = gfGrowHiX | gfGrowHiY;
    w->insert(inner);
    TProgram::deskTop->insert(w);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST(TuiScreen, SmallScreensClipWithoutCrashing) {
    for (TPoint sz : {TPoint{30, 10}, TPoint{5, 3}, TPoint{1, 1}, TPoint{0, 0}}) {
        MemoryBackend be(sz.x, sz.y);
        // Clicks, the menu and a resize all come while the screen may be smaller than their
        // targets. The last pause lets the program go through the loop once more at 3 by 2.
        be.type("\t\x1b").click(2, 2).alt('S').key(kbDown).key(kbEnter).resize(3, 2).pause();
        TApplication app(&be);
        TProgram::deskTop->insert(new Cellview(TRect(0, 0, 80, 9), 'p'));
        auto* w = new TWindow(TRect(5, 3, 60, 20), "Wide", 1);
        w->standardScrollBar(sbVertical | sbHandleKeyboard);
        TProgram::deskTop->insert(w);
        app.run();
        // Compared with the size after the resize, not with sz.
        EXPECT_EQ(static_cast<int>(be.rows().size()), std::max(be.size().y, 0));
    }
}

TEST(TuiScreen, VideoModeTogglesShadowWidthAndRows) {
    MemoryBackend be;
    TApplication app(&be);
    // The exclusive or flips the one bit, so the same call made twice leads back to the first
    // mode.
    app.setScreenMode(TProgram::screenMode ^ smFont8x8);
    EXPECT_EQ(TView::shadowSize, (TPoint{1, 1}));
    // One request for 50 rows; the status line on row 49 shows that the layout followed.
    EXPECT_EQ(be.rowRequests, (std::vector<int>{50}));
    EXPECT_EQ(app.size.y, 50);
    EXPECT_EQ(TProgram::statusLine->origin.y, 49);
    app.setScreenMode(TProgram::screenMode ^ smFont8x8);
    EXPECT_EQ(TView::shadowSize, (TPoint{2, 1}));
    EXPECT_EQ(app.size.y, 25);
    EXPECT_EQ(TProgram::screenMode, smCO80);

    // A terminal that refuses keeps its size; the shadows change anyway.
    be.honourRowRequests = false;
    app.setScreenMode(smCO80 | smFont8x8);
    EXPECT_EQ(app.size.y, 25);
    // The shadow width follows the mode and not the number of rows the terminal really has.
    EXPECT_EQ(TView::shadowSize.x, 1);
}

TEST(TuiScreen, SuspendAndResumeHandTheTerminalOverAndRedraw) {
    MemoryBackend be;
    TApplication app(&be);
    app.flushScreen();
    // Counted after the first flush. The test does not flush again itself, so any increase comes
    // from suspend() and resume().
    int flushes = be.flushes;
    app.suspend();
    app.resume();
    EXPECT_EQ(be.suspends, 1);
    EXPECT_EQ(be.resumes, 1);
    EXPECT_GT(be.flushes, flushes);
    EXPECT_TRUE(contains(be.row(24), "Alt-X Exit"));
}

TEST(TuiScreen, CursorFollowsTheFocusedView) {
    MemoryBackend be;
    TApplication app(&be);
    auto* d = new TDialog(TRect(10, 5, 40, 15), "Cursor");
    auto* f = new Field(TRect(2, 2, 12, 3), 'A');
    d->insert(f);
    f->showCursor();
    f->setCursor(3, 0);
    TProgram::deskTop->insert(d);
    app.flushScreen();
    EXPECT_TRUE(be.cursorVisible);
    // Dialog 10 + field 2 + cursor 3 = 15 across; 5 + 2 + 0 and one row for the menu bar = 8 down.
    EXPECT_EQ(be.cursorPos, (TPoint{15, 8}));
    // Covered by a window in front: hidden.
    TProgram::deskTop->insert(new TView(TRect(10, 5, 20, 12)));
    // The new view covers desktop columns 10 to 19 and rows 5 to 11, which includes the cursor's
    // cell at (15, 7).
    app.flushScreen();
    EXPECT_FALSE(be.cursorVisible);
}

}  // namespace
