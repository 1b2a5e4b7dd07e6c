// A test's hand in the transfers of shared files: it may cut one short or make it fail, as a
// full disk or a failing network drive does, or stop the station in the middle of an action.
// Without a hook every transfer runs as asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

class SharedFile;

enum class Transfer { read, write, append };

// At most limit bytes move; then, when error is not 0, the call fails with that errno (a
// transfer that moved some bytes returns their count, as write does on a full disk). then, when
// set, runs once the bytes have moved: a test's station dies there (_exit) in the middle of its
// action.
struct TransferFault {
    size_t limit;
    int error;
    std::function<void()> then = {};
};

// Asked before each read, write and append of a SharedFile, with the file (its path and the
// locks it holds), the kind, the offset (0 for an append) and the byte count.
using TransferHook = std::function<std::optional<TransferFault>(
    const SharedFile& file, Transfer transfer, uint32_t offset, size_t count)>;

void setTransferHook(TransferHook hook);
// The hook's answer; nullopt while no hook is set.
std::optional<TransferFault> transferFault(const SharedFile& file, Transfer transfer,
                                           uint32_t offset, size_t count);

}  // namespace platform
