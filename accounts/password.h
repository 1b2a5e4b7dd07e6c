// Password entry and the Change password command.
#pragma once

#include <cstdint>
#include <string>

#include "accounts/names_file.h"
#include "tui/input_line.h"

// The characters typed into whichever password line is in the dialog being run: appended by
// printable keys, taken back by Backspace, at most 12. Every dialog with a password line
// empties them just before it runs.
extern char passwordBuffer[13];
extern uint16_t passwordCount;

void clearPasswordBuffer();
// The password entered: the kept characters as a text.
std::string enteredPassword();

// An input line that shows an asterisk for every character typed and keeps the characters
// themselves in passwordBuffer; its own text only ever holds asterisks.
class TPasswordLine : public TInputLine {
public:
    using TInputLine::TInputLine;
    void handleEvent(TEvent& event) override;
};

// Handler of cmChangePassword: the logged-in player types a new password twice.
void changePassword();
// Stores password (its first 12 characters) as the logged-in player's, in a transaction: his
// record is re-read under its lock, so that money booked meanwhile by another station stays.
RecordChange storePassword(const std::string& password);
