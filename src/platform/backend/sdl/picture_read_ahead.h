#pragma once

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace stage::sdl {

// Picture files read on the main thread when their decode is queued, taken
// by the loader thread. In the browser the loader's own file reads wait on
// the page's main thread, which a drawn frame can hold for tens of
// milliseconds; reading ahead lets the loader decode without waiting.
class PictureReadAhead {
  public:
    // Main thread. A file that cannot be read is left for the loader to fail on.
    void read(const std::string& path);
    // Loader thread: the bytes read for `path`, once; false when none were.
    bool take(const std::string& path, std::vector<unsigned char>& bytes);

  private:
    std::mutex mutex_;
    std::multimap<std::string, std::vector<unsigned char>> read_;
};

}  // namespace stage::sdl
