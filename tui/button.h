// TButton: a title with an optional ~X~ hot letter on a face with a shadow. Pressing it (Space
// or Enter while focused, a click, Alt+hot letter anywhere in its group, the plain hot letter
// when the focused view leaves it unused) issues its command: evCommand through putEvent, or a
// broadcast to the owner with bfBroadcast. It is disabled while its command is disabled.
//
// Default button: a bfDefault button answers the dialog's cmDefault broadcast (Enter that no
// control used). A focused normal button takes Enter over with cmGrabDefault and hands it back
// with cmReleaseDefault. Among several default buttons the front-most (inserted last) answers.
#pragma once

#include <string>
#include <string_view>

#include "tui/view.h"

// Button flags.
enum : uint8_t {
    bfNormal = 0x00,
    bfDefault = 0x01,
    bfLeftJust = 0x02,
    bfBroadcast = 0x04,
};

class TButton : public TView {
public:
    TButton(const TRect& bounds, std::string_view aTitle, uint16_t aCommand, uint8_t aFlags);

    void draw() override;
    void handleEvent(TEvent& event) override;
    void setState(uint16_t aState, bool enable) override;
    const TPalette& getPalette() const override;

    virtual void press();
    // A normal button that gains the focus takes over Enter from the default button.
    void makeDefault(bool enable);

    std::string title;
    uint16_t command;
    uint8_t flags;
    bool amDefault;

private:
    void drawState(bool down);
    bool answersDefault() const;
};
