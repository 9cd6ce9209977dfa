#pragma once

#include <memory>
#include <string>

#include "platform/application.h"
#include "platform/backend/backend.h"
#include "platform/platform.h"

namespace stage::sdl {
class SdlBackend;
class SdlFrameLoop;
}  // namespace stage::sdl

namespace stage::web {

class WebHost;

// The page's canvas: the window backend set up for the page, its real-time
// loop (one pass per animation frame) and the page's host.
class WebWindow {
  public:
    // The window backend at the canvas's size, drawing only what changed and
    // reading pictures ahead. Null, with a one-line reason in `error`.
    static std::unique_ptr<Backend> openCanvas(int width, int height, std::string& error);

    // `platform` runs on a backend openCanvas() made; both outlive the window.
    WebWindow(Platform& platform, Application& app);
    ~WebWindow();
    WebWindow(const WebWindow&) = delete;
    WebWindow& operator=(const WebWindow&) = delete;

    // Hands queued input to the app and follows the edit box's focus.
    void pump();
    // One animation frame at `nowSeconds`: input, then the frames due.
    void tick(double nowSeconds);
    bool ended() const;
    // After time the app did not see (its start, a script): owe no frames.
    void restart(double nowSeconds);

    // A script runs in virtual time and draws nothing; afterwards the real
    // time loop takes up again from `nowSeconds` and shows the last state.
    void beginScript();
    void endScript(double nowSeconds);

  private:
    Platform& platform_;
    sdl::SdlBackend& backend_;
    std::unique_ptr<sdl::SdlFrameLoop> loop_;
    std::unique_ptr<WebHost> host_;
};

}  // namespace stage::web
