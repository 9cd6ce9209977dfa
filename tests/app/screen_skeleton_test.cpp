/*
 * Checks what screens get from their base class, using a probe screen: placing and scaling by
 * window size, the back key, the inclusive random range and one-shot frame animations. The last
 * test covers the music rule in GameUtil through the audio log. build() makes the probe the
 * running scene and returns a pointer for the test to look through.
 */
#include <string>
#include <vector>

#include "app/game_util.h"
#include "app/screen.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "support/platform_fixture.h"

using namespace stage;

namespace {

class ProbeScreen : public Screen {
  public:
    const char* screenName() const override { return "ProbeScreen"; }
    // Counts instead of leaving the screen, so a test can see how often the back key got through.
    void keyback() override { ++backs; }
    bool init() override {
        if (!Screen::init()) {
            return false;
        }
        // The position is in percent of the window: 25 and 75 put the sprite at a quarter of the
        // width and three quarters of the height.
        sprite = addSprite("btn_exit.png", 25, 75, 1.5f);
        registerListeners();
        return true;
    }
    using Screen::range_random;
    using Screen::runAnimOnce;
    int backs = 0;
    Sprite* sprite = nullptr;
};

}  // namespace

class ScreenSkeletonTest : public PlatformFixture {
  protected:
    ProbeScreen* build() {
        auto scene = Screen::buildScene<ProbeScreen>();
        // The pointer has to be taken before the scene is moved away. The scene owns the probe, so
        // the pointer holds only as long as that scene lives.
        auto* probe = dynamic_cast<ProbeScreen*>(scene->getChildren().at(0).get());
        platform().director().replaceScene(std::move(scene));
        frames(1);
        return probe;
    }
};

TEST_F(ScreenSkeletonTest, LayoutRuleMapsTheDesignOntoAnyWindow) {
    struct Case {
        float w, h, scaleX, scaleY;
    };
    // The scale is 1.5 times the window over the 480 x 800 design, separately for each axis. For
    // 720 x 1600 that is 1.5 x 1.5 = 2.25 across and 1.5 x 2 = 3 up.
    for (Case c : {Case{480, 800, 1.5f, 1.5f}, Case{960, 1600, 3, 3}, Case{720, 1600, 2.25f, 3}}) {
        // Destroys the old platform before the new one is built; the assignment alone would have
        // both alive for a moment.
        platform_.reset();
        platform_ =
            std::make_unique<Platform>(std::make_unique<HeadlessBackend>(Size(c.w, c.h)),
                                       PlatformOptions{VELMORA_FIXTURE_DIR, dir_.path(), 0});
        auto scene = Scene::create();
        // The fixture's scene went with the old platform, so its pointer must be set to the new
        // one.
        scene_ = scene.get();
        platform().director().runWithScene(std::move(scene));
        ProbeScreen* probe = build();
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        EXPECT_FLOAT_EQ(probe->sprite->getPositionX(), c.w * 0.25f);
        EXPECT_FLOAT_EQ(probe->sprite->getPositionY(), c.h * 0.75f);
        EXPECT_FLOAT_EQ(probe->sprite->getScaleX(), c.scaleX);
        EXPECT_FLOAT_EQ(probe->sprite->getScaleY(), c.scaleY);
    }
}

TEST_F(ScreenSkeletonTest, OnlyTheBackKeyRunsKeyback) {
    ProbeScreen* probe = build();
    // 6 is the back key and sits among the others, so one call in total is expected.
    for (int code : {5, 7, 59, 6, 140}) {
        platform().events().keyReleased(platform().director().getRunningScene(), code);
    }
    EXPECT_EQ(probe->backs, 1);
}

TEST_F(ScreenSkeletonTest, RandomRangeStaysInclusive) {
    ProbeScreen* probe = build();
    std::vector<int> seen(4, 0);
    // With four values and 400 draws, the chance of missing one by luck is negligible.
    for (int i = 0; i < 400; ++i) {
        int v = probe->range_random(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LE(v, 5);
        ++seen[v - 2];
    }
    for (int count : seen) {
        EXPECT_GT(count, 0) << "both ends are reachable";
    }
}

TEST_F(ScreenSkeletonTest, OneShotFrameAnimationPlaysItsFramesThenGoes) {
    ProbeScreen* probe = build();
    size_t before = probe->getChildrenCount();
    probe->runAnimOnce("firework", 6, 50, 60, 1, 0.1f);
    ASSERT_EQ(probe->getChildrenCount(), before + 1);
    auto* spark = dynamic_cast<Sprite*>(probe->getChildren().back().get());
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ(spark->getLocalZOrder(), 3);
    EXPECT_EQ(spark->getPictureName(), "firework1.png");
    frames(12);  // 0.3 s: the third or fourth frame
    EXPECT_EQ(spark->getPictureName().rfind("firework", 0), 0u);
    EXPECT_NE(spark->getPictureName(), "firework1.png");
    // The 24 frames now add up to 0.6 s, which is six pictures of 0.1 s each. The sprite has
    // removed itself by then, so spark must not be used any more and the test counts children
    // instead.
    frames(12);
    EXPECT_EQ(probe->getChildrenCount(), before);
}

TEST_F(ScreenSkeletonTest, MusicRuleStopsWhatPlaysAndHalvesTheVolumeOnlyWhenAsked) {
    auto& sound = platform().sound();
    sound.setBackgroundMusicVolume(0.8f);
    GameUtil::startBackgroundMusic("bgmusic_menu.mp3", false);
    EXPECT_FLOAT_EQ(sound.getBackgroundMusicVolume(), 0.8f);
    GameUtil::startBackgroundMusic("bgmusic_gate.mp3", true);
    // The flag sets the volume to a fixed 0.5, whatever it was before; half of 0.8 would be 0.4.
    EXPECT_FLOAT_EQ(sound.getBackgroundMusicVolume(), 0.5f);
    GameUtil::isSoundOpen = false;
    GameUtil::startBackgroundMusic("bgmusic_menu.mp3", true);
    GameUtil::playButtonEffectIfSoundOpen();
    // The switch is static and outlives the test, so it is put back on for the tests that follow.
    GameUtil::isSoundOpen = true;
    std::vector<std::string> ops;
    for (const auto& e : platform().audioLog().entries()) {
        ops.push_back(e.channel + " " + e.op + (e.file.empty() ? "" : " " + e.file));
    }
    // The first start has nothing to stop. The second stops the old music, sets the volume and
    // then plays, in that order. The two calls made with the sound off leave no entry.
    EXPECT_EQ(ops,
              (std::vector<std::string>{"music volume", "music play bgmusic_menu.mp3", "music stop",
                                        "music volume", "music play bgmusic_gate.mp3"}));
}
