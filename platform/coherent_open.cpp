#include "platform/coherent_open.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/statfs.h>

#include <cerrno>

namespace platform {

namespace {

// The SMB client's, which linux/magic.h does not export: SMB 2 and later, and SMB 1 (CIFS).
constexpr unsigned long kSmb2Magic = 0xFE534D42;
constexpr unsigned long kCifsMagic = 0xFF534D42;

}  // namespace

bool onSharedFileSystem(const std::string& path) {
    const size_t slash = path.rfind('/');
    const std::string directory =
        slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct statfs fs {};
    if (::statfs(directory.c_str(), &fs) != 0) return false;  // the open will say why
    switch (static_cast<unsigned long>(fs.f_type)) {
        case NFS_SUPER_MAGIC:
        case kSmb2Magic:
        case kCifsMagic:
        case FUSE_SUPER_MAGIC:
            return true;
        default:
            return false;
    }
}

int openCoherent(const std::string& path, int flags, unsigned mode) {
    if (onSharedFileSystem(path)) flags |= O_DIRECT;
    int fd;
    do {
        fd = ::open(path.c_str(), flags, mode);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

}  // namespace platform
