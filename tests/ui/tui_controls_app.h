// The application on an 80x25 memory screen, for the controls' headless tests. Dialogs are
// placed at the desktop's top-left corner, so a dialog cell (x, y) is screen cell (x, y + 1).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "tui/dialog.h"
#include "tui/memory_backend.h"
#include "tui/program.h"

struct AppOnMemory {
    MemoryBackend screen{80, 25};
    TApplication app{&screen};

    // Screen row of a dialog row.
    static int rowOf(int dialogY) { return dialogY + 1; }

    // n cells of the screen from (x, y), as UTF-8.
    std::string cells(int x, int y, int n) const {
        std::string out;
        for (int i = 0; i < n; ++i) out += cp437ToUtf8(screen.charAt(x + i, y));
        return out;
    }
    // n cells of a dialog placed at the desktop origin.
    std::string dialogCells(int x, int y, int n) const { return cells(x, rowOf(y), n); }
    uint8_t dialogAttr(int x, int y) const { return screen.attrAt(x, rowOf(y)); }

    // Runs the dialog modally through the script given so far; returns its ending command.
    uint16_t run(TDialog* d) { return app.execView(d); }
};

class ControlsTest : public ::testing::Test, public AppOnMemory {};
