#include "platform/privilege.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

// The player's umask while the program's own replaces it; -1 while it does not.
mode_t playersMask = static_cast<mode_t>(-1);

}  // namespace

bool holdsProgramGroup() {
    return ::getegid() != ::getgid();
}

void keepProgramGroup() {
    if (holdsProgramGroup() && playersMask == static_cast<mode_t>(-1)) playersMask = ::umask(007);
}

bool dropProgramGroupInChild() {
    if (playersMask != static_cast<mode_t>(-1)) ::umask(playersMask);
    if (!holdsProgramGroup()) return true;
    const gid_t gid = ::getgid();
    // setgid() of an unprivileged process changes only the effective group: setresgid also
    // clears the saved one, so that the group cannot be taken back.
    return ::setresgid(gid, gid, gid) == 0 && ::getegid() == gid;
}

void dropProgramGroup() {
    if (dropProgramGroupInChild()) {
        playersMask = static_cast<mode_t>(-1);
        return;
    }
    std::fputs("Unable to give up the group of the installed programs.\n", stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

}  // namespace platform
