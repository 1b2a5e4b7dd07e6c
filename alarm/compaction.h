// Dropping the notices that are done, without losing one that a station appends meanwhile.
#pragma once

#include <cstdio>
#include <string>

namespace alarm_tool {

// Under the notice mutex, copies every record worth keeping to a new file in the data
// directory, syncs it and renames it over the notice file; a trailing partial record stays at
// the end as it is. On any failure the notice file stays as it was and err says why.
void compactNoticeFile(const std::string& path, const std::string& dataDirectory, std::FILE* err);

}  // namespace alarm_tool
