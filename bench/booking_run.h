// Stations booking at once, each a process of its own logged in as a punter of its own: each
// walks a category's chain from its head as the browser does and books $1 for on every bet it
// shows (booking.h), again and again, for five seconds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

// How long the stations book.
constexpr double kRunSeconds = 5.0;

struct Run {
    long bookings = 0;
    double seconds = 0;
    bool ok = true;
};

// Starts count stations together (players first, first + 1, ...) on the category's bets and
// waits for them all. Station i works in directories[i % size] (paths as useDataDirectory builds
// them), or where the paths point now when directories is empty.
Run runStations(int count, int16_t first, int category,
                const std::vector<std::string>& directories = {});

// The slots of the category's bets as the file holds them; -1 when it cannot be read.
long categorySlots(int category);

}  // namespace bench
