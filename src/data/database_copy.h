#pragma once

#include <functional>

// The copy of the packaged databases into the writable folder, on the
// running platform's background work, so a screen that opens one waits for
// the copy instead of finding it half-written. The platform waits for it
// before it goes.
class DatabaseCopy {
  public:
    // Runs `body` on a thread of its own.
    static void start(std::function<void()> body);
    // Main thread: true once the copy's end has come back through the
    // main-thread queue (also when none started).
    static bool finished();
    // Blocks until the copy has ended; at once when no platform runs.
    static void wait();
};
