// The commands the shell carries out itself: Video, Dos and About.
#include <cstdio>

#include "platform/system.h"
#include "shell/app.h"
#include "tui/message_box.h"

void TBettingApp::switchVideoMode() {
    setScreenMode(screenMode ^ smFont8x8);
}

void TBettingApp::runDosShell() {
    suspend();
    std::fputs("Type EXIT to return to WAGORA.", stdout);
    std::fflush(stdout);
    platform::runCommandInterpreter();
    resume();
}

void TBettingApp::showAbout() {
    messageBox("Wagora v1.0", mfInformation | mfOKButton);
}
