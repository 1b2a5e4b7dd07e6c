// Check boxes, radio buttons and list boxes, on the real application.
#include <memory>
#include <string>

#include "tests/ui/tui_controls_app.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/collection.h"
#include "tui/list_viewer.h"
#include "tui/scroll_bar.h"

namespace {

// The System Configuration options: check boxes whose word has bit k for item k.
struct ClusterDialog {
    ClusterDialog() {
        dialog->insert(
            boxes = new TCheckBoxes(TRect(4, 3, 52, 7), {"Disallow New Accounts", "~C~reate Bets",
                                                         "Create ~B~et Categories", "~R~eferee"}));
        dialog->insert(
            radio = new TRadioButtons(
                TRect(4, 8, 30, 10), {"~E~ven odds", "Fi~x~ed odds", "~F~loating odds", "~P~ool"}));
        dialog->insert(new TButton(TRect(50, 12, 60, 14), "~O~K", cmOK, bfDefault));
    }
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(0, 0, 64, 16), "Options");
    TCheckBoxes* boxes;
    TRadioButtons* radio;
};

using ClusterTest = ControlsTest;

TEST_F(ClusterTest, CheckBoxesShowAndToggleTheWordBits) {
    ClusterDialog d;
    const uint16_t word = 0xFFF6;  // bits 1 and 2 set among the shown four, bit 0 and 3 clear
    d.boxes->setData(&word);
    screen
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(dialogCells(4, 3, 27), " [ ] Disallow New Accounts ");
            EXPECT_EQ(dialogCells(4, 4, 18), " [X] Create Bets  ");
            EXPECT_EQ(dialogCells(4, 5, 28), " [X] Create Bet Categories  ");
            EXPECT_EQ(dialogCells(4, 6, 15), " [ ] Referee   ");
            EXPECT_EQ(s.cursorPos, (TPoint{6, rowOf(3)}));
            // The selected item is drawn in the selected colour, its hot letters apart.
            EXPECT_EQ(dialogAttr(9, 3), d.boxes->getColor(2) & 0xFF);
            EXPECT_EQ(dialogAttr(10, 4), d.boxes->getColor(1) & 0xFF);
            EXPECT_EQ(dialogAttr(16, 5), d.boxes->getColor(3) & 0xFF);  // the hot B
        })
        .type(" ")  // bit 0 on
        .key(kbDown)
        .key(kbDown)
        .type(" ")  // bit 2 off
        .key(kbUp)
        .key(kbUp)
        .key(kbUp)  // wraps to the last item
        .check([&](const MemoryBackend& s) {
            EXPECT_EQ(d.boxes->sel, 3);
            EXPECT_EQ(s.cursorPos, (TPoint{6, rowOf(6)}));
        })
        .type("r")  // plain hot letter while focused: bit 3 on
        .key(kbTab)
        .alt('c')  // Alt+hot letter from elsewhere: bit 1 off, focus back
        .check([&](const MemoryBackend&) {
            EXPECT_TRUE(d.boxes->getState(sfFocused));
            EXPECT_EQ(dialogCells(4, 4, 5), " [ ] ");
        })
        .key(kbEsc);
    EXPECT_EQ(run(d.dialog.get()), cmCancel);
    uint16_t out = 0;
    d.boxes->getData(&out);
    EXPECT_EQ(out, 0xFFF0 | 0x1 | 0x8);
}

TEST_F(ClusterTest, ADisabledItemIsPassedOverAndNeverPressed) {
    ClusterDialog d;
    d.boxes->setButtonState(0x2, false);  // Create Bets
    screen
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogAttr(10, 4), d.boxes->getColor(5) & 0xFF) << "the disabled colour";
        })
        .key(kbDown)  // passes over Create Bets
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.boxes->sel, 2); })
        .key(kbUp)
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.boxes->sel, 0); })
        .alt('c')            // its hot letter
        .click(8, rowOf(4))  // a click on it
        .key(kbEsc);
    EXPECT_EQ(run(d.dialog.get()), cmCancel);
    EXPECT_EQ(d.boxes->value, 0);
}

TEST_F(ClusterTest, RadioButtonsChooseOneIndex) {
    ClusterDialog d;
    const uint16_t one = 1;
    d.radio->setData(&one);
    screen.key(kbTab)
        .check([&](const MemoryBackend&) {
            // Two rows high: the third and fourth items go to a second column.
            EXPECT_EQ(dialogCells(4, 8, 16), " ( ) Even odds  ");
            EXPECT_EQ(dialogCells(4, 9, 16), " (•) Fixed odds ");
            EXPECT_EQ(dialogCells(20, 8, 8), " ( ) Flo");
            EXPECT_EQ(dialogCells(20, 9, 9), " ( ) Pool");
        })
        .key(kbDown)  // moving chooses
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.radio->value, 2); })
        .key(kbLeft)  // back to the first column
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.radio->value, 0); })
        .alt('p')
        .click(23, rowOf(9))
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.radio->value, 3); })
        .click(6, rowOf(9))
        .key(kbEnter);
    EXPECT_EQ(run(d.dialog.get()), cmOK);
    uint16_t out = 0;
    d.radio->getData(&out);
    EXPECT_EQ(out, 1);
}

// ---------------------------------------------------------------- list box

// Twenty items in a list five rows high with a scroll bar on the dialog frame.
struct ListDialog {
    ListDialog() {
        for (int i = 0; i < 20; ++i) {
            char line[32];
            std::snprintf(line, sizeof line, "item %02d and a long tail", i);
            items.insert(newStr(line));
        }
        bar = dialog->standardScrollBar(sbVertical | sbHandleKeyboard);
        dialog->insert(list = new TListBox(TRect(1, 1, 12, 6), 1, bar));
        dialog->insert(new TButton(TRect(14, 4, 22, 6), "~O~K", cmOK, bfDefault));
        list->newList(&items);
    }
    TCollection items{20, 4};
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(0, 0, 26, 8), "List");
    TScrollBar* bar;
    TListBox* list;
};

using ListBoxTest = ControlsTest;

TEST_F(ListBoxTest, KeysMoveTheFocusAndScroll) {
    struct Step {
        uint16_t key;
        int focused;
        int top;
    };
    const Step steps[] = {
        {kbDown, 1, 0},       {kbEnd, 4, 0},    {kbDown, 5, 1},   {kbPgDn, 10, 6},
        {kbHome, 6, 6},       {kbUp, 5, 5},     {kbPgUp, 0, 0},   {kbUp, 0, 0},
        {kbCtrlPgDn, 19, 15}, {kbPgDn, 19, 15}, {kbDown, 19, 15}, {kbCtrlPgUp, 0, 0},
    };
    ListDialog d;
    for (const Step& s : steps) {
        screen.key(s.key).check([&d, s](const MemoryBackend&) {
            EXPECT_EQ(d.list->focused, s.focused) << "key " << s.key;
            EXPECT_EQ(d.list->topItem, s.top) << "key " << s.key;
            EXPECT_EQ(d.bar->value, s.focused) << "key " << s.key;
        });
    }
    screen.key(kbEsc);
    run(d.dialog.get());
}

TEST_F(ListBoxTest, DrawsFromTheSecondColumnWidthLessOne) {
    ListDialog d;
    screen.key(kbDown)
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogCells(1, 1, 12), " item 00 an ");  // the list is 11 wide
            EXPECT_EQ(dialogCells(1, 2, 11), " item 01 an");
            EXPECT_EQ(dialogCells(1, 5, 11), " item 04 an");
            EXPECT_EQ(dialogAttr(1, 1), d.list->getColor(1) & 0xFF);
            EXPECT_EQ(dialogAttr(5, 2), d.list->getColor(3) & 0xFF);  // focused
        })
        .key(kbTab)
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogAttr(5, 2), d.list->getColor(4) & 0xFF);  // selected, not focused
        })
        .key(kbEsc);
    run(d.dialog.get());
}

TEST_F(ListBoxTest, MouseWheelScrollBarAndDirectFocus) {
    ListDialog d;
    d.list->focused = 9;  // set directly: the list is not scrolled to it
    screen
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(d.list->topItem, 0);
            EXPECT_EQ(dialogCells(1, 1, 9), " item 00 ");
        })
        .key(kbDown)
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(d.list->focused, 10);
            EXPECT_EQ(d.list->topItem, 6);
            EXPECT_EQ(dialogCells(1, 5, 9), " item 10 ");
        })
        .wheel(4, rowOf(3), mwDown)
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.list->focused, 13); })
        .wheel(4, rowOf(3), mwUp)
        .wheel(4, rowOf(3), mwUp)
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.list->focused, 7); })
        .click(4, rowOf(5))  // the last row shown: item top + 4
        .check([&](const MemoryBackend&) { EXPECT_EQ(d.list->focused, 11); })
        .key(kbTab)  // the scroll bar takes the keys while the button is focused
        .key(kbDown)
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(d.bar->value, 12);
            EXPECT_EQ(d.list->focused, 12);
        })
        .click(25, rowOf(6))  // the bar's down arrow brings the focus back to the list
        .check([&](const MemoryBackend&) {
            EXPECT_TRUE(d.list->getState(sfFocused));
            EXPECT_EQ(d.list->focused, 13);
        })
        .key(kbEnter);
    EXPECT_EQ(run(d.dialog.get()), cmOK);

    TListBoxRec rec{};
    d.list->getData(&rec);
    EXPECT_EQ(rec.items, &d.items);
    EXPECT_EQ(rec.selection, 13);
}

TEST_F(ListBoxTest, DoubleClickAndSpaceBroadcastSelection) {
    struct Listener : TView {
        Listener() : TView(TRect(0, 0, 0, 0)) { eventMask |= evBroadcast; }
        void handleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == cmListItemSelected) ++heard;
        }
        int heard = 0;
    };
    ListDialog d;
    auto* listener = new Listener;
    d.dialog->insert(listener);
    TEvent dbl;
    dbl.what = evMouseDown;
    dbl.mouse.where = {4, rowOf(3)};
    dbl.mouse.buttons = mbLeftButton;
    dbl.mouse.doubleClick = true;
    screen.event(dbl).mouseUp(4, rowOf(3)).type(" ").key(kbEsc);
    run(d.dialog.get());
    EXPECT_EQ(d.list->focused, 2);
    EXPECT_EQ(listener->heard, 2);
}

TEST_F(ListBoxTest, EmptyAndReplacedLists) {
    ListDialog d;
    TListBoxRec none{nullptr, 3};
    d.list->setData(&none);
    EXPECT_EQ(d.list->range, 0);
    screen.key(kbDown)
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogCells(1, 1, 11), std::string(11, ' '));
            EXPECT_EQ(d.list->focused, 0);
        })
        .key(kbEsc);
    run(d.dialog.get());

    TSortedStringCollection two(2, 2);
    two.insert(newStr("b"));
    two.insert(newStr("a"));
    TListBoxRec rec{&two, 7};  // out of range: the last item
    d.list->setData(&rec);
    EXPECT_EQ(d.list->focused, 1);
    EXPECT_EQ(d.list->getText(0, 10), "a");
}

}  // namespace
