/*
 * Adds dialog keys and modal closing to a window. TWindow handles each event first, so Esc and
 * Enter are translated only when nothing inside used them.
 */
#include "tui/dialog.h"

TDialog::TDialog(const TRect& bounds, std::string_view aTitle)
    : TWindow(bounds, aTitle, wnNoNumber) {
    growMode = 0;
    flags = wfMove | wfClose;
    palette = wpGrayWindow;
}

const TPalette& TDialog::getPalette() const {
    static const TPalette p = [] {
        uint8_t entries[32];
        // Entry k, counted from 1, maps to apGrayDialog + k - 1, one consecutive block of 32
        // colours.
        for (int i = 0; i < 32; ++i) entries[i] = static_cast<uint8_t>(apGrayDialog + i);
        return TPalette(entries, 32);
    }();
    return p;
}

void TDialog::handleEvent(TEvent& event) {
    TWindow::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            putEvent(TEvent::command(cmCancel));
            clearEvent(event);
        } else if (event.keyDown.keyCode == kbEnter) {
            putEvent(TEvent::broadcast(cmDefault));
            clearEvent(event);
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
            case cmOK:
            case cmCancel:
            case cmYes:
            case cmNo:
                // Outside a modal run the command is left uncleared for other handlers.
                if (state & sfModal) {
                    endModal(event.message.command);
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

bool TDialog::valid(uint16_t command) {
    // Cancel skips the group's validity check, so unfinished input cannot hold the dialog open.
    return command == cmCancel || TGroup::valid(command);
}
