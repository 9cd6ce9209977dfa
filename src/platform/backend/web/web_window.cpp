#include "platform/backend/web/web_window.h"

#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_frame_loop.h"
#include "platform/backend/web/web_host.h"
#include "platform/platform.h"

namespace stage::web {

std::unique_ptr<Backend> WebWindow::openCanvas(int width, int height, std::string& error) {
    SdlOptions options;
    options.width = width;
    options.height = height;
    auto backend = createSdlBackend(options, error);
    if (!backend) {
        return nullptr;
    }
    auto& sdl = static_cast<sdl::SdlBackend&>(*backend);
    sdl.setRealTime(true);
    sdl.setReadPicturesAhead(true);
    // Software WebGL spends a frame mostly filling the whole canvas; the
    // page keeps the canvas's pixels between frames (see web/page.js).
    sdl.setDrawChangedOnly(true);
    return backend;
}

WebWindow::WebWindow(Platform& platform, Application& app)
    : platform_(platform),
      backend_(static_cast<sdl::SdlBackend&>(platform.backend())),
      loop_(std::make_unique<sdl::SdlFrameLoop>(platform, app)),
      host_(std::make_unique<WebHost>(platform)) {
    loop_->setDrawOnlyLastDue(true);
}

WebWindow::~WebWindow() = default;

void WebWindow::pump() {
    if (!loop_->handleEvents() || loop_->ended()) {
        return;
    }
    host_->followTextFocus();
}

void WebWindow::tick(double nowSeconds) {
    pump();
    loop_->advance(nowSeconds);
}

bool WebWindow::ended() const {
    return loop_->ended();
}

void WebWindow::restart(double nowSeconds) {
    loop_->restart(nowSeconds);
}

void WebWindow::beginScript() {
    // Software WebGL (a machine without a GPU) would spend most of a script
    // drawing frames no one sees; `shot` says so and takes no picture.
    backend_.setRealTime(false);
    backend_.setDrawing(false);
}

void WebWindow::endScript(double nowSeconds) {
    backend_.setDrawing(true);
    backend_.setRealTime(true);
    platform_.director().setNeedsRedraw();
    restart(nowSeconds);
}

}  // namespace stage::web
