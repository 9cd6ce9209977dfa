/*
 * Drives a scroll view with simulated touches and stepped frames, then checks the container's
 * offset and the events raised. Tests get their view from makeView, whose listener appends to
 * seen, and count tallies that list. Looping tests therefore remove the old view before each case
 * and clear seen where they count events. Time moves only when a test steps frames, which keeps
 * the offsets repeatable.
 */
#include "platform/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/label.h"
#include "platform/ui/ui_fixture.h"

using stage::Node;
using stage::ScrollView;
using stage::Size;
using stage::Vec2;

namespace {

// A view 200 x 300 at (100, 100) over a container 200 x 1000: the top shows
// at offset -700, the bottom at 0.
class ScrollViewTest : public UiTest {
  protected:
    ScrollView* makeView(bool bounce = false) {
        auto v = ScrollView::create();
        // With the anchor at the lower left corner the view covers x 100..300 and y 100..400; the
        // touch points in the tests rely on this.
        v->setAnchorPoint(Vec2(0, 0));
        v->setPosition(Vec2(100, 100));
        v->setContentSize(Size(200, 300));
        v->setInnerContainerSize(Size(200, 1000));
        v->setBounceEnabled(bounce);
        v->addEventListener([this](stage::Widget*, ScrollView::EventType t) { seen.push_back(t); });
        return scene_->add(v);
    }
    float offsetY(ScrollView* v) const { return v->getInnerContainerPosition().y; }
    int count(ScrollView::EventType t) const {
        return int(std::count(seen.begin(), seen.end(), t));
    }

    std::vector<ScrollView::EventType> seen;
};

TEST_F(ScrollViewTest, StartsAtTheTopAndJumpsWithinTheRange) {
    ScrollView* v = makeView();
    EXPECT_FLOAT_EQ(offsetY(v), -700);
    Node* label = v->add(stage::Label::createWithSystemFont("x", "Arial", 20));
    EXPECT_EQ(label->getParent(), v->getInnerContainer());
    v->jumpToBottom();
    EXPECT_FLOAT_EQ(offsetY(v), 0);
    v->jumpToPercentVertical(50);
    // Half of the 700 range: -700 + 350 = -350.
    EXPECT_FLOAT_EQ(offsetY(v), -350);
    v->jumpToTop();
    EXPECT_FLOAT_EQ(offsetY(v), -700);
    // The top edge is now at -600 + 1000 = 400, so a container 600 high needs the offset 400 - 600
    // = -200.
    v->setInnerContainerPosition(Vec2(0, -600));
    v->setInnerContainerSize(Size(200, 600));  // the top edge stays where it was
    EXPECT_FLOAT_EQ(offsetY(v), -200);
    // Both sides are raised to the view's 200 x 300, which leaves a range of 300 - 300 = 0.
    v->setInnerContainerSize(Size(100, 100));  // never smaller than the view
    EXPECT_EQ(v->getInnerContainerSize(), Size(200, 300));
    EXPECT_FLOAT_EQ(offsetY(v), 0);
}

TEST_F(ScrollViewTest, ScrollToTopTakesItsTimeInVirtualSeconds) {
    ScrollView* v = makeView();
    v->jumpToBottom();
    v->scrollToTop(0.5f, true);
    // Ten steps of 0.025 s are half of the 0.5 s scroll, so the offset must lie strictly between
    // the ends and no end event may have come yet.
    frames(10);
    EXPECT_LT(offsetY(v), 0);
    EXPECT_GT(offsetY(v), -700);
    EXPECT_EQ(count(ScrollView::EventType::AutoscrollEnded), 0);
    frames(10);
    EXPECT_FLOAT_EQ(offsetY(v), -700);
    EXPECT_EQ(count(ScrollView::EventType::AutoscrollEnded), 1);
    EXPECT_EQ(count(ScrollView::EventType::ScrollToTop), 1);
    frames(10);
    EXPECT_FLOAT_EQ(offsetY(v), -700);
    // A finger stops the animation where it is.
    v->scrollToBottom(1, false);
    frames(10);
    float held = offsetY(v);
    down({200, 250});
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(v), held);
    up({200, 250});
}

struct BounceCase {
    const char* name;
    bool bounce;
    bool fromBottom;
    float fingerDy;  // finger movement; down pulls the container's top down
    // The offset at the edge being pulled: the stretch is measured from it and the content must
    // come back to it.
    float resting;
    ScrollView::EventType bounceEvent;
};

TEST_F(ScrollViewTest, OverScrollIsElasticOnlyWithBounceAndSpringsBack) {
    const BounceCase cases[] = {
        {"pull past the top", true, false, -120, -700, ScrollView::EventType::BounceTop},
        {"push past the bottom", true, true, 120, 0, ScrollView::EventType::BounceBottom},
        {"no bounce at the top", false, false, -120, -700, ScrollView::EventType::BounceTop},
        {"no bounce at the bottom", false, true, 120, 0, ScrollView::EventType::BounceBottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        scene_->removeAllChildren();
        seen.clear();
        ScrollView* v = makeView(c.bounce);
        if (c.fromBottom) {
            v->jumpToBottom();
        }
        down({200, 250});
        // Four moves of 30 units, one frame apart. They stay inside the view: y runs from 250 to
        // 130 or to 370.
        for (int i = 1; i <= 4; ++i) {
            frames(1);
            move({200, 250 + c.fingerDy * float(i) / 4});
        }
        float stretched = offsetY(v) - c.resting;
        if (c.bounce) {
            // Beyond the edge the content follows at a reduced rate.
            EXPECT_GT(std::abs(stretched), 10);
            EXPECT_LT(std::abs(stretched), std::abs(c.fingerDy));
            EXPECT_EQ(stretched > 0, c.fingerDy > 0);
        } else {
            EXPECT_FLOAT_EQ(stretched, 0);
        }
        frames(4);  // held still: no spring back while the finger stays
        EXPECT_FLOAT_EQ(offsetY(v) - c.resting, stretched);
        up({200, 250 + c.fingerDy});
        // 60 frames are 1.5 s, enough for the spring back to finish.
        frames(60);
        EXPECT_FLOAT_EQ(offsetY(v), c.resting);
        EXPECT_EQ(count(c.bounceEvent), c.bounce ? 1 : 0);
    }
}

TEST_F(ScrollViewTest, FlingCarriesOnAndEndsInsideTheBounds) {
    for (bool bounce : {false, true}) {
        SCOPED_TRACE(bounce ? "bounce" : "no bounce");
        scene_->removeAllChildren();
        ScrollView* v = makeView(bounce);
        // 260 units in two frames. The drag alone takes the offset from -700 to -440, so a further
        // rise after the lift is coasting.
        swipe({200, 120}, {200, 380}, 2);  // fast upward flick
        float atLift = offsetY(v);
        frames(3);
        EXPECT_GT(offsetY(v), atLift);
        float furthest = offsetY(v);
        // The peak is tracked frame by frame because the final offset is 0 with and without bounce
        // and would not show an overshoot.
        for (int i = 0; i < 200; ++i) {
            frames(1);
            furthest = std::max(furthest, offsetY(v));
        }
        EXPECT_FLOAT_EQ(offsetY(v), 0);
        if (bounce) {
            EXPECT_GT(furthest, 0);  // went past the bottom before coming back
        } else {
            EXPECT_FLOAT_EQ(furthest, 0);
        }
    }
    // Without inertia the content stops with the finger.
    scene_->removeAllChildren();
    ScrollView* v = makeView();
    v->setInertiaScrollEnabled(false);
    swipe({200, 120}, {200, 220}, 2);
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(v), -600);
}

// What a screen does when it shows new content: the coasting of an earlier
// flick, a bounce-back or an animated scroll must not carry it away.
TEST_F(ScrollViewTest, StopScrollingEndsEveryMotionWhereTheContentIs) {
    enum class Motion { Coasting, BouncingBack, AnimatedScroll };
    for (Motion m : {Motion::Coasting, Motion::BouncingBack, Motion::AnimatedScroll}) {
        SCOPED_TRACE(int(m));
        scene_->removeAllChildren();
        ScrollView* v = makeView(m == Motion::BouncingBack);
        switch (m) {
            case Motion::Coasting:
                swipe({200, 120}, {200, 250}, 2);
                break;
            case Motion::BouncingBack:
                swipe({200, 300}, {200, 120}, 4);  // down past the top
                break;
            case Motion::AnimatedScroll:
                v->scrollToBottom(1, true);
                break;
        }
        frames(1);
        // Two samples one frame apart prove that the content is in motion; without that the check
        // after the stop would pass without testing anything.
        float moving = offsetY(v);
        frames(1);
        ASSERT_NE(offsetY(v), moving) << "nothing to stop";
        v->stopScrolling();
        // -500 is neither end of the range, so a leftover motion would show as a change. The 60
        // frames outlast the animated scroll, which takes 40.
        v->setInnerContainerPosition(Vec2(0, -500));
        frames(60);
        EXPECT_FLOAT_EQ(offsetY(v), -500);
    }
}

TEST_F(ScrollViewTest, DirectionLimitsTheAxesThatMove) {
    ScrollView* v = makeView();
    // A width of 600 in a view of 200 gives x the range -400..0. Both axes have room to move, so
    // only the direction setting can hold y still.
    v->setInnerContainerSize(Size(600, 1000));
    v->setInertiaScrollEnabled(false);
    v->setDirection(ScrollView::Direction::Horizontal);
    swipe({250, 200}, {150, 300}, 4);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, -100);
    EXPECT_FLOAT_EQ(offsetY(v), -700);
    v->setDirection(ScrollView::Direction::Both);
    frames(100);
    swipe({250, 200}, {200, 250}, 4);
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().x, -150);
    EXPECT_FLOAT_EQ(offsetY(v), -650);
}

TEST_F(ScrollViewTest, ANonSwallowingViewLetsTheScreenSeeTheTouch) {
    int screenTouches = 0;
    stage::TouchListener l;
    l.onTouchBegan = [&](stage::Touch*, stage::Event*) {
        ++screenTouches;
        return true;
    };
    // The listener sits on the scene behind the view, so it hears a touch inside the view only
    // when the view does not swallow it.
    platform().events().addTouchListener(std::move(l), scene_);
    ScrollView* v = makeView();
    tap({200, 250});
    EXPECT_EQ(screenTouches, 0);
    v->setSwallowTouches(false);
    swipe({200, 150}, {200, 250}, 4);
    EXPECT_EQ(screenTouches, 1);
    EXPECT_FLOAT_EQ(offsetY(v), -600);  // and it still scrolls
    tap({50, 50});                      // outside the view
    EXPECT_EQ(screenTouches, 2);
}

}  // namespace
