// Messages of operations that run with or without a screen (the bet file's failures, a lock
// that was given up): the operation announces, whoever runs it decides how to show it. The
// application shows a message box; tests and console tools record or print them.
#pragma once

#include <functional>
#include <string>

#include "platform/shared_file.h"

namespace platform {

enum class MessageKind { error, warning, information };

using MessageHook = std::function<void(MessageKind kind, const std::string& text)>;

// Replaces the hook and returns the one it replaces, so that a caller can put it back.
MessageHook setMessageHook(MessageHook hook);
// Hands the message to the hook; nothing happens while no hook is set. While this thread's
// messages are held, they wait in order instead.
void showMessage(MessageKind kind, const std::string& text);

// A transaction holds this thread's messages from its start and releases them once it has let
// go of the write lock (journal.h): no message box waits for the user while a lock it took is
// held. Releasing shows the held messages in order.
void holdMessages();
void releaseMessages();

// What an action that ends without its lock says (see shared_file.h): for abandoned the warning
// "The action was abandoned: another station holds the data.", for lost the error "The data
// files cannot be locked.".
void showLockFailure(LockResult result);

}  // namespace platform
