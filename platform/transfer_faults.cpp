/*
 * Keeps one hook for the whole process in a function-local static, created on first use;
 * installing an empty one makes transferFault answer nullopt again.
 */
#include "platform/transfer_faults.h"

#include <utility>

namespace platform {

namespace {

TransferHook& transferHook() {
    static TransferHook hook;
    return hook;
}

}  // namespace

void setTransferHook(TransferHook hook) {
    transferHook() = std::move(hook);
}

std::optional<TransferFault> transferFault(const SharedFile& file, Transfer transfer,
                                           uint32_t offset, size_t count) {
    if (!transferHook()) return std::nullopt;
    return transferHook()(file, transfer, offset, count);
}

}  // namespace platform
