#pragma once

#include "platform/backend/sdl/sdl_input.h"

namespace stage {
class Application;
class Platform;
}  // namespace stage

namespace stage::sdl {

class SdlBackend;

// One pass of the real-time loop at a time: the desktop's blocking loop waits
// for input between passes, the browser runs one pass per animation frame.
class SdlFrameLoop {
  public:
    // Both outlive the loop; `platform` runs on an SdlBackend.
    SdlFrameLoop(Platform& platform, Application& app);

    // Hands every queued event to the app. False when the window was closed.
    bool handleEvents();
    // Runs the frames that are due at `nowSeconds` (a monotonic clock).
    void advance(double nowSeconds);
    // After time the app did not see (a pause, a script): owe nothing.
    void restart(double nowSeconds);
    // Seconds until the next frame is due.
    double untilNextFrame() const;
    bool ended() const;
    // On: of the frames due at once (catching up after a late pass) only
    // the last is drawn, as only it is shown.
    void setDrawOnlyLastDue(bool on) { lastOnly_ = on; }

  private:
    double interval() const;
    void handle(const SDL_Event& event);

    Platform& platform_;
    Application& app_;
    SdlBackend& backend_;
    InputState input_;
    bool quit_ = false;
    double last_ = -1;
    double owed_ = 0;
    bool lastOnly_ = false;
};

}  // namespace stage::sdl
