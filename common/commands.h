// The program's command numbers (all in the range that can be disabled) and help contexts.
#pragma once

#include <cstdint>

enum : uint16_t {
    cmShowPlayers = 200,
    cmEditPlayers = 201,
    cmConfigure = 202,
    cmScanAll = 203,
    cmScanReferee = 204,
    cmCreateBet = 205,
    cmWagerPlaced = 206,  // ends the bet display when a wager was accepted
    // 207 is not issued.
    cmLogin = 208,
    cmChangePassword = 209,
    cmVideoMode = 210,
    cmDosShell = 211,
    cmScanOpen = 212,
    cmScanCurrent = 213,
    cmScanSettled = 214,
    cmScanYours = 215,
    cmScanClosed = 216,
    cmReadMe = 217,
    cmAbout = 218,
};

enum : uint16_t {
    hcLogin = 1000,
    hcChangePassword = 1001,
    hcConfigure = 1002,
    hcVideoMode = 1003,
    hcDosShell = 1004,
    hcExit = 1005,
    hcScanAll = 1006,
    hcScanCurrent = 1007,
    hcScanOpen = 1008,
    hcScanClosed = 1009,
    hcScanSettled = 1010,
    hcScanYours = 1011,
    hcScanReferee = 1012,
    hcCreateBet = 1013,
    hcShowPlayers = 1016,
    hcEditPlayers = 1017,
    hcReadMe = 1018,
    hcAbout = 1019,
    hcNextBet = 1020,  // the bet display dialog
};
