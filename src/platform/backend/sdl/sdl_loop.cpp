/*
 * Runs the application on the SDL window backend until the frame loop reports its end. Each pass
 * sleeps until a frame is due or input arrives, lets the loop handle events, then advances it by
 * the clock. Restart and advance must take times from the same clock, here SDL's performance
 * counter in seconds.
 */
#include <SDL.h>

#include <algorithm>

#include "platform/application.h"
#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/backend/sdl/sdl_frame_loop.h"
#include "platform/base/log.h"
#include "platform/platform.h"

namespace stage {

namespace {

double secondsNow() {
    return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

}  // namespace

int runSdlLoop(Platform& platform, Application& app) {
    auto* backend = dynamic_cast<sdl::SdlBackend*>(&platform.backend());
    if (!backend) {
        logLine("velmora: the frame loop needs the window backend");
        return 2;
    }
    backend->setRealTime(true);
    Director& director = platform.director();
    if (GLView* view = director.getOpenGLView(); view && !view->name.empty()) {
        SDL_SetWindowTitle(backend->window(), view->name.c_str());
    }
    SDL_StopTextInput();  // on only while an edit box has the focus
    sdl::SdlFrameLoop loop(platform, app);
    loop.restart(secondsNow());
    while (true) {
        // Sleep until the next frame is due, waking for input.
        int waitMs = int(loop.untilNextFrame() * 1000.0);
        // The null pointer leaves the event in SDL's queue for handleEvents. The floor of 1 ms
        // matters because a wait of -1 would block without limit.
        SDL_WaitEventTimeout(nullptr, std::max(1, waitMs));
        if (!loop.handleEvents() || loop.ended()) {
            return 0;
        }
        loop.advance(secondsNow());
        if (loop.ended()) {
            return 0;
        }
    }
}

}  // namespace stage
