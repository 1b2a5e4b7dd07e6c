/*
 * Scrambling runs from the last byte down and unscrambling runs back up: 01 02 04 becomes 07 06
 * 03.
 */
#include "common/scramble.h"

void scrambleRecord(uint8_t* bytes, size_t n) {
    if (n < 2) return;
    for (size_t i = n - 1; i >= 1; --i) bytes[i - 1] ^= bytes[i];
    bytes[n - 1] ^= bytes[0];
}

void unscrambleRecord(uint8_t* bytes, size_t n) {
    if (n < 2) return;
    bytes[n - 1] ^= bytes[0];
    for (size_t i = 1; i <= n - 1; ++i) bytes[i - 1] ^= bytes[i];
}
