// What the user is told when an action ends without the lock it needed. Every action that
// locks shows one of these and ends, having written nothing (see platform/shared_file.h).
#pragma once

#include "platform/shared_file.h"

// lost: "The data files cannot be locked." (error); abandoned: "The action was abandoned:
// another station holds the data." (warning). A quit queued by a signal closes the box at once.
void showLockFailure(platform::LockResult result);
