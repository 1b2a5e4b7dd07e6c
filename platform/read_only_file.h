// Reading a whole data file for inspection: a read-only open, and a shared lock of one range held
// for that one read only, so that a writer's change of the range is never seen half done and no
// station waits longer than the read takes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// Blocks of 2 MiB and more come straight from the kernel with huge pages asked for, so that
// filling megabytes read from a file costs a few page faults instead of one per 4 KiB.
void* allocateLarge(size_t bytes);
void freeLarge(void* block, size_t bytes);

template <typename T>
struct LargeBlockAllocator {
    using value_type = T;
    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) {}
    T* allocate(size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* block, size_t n) { freeLarge(block, n * sizeof(T)); }
    // A resize leaves new elements uninitialised: a read fills them, and zeroing megabytes first
    // would cost as much as the read.
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        if constexpr (sizeof...(Args) == 0) {
            ::new (static_cast<void*>(at)) U;
        } else {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    }
    template <typename U>
    bool operator==(const LargeBlockAllocator<U>&) const {
        return true;
    }
};

using FileBytes = std::vector<uint8_t, LargeBlockAllocator<uint8_t>>;

struct WholeFile {
    enum Status { read, missing, failed } status = failed;
    FileBytes bytes;
    int error = 0;  // the errno of missing and failed
};

// Reads the file at path from start to end. A station that holds the range [lockOffset,
// lockOffset + lockLength) is waited for at most lockTimeoutMs; after that the file is read
// without the lock. Nothing is ever written and no lock outlives the call. What is not a regular
// file at path (a link...) is not read: failed, with error kNotRegularFile (file_open.h).
WholeFile readWholeFile(const std::string& path, uint32_t lockOffset, uint32_t lockLength,
                        int lockTimeoutMs);

}  // namespace platform
