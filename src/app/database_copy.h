#pragma once

#include <functional>

// Tracks the detached thread that copies the content databases, so a screen
// that opens one can wait for the copy instead of finding it half-written.
class DatabaseCopy {
  public:
    // Runs `body` on a new detached thread.
    static void start(std::function<void()> body);
    // True once every started copy has finished (also when none started).
    static bool finished();
    static void waitUntilFinished();
};
