/*
 * Drives the director frame by frame through the fixture and checks when its requests take effect:
 * replacing a scene, running a transition, stopping and restarting the frame loop, and ending.
 * Ticks counted by scheduled hooks show which scenes were run, and frames(n) is what moves time
 * on.
 */
#include <string>
#include <vector>

#include "platform/media/texture_cache.h"
#include "support/platform_fixture.h"

using namespace stage;

class DirectorTest : public PlatformFixture {};

TEST_F(DirectorTest, ReplaceTakesEffectAtTheStartOfTheNextFrame) {
    auto next = Scene::create();
    // The raw pointer is taken before the move, since next is empty afterwards and the identity is
    // still needed.
    Scene* incoming = next.get();
    platform().director().replaceScene(std::move(next));
    EXPECT_EQ(platform().director().getRunningScene(), scene_) << "code after the request";
    frames(1);
    EXPECT_EQ(platform().director().getRunningScene(), incoming);
}

TEST_F(DirectorTest, TransitionRunsBothScenesForItsDurationThenDropsTheOldOne) {
    int oldTicks = 0, newTicks = 0;
    scene_->schedule([&](float) { ++oldTicks; }, 0, "t");
    auto next = Scene::create();
    next->schedule([&](float) { ++newTicks; }, 0, "t");
    // A weak reference lets the test see the old scene go without keeping it alive; scene_ must
    // not be dereferenced once it has expired.
    std::weak_ptr<Node> old = scene_->shared_from_this();
    platform().director().replaceScene(std::move(next), TransitionKind::FlipX, 1.0f);
    frames(1);
    EXPECT_TRUE(platform().director().isInTransition());
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::FlipX);
    // With the frame above this makes 40 frames of 0.025 s, exactly the 1.0 s of the transition.
    frames(39);
    EXPECT_FALSE(platform().director().isInTransition());
    // The last frame still ticks both; the transition ends after the hooks ran.
    EXPECT_EQ(oldTicks, 40);
    EXPECT_EQ(newTicks, 40);
    EXPECT_TRUE(old.expired());
}

TEST_F(DirectorTest, StoppedFrameLoopHoldsCompletionsUntilItStartsAgain) {
    std::vector<std::string> done;
    auto& cache = platform().textures();
    platform().director().stopAnimation();
    cache.addImageAsync("ball.png", [&](Texture* t) { done.push_back(t->path()); });
    cache.addImageAsync("missing.png",
                        [&](Texture* t) { done.push_back(t->empty() ? "empty" : "full"); });
    frames(10);
    EXPECT_TRUE(done.empty()) << "delivered only while frames run";
    platform().director().startAnimation();
    frames(1);
    // Completions arrive in the order of the requests, and a missing picture still completes, with
    // an empty texture.
    EXPECT_EQ(done, (std::vector<std::string>{"ball.png", "empty"}));
    cache.addImageAsync("ball.png", [&](Texture*) { done.push_back("cached"); });
    EXPECT_EQ(done.back(), "cached") << "a cached picture completes at once";
}

TEST_F(DirectorTest, EndStopsTheFrames) {
    int ticks = 0;
    scene_->schedule([&](float) { ++ticks; }, 0, "t");
    frames(2);
    platform().director().end();
    frames(5);
    EXPECT_TRUE(platform().director().hasEnded());
    // The two ticks come from before end(); the five frames asked for later run no hook.
    EXPECT_EQ(ticks, 2);
}
