// Frames that fall due together after a late pass of the loop.
#include <gtest/gtest.h>

#include "platform/action/basic_actions.h"
#include "platform/application.h"
#include "platform/backend/sdl/sdl_frame_loop.h"
#include "platform/backend/sdl/sdl_test_support.h"

using namespace stage;

namespace {

struct StillApp : Application {
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

}  // namespace

class FrameLoopTest : public SdlTest {
  protected:
    // A red screen drawn, turned blue, then three frames due at once (the
    // layer moving through them when `moving`); the frames drawn by those.
    long catchUp(bool lastOnly, bool moving) {
        auto s = scene();
        auto layer = LayerColor::create(Color3B{255, 0, 0}, 255);
        s->addChild(layer);
        platform().director().runWithScene(s);
        sdl::SdlFrameLoop loop(platform(), app_);
        loop.setDrawOnlyLastDue(lastOnly);
        const double step = platform().director().getAnimationInterval();
        loop.advance(0);
        loop.advance(step);
        layer->setColor(Color3B{0, 0, 255});
        if (moving) {
            layer->runAction(MoveBy::create(10, Vec2(1, 0)));
        }
        long before = backend().framesRendered();
        loop.advance(step * 4.5);
        return backend().framesRendered() - before;
    }
    // The last frame drawn, not drawn again.
    SDL_Color shown() {
        std::vector<Uint32> px;
        int w = 0, h = 0;
        EXPECT_TRUE(backend().readPixels(px, w, h));
        Uint32 p = px[size_t(h / 2) * size_t(w) + size_t(w / 2)];
        return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), 255};
    }
    StillApp app_;
};

TEST_F(FrameLoopTest, OfFramesDueTogetherOnlyTheLastIsDrawnAndItShowsEveryChange) {
    struct Case {
        bool lastOnly, moving;
        long drawn;
    };
    for (Case c :
         {Case{false, true, 3}, Case{true, true, 1}, Case{false, false, 1}, Case{true, false, 1}}) {
        EXPECT_EQ(catchUp(c.lastOnly, c.moving), c.drawn) << c.lastOnly << c.moving;
        EXPECT_TRUE(near(shown(), kBlue)) << c.lastOnly << c.moving << describe(shown());
    }
}
