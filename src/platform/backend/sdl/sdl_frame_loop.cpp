#include "platform/backend/sdl/sdl_frame_loop.h"

#include <algorithm>

#include "platform/application.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/platform.h"

namespace stage::sdl {

namespace {

// After a stall (a slow disk, a dragged window) the clock catches up by at
// most this many frames instead of racing through the backlog.
constexpr int kMaxCatchUpFrames = 4;

}  // namespace

SdlFrameLoop::SdlFrameLoop(Platform& platform, Application& app)
    : platform_(platform), app_(app), backend_(dynamic_cast<SdlBackend&>(platform.backend())) {}

double SdlFrameLoop::interval() const {
    double i = platform_.director().getAnimationInterval();
    return i > 0 ? i : 1.0 / 60;
}

void SdlFrameLoop::handle(const SDL_Event& event) {
    Director& director = platform_.director();
    if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED) {
        // Uncovered, resized, shown again: the window may have lost the last frame.
        director.setNeedsRedraw();
        backend_.forgetDrawnFrame();
    }
    switch (translateEvent(event, platform_, input_, backend_.windowPoints())) {
        case LoopSignal::Quit:
            quit_ = true;
            break;
        case LoopSignal::Background:
            app_.applicationDidEnterBackground();
            break;
        case LoopSignal::Foreground:
            app_.applicationWillEnterForeground();
            last_ = -1;
            break;
        case LoopSignal::None:
            break;
    }
}

bool SdlFrameLoop::handleEvents() {
    SDL_Event event;
    while (!quit_ && SDL_PollEvent(&event) == 1) {
        handle(event);
    }
    followTextFocus(platform_, backend_.windowPoints());
    return !quit_;
}

void SdlFrameLoop::restart(double nowSeconds) {
    last_ = nowSeconds;
    owed_ = 0;
}

void SdlFrameLoop::advance(double nowSeconds) {
    if (last_ < 0) {
        restart(nowSeconds);
    }
    double step = interval();
    owed_ = std::min(owed_ + (nowSeconds - last_), step * kMaxCatchUpFrames);
    last_ = nowSeconds;
    while (owed_ >= step && !ended()) {
        owed_ -= step;
        bool more = lastOnly_ && owed_ >= step;
        backend_.setHoldingFrames(more);
        if (!more && backend_.takeHeldFrame()) {
            // What the held frames changed is drawn by this one.
            platform_.director().setNeedsRedraw();
        }
        platform_.step(step);
    }
    backend_.setHoldingFrames(false);
}

double SdlFrameLoop::untilNextFrame() const {
    return std::max(0.0, interval() - owed_);
}

bool SdlFrameLoop::ended() const {
    return platform_.director().hasEnded();
}

}  // namespace stage::sdl
