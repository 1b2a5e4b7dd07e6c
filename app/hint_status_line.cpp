/*
 * Chooses the text for the hint place of the status line from the help context it is given. The
 * contexts are those the menu items carry in initMenuBar, plus hcNextBet, which no menu item uses.
 * The lock wait hook in app.cpp sets waiting and redraws the line, so the wait message appears and
 * goes without a change of context.
 */
#include "app/app.h"
#include "common/commands.h"

const char* THintStatusLine::hint(uint16_t aHelpCtx) {
    // Tested first, so that the wait message replaces the hint of whatever item is highlighted.
    if (waiting) return "Waiting for another station...";
    switch (aHelpCtx) {
        case hcLogin:
            return "Switch to another account";
        case hcChangePassword:
            return "Change account password";
        case hcConfigure:
            // The hints about managers only inform; nothing here checks the player's rights.
            return "Only available to Program Manager";
        case hcVideoMode:
            return "Switch between 25 and 50 line mode";
        case hcDosShell:
            return "Shell to DOS and return to Wagora";
        case hcExit:
            return "Quit Wagora - Have a nice day!";
        case hcScanAll:
            return "Scan all bets";
        case hcScanCurrent:
            return "Scan all bets on which you have placed wagers";
        case hcScanOpen:
            return "Scan all bets now open for wagering";
        case hcScanClosed:
            return "Scan all bets NOT now open for wagering";
        case hcScanSettled:
            return "Scan all settled bets (while they last)";
        case hcScanYours:
            return "Scan all bets you have authored";
        case hcScanReferee:
            return "Scan all bets for which you are the referee";
        case hcCreateBet:
            return "Create a new bet";
        case hcShowPlayers:
            return "Show a list of all the players in the system";
        case hcEditPlayers:
            return "Only available to Account Managers";
        case hcReadMe:
            return "Display the read.me file";
        case hcNextBet:
            return "Press ENTER for next bet";
        default:
            // An empty string rather than nullptr, so the caller always gets text it can read.
            return "";
    }
}
