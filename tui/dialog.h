// TDialog: a grey window that runs modally.
//
// Keys: Esc (and the close icon) give cmCancel. Enter that no control used becomes the
// broadcast cmDefault: the default button answers it by pressing itself (and clears the event).
// A focused normal button may take over Enter by broadcasting cmGrabDefault, and hand it back
// with cmReleaseDefault; the default button listens to both and draws itself accordingly.
// The commands cmOK, cmCancel, cmYes and cmNo end the dialog when it runs modally (execView),
// provided valid(command) agrees.
#pragma once

#include "tui/window.h"

class TDialog : public TWindow {
public:
    TDialog(const TRect& bounds, std::string_view title);

    void handleEvent(TEvent& event) override;
    bool valid(uint16_t command) override;
    const TPalette& getPalette() const override;
};
