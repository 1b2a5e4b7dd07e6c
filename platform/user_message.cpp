#include "platform/user_message.h"

#include <utility>

namespace platform {

namespace {

MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

}  // namespace

MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(messageHook(), std::move(hook));
}

void showMessage(MessageKind kind, const std::string& text) {
    if (messageHook()) messageHook()(kind, text);
}

void showLockFailure(LockResult result) {
    if (result == LockResult::abandoned) {
        showMessage(MessageKind::warning,
                    "The action was abandoned: another station holds the data.");
    } else {
        showMessage(MessageKind::error, "The data files cannot be locked.");
    }
}

}  // namespace platform
