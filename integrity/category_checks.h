// The category file against the bet file header's categoryCount.
#pragma once

#include <cstdint>
#include <span>

#include "integrity/report.h"

namespace check {

// The file must hold exactly categoryCount records, each carrying its own number.
void checkCategories(std::span<const uint8_t> bytes, int categoryCount, Report& report);

}  // namespace check
