// Amounts of money as the dialogs read and show them: typed as decimal numbers and taken to the
// nearest cent, held as floats, shown with two decimals in fields of a fixed width.
#pragma once

#include <cstddef>
#include <string>

// A decimal number at the start of the text after leading blanks, as far as it goes, taken to
// the nearest cent (half a cent away from zero); 0.0 when the text holds none. No hexadecimal,
// infinity or NaN forms; independent of the locale. A number too large for a double reads as
// HUGE_VAL.
double parseAmount(const char* text);

// parseAmount as a float, as the records hold money; beyond the range of a float, infinity.
float parseMoney(const std::string& text);

// The bounds of the amounts of cents that a field of `width` characters shows again, as floats
// whose two-decimal form fits it: for 10 characters -999,999.94 to 9,999,999.00 (the floats
// nearest -999,999.99 and 9,999,999.99 are a little wider).
struct AmountBounds {
    float lowest;
    float highest;
};
AmountBounds amountBounds(size_t width);
// True when amount, held as a float, is finite and its two-decimal form no wider than the field.
bool amountFits(double amount, size_t width);
// Two decimals with a comma between thousands: "-999,999.94".
std::string groupedAmount(float amount);

// The starting money's field in System Configuration: "%-8.2f" (100.0 gives "100.00  "), cut to
// its 10 characters.
constexpr size_t kStartingMoneyWidth = 10;
std::string startingMoneyText(float amount);
