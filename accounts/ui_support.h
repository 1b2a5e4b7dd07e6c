// Small pieces of user interface shared by the accounts dialogs.
#pragma once

#include <string>

class TDialog;

// An error message box with an OK button.
void showError(const std::string& text);
// A login dialog that the application refuses ends the program with status 254.
void checkLoginDialog(TDialog* dialog);
