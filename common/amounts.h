// Amounts of money as the dialogs read and show them: typed as decimal numbers and taken to the
// nearest cent, held as floats, shown with two decimals in fields of a fixed width.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A decimal number at the start of the text after leading blanks, as far as it goes, taken to
// the nearest cent (half a cent away from zero); 0.0 when the text holds none. No hexadecimal,
// infinity or NaN forms; independent of the locale. A number too large for a double reads as
// HUGE_VAL.
double parseAmount(const char* text);

// parseAmount as a float, as the records hold money; beyond the range of a float, infinity.
float parseMoney(const std::string& text);

// The whole cents nearest an amount (half a cent away from zero). Money the records hold is
// always the float nearest a whole number of cents, so that sums of it are worked in cents and
// what one account loses another gains to the cent. A float holds every cent up to $131,072.
// Beyond +-10^16 cents the figure is held at that bound; NaN reads as 0.
int64_t wholeCents(double amount);
// The float nearest cents / 100; 0 is +0, never -0.
float fromCents(int64_t cents);
// a + b and a - b to the cent, as a record stores them.
float addMoney(float a, float b);
float subtractMoney(float a, float b);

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
