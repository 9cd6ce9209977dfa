// Every transition moves from the old screen to the new one over its course.
#include <gtest/gtest.h>

#include "platform/backend/sdl/sdl_test_support.h"

using namespace stage;

class TransitionTest : public SdlTest, public ::testing::WithParamInterface<TransitionKind> {
  protected:
    // Pixel counts of one frame; each pixel lands in exactly one of the three.
    struct Share {
        int red = 0, blue = 0, other = 0;
    };
    // Renders a single frame of the transition under test at the given progress, from a fully red
    // old screen to a fully blue new one, and sorts its pixels by colour. The view holds bare
    // pointers, so both layers stay in local variables until the render is done.
    Share frameAt(float progress) {
        auto out = LayerColor::create(Color3B{255, 0, 0}, 255);
        auto in = LayerColor::create(Color3B{0, 0, 255}, 255);
        FrameView view;
        view.outgoing = out.get();
        view.scene = in.get();
        view.transition = GetParam();
        view.progress = progress;
        backend().render(view);
        std::vector<Uint32> px;
        int w = 0, h = 0;
        // EXPECT rather than ASSERT, since a fatal assertion can't be used in a function that
        // returns a value.
        EXPECT_TRUE(backend().readPixels(px, w, h));
        Share s;
        for (Uint32 p : px) {
            int r = (p >> 16) & 0xff, b = p & 0xff;
            // Green is ignored. An even blend of the two screens, about 128 in red and in blue,
            // passes neither test and counts as other, as does black.
            if (r > 200 && b < 60) {
                ++s.red;
            } else if (b > 200 && r < 60) {
                ++s.blue;
            } else {
                ++s.other;
            }
        }
        return s;
    }
};

TEST_P(TransitionTest, StartsOnTheOldScreenAndEndsOnTheNew) {
    const int all = kWidth * kHeight;
    Share early = frameAt(0.05f);
    Share middle = frameAt(0.5f);
    Share late = frameAt(0.95f);
    // Of 60000 pixels, more than 30000 must still be red and fewer than 15000 already blue; the
    // late frame mirrors this.
    EXPECT_GT(early.red, all / 2) << transitionName(GetParam());
    EXPECT_LT(early.blue, all / 4) << transitionName(GetParam());
    EXPECT_GT(late.blue, all / 2) << transitionName(GetParam());
    EXPECT_LT(late.red, all / 4) << transitionName(GetParam());
    // Half-way it is a moment of its own, neither screen whole.
    EXPECT_LT(middle.red, all * 95 / 100) << transitionName(GetParam());
    // A fade may leave no pure red or blue at all here, which passes: only a frame with 57000 or
    // more pixels of one screen fails.
    EXPECT_LT(middle.blue, all * 95 / 100) << transitionName(GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllKinds, TransitionTest,
                         ::testing::Values(TransitionKind::Fade, TransitionKind::FlipX,
                                           TransitionKind::FlipY, TransitionKind::SlideInL,
                                           TransitionKind::SlideInR,
                                           TransitionKind::PageTurnForward,
                                           TransitionKind::PageTurnBackward,
                                           TransitionKind::SplitCols, TransitionKind::SplitRows,
                                           TransitionKind::FadeDownTiles, TransitionKind::RotoZoom),
                         [](const auto& info) { return std::string(transitionName(info.param)); });

TEST_F(SdlTest, SlidesComeInFromTheirOwnSide) {
    auto out = LayerColor::create(Color3B{255, 0, 0}, 255);
    auto in = LayerColor::create(Color3B{0, 0, 255}, 255);
    FrameView view;
    view.outgoing = out.get();
    view.scene = in.get();
    view.progress = 0.3f;
    view.transition = TransitionKind::SlideInL;
    draw(*in);  // size the read-back
    backend().render(view);
    std::vector<Uint32> px;
    int w = 0, h = 0;
    ASSERT_TRUE(backend().readPixels(px, w, h));
    // Looks at the middle row only. It captures by reference, so after the second readPixels the
    // same lambda reads the new frame.
    auto blueAt = [&](int x) { return (px[size_t(h / 2) * size_t(w) + size_t(x)] & 0xff) > 200; };
    EXPECT_TRUE(blueAt(2));
    EXPECT_FALSE(blueAt(w - 3));
    // Only the kind changes; both layers and the progress of 0.3 carry over, so the blue edge must
    // switch sides.
    view.transition = TransitionKind::SlideInR;
    backend().render(view);
    ASSERT_TRUE(backend().readPixels(px, w, h));
    EXPECT_FALSE(blueAt(2));
    EXPECT_TRUE(blueAt(w - 3));
}
