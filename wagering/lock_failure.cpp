/*
 * Puts the two lock failures on screen and hands every status back unchanged, so a caller can
 * report and return in one statement.
 */
#include "wagering/lock_failure.h"

#include "platform/user_message.h"

BetStatus reportLockFailure(BetStatus status) {
    if (status == BetStatus::abandoned) {
        platform::showMessage(platform::MessageKind::warning,
                              "The action was abandoned: another station holds the data.");
    } else if (status == BetStatus::lockLost) {
        platform::showMessage(platform::MessageKind::error, "The data files cannot be locked.");
    }
    return status;
}
