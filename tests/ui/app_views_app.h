// A small application holding the information panel and the clock as the real one does, on the
// memory backend, with a fixed test clock.
#pragma once

#include "accounts/current_player.h"
#include "app/clock_view.h"
#include "app/info_panel.h"
#include "common/panel_texts.h"
#include "platform/clock.h"
#include "tui/desktop.h"
#include "tui/memory_backend.h"
#include "tui/program.h"

class AppViewsApp : public TApplication {
public:
    explicit AppViewsApp(ScreenBackend* backend) : TApplication(backend) {
        setInfoPanelRedrawHook(redrawTheInfoPanel);
        infoPanel = new TInfoPanel(TRect(0, 0, 80, 9));
        deskTop->insert(infoPanel);
        clockView = new TClockView(TRect(60, 0, 80, 1));
        deskTop->insert(clockView);
    }
    ~AppViewsApp() override {
        infoPanel = nullptr;
        clockView = nullptr;
    }
    void idle() override {
        TApplication::idle();
        clockView->update();
    }
};

// Wed Jun 03 09:05:07 2026.
inline platform::LocalTime testTime() {
    return {2026, 6, 3, 9, 5, 7, 3};
}

class AppViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        CurrentPlayer = {};
        resetInfoPanelTextsForTests();
        platform::setClock(&clock);
    }
    void TearDown() override {
        platform::setClock(nullptr);
        CurrentPlayer = {};
        resetInfoPanelTextsForTests();
    }

    platform::FixedClock clock{testTime()};
};
