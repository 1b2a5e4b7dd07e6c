/*
 * Opens a path and then checks the descriptor, not the name, so the file checked is the one handed
 * back. An identity taken from a descriptor can later be compared with whatever its path then
 * names.
 */
#include "platform/file_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/coherent_open.h"

namespace platform {

int openRegularFile(const std::string& path, int flags, mode_t mode) {
    // A pipe opened for reading alone would wait for a writer before fstat could refuse it.
    const bool readOnly = (flags & O_ACCMODE) == O_RDONLY;
    const int fd =
        openCoherent(path, flags | O_NOFOLLOW | O_CLOEXEC | (readOnly ? O_NONBLOCK : 0), mode);
    if (fd < 0) {
        // ELOOP: the last part of path is a link.
        if (errno == ELOOP || errno == EISDIR) errno = kNotRegularFile;
        return -1;
    }
    struct stat st {};
    const bool statted = ::fstat(fd, &st) == 0;
    // A directory opened for reading gets this far, as open gives EISDIR only for writing.
    if (!statted || !S_ISREG(st.st_mode)) {
        // Picked before close, which may change errno.
        const int error = statted ? kNotRegularFile : errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    // The flag was needed only during the open; later reads block as usual.
    if (readOnly) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string openErrorText(int error) {
    return error == kNotRegularFile ? "not a regular file" : std::strerror(error);
}

FileIdentity identityOf(int fd) {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return {};
    return {opened.st_dev, opened.st_ino};
}

bool fileIsAt(const FileIdentity& identity, const std::string& path) {
    struct stat named {};
    // Inode 0 is what identityOf returns when fstat fails, so it matches nothing.
    if (identity.inode == 0 || ::lstat(path.c_str(), &named) != 0) return false;
    return identity.device == named.st_dev && identity.inode == named.st_ino;
}

bool openedFileIsAt(int fd, const std::string& path) {
    return fileIsAt(identityOf(fd), path);
}

}  // namespace platform
