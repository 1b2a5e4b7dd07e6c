// Code page 437, the character set of the data files and the screen cells, and its Unicode
// forms.
#pragma once

#include <cstdint>

// The Unicode character of a CP437 byte (0x00 stays 0).
char32_t cp437ToUnicode(uint8_t byte);

// The UTF-8 text of a CP437 byte (0x00-0x1F as the classic display glyphs, 0xFF as nbsp, 0x00 as a
// blank).
const char* cp437ToUtf8(uint8_t byte);

// The CP437 byte of a Unicode character, -1 when it has none. ASCII maps to itself.
int unicodeToCp437(char32_t c);
