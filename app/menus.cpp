/*
 * Builds the menu bar and the status line, which turn keys and menu choices into commands. Those
 * from cmShowPlayers to cmAbout come back to TBettingApp::handleEvent and are carried out by
 * dispatch, so a new item needs a case there. An item's hc value selects its hint in
 * THintStatusLine::hint.
 */
#include "app/app.h"
#include "common/commands.h"

// Static, because the constructor passes it to TApplication before the TBettingApp object exists.
// Tildes mark the highlighted letter of a label, and in a submenu title it must match the letter
// given to altKey. The last string of an item is only display text: kbF2 does the work, "F2" tells
// the user. Trailing blanks space the titles: System, Bets and Players are each padded to 12
// characters, so they start at equal distances.
TMenuBar* TBettingApp::initMenuBar(TRect r) {
    return new TMenuBar(
        r, TMenu{
               TSubMenu(
                   "~S~ystem      ", altKey('S'),
                   {
                       TMenuItem("~L~ogin", cmLogin, kbNoKey, hcLogin),
                       TMenuItem("~C~hange password", cmChangePassword, kbNoKey, hcChangePassword),
                       newLine(),
                       TMenuItem("Con~f~igure", cmConfigure, kbNoKey, hcConfigure),
                       TMenuItem("~V~ideo", cmVideoMode, kbNoKey, hcVideoMode),
                       TMenuItem("~D~os", cmDosShell, kbNoKey, hcDosShell),
                       TMenuItem("E~x~it", cmQuit, kbAltX, hcExit, "Alt-X"),
                   }),
               TSubMenu("~B~ets        ", altKey('B'),
                        {
                            TMenuItem("~A~ll", cmScanAll, kbF2, hcScanAll, "F2"),
                            TMenuItem("C~u~rrent", cmScanCurrent, kbF3, hcScanCurrent, "F3"),
                            TMenuItem("~O~pen", cmScanOpen, kbF4, hcScanOpen, "F4"),
                            TMenuItem("C~l~osed", cmScanClosed, kbNoKey, hcScanClosed),
                            TMenuItem("~S~ettled", cmScanSettled, kbNoKey, hcScanSettled),
                            TMenuItem("~Y~ours", cmScanYours, kbNoKey, hcScanYours),
                            newLine(),
                            TMenuItem("~R~eferee    ", cmScanReferee, kbF5, hcScanReferee, "F5"),
                            TMenuItem("~C~reate", cmCreateBet, kbF6, hcCreateBet, "F6"),
                        }),
               TSubMenu("~P~layers     ", altKey('P'),
                        {
                            TMenuItem("~D~isplay", cmShowPlayers, kbNoKey, hcShowPlayers),
                            TMenuItem("~E~dit", cmEditPlayers, kbNoKey, hcEditPlayers),
                        }),
               // F1 belongs to the status line; the menu only shows it.
               TSubMenu("~H~elp  ", altKey('H'),
                        {
                            TMenuItem("~F~ile", cmReadMe, kbNoKey, hcReadMe, "F1"),
                            newLine(),
                            TMenuItem("~A~bout", cmAbout, kbNoKey, hcAbout),
                        }),
           });
}

TStatusLine* TBettingApp::initStatusLine(TRect r) {
    // One definition covers the whole 16-bit range of help contexts, so these keys stay the same
    // in every view. The items for F10 and F1 have empty labels: they bind the key without taking
    // room on the line. F1 must stay here, since the Help menu's File item has kbNoKey. Alt-X is
    // bound in both places and gives cmQuit either way.
    return new THintStatusLine(r, {TStatusDef(0, 0xFFFF,
                                              {
                                                  TStatusItem("", kbF10, cmMenu),
                                                  TStatusItem("", kbF1, cmReadMe),
                                                  TStatusItem("~Alt-X~ Exit", kbAltX, cmQuit),
                                              })});
}
