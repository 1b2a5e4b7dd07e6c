// Reads and writes that move every byte asked for: a call that moves part of them is followed
// by another for the rest, and one interrupted by a signal is made again.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// count bytes at offset of fd, through pread or pwrite; false with errno when a call fails or
// the file ends first.
bool readAll(int fd, uint64_t offset, uint8_t* bytes, size_t count);
bool writeAll(int fd, uint64_t offset, const uint8_t* bytes, size_t count);

}  // namespace platform
