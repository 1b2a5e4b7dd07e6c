// The little-endian integers and single-precision floats of the data files, byte by byte, so
// that the records read the same whatever the host's byte order and alignment.
#pragma once

#include <cstdint>
#include <cstring>

namespace platform {

inline void putU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t getU16(const uint8_t* at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

inline void putI16(uint8_t* at, int16_t value) {
    putU16(at, static_cast<uint16_t>(value));
}

inline int16_t getI16(const uint8_t* at) {
    return static_cast<int16_t>(getU16(at));
}

inline void putF32(uint8_t* at, float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 4; ++i) at[i] = static_cast<uint8_t>(bits >> (8 * i));
}

// One expression, which the compiler turns into a single load on a little-endian host.
inline float getF32(const uint8_t* at) {
    const uint32_t bits = static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
                          static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}  // namespace platform
