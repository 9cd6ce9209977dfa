#include "app/text_fit.h"

#include <gtest/gtest.h>

#include "platform/scene/sprite.h"
#include "support/platform_fixture.h"

using namespace stage;

namespace {

// The headless backend measures a Chinese character one em wide and a line
// 1.25 em tall, so the sizes below follow from the character counts.
class TextFitTest : public PlatformFixture {
  protected:
    Label* label(const std::string& text, float size, Vec2 at, float scale = 1) {
        auto l = Label::createWithTTF(text, "fonts/huawenyuanti.ttf", size);
        l->setPosition(at);
        l->setScale(scale);
        return scene_->add(std::move(l));
    }
    static bool inside(const Rect& box, const Rect& area) {
        return box.minX() >= area.minX() - 0.01f && box.maxX() <= area.maxX() + 0.01f &&
               box.minY() >= area.minY() - 0.01f && box.maxY() <= area.maxY() + 0.01f;
    }
};

TEST_F(TextFitTest, ShrinksToTheLargestSizeThatFitsThenWrapsAtTheFloor) {
    struct Case {
        const char* text;
        float room;  // width of the area, height 100
        float floor;
        bool wrap;
        float size;   // the size it takes
        bool lines;   // it wraps
        bool within;  // and lies within the area
    };
    const Case cases[] = {
        {"静夜思", 200, 20, false, 40, false, true},                 // fits as it is
        {"黄鹤楼送孟浩然之广陵", 300, 20, false, 30, false, true},   // a point at a time to 30
        {"黄鹤楼送孟浩然之广陵", 150, 20, false, 20, false, false},  // the floor, still too wide
        {"黄鹤楼送孟浩然之广陵", 150, 20, true, 30, true, true},     // two lines of five: 75 of 100
        {"黄鹤楼送孟浩然之广陵", 40, 20, true, 20, true, false},     // nothing fits: floor, wrapped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.room));
        Label* l = label(c.text, 40, Vec2(240, 400));
        Rect area(240 - c.room / 2, 350, c.room, 100);
        EXPECT_EQ(fitText(*l, {area, c.floor, c.wrap}), c.size);
        EXPECT_EQ(l->getFontSize(), c.size);
        EXPECT_EQ(l->getDimensions().width > 0, c.lines);
        EXPECT_EQ(inside(l->getBoundingBox(), area), c.within);
    }
}

TEST_F(TextFitTest, MeasuresInTheLabelsOwnUnitsAndMovesItTheLeastIntoTheArea) {
    // Scale 0.5: a room 60 wide holds 120 label units, three characters at 40.
    Label* l = label("孟浩然", 40, Vec2(432, 648), 0.5f);
    Rect area(380, 642, 80, 60);
    EXPECT_EQ(fitText(*l, {area, 20, false}), 40);
    Rect box = l->getBoundingBox();
    EXPECT_TRUE(inside(box, area));
    EXPECT_FLOAT_EQ(box.maxX(), 460) << "pushed in from the right edge, no further";
    EXPECT_FLOAT_EQ(box.minY(), 642) << "and up from the bottom edge, no further";

    // A label already inside stays where it is.
    Label* still = label("李白", 40, Vec2(420, 670), 0.5f);
    fitText(*still, {area, 20, false});
    EXPECT_EQ(still->getPosition(), Vec2(420, 670));
}

TEST_F(TextFitTest, ALabelWithItsOwnBoxKeepsBoxAndPlaceAndFitsItsLinesToTheHeight) {
    auto made =
        Label::createWithSystemFont("您需同意隐私政策和用户协议才能使用本应用如仍不同意应用将退出",
                                    "Arial", 38, Size(690, 200));
    made->setPosition(Vec2(240, 300));
    Label* l = scene_->add(std::move(made));
    // 29 characters in 60: two lines of 47.5 at 38; at 25 two of 31.25; at 24 two of 30.
    EXPECT_EQ(fitText(*l, {Rect(0, 0, 690, 60), 20, true}), 24);
    EXPECT_EQ(l->getDimensions(), Size(690, 200));
    EXPECT_EQ(l->getPosition(), Vec2(240, 300));
}

TEST_F(TextFitTest, AnEmptyTextIsLeftAlone) {
    Label* l = label("", 40, Vec2(10, 10));
    EXPECT_EQ(fitText(*l, {Rect(100, 100, 5, 5), 20, true}), 40);
    EXPECT_EQ(l->getPosition(), Vec2(10, 10));
    EXPECT_EQ(l->getDimensions().width, 0);
}

TEST_F(TextFitTest, APanelsInteriorLiesInsideItsFrame) {
    auto s = Sprite::create("game401_game_titlebg.png");
    s->setPosition(Vec2(240, 672));
    s->setScale(0.8f, 0.35f);
    Sprite* plate = scene_->add(std::move(s));
    Rect box = plate->getBoundingBox();
    ASSERT_GT(box.size.width, 0) << "the fixture draws the plate";
    Rect in = panelInterior(*plate);
    EXPECT_FLOAT_EQ(in.minX(), box.minX() + 14 * 0.8f);
    EXPECT_FLOAT_EQ(in.maxX(), box.maxX() - 14 * 0.8f);
    EXPECT_FLOAT_EQ(in.minY(), box.minY() + 14 * 0.35f);
    EXPECT_FLOAT_EQ(in.maxY(), box.maxY() - 14 * 0.35f);
}

}  // namespace
