// Buttons, labels, data transfer across a dialog and message boxes, on the real application.
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>

#include "tests/ui/tui_controls_app.h"
#include "tui/button.h"
#include "tui/cluster.h"
#include "tui/collection.h"
#include "tui/input_line.h"
#include "tui/label.h"
#include "tui/list_viewer.h"
#include "tui/memo.h"
#include "tui/message_box.h"
#include "tui/scroll_bar.h"

namespace {

constexpr uint16_t cmApply = 100;

// Input line, Cancel (normal), OK (default), the way most dialogs of the system are built.
struct OkCancelDialog {
    // Tab follows the order of insertion: the line has the focus first, one Tab reaches Cancel and
    // two reach OK. The scripts below count their Tabs by this order.
    OkCancelDialog() {
        dialog->insert(line = new TInputLine(TRect(3, 2, 20, 3), 11));
        dialog->insert(cancel = new TButton(TRect(3, 5, 13, 7), "~C~ancel", cmCancel, bfNormal));
        dialog->insert(ok = new TButton(TRect(15, 5, 21, 7), "~O~K", cmOK, bfDefault));
    }
    // Built by its member initialiser, so it already exists when the constructor body inserts into
    // it. The raw pointers below are for looking at the views while the dialog lives.
    std::unique_ptr<TDialog> dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 9), "Test");
    TInputLine* line;
    TButton* cancel;
    TButton* ok;
};

using ButtonTest = ControlsTest;

TEST(Button, EnterEscAndHotLettersEndTheDialog) {
    auto rowOf = AppOnMemory::rowOf;
    struct Case {
        const char* name;
        std::function<void(MemoryBackend&)> script;  // screen rows as in the dialog + 1
        uint16_t expected;
        const char* text;
    };
    // Each script only queues input; nothing is handled until the dialog runs. The text is checked
    // along with the command because it shows where the letters went: "co" must end up in the
    // line, although c is Cancel's hot letter. In the last case the Esc gives cmCancel, whereas a
    // press on OK would have given cmOK.
    const Case cases[] = {
        {"Enter in the line presses the default button", [](MemoryBackend& s) { s.type("ab\n"); },
         cmOK, "ab"},
        {"Esc cancels", [](MemoryBackend& s) { s.key(kbEsc); }, cmCancel, ""},
        {"Enter on a focused normal button presses it",
         [](MemoryBackend& s) { s.key(kbTab).key(kbEnter); }, cmCancel, ""},
        {"Space on a focused button presses it",
         [](MemoryBackend& s) { s.key(kbTab).key(kbTab).type(" "); }, cmOK, ""},
        {"Alt+hot letter presses from the input line",
         [](MemoryBackend& s) { s.type("x").alt('c'); }, cmCancel, "x"},
        {"a plain hot letter goes into the input line", [](MemoryBackend& s) { s.type("co\n"); },
         cmOK, "co"},
        {"a plain hot letter presses once the focus is on a button",
         [](MemoryBackend& s) { s.key(kbTab).type("o"); }, cmOK, ""},
        {"a click presses", [&](MemoryBackend& s) { s.click(5, rowOf(5)); }, cmCancel, ""},
        {"a click released elsewhere does not press",
         [&](MemoryBackend& s) { s.mouseDown(17, rowOf(5)).mouseUp(25, rowOf(1)).key(kbEsc); },
         cmCancel, ""},
    };
    for (const Case& c : cases) {
        // A new screen, application and dialog for each case, so that no focus, text or unread key
        // carries over. The application is declared first and therefore outlives the dialog.
        AppOnMemory t;
        OkCancelDialog d;
        c.script(t.screen);
        EXPECT_EQ(t.run(d.dialog.get()), c.expected) << c.name;
        EXPECT_STREQ(d.line->text(), c.text) << c.name;
    }
}

TEST_F(ButtonTest, FrontMostDefaultButtonAnswersEnter) {
    // Edit Player Info: Cancel is created with the default flag too, OK is the one Enter acts on.
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 52, 20), "Edit Player Info");
    dialog->insert(new TInputLine(TRect(18, 2, 44, 3), 25));
    dialog->insert(new TButton(TRect(38, 13, 48, 15), "~C~ancel", cmCancel, bfDefault));
    // Inserted last, so it lies in front of Cancel. Both have the default flag, and only the
    // ending command tells which of them took the Enter.
    dialog->insert(new TButton(TRect(38, 17, 48, 19), "~O~K    ", cmOK, bfDefault));
    screen.key(kbEnter);
    EXPECT_EQ(run(dialog.get()), cmOK);
}

TEST_F(ButtonTest, FaceShadowAndDefaultLook) {
    OkCancelDialog d;
    // The checks are queued between the keys and run inside run(), so each sees the screen as the
    // keys before it left it. Colours are masked to the low byte because a cell's attribute is a
    // single byte.
    screen
        .check([&](const MemoryBackend&) {
            // Face (width less the shadow width of 2), shadow at its right and below.
            EXPECT_EQ(dialogCells(3, 5, 10), " Cancel ▄▄");
            // The button is 10 cells wide and its face 8. The lower shadow starts two cells in and
            // is 8 long, so it ends under the right-hand shadow.
            EXPECT_EQ(dialogCells(3, 6, 10), "  ▀▀▀▀▀▀▀▀");
            EXPECT_EQ(dialogCells(15, 5, 6), " OK ▄▄");
            EXPECT_EQ(dialogAttr(17, 5), d.ok->getColor(2) & 0xFF);     // default face
            EXPECT_EQ(dialogAttr(16, 5), d.ok->getColor(6) & 0xFF);     // its hot letter
            EXPECT_EQ(dialogAttr(5, 5), d.cancel->getColor(1) & 0xFF);  // normal face
            EXPECT_EQ(dialogAttr(4, 5), d.cancel->getColor(5) & 0xFF);
            EXPECT_EQ(dialogAttr(11, 5), d.cancel->getColor(8) & 0xFF);  // shadow
        })
        .key(kbTab)
        .check([&](const MemoryBackend&) {
            // The focused normal button takes Enter over; the default one looks normal.
            EXPECT_FALSE(d.ok->amDefault);
            EXPECT_EQ(dialogAttr(17, 5), d.ok->getColor(1) & 0xFF);
            EXPECT_EQ(dialogAttr(5, 5), d.cancel->getColor(3) & 0xFF);
        })
        .key(kbTab)
        .check([&](const MemoryBackend&) { EXPECT_TRUE(d.ok->amDefault); })
        .key(kbEsc);
    EXPECT_EQ(run(d.dialog.get()), cmCancel);
}

TEST_F(ButtonTest, DisabledCommandDisablesItsButton) {
    // Set through a static call, not on a button or an application. The script turns the command
    // on again, so it is not left off for the broadcast test, which presses a cmApply button too.
    TView::disableCommand(cmApply);
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 9), "Test");
    auto* line = new TInputLine(TRect(3, 2, 20, 3), 11);
    auto* apply = new TButton(TRect(3, 5, 13, 7), "~A~pply", cmApply, bfNormal);
    dialog->insert(line);
    dialog->insert(apply);
    dialog->insert(new TButton(TRect(15, 5, 21, 7), "~O~K", cmOK, bfDefault));
    // Alt+A must do nothing while the command is off. The single Tab then has to land on OK, which
    // the closing space proves: it ends the dialog with cmOK.
    screen.alt('a')
        .key(kbTab)  // skips the disabled button
        .check([&](const MemoryBackend&) {
            EXPECT_TRUE(apply->getState(sfDisabled));
            EXPECT_EQ(dialogAttr(4, 5), apply->getColor(4) & 0xFF);
        })
        .check([&](const MemoryBackend&) { TView::enableCommand(cmApply); })
        .check([&](const MemoryBackend&) {
            // The command is enabled in the check before this one, because the button does not
            // change at once and an idle has to come between the two.
            EXPECT_FALSE(apply->getState(sfDisabled)) << "told at the next idle";
            EXPECT_EQ(dialogAttr(5, 5), apply->getColor(1) & 0xFF);
        })
        .type(" ");
    EXPECT_EQ(run(dialog.get()), cmOK);
}

TEST_F(ButtonTest, BroadcastButtonTellsItsOwner) {
    struct Listener : TView {
        // Without evBroadcast in its mask the view would not be sent broadcasts at all.
        Listener() : TView(TRect(0, 0, 1, 1)) { eventMask |= evBroadcast; }
        void handleEvent(TEvent& e) override {
            if (e.what == evBroadcast && e.message.command == cmApply) ++heard;
        }
        int heard = 0;
    };
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 30, 9), "Test");
    auto* listener = new Listener;
    dialog->insert(listener);
    // With bfBroadcast the press goes out as a broadcast instead of a command, so the dialog stays
    // open and it is the Esc that ends it with cmCancel.
    dialog->insert(new TButton(TRect(3, 5, 13, 7), "~A~pply", cmApply, bfBroadcast));
    screen.alt('a').key(kbEsc);
    EXPECT_EQ(run(dialog.get()), cmCancel);
    EXPECT_EQ(listener->heard, 1);
}

using LabelTest = ControlsTest;

TEST_F(LabelTest, HotLetterAndClickFocusTheLinkWhichLightsTheLabel) {
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 12), "Test");
    auto* name = new TInputLine(TRect(14, 2, 30, 3), 10);
    auto* money = new TInputLine(TRect(14, 4, 30, 5), 10);
    dialog->insert(name);
    auto* nameLabel = new TLabel(TRect(2, 2, 13, 3), "~N~ame:", name);
    dialog->insert(nameLabel);
    dialog->insert(money);
    dialog->insert(new TLabel(TRect(2, 4, 13, 5), "~M~oney:", money));
    // Focus is proved twice, by the state flags during the run and by the texts after it: "12"
    // typed after Alt+M lands in money, and "m" typed after the click on the first label lands in
    // name.
    screen
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogCells(2, 2, 7), " Name: ");  // drawn from its second column
            EXPECT_TRUE(nameLabel->light);
            EXPECT_EQ(dialogAttr(4, 2), nameLabel->getColor(2) & 0xFF);
            EXPECT_EQ(dialogAttr(3, 2), nameLabel->getColor(4) & 0xFF);  // hot letter
        })
        .alt('m')
        .check([&](const MemoryBackend&) {
            EXPECT_TRUE(money->getState(sfFocused));
            EXPECT_FALSE(nameLabel->light);
            EXPECT_EQ(dialogAttr(4, 2), nameLabel->getColor(1) & 0xFF);
        })
        .type("12")
        .click(4, rowOf(2))
        .check([&](const MemoryBackend&) { EXPECT_TRUE(name->getState(sfFocused)); })
        .type("m")  // a plain letter in an input line is text
        .key(kbEsc);
    EXPECT_EQ(run(dialog.get()), cmCancel);
    EXPECT_STREQ(money->text(), "12");
    EXPECT_STREQ(name->text(), "m");
}

using DataTest = ControlsTest;

// The list box's record comes first, as in the bet display's data, so that the record needs no
// packing: the data-carrying views follow one another without gaps.
struct DialogData {
    TListBoxRec list;
    char name[10];
    uint16_t boxes;
    uint16_t radio;
    // Forms one record with the text after it: two bytes of length and 20 of text, the 22 bytes
    // that the memo reports as its size.
    uint16_t memoLength;
    char memo[20];
};

TEST_F(DataTest, TransferFollowsInsertionOrderAndSizes) {
    TSortedStringCollection items(4, 4);
    for (const char* s : {"alpha", "beta", "gamma"}) items.insert(newStr(s));

    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 60, 20), "Data");
    TScrollBar* bar = dialog->standardScrollBar(sbVertical | sbHandleKeyboard);
    auto* list = new TListBox(TRect(42, 2, 55, 6), 1, bar);
    auto* line = new TInputLine(TRect(2, 2, 20, 3), 10);
    auto* boxes = new TCheckBoxes(TRect(2, 4, 20, 6), {"~P~rivate", "~S~ecret"});
    auto* radio = new TRadioButtons(TRect(22, 4, 40, 8), {"~E~ven", "Fi~x~ed", "~F~loat"});
    auto* memo = new TMemo(TRect(2, 10, 30, 13), 20);
    dialog->insert(list);
    dialog->insert(line);
    dialog->insert(new TLabel(TRect(2, 1, 20, 2), "Name", line));  // no data
    dialog->insert(boxes);
    dialog->insert(radio);
    dialog->insert(memo);
    dialog->insert(new TButton(TRect(40, 15, 50, 17), "~O~K", cmOK, bfDefault));

    EXPECT_EQ(list->dataSize(), sizeof(TListBoxRec));
    EXPECT_EQ(line->dataSize(), 10u);
    EXPECT_EQ(boxes->dataSize(), 2u);
    EXPECT_EQ(radio->dataSize(), 2u);
    EXPECT_EQ(memo->dataSize(), 22u);
    // Measured to the end of the last member, not with sizeof DialogData, which may include
    // padding at the tail. The scroll bar, label and button add nothing: the total is the list
    // record plus 10 + 2 + 2 + 22.
    ASSERT_EQ(dialog->dataSize(), offsetof(DialogData, memo) + sizeof DialogData::memo);

    DialogData in{};
    // Selection 2 is "gamma" in sorted order. Below, 0x0002 is bit 1, the second check box, while
    // the radio value 1 is an index, the second button.
    in.list = {&items, 2};
    std::strcpy(in.name, "Bob");
    in.boxes = 0x0002;
    in.radio = 1;
    in.memoLength = 6;
    std::memcpy(in.memo, "ab\r\ncd", 6);
    dialog->setData(&in);

    // The first check shows that setData reached every control; the keys then change each one in
    // turn, with a Tab between them. Up moves the list from 2 to 1, space adds bit 0 to 0x0002,
    // Down moves the radio from 1 to 2, and the e makes the memo 7 bytes long.
    screen
        .check([&](const MemoryBackend&) {
            EXPECT_EQ(dialogCells(42, 4, 7), " gamma ");
            EXPECT_EQ(dialogCells(2, 2, 6), " Bob  ");
            EXPECT_EQ(dialogCells(2, 4, 13), " [ ] Private ");
            EXPECT_EQ(dialogCells(2, 5, 12), " [X] Secret ");
            EXPECT_EQ(dialogCells(22, 5, 11), " (•) Fixed ");
            EXPECT_EQ(dialogCells(2, 10, 3), "ab ");
            EXPECT_EQ(dialogCells(2, 11, 3), "cd ");
        })
        .key(kbUp)
        .key(kbTab)
        .type("by")  // replaces the selected "Bob"
        .key(kbTab)
        .type(" ")  // private on
        .key(kbTab)
        .key(kbDown)
        .key(kbTab)
        .key(kbCtrlEnd)
        .type("e")
        .key(kbTab)
        .key(kbEnter);
    EXPECT_EQ(run(dialog.get()), cmOK);

    DialogData out;
    // Filled with a value other than zero, so that the zeros expected below must have been written
    // by getData.
    std::memset(&out, 0xAA, sizeof out);
    dialog->getData(&out);
    EXPECT_STREQ(out.name, "by");
    EXPECT_EQ(out.name[9], 0);  // the rest of the buffer is zero
    EXPECT_EQ(out.boxes, 0x0003);
    EXPECT_EQ(out.radio, 2);
    EXPECT_EQ(out.list.items, &items);
    EXPECT_EQ(out.list.selection, 1);
    EXPECT_EQ(out.memoLength, 7);
    // Compares 8 bytes with an explicit length, since the zero after the 7 bytes of text is part
    // of what is checked.
    EXPECT_EQ(std::string(out.memo, 8), std::string("ab\r\ncde\0", 8));
}

using MessageBoxTest = ControlsTest;

TEST(MessageBox, TitlesTextAndButtons) {
    struct Case {
        uint16_t flags;
        const char* title;
        uint16_t key;
        uint16_t expected;
    };
    // The third case shows that Esc gives cmCancel even when the flags ask for an OK button alone.
    for (Case c : {Case{mfError | mfOKButton, " Error ", kbEnter, cmOK},
                   Case{mfWarning | mfOKButton, " Warning ", kbEnter, cmOK},
                   Case{mfInformation | mfOKButton, " Information ", kbEsc, cmCancel},
                   Case{mfConfirmation | mfYesNoCancel, " Confirm ", altKey('n'), cmNo}}) {
        // Has to exist before messageBox is called, which is given no application and yet appears
        // on this screen.
        AppOnMemory t;
        MemoryBackend& backend = t.screen;
        // The box is 40x9, centred on the 80x23 desktop: columns 20-59, screen rows 8-16.
        backend
            .check([&](const MemoryBackend& s) {
                EXPECT_NE(s.find(8, c.title), -1) << c.title;
                // Text starts three columns inside the box, 20 + 3 = 23, and two rows below its
                // top edge.
                EXPECT_EQ(s.find(10, "Duplicate name..."), 23) << c.title;
                if (c.flags & mfOKButton) {
                    EXPECT_NE(s.find(14, "OK"), -1);
                }
            })
            .key(c.key);
        EXPECT_EQ(messageBox("Duplicate name...", c.flags), c.expected) << c.title;
    }
}

TEST_F(MessageBoxTest, LongTextWraps) {
    screen
        .check([&](const MemoryBackend& s) {
            // The first line holds 33 characters. With " can" it would be 37 and reach column 59,
            // where a 40-wide centred box has its frame, so the break comes before that word.
            EXPECT_EQ(s.find(10, "Wagers have been placed: the odds"), 23);
            EXPECT_EQ(s.find(11, "can no longer be changed."), 23);
        })
        .key(kbEnter);
    EXPECT_EQ(messageBox("Wagers have been placed: the odds can no longer be changed.",
                         mfError | mfOKButton),
              cmOK);
}

}  // namespace
