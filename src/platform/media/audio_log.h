#pragma once

#include <string>
#include <vector>

namespace stage {

// Every audio request since start, for the script driver's dump.
struct AudioLogEntry {
    double t = 0;         // virtual seconds since start
    std::string channel;  // "effect", "music" or "clip"
    std::string op;       // "play", "stop", "pause", "resume", "seek", "volume", "preload"
    std::string file;     // as the app named it; empty when not applicable
    bool loop = false;
    double value = 0;  // volume, seek position or gain
};

class AudioLog {
  public:
    void add(AudioLogEntry e) { entries_.push_back(std::move(e)); }
    const std::vector<AudioLogEntry>& entries() const { return entries_; }
    void clear() { entries_.clear(); }

  private:
    std::vector<AudioLogEntry> entries_;
};

}  // namespace stage
