// Dropping the notices that are done, without losing one that a station appends meanwhile.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "platform/shared_file.h"

namespace alarm_tool {

// Records per read of a whole notice file: a block (76 KiB) stays in the processor's cache
// between the read and the scan, and a million records take a few hundred reads.
constexpr size_t noticeBlockRecords = 4096;

// Under the notice mutex, removes the copies an interrupted compaction left (named as
// platform::createTempFile names), copies every record worth keeping to a new file in the data
// directory, syncs it and renames it over the notice file; a trailing partial record stays at
// the end as it is. On any failure the notice file stays as it was: lost or abandoned when the
// write lock or the mutex was not had (the caller says so), else granted and err says why.
platform::LockResult compactNoticeFile(const std::string& path, const std::string& dataDirectory,
                                       std::FILE* err);

}  // namespace alarm_tool
