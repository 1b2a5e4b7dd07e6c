// The starting money as the System Configuration dialog shows and reads it.
#pragma once

#include <string>

// The field's text: "%-8.2f" (100.0 gives "100.00  "), cut to the field's 10 characters.
std::string startingMoneyText(float amount);
// A decimal number at the start of the text after leading blanks, as far as it goes; 0.0 when
// the text holds none. No hexadecimal, infinity or NaN forms; independent of the locale.
double parseDecimal(const char* text);
// True when the amount's two-decimal form fits the 10-character field, so that the dialog can
// show it again unchanged: single precision holds -999,999.94 to 9,999,999.00 of them.
bool startingMoneyFits(float amount);
