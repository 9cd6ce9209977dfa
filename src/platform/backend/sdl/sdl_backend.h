#pragma once

#include <memory>
#include <string>

#include "platform/backend/backend.h"

namespace stage {

class Application;
class Platform;

struct SdlOptions {
    int width = 480;
    int height = 800;
    // Draw into memory without a display (for `shot` on a machine without X).
    bool offscreen = false;
    std::string title = "Velmora";
};

// A real window with pixels, fonts, sound and input. Null, with a one-line
// reason in `error`, when no window can be opened.
std::unique_ptr<Backend> createSdlBackend(const SdlOptions& options, std::string& error);

// The real-time frame loop: input, frames at the director's interval, the
// life-cycle calls on minimise and restore. Returns when the app ends or the
// window is closed; the result is the process exit code.
int runSdlLoop(Platform& platform, Application& app);

}  // namespace stage
