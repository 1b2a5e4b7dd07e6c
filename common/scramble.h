// The keyless exclusive-or chain that keeps setup and player records unreadable in their files.
// Both work in place on a record of n >= 2 bytes and fix the stored byte layout exactly.
#pragma once

#include <cstddef>
#include <cstdint>

// Plain record -> stored form: s[i] = p[i] ^ ... ^ p[n-1] for i < n-1, s[n-1] = p[0] ^ ... ^
// p[n-2].
void scrambleRecord(uint8_t* bytes, size_t n);
// Stored form -> plain record; the inverse of scrambleRecord.
void unscrambleRecord(uint8_t* bytes, size_t n);
