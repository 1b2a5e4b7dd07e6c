// Opening a data file so that a read under a lock sees what the lock's last holder wrote, on
// whatever file system holds the data directory.
//
// On a local file system every open of a file shares one page cache, so a read sees the last
// write. A network or FUSE file system keeps a cache on each machine (and the FUSE client may
// keep its own), which another machine's write does not reach: byte-range locks reach the
// server, but a read under them can still come from this machine's stale cache. There the data
// files and the journal are opened with O_DIRECT, so that every read and write goes to the
// server at once. NFS, SMB and FUSE take O_DIRECT at any offset and length; a FUSE file system
// that passes it on to a disk that wants aligned transfers (GlusterFS unless network.remote-dio
// is enabled) fails them with EINVAL, which the stations report as a file they cannot read:
// they never run incoherently.
#pragma once

#include <string>

namespace platform {

// True when the directory of path is on a file system whose machines cache data apart (NFS, SMB,
// FUSE).
bool onSharedFileSystem(const std::string& path);

// open(2) of path with flags and mode (retried when a signal interrupts it), O_DIRECT added where
// onSharedFileSystem(path): -1 with errno when it fails.
int openCoherent(const std::string& path, int flags, unsigned mode = 0666);

}  // namespace platform
