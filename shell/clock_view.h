// The clock in the top right corner of the desktop.
#pragma once

#include <string>

#include "platform/clock.h"

// The first 19 characters of the run-time library's date text: "Wed Jun 03 09:05:07".
std::string clockText(const platform::LocalTime& t);
