/*
 * Boots the app to the main menu and checks its title animation, fireworks, buttons, keys, music
 * and layout from the outside, through the node tree, the settings and the audio log. Many tests
 * begin with startToQuietMenu(), which presets the start counter so that no consent dialog covers
 * the menu; the layout test starts without that preset because it measures the dialogs too. Time
 * moves on only as the session runs frames, so animations are sampled frame by frame. Tests that
 * start the app several times depend on settings that survive the restart.
 */
#include <cmath>
#include <map>
#include <set>

#include <gtest/gtest.h>

#include "app/game_util.h"
#include "menu/gate_sence.h"
#include "menu/menu_fixture.h"
#include "platform/scene/sprite.h"

using namespace stage;

// Declared ahead because MenuTest names it as a return type; the full definition is needed only
// where fireworksFrom() is defined and called.
struct Fireworks;

class MenuTest : public MenuFixture {
  protected:
    // The five title characters carry the tags 1 to 5. The cast is unchecked, and a missing child
    // comes back as null.
    Sprite* title(int n) { return static_cast<Sprite*>(menu()->getChildByTag(n)); }
    Fireworks fireworksFrom(double clock);
};

TEST_F(MenuTest, UserIdIsTheFirstStartsClockAndNeverChanges) {
    startToQuietMenu();
    EXPECT_EQ(settings().getStringForKey("user_id"), "1767225600");
    stop();
    // The second start runs a day later on the clock, so an id made afresh from it would differ
    // from the stored one.
    start(fixtureDir(), kEpoch + 86400);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    EXPECT_EQ(settings().getStringForKey("user_id"), "1767225600");
}

TEST_F(MenuTest, TitleCharactersDropOneAfterAnotherInThreeSeconds) {
    startToQuietMenu();
    const float H = 800;
    // Slot 0 is a filler so that the tag itself is the index. Heights are multiples of the window
    // height; the x values are pixels on a width of 480, for example 168 for 35 percent.
    const float startY[] = {0, 1.80f * H, 1.80f * H, 1.63f * H, 1.63f * H, 1.63f * H};
    const float startX[] = {0, 168, 312, 105.6f, 240, 374.4f};
    std::map<int, double> began, landed;
    double t0 = session().platform().now();
    for (int n = 1; n <= 5; ++n) {
        ASSERT_NE(title(n), nullptr);
        EXPECT_EQ(title(n)->getPictureName(), "title_" + std::to_string(n) + ".png");
    }
    for (int frame = 0; frame < 200; ++frame) {
        double t = session().platform().now() - t0;
        for (int n = 1; n <= 5; ++n) {
            float y = title(n)->getPositionY();
            EXPECT_FLOAT_EQ(title(n)->getPositionX(), startX[n]);
            // A character has begun once it is more than 0.01 below its start, and has landed once
            // it is one window height lower. The count() tests keep the first time and ignore
            // later frames.
            if (y < startY[n] - 0.01f && !began.count(n)) {
                began[n] = t;
            }
            if (std::fabs(y - (startY[n] - H)) < 0.01f && !landed.count(n)) {
                landed[n] = t;
            }
        }
        session().frame();
    }
    // This must stop the test before the comparisons below: operator[] would quietly insert a time
    // of 0 for a character that never landed.
    ASSERT_EQ(landed.size(), 5u) << "a character never came to rest";
    const double frame = AppSession::kFrame;
    for (int n = 2; n <= 5; ++n) {
        // Together the two bounds let a character start no earlier than its predecessor's landing
        // and at most one frame after it.
        EXPECT_GE(began[n], landed[n - 1]) << "character " << n << " started too early";
        EXPECT_LE(began[n], landed[n - 1] + frame + 1e-9) << "character " << n << " waited";
    }
    // Both ends are sampled once per frame, so either may be off by a frame; that is where the
    // tolerance of two comes from.
    EXPECT_NEAR(landed[5] - began[1], 3.0, 2 * frame);
    EXPECT_NEAR(title(1)->getPositionY(), 0.80f * H, 0.01f);
    EXPECT_NEAR(title(3)->getPositionY(), 0.63f * H, 0.01f);
}

// The first 20 fireworks of a quiet menu started at `clock`: their places in
// percent of the window, the seconds between them and how many burned at once.
struct Fireworks {
    // Entries are in order of appearance, x first and then y.
    std::vector<std::pair<float, float>> places;
    std::vector<double> gaps;
    size_t mostAtOnce = 0;
};

Fireworks MenuTest::fireworksFrom(double clock) {
    start(fixtureDir(), clock);
    // Set before the wait for the menu, so that the counter is in place when the menu appears.
    // startToQuietMenu() cannot be used here, since it takes no clock.
    settings().setIntegerForKey("appUseTime_new", 1);
    EXPECT_TRUE(waitForScreen("MenuSence"));
    Fireworks f;
    std::set<Node*> seen;
    // Negative means no firework has been seen yet. The first one therefore adds no gap, and 20
    // places come with 19 gaps.
    double last = -1;
    // The frame limit ends the loop even if too few fireworks appear; the caller notices by the
    // number of places.
    for (int frame = 0; frame < 400 && f.places.size() < 20; ++frame) {
        session().frame();
        size_t alive = 0;
        for (auto& child : menu()->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child.get());
            // rfind() with position 0 tests for a prefix. The whole name would not do, as the
            // picture changes while a firework burns.
            if (!s || s->getPictureName().rfind("firework", 0) != 0) {
                continue;
            }
            ++alive;
            EXPECT_EQ(s->getLocalZOrder(), 3);
            EXPECT_FLOAT_EQ(s->getScaleX(), 0.8f);
            // insert() reports true only the first time a sprite turns up, so its place and time
            // are recorded once although it stays for many frames.
            if (seen.insert(s).second) {
                EXPECT_EQ(s->getPictureName(), "firework1.png");
                f.places.emplace_back(s->getPositionX() / 480 * 100, s->getPositionY() / 800 * 100);
                double now = session().platform().now();
                if (last >= 0) {
                    f.gaps.push_back(now - last);
                }
                last = now;
            }
        }
        // Fireworks lit at 0, 0.5 and 1.0 s overlap until the first goes out at 1.2 s, before the
        // next at 1.5 s, so the peak is 3.
        f.mostAtOnce = std::max(f.mostAtOnce, alive);
    }
    return f;
}

TEST_F(MenuTest, FireworksEveryHalfSecondAtPlacesTheClockSeeds) {
    const Fireworks first = fireworksFrom(kEpoch);
    ASSERT_EQ(first.places.size(), 20u);
    std::set<float> xs, ys;
    for (size_t i = 0; i < first.places.size(); ++i) {
        SCOPED_TRACE(i);
        auto [x, y] = first.places[i];
        // Whole percents of the window, x in 5 … 95 and y in 40 … 90.
        EXPECT_NEAR(x, std::round(x), 1e-3);
        EXPECT_NEAR(y, std::round(y), 1e-3);
        EXPECT_GE(x, 5);
        EXPECT_LE(x, 95);
        EXPECT_GE(y, 40);
        EXPECT_LE(y, 90);
        // Rounding first keeps tiny float differences from counting as separate places.
        xs.insert(std::round(x));
        ys.insert(std::round(y));
    }
    for (double gap : first.gaps) {
        EXPECT_NEAR(gap, 0.5, 1e-6);
    }
    // Each burns 1.2 s: two or three at a time.
    EXPECT_EQ(first.mostAtOnce, 3u);
    // Spread over the area, not one place again and again.
    EXPECT_GE(xs.size(), 10u);
    EXPECT_GE(ys.size(), 8u);

    // The seed is the clock's whole second at the menu's build: the same
    // start shows the same places, a start at another second others.
    EXPECT_EQ(fireworksFrom(kEpoch).places, first.places);
    EXPECT_NE(fireworksFrom(kEpoch + 7).places, first.places);
}

TEST_F(MenuTest, ExitButtonEndsAtOnceWithoutTheEffect) {
    startToQuietMenu();
    // Touch without lift: the exit button acts at once, unlike the gate's back button, which waits
    // for the finger to leave.
    session().down(10, 7);
    EXPECT_TRUE(session().ended());
    EXPECT_EQ(effects(), 0);
}

TEST_F(MenuTest, BackKeyEndsAtOnceAndOtherKeysDoNothing) {
    startToQuietMenu();
    session().key(7);
    session().key(27);
    // A frame runs before the check, so that a key whose effect came one frame late would be
    // noticed as well.
    session().frame();
    EXPECT_FALSE(session().ended());
    session().key(6);
    session().frame();
    EXPECT_TRUE(session().ended());
    EXPECT_EQ(effects(), 0);
    // The start itself raised the preset 1 to 2, and leaving by the back key must not take that
    // back.
    EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 2) << "no dialog, counter kept";
}

TEST_F(MenuTest, StartButtonOpensTheGateOnTheStoredModule) {
    startToQuietMenu();
    // Written when the menu is already showing, so a value read while the menu was being built
    // would not give the expected 4.
    settings().setIntegerForKey("savedItemNo", 4);
    session().tap(50, 15);
    EXPECT_EQ(effects(), 1);
    EXPECT_EQ(session().platform().director().transitionKind(), TransitionKind::Fade);
    ASSERT_TRUE(waitForScreen("GateSence"));
    EXPECT_EQ(GateSence::itemNo, 4);
    EXPECT_TRUE(GateSence::changeBgMusic);
}

TEST_F(MenuTest, PrivacyButtonsReopenTheFirstDialog) {
    for (float y : {52.0f, 46.0f}) {
        SCOPED_TRACE(y);
        // Each button gets a menu of its own, because the dialog opened by the first would still
        // be showing for the second.
        startToQuietMenu();
        ASSERT_FALSE(menu()->isFirstDialogShown());
        session().tap(9, y);
        EXPECT_TRUE(menu()->isFirstDialogShown());
        EXPECT_EQ(effects(), 1);
        stop();
    }
}

// The feedback button plays the effect whatever the sound switch says; the two
// account buttons only while sound is on. None of their screens is built yet.
TEST_F(MenuTest, FormButtonsFollowTheirEffectRules) {
    struct Case {
        float y;
        bool soundOpen;
        int effects;
    };
    // The heights pick the button: 52 is feedback, 46 and 40 are the account buttons. Only those
    // two fall silent with the sound off.
    const Case cases[] = {{52, true, 1},  {52, false, 1}, {46, true, 1},
                          {46, false, 0}, {40, true, 1},  {40, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "button at y " << c.y << ", sound " << c.soundOpen);
        startToQuietMenu();
        // The switch is a static that outlives the session, so it is changed for the tap alone and
        // turned on again before anything is checked.
        GameUtil::isSoundOpen = c.soundOpen;
        session().tap(91, c.y);
        GameUtil::isSoundOpen = true;
        EXPECT_EQ(effects(), c.effects);
        EXPECT_FALSE(session().ended());
        stop();
    }
}

TEST_F(MenuTest, MusicPlaysLoopedAtHalfVolume) {
    startToQuietMenu();
    const auto& log = session().platform().audioLog().entries();
    // The indices record log order, with -1 for an entry never found. Without the separate check
    // on volumeAt, a missing volume entry would pass as "before the music".
    int volumeAt = -1, playAt = -1, plays = 0;
    for (int i = 0; i < int(log.size()); ++i) {
        if (log[i].channel != "music") {
            continue;
        }
        if (log[i].op == "volume") {
            EXPECT_DOUBLE_EQ(log[i].value, 0.5);
            volumeAt = i;
        } else if (log[i].op == "play") {
            EXPECT_EQ(log[i].file, "bgmusic_menu.mp3");
            EXPECT_TRUE(log[i].loop);
            playAt = i;
            ++plays;
        }
    }
    EXPECT_EQ(plays, 1);
    EXPECT_NE(volumeAt, -1);
    EXPECT_LT(volumeAt, playAt) << "the volume is set before the music starts";
}

// The layout table on a window that stretches the design unevenly.
TEST_F(MenuTest, ElementsFollowTheLayoutRuleOnAStretchedWindow) {
    // No counter is preset, so this is a first start with the consent dialog, whose parts are
    // among the rows below.
    start(fixtureDir(), kEpoch, 720, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    // The factors are 1.5 and 2. Most pictures stretch by both, such as the exit button at 1.5 by
    // 2, while the start button uses the width's factor twice and keeps its shape at 1.05 by 1.05.
    const float sx = 720.0f / 480, sy = 1600.0f / 800;
    struct Row {
        const char* picture;
        float x, y, kx, ky;
        int z;
        bool pulses;
    };
    const Row rows[] = {
        {"menubg.png", 50, 50, sx, sy, -1, false},
        {"btn_exit.png", 10, 7, sx, sy, 1, false},
        {"btn_start1.png", 50, 15, sx * 0.7f, sx * 0.7f, 1, true},  // uniform
        {"sunshine.png", 50, 73, sx * 0.6f, sy * 0.6f, 0, false},
        {"comment_showbtn.png", 91, 52, sx * 0.3f, sy * 0.3f, 0, true},
        {"del_account.png", 91, 46, sx * 0.3f, sy * 0.3f, 0, true},
        {"comment_update.png", 91, 40, sx * 0.3f, sy * 0.3f, 0, true},
        {"yszc_showbtn1.png", 9, 52, sx * 0.3f, sy * 0.3f, 0, true},
        {"yszc_showbtn2.png", 9, 46, sx * 0.3f, sy * 0.3f, 0, true},
        {"yszc_bg.png", 50, 40, sx * 0.75f, sy * 0.4f, 5, false},  // the first dialog's panel
        {"yszc_btn_ok.png", 68, 22, sx * 0.5f, sy * 0.5f, 5, false},
        {"yszc_btn_second_exit.png", 32, 31, sx * 0.5f, sy * 0.5f, 5, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.picture);
        Sprite* found = nullptr;
        for (auto& child : menu()->getChildren()) {
            auto* s = dynamic_cast<Sprite*>(child.get());
            if (s && s->getPictureName() == r.picture) {
                found = s;
                break;
            }
        }
        ASSERT_NE(found, nullptr);
        EXPECT_NEAR(found->getPositionX(), 720 * r.x / 100, 0.01);
        EXPECT_NEAR(found->getPositionY(), 1600 * r.y / 100, 0.01);
        EXPECT_EQ(found->getLocalZOrder(), r.z);
        // A pulse scales both axes alike, so the ratio holds at any moment. A side button of 0.45
        // by 0.6 keeps 0.75 while its x scale moves between 0.45 and 0.495.
        if (r.pulses) {
            // Caught somewhere in its pulse: between k and 1.1 k, same proportions.
            EXPECT_NEAR(found->getScaleX() / found->getScaleY(), r.kx / r.ky, 1e-3);
            EXPECT_GE(found->getScaleX(), r.kx - 1e-4);
            EXPECT_LE(found->getScaleX(), r.kx * 1.1f + 1e-4);
        } else {
            EXPECT_NEAR(found->getScaleX(), r.kx, 1e-4);
            EXPECT_NEAR(found->getScaleY(), r.ky, 1e-4);
        }
    }
    // The last title still waits above the window; the first falls one window height.
    EXPECT_NEAR(menu()->getChildByTag(5)->getPositionX(), 720 * 0.78f, 0.01);
    EXPECT_NEAR(menu()->getChildByTag(5)->getPositionY(), 1600 * 1.63f, 0.01);
    EXPECT_NEAR(menu()->getChildByTag(5)->getScaleY(), sy * 0.65f, 1e-4);
    // One second is enough for the first character to fall from 2880 to 1280; the remaining
    // characters follow later.
    session().wait(1);
    EXPECT_NEAR(menu()->getChildByTag(1)->getPositionY(), 1600 * 0.80f, 0.01);
}
