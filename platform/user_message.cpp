/*
 * Routes messages to one process-wide hook, or into the calling thread's own queue between
 * holdMessages and releaseMessages. Holding is a flag, not a count, so one release ends several
 * holds.
 */
#include "platform/user_message.h"

#include <utility>
#include <vector>

namespace platform {

namespace {

MessageHook& messageHook() {
    static MessageHook hook;
    return hook;
}

struct HeldMessage {
    MessageKind kind;
    std::string text;
};

thread_local bool holding = false;
thread_local std::vector<HeldMessage> held;

}  // namespace

MessageHook setMessageHook(MessageHook hook) {
    return std::exchange(messageHook(), std::move(hook));
}

void showMessage(MessageKind kind, const std::string& text) {
    if (holding) {
        held.push_back({kind, text});
    } else if (messageHook()) {
        messageHook()(kind, text);
    }
}

void holdMessages() {
    holding = true;
}

void releaseMessages() {
    // Must fall before the loop, or showMessage would queue the messages again. The exchange
    // empties the queue first, so a hook that holds messages anew does not disturb the iteration.
    holding = false;
    for (const HeldMessage& message : std::exchange(held, {}))
        showMessage(message.kind, message.text);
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
