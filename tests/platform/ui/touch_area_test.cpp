#include "platform/ui/touch_area.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/scene/sprite.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"
#include "platform/ui/list_view.h"
#include "platform/ui/ui_fixture.h"

using namespace stage;

namespace {

// Two small buttons side by side, 20 x 20 at (100, 100) and (130, 100), and a
// 20 x 20 picture the screen tests itself at (100, 160): with a least side of
// 44 their grown areas overlap in the middle.
class TouchAreaTest : public UiTest {
  protected:
    void SetUp() override {
        picture("small.png", 20, 20);
        left = addButton(100, 'L');
        right = addButton(130, 'R');
        seal = scene_->add(Sprite::create("small.png"));
        seal->setPosition(Vec2(100, 160));
        seal->setTouchTarget(true);
    }
    Button* addButton(float x, char name) {
        Button* b = scene_->add(Button::create("small.png"));
        b->setPosition(Vec2(x, 100));
        b->setTouchEnabled(true);
        b->addClickEventListener([this, name](Widget*) { clicks += name; });
        return b;
    }
    Button* left = nullptr;
    Button* right = nullptr;
    Sprite* seal = nullptr;
    std::string clicks;
};

TEST_F(TouchAreaTest, WithoutALeastSideEveryNodeTakesTouchesOnItsOwnBoxOnly) {
    EXPECT_EQ(touchArea(*seal), seal->worldBoundingBox());
    tap(Vec2(100, 118));  // 8 above the left button's box
    EXPECT_EQ(clicks, "");
    tap(Vec2(100, 105));
    EXPECT_EQ(clicks, "L");
}

TEST_F(TouchAreaTest, AGrownMarginTakesTapsAndAPointBetweenTwoGoesToTheNearer) {
    platform().director().setMinimumTouchSide(44);
    EXPECT_EQ(touchArea(*seal), Rect(78, 138, 44, 44));
    struct Case {
        Vec2 at;
        const char* clicks;
    } cases[] = {
        {{100, 118}, "L"},  // in the left one's margin only
        {{112, 100}, "L"},  // in both margins, 2 from the left box, 8 from the right one
        {{118, 100}, "R"},  // 8 from the left box, 2 from the right one
        {{100, 125}, ""},   // beyond every margin
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << "," << c.at.y);
        clicks.clear();
        tap(c.at);
        EXPECT_EQ(clicks, c.clicks);
    }
    // The seal's margin reaches down to 138: the left button's margin ends at 122.
    EXPECT_TRUE(claimsTouch(*seal, Vec2(100, 140)));
    EXPECT_FALSE(claimsTouch(*seal, Vec2(100, 130)));
    seal->setVisible(false);
    EXPECT_FALSE(claimsTouch(*left, Vec2(100, 150))) << "beyond its own margin";
}

TEST_F(TouchAreaTest, AMarginNeverTakesATouchOnANeighboursPicture) {
    platform().director().setMinimumTouchSide(44);
    // A wide picture right under the left button's margin.
    picture("bar.png", 200, 10);
    Sprite* bar = scene_->add(Sprite::create("bar.png"));
    bar->setPosition(Vec2(100, 76));
    bar->setTouchTarget(true);
    tap(Vec2(100, 79));
    EXPECT_EQ(clicks, "") << "the bar's own box is nearer";
    EXPECT_TRUE(claimsTouch(*bar, Vec2(100, 79)));
    tap(Vec2(100, 87));  // 3 from the button, 6 from the bar
    EXPECT_EQ(clicks, "L");
}

TEST_F(TouchAreaTest, ANodesOwnTouchSizeGrowsItsAreaAboutItsCentre) {
    seal->setTouchSize(Size(60, 30));
    EXPECT_EQ(touchArea(*seal), Rect(70, 145, 60, 30));
    platform().director().setMinimumTouchSide(44);
    EXPECT_EQ(touchArea(*seal), Rect(70, 138, 60, 44));
}

TEST_F(TouchAreaTest, RowsOfAListKeepTheirOwnBoxes) {
    platform().director().setMinimumTouchSide(44);
    auto list = ListView::create();
    list->setContentSize(Size(100, 100));
    list->setPosition(Vec2(300, 300));
    ListView* view = scene_->add(std::move(list));
    auto row = Button::create("small.png");
    row->setTouchEnabled(true);
    Button* inside = row.get();
    view->pushBackCustomItem(std::move(row));
    frames(1);
    EXPECT_EQ(touchArea(*inside), inside->worldBoundingBox());
}

TEST_F(TouchAreaTest, TypingEndsWhenAButtonAboveTheEditBoxSwallowsTheTap) {
    picture("field.png", 100, 30);
    auto box = EditBox::create(Size(100, 30), "field.png");
    box->setPosition(Vec2(240, 300));
    EditBox* field = scene_->add(std::move(box));
    frames(1);
    tap(Vec2(240, 300));
    ASSERT_TRUE(field->hasFocus());
    tap(Vec2(100, 100));
    EXPECT_EQ(clicks, "L");
    EXPECT_FALSE(field->hasFocus()) << "the phone's keyboard goes";
}

}  // namespace
