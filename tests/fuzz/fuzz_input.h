// Several files in one fuzz input: five 16-bit little-endian lengths, then the files' bytes in
// turn. Lengths beyond the input end with it; bytes beyond the lengths go to the last file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class FuzzFiles {
public:
    static constexpr int kFiles = 5;

    FuzzFiles(const uint8_t* data, size_t size) : data_(data), size_(size) {
        for (int i = 0; i < kFiles; ++i) {
            lengths_[i] = 2 * i + 1 < static_cast<int>(size)
                              ? static_cast<size_t>(data[2 * i] | data[2 * i + 1] << 8)
                              : 0;
        }
        at_ = size < 2 * kFiles ? size : 2 * kFiles;
    }

    // The next file's bytes.
    std::string next() {
        const size_t left = size_ - at_;
        size_t length = next_ < kFiles ? lengths_[next_] : 0;
        if (length > left || next_ == kFiles - 1) length = left;
        ++next_;
        const std::string bytes(reinterpret_cast<const char*>(data_ + at_), length);
        at_ += length;
        return bytes;
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
    int next_ = 0;
    size_t lengths_[kFiles] = {};
};
