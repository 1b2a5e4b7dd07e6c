// The category file against the bet file header's categoryCount.
#pragma once

#include <cstdint>
#include <vector>

#include "check/report.h"

namespace check {

// The file must hold exactly categoryCount records, each carrying its own number.
void checkCategories(const std::vector<uint8_t>& bytes, int categoryCount, Report& report);

}  // namespace check
