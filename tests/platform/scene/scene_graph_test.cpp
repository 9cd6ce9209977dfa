/*
 * Checks the node tree on a running scene: drawing order, boxes and conversions between local and
 * world space, and hooks timed by frames. Expected values follow from the fixture's picture sizes
 * and its frame of 0.025 s, so a change to either changes the numbers here.
 */
#include <vector>

#include "platform/scene/layer.h"
#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

class SceneGraphTest : public PlatformFixture {};

TEST_F(SceneGraphTest, ChildrenDrawByZOrderAndKeepArrivalOrderAmongEquals) {
    std::vector<int> order;
    for (int tag : {1, 2, 3, 4, 5}) {
        // Tag 2 gets z -1, tag 4 gets 5, and tags 1, 3 and 5 share 0.
        int z = tag == 2 ? -1 : (tag == 4 ? 5 : 0);
        scene_->add(Node::create(), z, tag);
    }
    // After a change of z, ties still go by arrival: 1 came before 4.
    scene_->getChildByTag(1)->setLocalZOrder(5);
    // The visit also reaches the scene itself, which is skipped. The order is z -1: 2, z 0: 3 and
    // 5, z 5: 1 and 4.
    scene_->visit([&](Node& n) {
        if (&n != scene_) {
            order.push_back(n.getTag());
        }
    });
    EXPECT_EQ(order, (std::vector<int>{2, 3, 5, 1, 4}));
}

TEST_F(SceneGraphTest, BoundingBoxFollowsAnchorScaleAndParents) {
    auto* parent = scene_->add(Node::create());
    parent->setPosition(Vec2(100, 200));
    parent->setScale(2);
    auto* s = parent->add(Sprite::create("btn_exit.png"));  // 120 x 60 in the fixture
    s->setPosition(Vec2(10, 10));
    s->setScale(0.5f, 2);
    // Scaled, the sprite is 60 x 120 and centred on (10, 10), so its box in the parent runs from
    // -20 to 40 in x and from -50 to 70 in y.
    Rect local = s->getBoundingBox();
    EXPECT_FLOAT_EQ(local.minX(), 10 - 30);
    EXPECT_FLOAT_EQ(local.maxY(), 10 + 60);
    // The parent doubles the local box and then shifts it: the left edge is 100 + 2 * -20 = 60 and
    // the top 200 + 2 * 70 = 340.
    Rect world = s->worldBoundingBox();
    EXPECT_FLOAT_EQ(world.minX(), 100 + 2 * (10 - 30));
    EXPECT_FLOAT_EQ(world.maxY(), 200 + 2 * 70);
    Vec2 back = s->convertToNodeSpace(s->convertToWorldSpace(Vec2(7, 9)));
    EXPECT_NEAR(back.x, 7, 1e-3);
    EXPECT_NEAR(back.y, 9, 1e-3);
}

TEST_F(SceneGraphTest, RotationIsClockwiseAndMissingPicturesHaveNoSize) {
    auto* n = scene_->add(Node::create());
    n->setContentSize(Size(10, 0));
    n->setAnchorPoint(Vec2(0, 0));
    n->setRotation(90);
    // With y pointing up, a clockwise quarter turn takes the tip from (10, 0) to (0, -10).
    Vec2 tip = n->convertToWorldSpace(Vec2(10, 0));
    EXPECT_NEAR(tip.x, 0, 1e-4);
    EXPECT_NEAR(tip.y, -10, 1e-4);
    auto* missing = scene_->add(Sprite::create("no-such-picture.png"));
    EXPECT_EQ(missing->getContentSize(), Size());
    EXPECT_EQ(missing->getPictureName(), "no-such-picture.png");
}

TEST_F(SceneGraphTest, PeriodicHooksKeepTheirIntervalAndEndWithTheNode) {
    auto owned = Node::create();
    // Ownership moves into the scene below, so a plain pointer is kept for the removal.
    Node* n = owned.get();
    std::vector<double> at;
    n->schedule([&](float) { at.push_back(platform().now()); }, 0.1f, "tick");
    scene_->addChild(std::move(owned));
    // 40 frames make 1.0 s; an interval of 0.1 s is four frames, hence ten calls, the last at 1.0.
    frames(40);
    ASSERT_EQ(at.size(), 10u);
    EXPECT_NEAR(at[0], 0.1, 1e-6);
    EXPECT_NEAR(at[9], 1.0, 1e-6);
    // The pointer is not used after this, as the tree may have held the last reference to the
    // node.
    n->removeFromParent();
    frames(10);
    EXPECT_EQ(at.size(), 10u);
}

TEST_F(SceneGraphTest, OneShotHookRunsOnceAfterItsDelay) {
    int runs = 0;
    double when = 0;
    scene_->scheduleOnce([&](float) { ++runs, when = platform().now(); }, 0.2f, "later");
    // 20 frames are 0.5 s, long enough for a wrongly repeating hook to run again at 0.4 s.
    frames(20);
    EXPECT_EQ(runs, 1);
    EXPECT_NEAR(when, 0.2, 1e-6);
}

TEST_F(SceneGraphTest, EveryFrameHookIsGivenTheFrameTime) {
    std::vector<float> dts;
    // An interval of 0 means every frame, so five frames give five calls.
    scene_->schedule([&](float dt) { dts.push_back(dt); }, 0, "frame");
    frames(5);
    ASSERT_EQ(dts.size(), 5u);
    for (float dt : dts) {
        EXPECT_NEAR(dt, kFrame, 1e-6);
    }
}
