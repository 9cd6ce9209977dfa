/*
 * Checks which listeners hear a touch or a key, and in what order. listen() hangs a logging
 * listener on a node at a given height, the tests send events straight to the dispatcher, and the
 * shared `log` then shows every call in sequence. Nodes go into the fixture's running scene, and a
 * listener takes part only while its node is there.
 */
#include <string>
#include <vector>

#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

class TouchDispatchTest : public PlatformFixture {
  protected:
    // A listener on a new node at z that claims when `claims`, logging every phase.
    Node* listen(const std::string& name, int z, bool claims, bool swallow = false) {
        Node* n = scene_->add(Node::create(), z);
        TouchListener l;
        l.swallowTouches = swallow;
        // Name and claims are captured by value because the listener is called long after listen()
        // has returned.
        l.onTouchBegan = [=, this](Touch*, Event*) {
            log.push_back(name + ":began");
            // The answer decides whether this listener hears the later phases of the same touch.
            return claims;
        };
        l.onTouchMoved = [=, this](Touch*, Event*) { log.push_back(name + ":moved"); };
        l.onTouchEnded = [=, this](Touch*, Event*) { log.push_back(name + ":ended"); };
        l.onTouchCancelled = [=, this](Touch*, Event*) { log.push_back(name + ":cancelled"); };
        platform().events().addTouchListener(std::move(l), n);
        return n;
    }
    // Sends one whole touch; the same id, 1, ties its three phases together.
    void touch() {
        auto& e = platform().events();
        e.touchBegan(scene_, 1, Vec2(10, 10));
        e.touchMoved(1, Vec2(12, 10));
        e.touchEnded(1, Vec2(12, 10));
    }
    std::vector<std::string> log;
};

TEST_F(TouchDispatchTest, TopmostFirstAndOnlyClaimersHearTheRest) {
    listen("bottom", 0, true);
    listen("middle", 1, false);
    listen("top", 2, true);
    touch();
    // "middle" declines, so it hears nothing after its began. It doesn't hide the touch either, so
    // "bottom" is still asked.
    EXPECT_EQ(log,
              (std::vector<std::string>{"top:began", "middle:began", "bottom:began", "top:moved",
                                        "bottom:moved", "top:ended", "bottom:ended"}));
}

TEST_F(TouchDispatchTest, ASwallowingClaimHidesTheTouchFromLowerListeners) {
    listen("bottom", 0, true);
    listen("top", 1, true, true);
    touch();
    EXPECT_EQ(log, (std::vector<std::string>{"top:began", "top:moved", "top:ended"}));
}

TEST_F(TouchDispatchTest, ListenersEndWithTheirNodeAndSceneChangeCancels) {
    Node* gone = listen("gone", 1, true);
    listen("stays", 0, true);
    platform().events().touchBegan(scene_, 1, Vec2(1, 1));
    // Removing the node in the middle of a touch ends its listener without a cancel, so "gone"
    // logs only its began.
    gone->removeFromParent();
    platform().director().replaceScene(Scene::create());
    frames(1);  // the swap cancels the touch in flight
    // The touch was already cancelled by the scene change, so this end must reach nobody.
    platform().events().touchEnded(1, Vec2(1, 1));
    EXPECT_EQ(log, (std::vector<std::string>{"gone:began", "stays:began", "stays:cancelled"}));
}

TEST_F(TouchDispatchTest, KeyReleasedReachesEveryKeyListenerOfTheRunningScene) {
    std::vector<int> codes;
    KeyListener k;
    k.onKeyReleased = [&](int code, Event*) { codes.push_back(code); };
    platform().events().addKeyListener(k, scene_->add(Node::create()));
    // This node is in no scene. If its listener were called too, each code would appear twice.
    auto offStage = Node::create();
    platform().events().addKeyListener(k, offStage.get());
    platform().events().keyReleased(scene_, 6);
    platform().events().keyReleased(scene_, 59);
    EXPECT_EQ(codes, (std::vector<int>{6, 59}));
}
