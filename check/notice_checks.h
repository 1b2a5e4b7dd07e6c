// The notice file: whole 19-byte records of known kinds.
#pragma once

#include <cstdint>
#include <vector>

#include "check/report.h"

namespace check {

void checkNotices(const std::vector<uint8_t>& bytes, Report& report);

}  // namespace check
