// The notice file: whole 19-byte records of known kinds.
#pragma once

#include <cstdint>
#include <span>

#include "integrity/report.h"

namespace check {

void checkNotices(std::span<const uint8_t> bytes, Report& report);

}  // namespace check
