// The commands the shell carries out itself: Video, Dos and About.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app.h"
#include "platform/system.h"
#include "tui/message_box.h"

void TBettingApp::switchVideoMode() {
    setScreenMode(screenMode ^ smFont8x8);
}

void TBettingApp::runDosShell() {
    suspend();
    std::fputs("Type EXIT to return to WAGORA.\n", stdout);  // the prompt starts a line of its own
    std::fflush(stdout);
    const bool started = platform::runCommandInterpreter() != -1;
    const int error = errno;
    resume();
    if (!started) {
        messageBox("The command interpreter " + platform::commandInterpreter() +
                       " cannot be started: " + std::strerror(error) + ".",
                   mfError | mfOKButton);
    }
}

void TBettingApp::showAbout() {
    messageBox("Wagora v1.0", mfInformation | mfOKButton);
}
