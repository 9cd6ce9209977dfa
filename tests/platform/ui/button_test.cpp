/*
 * Drives a button with simulated touches and checks its events, pictures, size and hit area. The
 * listeners append characters to one shared log, so a single string comparison covers both which
 * events came and where the click falls among them. Some tests also look at who else gets the
 * touch: a listener underneath the button, or a scroll view around it.
 */
#include "platform/ui/button.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/media/texture.h"
#include "platform/media/texture_cache.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/ui_fixture.h"

using stage::Button;
using stage::Size;
using stage::Vec2;
using stage::Widget;

namespace {

// A button 100 x 40 centred at (240, 400): it covers x 190..290, y 380..420.
class ButtonTest : public UiTest {
  protected:
    void SetUp() override {
        picture("btn.png", 100, 40);
        picture("btn_light.png", 100, 40);
        picture("btn_off.png", 100, 40);
        button = scene_->add(Button::create("btn.png", "btn_light.png", "btn_off.png"));
        button->setPosition(Vec2(240, 400));
        listen(button);
    }
    void listen(Button* b) {
        b->addTouchEventListener([this](Widget*, Widget::TouchEventType t) {
            // Indexed by enum value, so the letters must keep the order of TouchEventType: began,
            // moved, ended, cancelled. A click adds '!' through its own listener and comes after
            // the E.
            const char* names = "BMEC";
            log += names[int(t)];
        });
        b->addClickEventListener([this](Widget*) { log += '!'; });
    }
    std::string shown() const {
        for (auto& c : button->getChildren()) {
            // Gives the picture of the first child that is a Sprite and passes over other
            // children; with no sprite the result is an empty string.
            if (auto* s = dynamic_cast<stage::Sprite*>(c.get())) {
                return s->getPictureName();
            }
        }
        return "";
    }

    // Not owned here: the scene keeps the button, and the pointer is good for as long as it does.
    Button* button = nullptr;
    std::string log;
};

TEST_F(ButtonTest, ClickNeedsTheFingerToLiftInside) {
    struct Case {
        const char* name;
        std::vector<Vec2> path;  // down, moves..., up
        const char* log;
    };
    const Case cases[] = {
        {"tap", {{240, 400}, {240, 400}}, "BE!"},
        {"slide inside", {{200, 390}, {280, 410}, {280, 410}}, "BME!"},
        {"drag off", {{240, 400}, {240, 500}, {240, 500}}, "BMC"},
        {"drag off and back", {{240, 400}, {240, 500}, {250, 400}, {250, 400}}, "BMME!"},
        {"begins outside", {{100, 400}, {240, 400}, {240, 400}}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        down(c.path.front());
        // The first point is the press and the last the lift, so the points between them are the
        // moves. A two-point path sends none; the four points of "drag off and back" send two,
        // giving BMME!.
        for (size_t i = 1; i + 1 < c.path.size(); ++i) {
            frames(1);
            move(c.path[i]);
        }
        up(c.path.back());
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(ButtonTest, PicturesFollowPressAndEnabledState) {
    EXPECT_EQ(button->getContentSize(), Size(100, 40));
    EXPECT_EQ(shown(), "btn.png");
    down({240, 400});
    EXPECT_EQ(shown(), "btn_light.png");
    // Dragging off restores the normal picture while the finger is still down.
    move({240, 600});
    EXPECT_EQ(shown(), "btn.png");
    up({240, 600});
    button->setEnabled(false);
    EXPECT_EQ(shown(), "btn_off.png");
    stage::NodeInfo info;
    button->inspect(info);
    EXPECT_EQ(info.type, "Button");
    // The report names the normal picture even though btn_off.png is the one showing.
    EXPECT_EQ(info.picture, "btn.png");
    EXPECT_TRUE(info.hasEnabled);
    EXPECT_FALSE(info.enabled);

    // A button without other pictures zooms while pressed and greys when disabled.
    auto* plain = scene_->add(Button::create("btn.png"));
    plain->setPosition(Vec2(240, 200));
    auto* pic = plain->getChildren().front().get();
    down({240, 200});
    EXPECT_GT(pic->getScale(), 1);
    up({240, 200});
    EXPECT_FLOAT_EQ(pic->getScale(), 1);
    plain->setEnabled(false);
    EXPECT_NE(pic->getColor(), stage::Color3B::white());
}

TEST_F(ButtonTest, ThePressedPictureIsLoadedBeforeTheFirstTouch) {
    auto& cache = platform().textures();
    // The load has to finish and the main queue has to drain before the cache is asked. No touch
    // has been sent by then, so a texture found there was loaded ahead of the press.
    cache.waitForPendingLoads();
    platform().mainQueue().drain();
    stage::Texture* pressed = cache.getTextureForKey("btn_light.png");
    ASSERT_NE(pressed, nullptr);
    EXPECT_EQ(pressed->size(), Size(100, 40));
    EXPECT_EQ(shown(), "btn.png");
}

TEST_F(ButtonTest, ADisabledOrHiddenButtonLetsTheTouchThrough) {
    int below = 0;
    stage::TouchListener l;
    l.onTouchBegan = [&](stage::Touch*, stage::Event*) {
        ++below;
        return true;
    };
    // Attached to the scene behind the button, this listener counts the touches that the button
    // lets through.
    platform().events().addTouchListener(std::move(l), scene_);
    tap({240, 400});
    EXPECT_EQ(below, 0);
    button->setEnabled(false);
    tap({240, 400});
    button->setEnabled(true);
    button->setVisible(false);
    tap({240, 400});
    // One from the disabled tap and one from the hidden tap. The first tap stopped at the button,
    // which accounts for the single BE! in the log.
    EXPECT_EQ(below, 2);
    EXPECT_EQ(log, "BE!");
}

TEST_F(ButtonTest, ScaleNineSizeAndTitle) {
    button->setScale9Enabled(true);
    button->setButtonSize(Size(300, 60));
    EXPECT_EQ(button->getContentSize(), Size(300, 60));
    button->setTitleText("Go");
    button->setTitleFontSize(30);
    ASSERT_NE(button->getTitleLabel(), nullptr);
    EXPECT_EQ(button->getTitleText(), "Go");
    EXPECT_EQ(button->getTitleLabel()->getPosition(), Vec2(150, 30));
    // 300 wide about x 240 spans 90..390, whereas the picture's own width ended at 290.
    tap({380, 400});  // inside the new, wider box only
    EXPECT_EQ(log, "BE!");
}

TEST_F(ButtonTest, DraggingAScrollViewCancelsThePressOfAButtonInIt) {
    auto view = stage::ScrollView::create();
    view->setAnchorPoint(Vec2(0, 0));
    view->setContentSize(Size(480, 300));
    view->setInnerContainerSize(Size(480, 900));
    auto* v = scene_->add(view);
    auto* inside = v->add(Button::create("btn.png"));
    inside->setPosition(Vec2(240, 800));  // 100 below the container's top: y 200 on screen
    listen(inside);
    tap({240, 200});
    EXPECT_EQ(log, "BE!");
    log.clear();
    // The view takes over the drag, so the button gets a cancel in place of an end, and no click.
    // The container starts at 300 - 900 = -600 and follows the finger up by 60, to -540.
    swipe({240, 200}, {240, 260}, 3);
    EXPECT_EQ(log, "BC");
    EXPECT_FLOAT_EQ(v->getInnerContainerPosition().y, -600 + 60);
}

}  // namespace
