// The information panel at the top of the desktop: the player's account and system totals.
#pragma once

#include "tui/view.h"

// A passive view over desktop rows 0-8; it neither grows nor moves with the screen.
class TInfoPanel : public TView {
public:
    explicit TInfoPanel(const TRect& bounds);
    void draw() override;
};

class TClockView;

// Both are created and inserted by the application; nullptr while there is none.
extern TInfoPanel* infoPanel;
extern TClockView* clockView;

// Repaints the panel's visible part; does nothing while there is no panel. The application
// installs it as the panel texts' repaint hook.
void redrawTheInfoPanel();
