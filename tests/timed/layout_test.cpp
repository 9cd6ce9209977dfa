// Where the timed game's nodes stand, on a window that stretches the design
// unevenly (900 x 1600: 1.875 across, 2 up), so that a swapped or missing
// factor shows.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/scene/label.h"
#include "platform/scene/progress_timer.h"
#include "timed/timed_fixture.h"

using namespace stage;
using namespace timed_colours;

namespace {

// The design is 480 x 800 units, so this window gives 900 / 480 = 1.875 across and 1600 / 800 = 2
// up. Because the two differ, a position or scale computed with the other axis's factor misses its
// expected value.
constexpr float kW = 900, kH = 1600;

// One child of a screen, in draw order: a picture or a label text, its
// position in percent, its scale factor across and up, z-order and tag.
struct Element {
    std::string picture;  // empty: a label showing `text`
    std::string text;
    // Positions are percentages of the window and kx, ky multiply the stretch. An entry at x = 10
    // with kx = 0.85 stands at 90 px and has a scale of 1.875 * 0.85 = 1.59375 across.
    float x, y, kx, ky;
    int z = 0, tag = -1;
};

Element picture(std::string name, float x, float y, float kx, float ky, int z = 0, int tag = -1) {
    return {std::move(name), "", x, y, kx, ky, z, tag};
}
// Labels are expected at half the stretch, 0.9375 across and 1 up. The empty picture is what marks
// the element as a label, so `text` itself may be empty, as it is for a free slot.
Element label(std::string text, float x, float y, int tag = -1) {
    return {"", std::move(text), x, y, 0.5f, 0.5f, 0, tag};
}

std::string describe(const Node& n) {
    if (auto* s = dynamic_cast<const Sprite*>(&n)) {
        return "sprite " + s->getPictureName();
    }
    if (auto* l = dynamic_cast<const Label*>(&n)) {
        return "label \"" + l->getString() + "\"";
    }
    if (auto* p = dynamic_cast<const ProgressTimer*>(&n)) {
        return "progress timer of " + p->getSprite()->getPictureName();
    }
    return "node";
}

// Compares only placement, z-order and tag. The element's picture and text are ignored, which is
// why some callers pass them empty.
void expectAt(const Node& n, const Element& e) {
    EXPECT_NEAR(n.getPositionX(), kW * e.x / 100, 0.01) << "x";
    EXPECT_NEAR(n.getPositionY(), kH * e.y / 100, 0.01) << "y";
    EXPECT_NEAR(n.getScaleX(), kW / 480 * e.kx, 1e-4) << "scale across";
    EXPECT_NEAR(n.getScaleY(), kH / 800 * e.ky, 1e-4) << "scale up";
    EXPECT_EQ(n.getLocalZOrder(), e.z) << "z";
    EXPECT_EQ(n.getTag(), e.tag) << "tag";
}

// The screen's children are exactly `expected`, in order.
void expectLayout(const Node& screen, const std::vector<Element>& expected) {
    const auto& children = screen.getChildren();
    // A fatal check, because the loop below indexes the children by the length of `expected` and
    // would run past the end of a shorter list.
    ASSERT_EQ(children.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const Node& n = *children[i];
        const Element& e = expected[i];
        SCOPED_TRACE(::testing::Message() << "child " << i << ": " << describe(n));
        if (e.picture.empty()) {
            auto* l = dynamic_cast<const Label*>(&n);
            // ASSERT returns from this helper alone: the remaining children go unchecked, but the
            // calling test carries on.
            ASSERT_NE(l, nullptr) << "a label showing " << e.text;
            EXPECT_EQ(l->getString(), e.text);
            EXPECT_EQ(l->getFontName(), "Arial");
            EXPECT_FALSE(l->isFontFile());
        } else if (auto* p = dynamic_cast<const ProgressTimer*>(&n)) {
            // A picture entry matches a progress timer as well as a plain sprite. A test that
            // needs the timer itself has to cast that child, as the game layout test does with
            // child 9.
            EXPECT_EQ(p->getSprite()->getPictureName(), e.picture);
        } else {
            auto* s = dynamic_cast<const Sprite*>(&n);
            ASSERT_NE(s, nullptr) << "a sprite of " << e.picture;
            EXPECT_EQ(s->getPictureName(), e.picture);
        }
        EXPECT_EQ(n.getAnchorPoint(), Vec2(0.5f, 0.5f));
        expectAt(n, e);
    }
}

class TimedLayoutTest : public TimedFixture {
  protected:
    // A negative argument leaves its key unset, so the game falls back on its own default. The
    // values go in after the app has started and before a test creates its screen.
    void startStretched(int finished, int points = -1) {
        start(fixtureDir(), kEpoch, kW, kH);
        settings().setIntegerForKey("appUseTime_new", 1);
        if (finished >= 0) {
            settings().setIntegerForKey("finishGateId_game590", finished);
        }
        if (points >= 0) {
            settings().setIntegerForKey("point_game590", points);
        }
        ASSERT_TRUE(waitForScreen("MenuSence"));
    }
    // A screen as its build step leaves it, before any action has run.
    template <class T>
    T* built(const std::shared_ptr<Scene>& scene) {
        // The pointer returned is raw and the scene holds the child, so callers keep the scene in
        // a local for as long as they use it.
        for (auto& child : scene->getChildren()) {
            if (auto* s = dynamic_cast<T*>(child.get())) {
                return s;
            }
        }
        return nullptr;
    }
    // The only running-scene sprite of that picture.
    Sprite* only(const std::string& picture) {
        auto found = sprites(picture);
        // Two matches give null just as none do, so waiting for a non-null result waits until
        // exactly one such sprite is there.
        return found.size() == 1 ? found[0] : nullptr;
    }
};

TEST_F(TimedLayoutTest, TheLevelMapsNodesInTheirOrder) {
    // With 40 levels finished, page 2 shows three states at once: 36 to 40 are done and marked, 41
    // is open without a mark, and 42 to 70 are closed.
    startStretched(40);
    auto scene = Game590GateSence::createScene(2);
    Game590GateSence* gate = built<Game590GateSence>(scene);
    ASSERT_NE(gate, nullptr);
    const float columns[] = {12, 31, 50, 69, 88};
    const float rows[] = {80, 70, 60, 50, 40, 30, 20};
    // Order matters here, since expectLayout compares by index: background and back button, then
    // for each level its gate, number and mark, and last the two arrows.
    std::vector<Element> expected = {
        picture("game590_gatebg.png", 50, 50, 1, 1, -1),
        picture("btn_fallback.png", 10, 8, 0.85f, 0.85f),
    };
    for (int i = 1; i <= 35; ++i) {
        // Page 2 starts after the 35 levels of page 1, so i = 1 is level 36 and i = 35 is level
        // 70.
        int level = 35 + i;
        // Levels fill a row of five before going down. For i = 7 the column index is 6 % 5 = 1 and
        // the row index 6 / 5 = 1, which puts level 42 at (31, 70).
        float x = columns[(i - 1) % 5], y = rows[(i - 1) / 5];
        bool open = level <= 41;
        expected.push_back(picture(open ? "game590_gate_open.png" : "game590_gate_close.png", x, y,
                                   1, 1, 0, level));
        if (open) {
            expected.push_back(label(std::to_string(level), x, y));
        }
        if (level <= 40) {
            // The mark sits up and to the right of its gate: level 36 at (12, 80) has its mark at
            // (17.5, 83).
            expected.push_back(picture("mark_done.png", x + 5.5f, y + 3, 0.6f, 0.6f));
        }
    }
    // On page 2 the arrows carry the tags 1 and 3, the numbers of the pages on either side.
    expected.push_back(picture("btn_prev.png", 77, 8, 0.85f, 0.85f, 0, 1));
    expected.push_back(picture("btn_next.png", 90, 8, 0.85f, 0.85f, 0, 3));
    // The list comes to 50 nodes: 2 at the start, 35 gates, 6 numbers, 5 marks and 2 arrows.
    expectLayout(*gate, expected);
    for (auto& child : gate->getChildren()) {
        if (auto* l = dynamic_cast<Label*>(child.get())) {
            EXPECT_EQ(l->getFontSize(), 54);
            EXPECT_EQ(l->getColor(), Color3B::black());
        }
    }
}

TEST_F(TimedLayoutTest, StarsAreDrawnAboveTheMapAtTheirOwnScale) {
    startStretched(0);
    show(Game590GateSence::createScene(1), "Game590GateSence");
    session().wait(0.5);
    auto stars = sprites("game590_img_star1.png");
    // A star may use one of four pictures, so the sprites of all four are gathered before they are
    // checked.
    for (int i = 2; i <= 4; ++i) {
        for (Sprite* s : sprites("game590_img_star" + std::to_string(i) + ".png")) {
            stars.push_back(s);
        }
    }
    // Without this minimum the loop below would pass on an empty list.
    ASSERT_GE(stars.size(), 3u);
    for (Sprite* s : stars) {
        EXPECT_FLOAT_EQ(s->getScaleX(), 1.875f);
        EXPECT_FLOAT_EQ(s->getScaleY(), 2);
        EXPECT_EQ(s->getLocalZOrder(), 3);
        EXPECT_EQ(s->getParent(), map()) << "on the screen itself";
        // Whole percents: 5 to 95 across, 5 to 80 up.
        float x = s->getPositionX() * 100 / kW, y = s->getPositionY() * 100 / kH;
        EXPECT_NEAR(x, std::round(x), 1e-3);
        EXPECT_NEAR(y, std::round(y), 1e-3);
    }
}

TEST_F(TimedLayoutTest, TheGamesNodesInTheirOrder) {
    startStretched(-1, 480);
    auto scene = Game590GameSence::createScene(13);
    Game590GameSence* g = built<Game590GameSence>(scene);
    ASSERT_NE(g, nullptr);
    // The progress picture appears twice: child 4 is a plain sprite that is kept hidden, and child
    // 9 is the timer that draws the bar. The checks after expectLayout rely on these indices.
    std::vector<Element> expected = {
        picture("game590_gamebg.png", 50, 50, 1, 1, -1),
        picture("game590_kuang_top.png", 50, 75, 1, 1),
        picture("game590_clock.png", 50, 95, 1, 1),
        picture("game590_progessbg.png", 50, 83.5f, 0.75f, 0.85f),
        picture("game590_progess.png", 50, 83.5f, 0.75f, 0.85f),
        label("13", 21, 75.5f),
        label("480", 54, 75.3f),
        picture("game590_button_back.png", 75, 76, 0.65f, 0.65f),
        picture("game590_button_help.png", 89, 76, 0.65f, 0.65f),
        picture("game590_progess.png", 50, 83.5f, 0.75f, 0.85f),  // the timer
    };
    const float slotX[] = {16, 33, 50, 67, 84};
    const char* const line[] = {"移", "舟", "泊", "烟", "渚"};
    for (int k = 1; k <= 5; ++k) {
        // Slots 1 and 4 show their characters as hints from the start. The other three have a
        // label too, with an empty text, so the child count does not depend on the hints.
        bool hint = k == 1 || k == 4;
        expected.push_back(
            picture("game590_target_font_bg.png", slotX[k - 1], 65, 0.8f, 0.8f, 0, k));
        expected.push_back(label(hint ? line[k - 1] : "", slotX[k - 1], 65, k));
    }
    const float gridX[] = {10, 30, 50, 70, 90}, gridY[] = {52, 41, 30, 19, 8};
    for (int c = 1; c <= 25; ++c) {
        // Cells run along a row first: c = 7 gives column index 1 and row index 1, hence (30, 41).
        float x = gridX[(c - 1) % 5], y = gridY[(c - 1) / 5];
        expected.push_back(picture("game590_select_font_bg.png", x, y, 0.41f, 0.41f, 0, c));
        // The expected character is read from the game's own pool, so this checks that each label
        // agrees with the pool, not which characters were put in it.
        expected.push_back(label(g->pool().at(c), x, y, c));
    }
    expectLayout(*g, expected);

    const auto& children = g->getChildren();
    EXPECT_FALSE(children[4]->isVisible()) << "the bar is drawn by its timer";
    auto* timer = dynamic_cast<ProgressTimer*>(children[9].get());
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getType(), ProgressTimer::Type::Bar);
    EXPECT_EQ(timer->getBarChangeRate(), Vec2(1, 0));
    EXPECT_EQ(timer->getMidpoint(), Vec2(1, 0));
    EXPECT_TRUE(timer->isReverseDirection());
    // The scene has not been shown, so no action has moved the bar yet.
    EXPECT_EQ(timer->getPercentage(), 0);
    // Children 5 and 6 are the level number and the points.
    for (int i : {5, 6}) {
        auto* l = dynamic_cast<Label*>(children[i].get());
        SCOPED_TRACE(l->getString());
        EXPECT_EQ(l->getFontSize(), 44);
        EXPECT_EQ(l->getColor(), kWhite);
    }
    for (int k = 1; k <= 5; ++k) {
        EXPECT_EQ(g->slotLabel(k)->getFontSize(), 72) << "slot " << k;
    }
    for (int c = 1; c <= 25; ++c) {
        EXPECT_EQ(g->cellLabel(c)->getFontSize(), 60) << "cell " << c;
        EXPECT_EQ(g->cellLabel(c)->getColor(), kWhite) << "cell " << c;
    }
}

TEST_F(TimedLayoutTest, TheClockPulsesForever) {
    startStretched(-1);
    show(Game590GameSence::createScene(13), "Game590GameSence");
    Sprite* clock = only("game590_clock.png");
    ASSERT_NE(clock, nullptr);
    // Both start outside the range the clock can reach, so the first frame replaces them.
    float least = 10, most = 0;
    for (int frame = 0; frame < 4 * 48; ++frame) {  // four pulses of 1.2 s
        least = std::min(least, clock->getScaleX());
        most = std::max(most, clock->getScaleX());
        // The pulse must scale both axes by the same factor, which keeps the stretch ratio of 2 /
        // 1.875 in every frame.
        EXPECT_FLOAT_EQ(clock->getScaleY() / clock->getScaleX(), 2 / 1.875f);
        session().frame();
    }
    // The scale swings between 1.875 and 1.875 * 1.1 = 2.0625. The tolerance allows for a frame
    // that does not fall exactly on a turning point.
    EXPECT_NEAR(least, 1.875f, 0.01);
    EXPECT_NEAR(most, 1.875f * 1.1f, 0.01);
    // Still a single action after four pulses, so the repetition does not pile up new ones.
    EXPECT_EQ(clock->getNumberOfRunningActions(), 1u);
}

TEST_F(TimedLayoutTest, TheVerdictThePointsAndTheResultWhereTheyShow) {
    startStretched(12);
    show(Game590GameSence::createScene(13), "Game590GameSence");
    Game590GameSence* g = game();
    // These are the three characters that the hints leave out. Placing them completes the line,
    // which brings on the verdict.
    placeAll({"舟", "泊", "渚"});
    ASSERT_TRUE(runUntil([&] { return only("game590_answer_right.png") != nullptr; }, 3));
    expectAt(*only("game590_answer_right.png"),
             picture("game590_answer_right.png", 50, 60, 0.55f, 0.55f, 0, 0));

    // The +10 rises 50 design units in 1 s from (50 %, 60 %), then lands.
    Sprite* plus = only("game590_point_add10.png");
    ASSERT_NE(plus, nullptr);
    EXPECT_EQ(plus->getAnchorPoint(), Vec2(0.5f, 0));
    EXPECT_FLOAT_EQ(plus->getScaleX(), 1.875f * 0.55f);
    EXPECT_FLOAT_EQ(plus->getScaleY(), 2 * 0.55f);
    EXPECT_EQ(plus->getLocalZOrder(), 3);
    EXPECT_EQ(plus->getTag(), 10);
    EXPECT_NEAR(plus->getPositionX(), kW / 2, 0.01);
    // The sprite is already rising when it is found. 50 design units in 1 s are 100 px/s here, so
    // 8 px allow for 0.08 s of movement.
    EXPECT_NEAR(plus->getPositionY(), kH * 0.6f, 8);
    double appeared = platform().now();
    session().wait(1.0 - (platform().now() - appeared));
    EXPECT_NEAR(plus->getPositionY(), kH * 0.6f + 2 * 50, 8);
    Vec2 target = g->pointsLabel()->getPosition();
    session().wait(0.45);
    ASSERT_EQ(only("game590_point_add10.png"), plus) << "still flying";
    // The flight starts at (450, 1060). After 0.45 s at most a fifth of the distance to the points
    // label may be left on either axis, so the sprite must be nearly there but not yet removed.
    EXPECT_NEAR(plus->getPositionX(), target.x, 0.2f * std::abs(kW / 2 - target.x));
    EXPECT_NEAR(plus->getPositionY(), target.y, 0.2f * std::abs(kH * 0.6f + 100 - target.y));

    // The win: the dimmed field and the seal, which turns once, shrinks and grows back.
    ASSERT_TRUE(runUntil([&] { return only("game590_img_win.png") != nullptr; }, 2));
    // The picture name can stay empty because expectAt does not read it; `only` has already found
    // the sprite by name.
    expectAt(*only("game590_resultbg.png"), picture("", 50, 50, 1, 1, 3));
    Sprite* seal = only("game590_img_win.png");
    expectAt(*seal, picture("", 50, 35, 1, 1, 3));
    double shown = platform().now();
    session().wait(0.45);
    // Half of the 0.9 s turn has passed. At 400 degrees a second, 15 degrees allow for about 0.04
    // s.
    EXPECT_NEAR(seal->getRotation(), 180, 15);
    // The wait is counted from `shown`, so the time already spent is taken off. After the turn and
    // 0.5 s of shrinking the seal is at a tenth of its size.
    session().wait(0.9 + 0.5 - (platform().now() - shown));
    EXPECT_NEAR(seal->getScaleX(), 1.875f * 0.1f, 0.1);
    EXPECT_NEAR(seal->getScaleY(), 2 * 0.1f, 0.1);
    session().wait(0.55);
    EXPECT_NEAR(seal->getScaleX(), 1.875f, 1e-3);
    EXPECT_NEAR(seal->getScaleY(), 2, 1e-3);
    // The remainder maps 0 and 360 alike to 0, so it does not matter whether the full turn is
    // stored as one or the other.
    EXPECT_NEAR(std::remainder(seal->getRotation(), 360.0f), 0, 0.01);
}

TEST_F(TimedLayoutTest, TheHelpPanelShowsTheLineBelowTheGrid) {
    startStretched(-1, 200);
    show(Game590GameSence::createScene(13), "Game590GameSence");
    Game590GameSence* g = game();
    tapOn(g->helpButton());
    ASSERT_NE(g->helpPanel(), nullptr);
    expectAt(*g->helpPanel(), picture("", 50, 30, 0.9f, 0.9f));
    Label* text = nullptr;
    for (auto& child : g->getChildren()) {
        auto* l = dynamic_cast<Label*>(child.get());
        // Slot and grid labels hold single characters, so only the help text can equal the whole
        // line.
        if (l && l->getString() == "移舟泊烟渚") {
            text = l;
        }
    }
    ASSERT_NE(text, nullptr);
    expectAt(*text, label("", 50, 27));
    EXPECT_EQ(text->getFontName(), "Arial");
    EXPECT_EQ(text->getFontSize(), 72);
    EXPECT_EQ(text->getColor(), kWhite);
    Sprite* minus = only("game590_point_rm50.png");
    ASSERT_NE(minus, nullptr);
    EXPECT_EQ(minus->getTag(), 50);
    EXPECT_EQ(minus->getLocalZOrder(), 3);
    EXPECT_NEAR(minus->getPositionX(), kW / 2, 0.01);
    EXPECT_NEAR(minus->getPositionY(), kH * 0.3f, 8);
}

}  // namespace
