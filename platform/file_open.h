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

// Which file an open descriptor is, for telling later whether it is still the one at its path.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};
// The identity of the file open at fd; a zero identity, which no file has, when fstat fails.
FileIdentity identityOf(int fd);

// True when the file at path is the one identity names (not replaced, renamed away or deleted
// since; a link at path never is).
bool fileIsAt(const FileIdentity& identity, const std::string& path);

// fileIsAt for the file open at fd.
bool openedFileIsAt(int fd, const std::string& path);

}  // namespace platform
