// Reading a whole data file for inspection: a read-only open, and a shared lock of one range held
// for that one read only, so that a writer's change of the range is never seen half done and no
// station waits longer than the read takes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

struct WholeFile {
    enum Status { read, missing, failed } status = failed;
    std::vector<uint8_t> bytes;
    int error = 0;  // the errno of missing and failed
};

// Reads the file at path from start to end. A station that holds the range [lockOffset,
// lockOffset + lockLength) is waited for at most lockTimeoutMs; after that the file is read
// without the lock. Nothing is ever written and no lock outlives the call.
WholeFile readWholeFile(const std::string& path, uint32_t lockOffset, uint32_t lockLength,
                        int lockTimeoutMs);

}  // namespace platform
