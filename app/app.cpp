#include "app/app.h"

#include "accounts/password.h"
#include "accounts/player_admin.h"
#include "app/clock_view.h"
#include "app/info_panel.h"
#include "app/read_me.h"
#include "app/session.h"
#include "bets/categories.h"
#include "common/commands.h"
#include "common/lists.h"
#include "common/panel_texts.h"
#include "common/paths.h"
#include "common/setup_record.h"
#include "platform/shared_file.h"
#include "platform/user_message.h"
#include "tui/desktop.h"
#include "tui/message_box.h"
#include "wagering/bet_browser.h"
#include "wagering/create_bet.h"

namespace {

// The application's read-me window forgets itself however it is closed (a key, its close
// icon, the end of the program).
class TAppReadMeWindow : public TReadMeWindow {
public:
    using TReadMeWindow::TReadMeWindow;
    ~TAppReadMeWindow() override {
        auto* app = dynamic_cast<TBettingApp*>(TProgram::application);
        if (app && app->readMeWindow == this) app->readMeWindow = nullptr;
    }
};

// A lock wait blocks the event loop, so the status line is drawn and shown at once. The
// program's references are empty while no application runs, so the hook outlives one safely.
void showLockWait(bool waiting) {
    auto* line = dynamic_cast<THintStatusLine*>(TProgram::statusLine);
    if (!line || !TProgram::application) return;
    line->waiting = waiting;
    line->drawView();
    TProgram::application->flushScreen();
}

// Messages of the file operations become message boxes with an OK button.
void showOperationMessage(platform::MessageKind kind, const std::string& text) {
    if (!TProgram::application) return;
    uint16_t title = mfInformation;
    if (kind == platform::MessageKind::error) title = mfError;
    if (kind == platform::MessageKind::warning) title = mfWarning;
    messageBox(text, title | mfOKButton);
}

// Between the attempts of a lock wait that may still be given up: Esc or Alt-X abandon the
// action; a quit (a signal, the terminal gone) abandons it and stays queued, so that the program
// then ends through its normal quit. A resize is kept for afterwards; other input is dropped,
// so that keys typed at a frozen screen do not act on what comes next.
bool abandonRequested() {
    TProgram* app = TProgram::application;
    if (!app) return false;
    TEvent event;
    while (app->backend->getEvent(event, 0)) {
        if (event.what == evKeyDown &&
            (event.keyDown.keyCode == kbEsc || event.keyDown.keyCode == kbAltX)) {
            return true;
        }
        if (event.what == evCommand && event.message.command == cmQuit) {
            app->putEvent(event);
            return true;
        }
        if (event.what == evBroadcast && event.message.command == cmScreenChanged) {
            app->putEvent(event);
        }
    }
    return false;
}

}  // namespace

TBettingApp::TBettingApp(ScreenBackend* aBackend)
    : TApplication(aBackend,
                   TProgInit{&TBettingApp::initStatusLine, &TBettingApp::initMenuBar, nullptr}) {
    platform::setWaitingHook(showLockWait);
    platform::setMessageHook(showOperationMessage);
    platform::setAbandonHook(abandonRequested);
    createLists();
    setInfoPanelRedrawHook(redrawTheInfoPanel);
    infoPanel = new TInfoPanel(TRect(0, 0, 80, 9));
    deskTop->insert(infoPanel);
    clockView = new TClockView(TRect(60, 0, 80, 1));
    deskTop->insert(clockView);
    if (setupDamaged()) reportSetupDamaged();
    {
        platform::ActionScope action;
        runLogin();
    }
    categoriesText = std::to_string(stationCategoryCount);
    redrawInfoPanel();
}

TBettingApp::~TBettingApp() {
    // The views themselves go with the desktop.
    infoPanel = nullptr;
    clockView = nullptr;
}

void TBettingApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    closeReadMeOnKey(event);
    if (event.what == evCommand && event.message.command >= cmShowPlayers &&
        event.message.command <= cmAbout) {
        uint16_t command = event.message.command;
        clearEvent(event);
        dispatch(command);
    }
}

void TBettingApp::dispatch(uint16_t command) {
    platform::ActionScope action;
    switch (command) {
        case cmShowPlayers:
            showPlayerData();
            break;
        case cmEditPlayers:
            editPlayers();
            break;
        case cmConfigure:
            runSystemConfiguration();
            break;
        case cmLogin:
            runLogin();
            break;
        case cmChangePassword:
            changePassword();
            break;
        case cmVideoMode:
            switchVideoMode();
            break;
        case cmDosShell:
            runDosShell();
            break;
        case cmReadMe:
            openReadMe();
            break;
        case cmAbout:
            showAbout();
            break;
        case cmCreateBet:
            createBet(false);
            break;
        case cmScanAll:
            browseBets(scAll);
            break;
        case cmScanReferee:
            browseBets(scReferee);
            break;
        case cmScanOpen:
            browseBets(scOpen);
            break;
        case cmScanCurrent:
            browseBets(scCurrent);
            break;
        case cmScanSettled:
            browseBets(scSettled);
            break;
        case cmScanYours:
            browseBets(scYours);
            break;
        case cmScanClosed:
            browseBets(scClosed);
            break;
        default:
            break;  // cmWagerPlaced and 207 are only consumed
    }
}

// A key that nothing used closes the read-me window and does nothing else.
void TBettingApp::closeReadMeOnKey(TEvent& event) {
    if (!readMeWindow || event.what != evKeyDown) return;
    if (readMeWindow->owner != deskTop || !readMeWindow->getState(sfVisible)) return;
    destroy(readMeWindow);  // its destructor forgets it
    clearEvent(event);
}

void TBettingApp::openReadMe() {
    if (readMeWindow && readMeWindow->owner == deskTop && readMeWindow->getState(sfVisible)) {
        return;
    }
    auto* window = new TAppReadMeWindow(deskTop->getExtent(), readMePath);
    readMeWindow = window;
    if (validView(window)) deskTop->insert(window);
}

void TBettingApp::idle() {
    if (clockView) clockView->update();
    if (statusLine) statusLine->update();
}
