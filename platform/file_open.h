// Opening the data files and the change journal as files of their own: never through a symbolic
// link, never a directory, a pipe or a device. A player who can plant such a thing in a shared
// data directory must not make another player's station read or write anything but a data file.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <string>

namespace platform {

// The errno of a path refused for not being a regular file (a link, a pipe, a device...).
constexpr int kNotRegularFile = EMEDIUMTYPE;

// open(2) of path with O_NOFOLLOW | O_CLOEXEC added, retried on EINTR: the descriptor, or -1 with
// errno; kNotRegularFile when path is not a regular file (nothing was read or written; a pipe
// opened for reading does not wait for a writer).
int openRegularFile(const std::string& path, int flags, mode_t mode = 0);

// What went wrong, for a message: "not a regular file" for kNotRegularFile, else strerror's text.
std::string openErrorText(int error);

// True when the file open at fd is still the one at path (not replaced, renamed away or deleted
// since; a link at path never is).
bool openedFileIsAt(int fd, const std::string& path);

}  // namespace platform
