#pragma once

#include <functional>

namespace stage {

// Seconds since 1970-01-01 00:00 UTC, with a fraction. Reads the system clock
// unless a source was set (the headless backend and tests fix the time).
double wallClockSeconds();
// An empty function goes back to the system clock. Safe from any thread.
void setWallClockSource(std::function<double()> source);

}  // namespace stage
