// messageBox: a small dialog centred on the desktop with a title chosen by the kind (Warning,
// Error, Information, Confirm), the text wrapped in a static text, and a row of buttons, the
// first of them the default. Runs modally through the application's execView and returns the
// command that ended it (cmOK, cmYes, cmNo, cmCancel; Esc gives cmCancel).
#pragma once

#include <cstdint>
#include <string_view>

// The kind (low bits) and the buttons (high bits), or-ed together.
enum : uint16_t {
    mfWarning = 0x0000,
    mfError = 0x0001,
    mfInformation = 0x0002,
    mfConfirmation = 0x0003,

    mfYesButton = 0x0100,
    mfNoButton = 0x0200,
    mfOKButton = 0x0400,
    mfCancelButton = 0x0800,

    mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton,
    mfOKCancel = mfOKButton | mfCancelButton,
};

uint16_t messageBox(std::string_view text, uint16_t flags);
