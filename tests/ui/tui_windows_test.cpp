// Windows, the desktop, dialogs' frames, scroll bars and the scroller.
#include <gtest/gtest.h>

#include "tests/ui/tui_fixtures.h"

namespace {

// Tests drive windows, dialogs and scrollers through a scripted backend. Most queue keys, clicks
// and checks on a MemoryBackend first, then build the application and its views, and the event
// loop plays the script. Queued checks capture window pointers by reference because those are
// still null while the script is written. Dialog tests let execView be the loop, and two scroll
// tests call the views directly. Screen rows are desktop rows plus one. The helper here yields
// null when the desktop has no current window, which is how a closed window is recognised.
TWindow* frontWindow() {
    return dynamic_cast<TWindow*>(TProgram::deskTop->current);
}

TEST(TuiWindows, AltDigitSelectsTheNumberedWindowAndCmNextCycles) {
    MemoryBackend be;
    TWindow *w1 = nullptr, *w2 = nullptr, *w3 = nullptr;
    be.check([&](const MemoryBackend& b) {
          EXPECT_EQ(frontWindow(), w3) << "the window inserted last is in front";
          // w3 covers columns 2 to 31 from desktop row 4, so its number is at column 2 + 30 - 7 =
          // 25 on screen row 5.
          EXPECT_EQ(b.charAt(2 + 30 - 7, 5), '3') << "the number sits left of the zoom icon";
      })
        .alt('1')
        .check([&](const MemoryBackend& b) {
            EXPECT_EQ(frontWindow(), w1);
            EXPECT_TRUE(w1->state & sfActive);
            EXPECT_FALSE(w3->state & sfActive);
            EXPECT_EQ(b.charAt(0, 2), 0xC9) << "active: double frame, drawn in front";
            // w1 ends at column 29 and w2 at column 30, so w3's right corner in column 31 stays
            // visible even with w3 behind them.
            EXPECT_EQ(b.charAt(31, 5), 0xBF) << "passive: single frame";
        })
        .alt('9')  // no such window: nothing changes
        .check([&](const MemoryBackend&) { EXPECT_EQ(frontWindow(), w1); })
        .command(cmNext)
        .check([&](const MemoryBackend&) { EXPECT_EQ(frontWindow(), w2); })
        .command(cmNext)
        .check([&](const MemoryBackend&) { EXPECT_EQ(frontWindow(), w3); })
        .command(cmNext)
        .check([&](const MemoryBackend&) { EXPECT_EQ(frontWindow(), w1); })
        .command(cmPrev)
        .check([&](const MemoryBackend&) { EXPECT_EQ(frontWindow(), w3); });
    TApplication app(&be);
    w1 = new TWindow(TRect(0, 1, 30, 10), "One", 1);
    w2 = new TWindow(TRect(1, 2, 31, 11), "Two", 2);
    w3 = new TWindow(TRect(2, 4, 32, 13), "Three", 3);
    // Insertion order decides both the front window and the cycle: w3 ends up current, and from w1
    // cmNext goes to w2, w3 and back to w1.
    for (TWindow* w : {w1, w2, w3}) TProgram::deskTop->insert(w);
    app.run();
    // If the loop ended early, the checks left in the script would not run and could not fail;
    // this catches that.
    EXPECT_TRUE(be.scriptDone());
}

// Runs the script on an application whose desktop holds one window at (10, 5), 20 x 10.
void runWithWindow(MemoryBackend& be, TWindow*& w, TProgInit init = {}) {
    TApplication app(&be, std::move(init));
    // w refers to the caller's variable, the same one the queued checks captured, so this
    // assignment gives them their window.
    w = new TWindow(TRect(10, 5, 30, 15), "Window", 1);
    TProgram::deskTop->insert(w);
    app.run();
    EXPECT_TRUE(be.scriptDone());
}

TEST(TuiWindows, CloseIconClosesAndZoomIconZooms) {
    MemoryBackend be;
    TWindow* w = nullptr;
    // The window at desktop (10, 5): its top line is screen row 6.
    be.click(10 + 16, 6)  // zoom icon "[↑]" of a 20-column window at columns 15-17
        .check([&](const MemoryBackend& b) {
            EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
            // The icon's middle sits four columns before the right edge: 20 - 4 = 16 inside the
            // small window, 80 - 4 = 76 when zoomed.
            EXPECT_EQ(b.charAt(80 - 4, 1), 0x12) << "the zoomed icon";
        })
        .click(80 - 4, 1)
        .check([&](const MemoryBackend&) { EXPECT_EQ(w->getBounds(), TRect(10, 5, 30, 15)); })
        .click(13, 6)  // close icon
        .check([&](const MemoryBackend& b) {
            // The desktop is asked instead of w, because closing may have destroyed the window w
            // points to.
            EXPECT_EQ(frontWindow(), nullptr);
            EXPECT_EQ(b.charAt(13, 6), 0xB0) << "the desktop shows again";
        });
    runWithWindow(be, w);
}

TEST(TuiWindows, MouseStillReachesWindowsAfterAMenuBoxClosed) {
    MemoryBackend be;
    TWindow* w = nullptr;
    // F10 enters the bar, Enter opens the File box, and the two Esc leave the box and then the
    // bar, so the click comes with the menu finished.
    be.key(kbF10)
        .key(kbEnter)
        .key(kbEsc)
        .key(kbEsc)         // a box opened and closed
        .click(10 + 16, 6)  // zoom icon
        .check([&](const MemoryBackend&) {
            EXPECT_TRUE(TProgram::deskTop->getState(sfSelected));
            EXPECT_EQ(w->getBounds(), TProgram::deskTop->getExtent());
        });
    TProgInit init;
    init.createMenuBar = [](TRect r) {
        return new TMenuBar(
            r, TMenu{TSubMenu("~F~ile", altKey('F'), {TMenuItem("~O~pen", 200, kbNoKey)})});
    };
    runWithWindow(be, w, init);
}

TEST(TuiWindows, DraggingTheTitleMovesAndTheCornerResizes) {
    MemoryBackend be;
    TWindow* w = nullptr;
    // Row 6 is the title line. The drag moves by (10, 3), taking the origin from (10, 5) to (20,
    // 8) with the size kept at 20 x 10.
    be.drag({20, 6}, {30, 9})
        .check([&](const MemoryBackend& b) {
            EXPECT_EQ(w->getBounds(), TRect(20, 8, 40, 18));
            EXPECT_EQ(b.charAt(20, 9), 0xC9);
            EXPECT_EQ(b.charAt(10, 6), 0xB0) << "the old place is desktop again";
        })
        .drag({39, 18}, {49, 20})  // lower-right corner: screen row = desktop row 17 + 1
        .check([&](const MemoryBackend&) { EXPECT_EQ(w->getBounds(), TRect(20, 8, 50, 20)); })
        .drag({49, 20}, {0, 0})  // shrinking stops at the minimum size
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(w->size, TWindow::minWinSize);
            EXPECT_FALSE(w->state & sfDragging);
        });
    runWithWindow(be, w);
}

TEST(TuiWindows, DialogCloseIconAndEscGiveCancel) {
    for (bool useIcon : {true, false}) {
        MemoryBackend be;
        if (useIcon)
            be.click(10 + 3, 4 + 1);
        else
            be.key(kbEsc);
        be.key(kbEnter);  // would give cmOK if the dialog were still running
        TApplication app(&be);
        auto* d = new TDialog(TRect(10, 4, 40, 12), "Close");
        d->insert(new DefaultButton(TRect(2, 2, 10, 3)));
        // execView runs the dialog's own event loop and returns the ending command, so app.run()
        // is not needed; the dialog is still the caller's to destroy.
        EXPECT_EQ(TProgram::deskTop->execView(d), cmCancel) << "icon " << useIcon;
        destroy(d);
    }
}

TEST(TuiWindows, DialogRefusesToEndWhileNotValid) {
    struct Picky : TDialog {
        using TDialog::TDialog;
        // The short circuit keeps other commands from being counted. The first cmOK makes tries 1
        // and is refused, the second makes it 2 and passes.
        bool valid(uint16_t c) override { return c != cmOK || ++tries > 1; }
        int tries = 0;
    };
    MemoryBackend be;
    be.key(kbEnter).key(kbEnter);
    TApplication app(&be);
    auto* d = new Picky(TRect(10, 4, 40, 12), "Picky");
    d->insert(new DefaultButton(TRect(2, 2, 10, 3)));
    EXPECT_EQ(TProgram::deskTop->execView(d), cmOK);
    EXPECT_EQ(d->tries, 2);
    destroy(d);
}

// A scroller in a window with both standard scroll bars, counting its scrollDraw calls.
struct Viewer : TScroller {
    Viewer(const TRect& r, TScrollBar* h, TScrollBar* v) : TScroller(r, h, v) {}
    // Counts, then hands on to the base class so that the scroller still draws normally.
    void scrollDraw() override {
        ++redraws;
        TScroller::scrollDraw();
    }
    int redraws = 0;
};

struct ScrollFixture {
    // The application is constructed before this body runs, which the body relies on when it
    // inserts into TProgram::deskTop.
    explicit ScrollFixture(MemoryBackend& be) : app(&be) {
        w = new TWindow(TRect(0, 0, 22, 12), "Scroll", 1);  // interior 20 x 10
        h = w->standardScrollBar(sbHorizontal | sbHandleKeyboard);
        v = w->standardScrollBar(sbVertical | sbHandleKeyboard);
        viewer = new Viewer(TRect(1, 1, 21, 11), h, v);
        w->insert(viewer);
        TProgram::deskTop->insert(w);
        viewer->setLimit(100, 50);
    }
    TApplication app;
    TWindow* w;
    TScrollBar* h;
    TScrollBar* v;
    Viewer* viewer;
};

TEST(TuiScroll, LimitsSetTheBarRanges) {
    MemoryBackend be;
    ScrollFixture f(be);
    EXPECT_EQ(f.v->getBounds(), TRect(21, 1, 22, 11)) << "on the right frame edge";
    EXPECT_EQ(f.h->getBounds(), TRect(2, 11, 20, 12)) << "on the bottom frame edge";
    // The range is the limit less the visible part: 50 - 10 = 40 down, 100 - 20 = 80 across. A
    // page is one line less than the view, 10 - 1 = 9.
    EXPECT_EQ(f.v->maxVal, 40);
    EXPECT_EQ(f.v->pgStep, 9);
    EXPECT_EQ(f.h->maxVal, 80);
    f.viewer->scrollTo(90, 45);
    EXPECT_EQ(f.viewer->delta, (TPoint{80, 40})) << "clamped to the limits";
    // 10 - 20 and 5 - 10 would be negative, so both ranges stop at 0 and the old position (80, 40)
    // is pulled back to the origin.
    f.viewer->setLimit(10, 5);
    EXPECT_EQ(f.viewer->delta, (TPoint{0, 0})) << "a smaller area than the view";
    EXPECT_EQ(f.v->maxVal, 0);
}

TEST(TuiScroll, KeysMouseAndWheelMoveTheScroller) {
    // Steps build on one another: delta is the position expected after this step, starting from
    // where the previous one ended. PgDn goes from 1 to 1 + 9 = 10, and Ctrl-Left from 80 to 80 -
    // 19 = 61.
    struct Step {
        const char* what;
        std::function<void(MemoryBackend&)> act;
        TPoint delta;
    };
    // Screen positions: the window is at desktop (0, 0), so its rows are screen rows + 1.
    std::vector<Step> steps = {
        {"Down", [](MemoryBackend& b) { b.key(kbDown); }, {0, 1}},
        {"PgDn", [](MemoryBackend& b) { b.key(kbPgDn); }, {0, 10}},
        {"Ctrl-PgDn", [](MemoryBackend& b) { b.key(kbCtrlPgDn); }, {0, 40}},
        {"Up", [](MemoryBackend& b) { b.key(kbUp); }, {0, 39}},
        {"Ctrl-Home", [](MemoryBackend& b) { b.key(kbCtrlHome); }, {0, 0}},
        {"End", [](MemoryBackend& b) { b.key(kbEnd); }, {80, 0}},
        {"Ctrl-Left", [](MemoryBackend& b) { b.key(kbCtrlLeft); }, {61, 0}},
        {"Home", [](MemoryBackend& b) { b.key(kbHome); }, {0, 0}},
        {"wheel down", [](MemoryBackend& b) { b.wheel(5, 5, mwDown); }, {0, 3}},
        {"wheel up", [](MemoryBackend& b) { b.wheel(5, 5, mwUp); }, {0, 0}},
        {"down arrow click", [](MemoryBackend& b) { b.click(21, 11); }, {0, 1}},
        {"page below thumb", [](MemoryBackend& b) { b.click(21, 9); }, {0, 10}},
        {"thumb to bottom",
         [](MemoryBackend& b) {
             // At value 10 of 40 the thumb is a quarter of the way along rows 3 to 10: 7 / 4 =
             // 1.75, rounded to 2, gives row 5. The drag must start on that cell to grab it.
             b.drag({21, 5}, {21, 10});
         },
         {0, 40}},
        {"thumb to top",
         [](MemoryBackend& b) {
             // Row 2 is the arrow's cell, beyond the track, so the value also has to stop at 0.
             b.drag({21, 10}, {21, 2});
         },
         {0, 0}},
        {"right arrow click", [](MemoryBackend& b) { b.click(19, 12); }, {1, 0}},
    };
    MemoryBackend be;
    Viewer* viewer = nullptr;
    for (const Step& s : steps) {
        s.act(be);
        // s is copied into the check, while viewer is taken by reference because it is set only
        // after the whole script is queued.
        be.check(
            [&viewer, s](const MemoryBackend&) { EXPECT_EQ(viewer->delta, s.delta) << s.what; });
    }
    ScrollFixture f(be);
    viewer = f.viewer;
    f.app.run();
    EXPECT_TRUE(be.scriptDone());
    // Every step changes the position, so at least one redraw per step is due; a drag may add more
    // on its way.
    EXPECT_GE(viewer->redraws, static_cast<int>(steps.size()));
}

TEST(TuiScroll, BarsDrawArrowsTrackAndThumb) {
    MemoryBackend be;
    ScrollFixture f(be);
    f.viewer->scrollTo(0, 40);
    // No event loop runs here, so the drawing has to be pushed to the backend before its cells are
    // read.
    f.app.flushScreen();
    // The vertical bar: screen column 21, rows 2 to 11.
    EXPECT_EQ(be.charAt(21, 2), 0x1E);
    EXPECT_EQ(be.charAt(21, 11), 0x1F);
    EXPECT_EQ(be.charAt(21, 10), 0xFE) << "thumb at the end";
    EXPECT_EQ(be.charAt(21, 5), 0xB1);
    EXPECT_EQ(be.attrAt(21, 5), 0x31);
    EXPECT_EQ(be.charAt(2, 12), 0x11);
    EXPECT_EQ(be.charAt(3, 12), 0xFE) << "horizontal thumb at the start";
}

}  // namespace
