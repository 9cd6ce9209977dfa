/*
 * Checks that a frame is drawn only when the picture may have changed. One test works on the
 * drawing generation, a counter shared by all nodes that a visible change must raise; the others
 * compare the director's count of drawn frames before and after a run of frames. Each count starts
 * from a settled scene, so a frame or two is run first to use up the drawing that setup itself
 * causes.
 */
#include <functional>
#include <string>
#include <vector>

#include "platform/action/basic_actions.h"
#include "platform/scene/label.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

namespace {

// Adds a count of drawn frames to the platform fixture; frames that ran without drawing are the
// difference between n and the result.
class FrameSkipTest : public PlatformFixture {
  protected:
    // Frames drawn over the next `n` frames.
    unsigned long long drawnOver(int n) {
        // The director's count is a running total, so only the difference tells what these n
        // frames drew.
        auto before = platform().director().framesDrawn();
        frames(n);
        return platform().director().framesDrawn() - before;
    }
};

TEST_F(FrameSkipTest, EverySetterThatChangesTheLooksCountsAndTheSameValueDoesNot) {
    auto sprite = Sprite::create("ball.png");
    auto label = Label::createWithSystemFont("one", "Arial", 20);
    auto timer = ProgressTimer::create(Sprite::create("ball.png"));
    auto child = Node::create();
    // One change to a node, with the name printed when its check fails.
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The rows run in order on the same nodes, so each value must differ from what the rows before
    // it left. "child removed" works only because "child added" has just given the child a parent.
    const std::vector<Case> cases = {
        {"position", [&] { sprite->setPosition(3, 4); }},
        {"anchor", [&] { sprite->setAnchorPoint(Vec2(0, 0)); }},
        {"scale", [&] { sprite->setScale(2); }},
        {"scale x", [&] { sprite->setScaleX(3); }},
        {"scale y", [&] { sprite->setScaleY(3); }},
        {"rotation", [&] { sprite->setRotation(30); }},
        {"content size", [&] { sprite->setContentSize(Size(9, 9)); }},
        {"visibility", [&] { sprite->setVisible(false); }},
        {"colour", [&] { sprite->setColor(Color3B(1, 2, 3)); }},
        {"opacity", [&] { sprite->setOpacity(7); }},
        {"z order", [&] { sprite->setLocalZOrder(4); }},
        {"flip", [&] { sprite->setFlippedX(true); }},
        {"texture", [&] { sprite->setTexture("ball_selected.png"); }},
        {"nine slice", [&] { sprite->setNineSlice(Rect(1, 1, 2, 2), Size(30, 30)); }},
        {"text", [&] { label->setString("two"); }},
        {"font size", [&] { label->setSystemFontSize(30); }},
        {"alignment", [&] { label->setHorizontalAlignment(TextHAlign::Right); }},
        {"percentage", [&] { timer->setPercentage(40); }},
        {"progress type", [&] { timer->setType(ProgressTimer::Type::Bar); }},
        {"midpoint", [&] { timer->setMidpoint(Vec2(0.2f, 0.2f)); }},
        {"child added", [&] { sprite->addChild(child); }},
        {"child removed", [&] { child->removeFromParent(); }},
        {"all removed", [&] { sprite->addChild(Node::create()), sprite->removeAllChildren(); }},
    };
    for (const auto& c : cases) {
        auto before = Node::drawingGeneration();
        c.change();
        EXPECT_GT(Node::drawingGeneration(), before) << c.what;
        // The baseline is taken again so that the second check sees only the repeated call and not
        // the first change.
        before = Node::drawingGeneration();
        // Tree changes are left out of the repeat because they are no setting of a value: "all
        // removed" adds a fresh node every time it runs, which is a real change.
        if (std::string(c.what).find("child") == std::string::npos &&
            std::string(c.what) != "all removed") {
            c.change();  // the same value again
            EXPECT_EQ(Node::drawingGeneration(), before) << c.what << " (unchanged)";
        }
    }
    // Neither a tag, a name nor reading anything is drawn.
    auto before = Node::drawingGeneration();
    sprite->setTag(12);
    sprite->setName("x");
    (void)sprite->getBoundingBox();
    (void)label->getString();
    EXPECT_EQ(Node::drawingGeneration(), before);
}

TEST_F(FrameSkipTest, AStillSceneIsDrawnOnceAndThenOnlyWhenSomethingChanges) {
    auto* sprite = scene_->add(Sprite::create("ball.png"));
    // Draws the newly added sprite once; without this frame the count below would be 1.
    frames(1);
    EXPECT_EQ(drawnOver(40), 0u) << "nothing changed";

    // A hook that runs every frame but changes a node every fourth.
    int ticks = 0;
    scene_->schedule(
        [&](float) {
            // Over 40 frames the position changes at ticks 4, 8, ... 40, which gives the ten drawn
            // frames expected below.
            if (++ticks % 4 == 0) {
                sprite->setPosition(float(ticks), 0);
            }
        },
        0, "sometimes");
    EXPECT_EQ(drawnOver(40), 10u);
    scene_->unschedule("sometimes");

    // A running action that moves something draws every frame; a wait draws nothing.
    sprite->runAction(MoveBy::create(0.5f, Vec2(100, 0)));
    // At 0.025 s a frame the move of 0.5 s lasts 20 frames, and the sprite shifts in each of them.
    EXPECT_EQ(drawnOver(20), 20u);
    EXPECT_EQ(drawnOver(20), 0u) << "the move has ended";
    sprite->runAction(DelayTime::create(0.5f));
    EXPECT_EQ(drawnOver(20), 0u);

    // Setting a label to the text it shows changes nothing.
    auto* label = scene_->add(Label::createWithSystemFont("12", "Arial", 20));
    // Shows the new label first, so that the hook below is measured against a picture already
    // drawn.
    frames(1);
    scene_->schedule([&](float) { label->setString("12"); }, 0, "same");
    EXPECT_EQ(drawnOver(10), 0u);
}

TEST_F(FrameSkipTest, ANewSceneATransitionAndARedrawRequestAreDrawn) {
    frames(2);
    ASSERT_EQ(drawnOver(5), 0u);
    platform().director().setNeedsRedraw();
    // One request pays for one drawing; the other four frames find nothing new.
    EXPECT_EQ(drawnOver(5), 1u);

    // 0.25 s at 0.025 s a frame is ten frames; the remaining ten of the twenty below are still and
    // not drawn.
    platform().director().replaceScene(Scene::create(), TransitionKind::Fade, 0.25f);
    // Ten frames: the tenth ends the transition and shows the incoming scene alone.
    EXPECT_EQ(drawnOver(20), 10u);
    EXPECT_FALSE(platform().director().isInTransition());

    platform().director().replaceScene(Scene::create());
    EXPECT_EQ(drawnOver(5), 1u);

    platform().director().stopAnimation();
    // Nothing in the scene changes while the loop is stopped, so the one drawing counted
    // afterwards is due to the restart alone.
    frames(3);
    platform().director().startAnimation();
    EXPECT_EQ(drawnOver(3), 1u) << "back from the background";
}

}  // namespace
