#pragma once

#include <string>

#include "platform/base/bounded_log.h"

namespace stage {

// One audio request, for the script driver's dump.
struct AudioLogEntry {
    double t = 0;         // virtual seconds since start
    std::string channel;  // "effect", "music" or "clip"
    std::string op;       // "play", "stop", "pause", "resume", "seek", "volume", "preload"
    std::string file;     // as the app named it; empty when not applicable
    bool loop = false;
    double value = 0;  // volume, seek position or gain
};

// The audio requests since start, or the most recent ones once the log is
// full: auto-play adds some 1,300 an hour, and a run may last for days.
class AudioLog {
  public:
    using Entries = BoundedLog<AudioLogEntry, 4096>;

    void add(AudioLogEntry e) { entries_.push_back(std::move(e)); }
    const Entries& entries() const { return entries_; }
    void clear() { entries_.clear(); }

  private:
    Entries entries_;
};

}  // namespace stage
