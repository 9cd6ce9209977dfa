#include <SDL.h>

#include <algorithm>
#include <iostream>

#include "platform/application.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/platform.h"

namespace stage {

namespace {

// After a stall (a slow disk, a dragged window) the clock catches up by at
// most this many frames instead of racing through the backlog.
constexpr int kMaxCatchUpFrames = 4;

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

int runSdlLoop(Platform& platform, Application& app) {
    auto* backend = dynamic_cast<sdl::SdlBackend*>(&platform.backend());
    if (!backend) {
        std::cerr << "velmora: the frame loop needs the window backend\n";
        return 2;
    }
    backend->setRealTime(true);
    Director& director = platform.director();
    if (GLView* view = director.getOpenGLView(); view && !view->name.empty()) {
        SDL_SetWindowTitle(backend->window(), view->name.c_str());
    }
    SDL_StopTextInput();  // on only while an edit box has the focus
    sdl::InputState input;
    double last = secondsNow();
    double owed = 0;
    while (true) {
        double interval = director.getAnimationInterval();
        if (interval <= 0) {
            interval = 1.0 / 60;
        }
        SDL_Event event;
        // Sleep until the next frame is due, waking for input.
        int waitMs = int(std::max(0.0, (interval - owed) * 1000.0));
        bool got = SDL_WaitEventTimeout(&event, std::max(1, waitMs)) == 1;
        while (got) {
            if (event.type == SDL_WINDOWEVENT && event.window.event != SDL_WINDOWEVENT_MOVED) {
                // Uncovered, resized, shown again: the window may have lost the last frame.
                director.setNeedsRedraw();
            }
            switch (sdl::translateEvent(event, platform, input, backend->windowPoints())) {
                case sdl::LoopSignal::Quit:
                    return 0;
                case sdl::LoopSignal::Background:
                    app.applicationDidEnterBackground();
                    break;
                case sdl::LoopSignal::Foreground:
                    app.applicationWillEnterForeground();
                    last = secondsNow();
                    break;
                case sdl::LoopSignal::None:
                    break;
            }
            got = SDL_PollEvent(&event) == 1;
        }
        sdl::followTextFocus(platform, backend->windowPoints());
        if (director.hasEnded()) {
            return 0;
        }
        double now = secondsNow();
        owed = std::min(owed + (now - last), interval * kMaxCatchUpFrames);
        last = now;
        while (owed >= interval) {
            owed -= interval;
            platform.step(interval);
            if (director.hasEnded()) {
                return 0;
            }
        }
    }
}

}  // namespace stage
