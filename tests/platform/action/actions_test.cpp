/*
 * Puts actions on nodes and steps the platform by whole frames to check the state they produce at
 * exact moments. A frame lasts 0.025 s, so 24 frames make 0.6 s, and the frame counts in the tests
 * follow from the durations. Most nodes hang in the fixture's scene, since actions advance only
 * for a node on stage; the last test covers that rule and what becomes of an action when its node
 * goes.
 */
#include <vector>

#include "platform/action/animate.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/media/texture_cache.h"
#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

class ActionTest : public PlatformFixture {
  protected:
    // Creates the node on first use and then hands out the same one. The scene owns it, so node_
    // is a plain pointer; setting it to null makes the next call add a fresh node.
    Node* node() {
        if (!node_) {
            node_ = scene_->add(Node::create());
        }
        return node_;
    }
    Node* node_ = nullptr;
};

TEST_F(ActionTest, IntervalActionsReachTheirEndStateAtExactlyTheirDuration) {
    struct Case {
        const char* name;
        std::function<ActionPtr()> make;
        std::function<float(Node*)> read;
        float half, end;
    };
    // The ease-out value at half time is 1 - 2^(-10 * 0.5) = 0.96875, hence 96.875 of 100. At the
    // end that formula gives only about 99.9, so the exact 100 checks that the action settles on
    // its target.
    std::vector<Case> cases = {
        {"moveTo", [] { return MoveTo::create(1, Vec2(100, 0)); },
         [](Node* n) { return n->getPositionX(); }, 50, 100},
        {"moveBy", [] { return MoveBy::create(1, Vec2(0, -40)); },
         [](Node* n) { return n->getPositionY(); }, -20, -40},
        {"rotateBy", [] { return RotateBy::create(2, 180); },
         [](Node* n) { return n->getRotation(); }, 90, 180},
        {"scaleTo", [] { return ScaleTo::create(1, 3); }, [](Node* n) { return n->getScaleX(); }, 2,
         3},
        {"easeOut", [] { return EaseExponentialOut::create(MoveTo::create(1, Vec2(100, 0))); },
         [](Node* n) { return n->getPositionX(); }, 96.875f, 100},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        node_ = nullptr;
        Node* n = node();
        ActionPtr a = c.make();
        float duration = a->getDuration();
        n->runAction(a);
        // Adding 0.5 rounds to the nearest frame; plain truncation could turn 19.99 into 19 and
        // miss the midpoint. One second gives 20 frames per half, two seconds give 40.
        int halfFrames = int(duration / 2 / kFrame + 0.5f);
        frames(halfFrames);
        EXPECT_NEAR(c.read(n), c.half, 0.01f);
        EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
        frames(halfFrames);
        EXPECT_FLOAT_EQ(c.read(n), c.end);
        EXPECT_EQ(n->getNumberOfRunningActions(), 0u) << "done on its last frame, not one later";
    }
}

TEST_F(ActionTest, ScaleByAndItsReversePulseBackToTheStartingScale) {
    Node* n = node();
    n->setScale(2, 4);
    auto up = ScaleBy::create(0.6f, 1.1f);
    // ScaleBy multiplies the current scale, so 2 by 4 grows to 2.2 by 4.4 and the reverse divides
    // it out again. An error left by one round would carry into the next, which the ten further
    // pulses would reveal.
    n->runAction(RepeatForever::create(Sequence::create(up, up->reverse())));
    frames(24);  // 0.6 s up
    EXPECT_NEAR(n->getScaleX(), 2.2f, 1e-4);
    EXPECT_NEAR(n->getScaleY(), 4.4f, 1e-4);
    frames(24);  // and back down
    EXPECT_NEAR(n->getScaleX(), 2.0f, 1e-4);
    frames(48 * 10);  // ten more pulses: no drift
    EXPECT_NEAR(n->getScaleX(), 2.0f, 1e-3);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
}

TEST_F(ActionTest, SequenceFiresInstantActionsWhenReachedAndRepeatCountsLoops) {
    std::vector<float> at;
    // The callback writes into a local vector by reference, so the vector has to live as long as
    // frames are run.
    auto record = CallFunc::create([&] { at.push_back(float(platform().now())); });
    node()->runAction(Repeat::create(Sequence::create(DelayTime::create(0.5f), record), 3));
    // Three rounds of 0.5 s take 60 frames; the 20 extra ones would expose a fourth call.
    frames(80);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[0], 0.5, 1e-4);
    EXPECT_NEAR(at[1], 1.0, 1e-4);
    EXPECT_NEAR(at[2], 1.5, 1e-4);
}

TEST_F(ActionTest, BlinkTogglesVisibilityAndRestoresIt) {
    Node* n = node();
    n->runAction(Blink::create(1, 2));
    std::vector<bool> seen;
    for (int i = 0; i < 40; ++i) {
        frames(1);
        seen.push_back(n->isVisible());
    }
    int changes = 0;
    // The node starts out visible, so its first disappearance already counts as a change.
    bool before = true;
    for (bool now : seen) {
        changes += now != before;
        before = now;
    }
    EXPECT_EQ(changes, 4) << "two blinks: off, on, off, on";
    EXPECT_TRUE(n->isVisible());
}

TEST_F(ActionTest, AnimationThenRemoveSelfShowsEachFrameAndLeavesTheTree) {
    auto* s = scene_->add(Sprite::create("firework1.png"));
    Animation anim;
    for (int i = 1; i <= 3; ++i) {
        anim.addSpriteFrameWithFile("firework" + std::to_string(i) + ".png");
    }
    // At 0.1 s a picture lasts 4 frames and the three together 12. After 11 frames the sprite is
    // still there, and the twelfth removes it.
    anim.delayPerUnit = 0.1f;
    std::vector<std::string> shown;
    s->runAction(Sequence::create(Animate::create(anim), RemoveSelf::create()));
    s->schedule([&](float) { shown.push_back(s->getPictureName()); }, 0, "watch");
    frames(4);
    EXPECT_EQ(shown.back(), "firework1.png");
    frames(4);
    EXPECT_EQ(shown.back(), "firework2.png");
    frames(3);
    EXPECT_EQ(scene_->getChildrenCount(), 1u);
    // From here on s points to a removed sprite, so only the scene is asked.
    frames(1);  // the end of the animation removes the sprite in the same frame
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
}

TEST_F(ActionTest, AnimationCanRestoreItsFirstFrame) {
    auto* s = scene_->add(Sprite::create("ball.png"));
    Animation anim;
    anim.addSpriteFrameWithFile("fog_1.png");
    anim.addSpriteFrameWithFile("fog_2.png");
    // Each picture lasts 2 frames, so the second frame already reaches fog_2.png and the fourth
    // ends the animation and brings back ball.png.
    anim.delayPerUnit = 0.05f;
    anim.restoreOriginalFrame = true;
    s->runAction(Animate::create(anim));
    frames(1);
    EXPECT_EQ(s->getPictureName(), "fog_1.png");
    frames(1);
    EXPECT_EQ(s->getPictureName(), "fog_2.png");
    frames(2);
    EXPECT_EQ(s->getPictureName(), "ball.png");
}

TEST_F(ActionTest, ActionsEndWithTheirNodeAndPauseOffStage) {
    auto owned = Node::create();
    // The raw pointer is taken first because owned is empty once it has been moved into the scene.
    Node* n = owned.get();
    n->runAction(MoveBy::create(1, Vec2(100, 0)));
    frames(10);
    EXPECT_EQ(n->getPositionX(), 0) << "a node not on stage does not move";
    scene_->addChild(std::move(owned));
    // 20 frames are half the duration and give 50 of 100; had the 10 frames off stage counted, it
    // would be 75.
    frames(20);
    EXPECT_NEAR(n->getPositionX(), 50, 0.01);
    n->removeFromParent();  // the last owner: the node and its action go
    EXPECT_EQ(platform().actions().totalActions(), 0u);
    // One more frame runs after the node is gone, to show that stepping the actions no longer
    // reaches for it.
    frames(1);
}
