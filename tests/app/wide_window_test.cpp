/*
 * Checks how the app fits its 3:5 portrait design into windows of other shapes. A table test feeds
 * window sizes straight to portraitFrame; the fixture tests start the app at one window size
 * apiece, measure the drawn nodes and, on the menu, tap a badge. Two coordinate systems meet here:
 * nodes are measured in scene units, while taps are given as percent of the whole window. Where
 * the frame does not fill the window, a point must therefore go through sceneToWindow before it is
 * tapped.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/portrait_frame.h"
#include "driver/node_query.h"
#include "quiz/quiz_fixture.h"

using namespace stage;

namespace {

TEST(PortraitFrameTest, WindowsNearTheDesignsShapeStretchOthersGetACentredFrameOfIt) {
    struct Case {
        Size window;
        Rect frame;
    } cases[] = {
        // Within a tenth of 3:5, portrait: the whole window.
        {{480, 800}, {0, 0, 480, 800}},
        {{360, 640}, {0, 0, 360, 640}},
        {{540, 820}, {0, 0, 540, 820}},
        {{440, 800}, {0, 0, 440, 800}},
        // Wider than that: as tall as the window, centred across it.
        {{600, 600}, {120, 0, 360, 600}},
        {{820, 1180}, {56, 0, 708, 1180}},
        {{800, 600}, {220, 0, 360, 600}},
        {{1920, 1080}, {636, 0, 648, 1080}},
        {{801, 800}, {160.5f, 0, 480, 800}},
        // Taller: as wide as the window, centred up and down.
        {{390, 844}, {0, 97, 390, 650}},
        {{720, 1600}, {0, 200, 720, 1200}},
        {{420, 800}, {0, 50, 420, 700}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.window.width) + "x" + std::to_string(c.window.height));
        // For 820x1180 the ratio 0.695 is about 16% above 0.6, so the frame takes the full height,
        // is 1180 * 3 / 5 = 708 wide and starts at (820 - 708) / 2 = 56. The 801-wide case expects
        // 160.5, so the origin must not be rounded to whole pixels.
        Rect got = portraitFrame(c.window);
        EXPECT_NEAR(got.origin.x, c.frame.origin.x, 1e-3f);
        EXPECT_NEAR(got.origin.y, c.frame.origin.y, 1e-3f);
        EXPECT_NEAR(got.size.width, c.frame.size.width, 1e-3f);
        EXPECT_NEAR(got.size.height, c.frame.size.height, 1e-3f);
    }
}

class WideWindowTest : public QuizFixture {
  protected:
    void startQuiet(float width, float height) {
        start(fixtureDir(), kEpoch, width, height);
        settings().setIntegerForKey("appUseTime_new", 1);  // no consent dialog
        ASSERT_TRUE(waitForScreen("MenuSence"));
    }
    // A node's box in window pixels, as the dump reports it.
    Rect windowBox(const Node& n) {
        // Only the origin is converted. The size can stay in scene units because at the sizes
        // tested with it one scene unit is one window pixel, for example a 360x600 scene in a
        // 360x600 frame.
        Rect box = n.worldBoundingBox();
        box.origin = director().sceneToWindow(box.origin);
        return box;
    }
    // The pointers are borrowed from the running scene, so use them before the screen changes.
    std::vector<Node*> visibleNodes() {
        std::vector<Node*> found;
        node_query::forEach(director().getRunningScene(), [&](Node& n) {
            if (n.isEffectivelyVisible()) {
                found.push_back(&n);
            }
        });
        return found;
    }
};

TEST_F(WideWindowTest, At800x600TheMenuKeepsItsShapeCentredAndTouchesLandOnWhatIsDrawn) {
    startQuiet(800, 600);
    EXPECT_EQ(director().getWindowSize(), Size(800, 600));
    // The scene is as large as the centred frame, not the window: 600 * 3 / 5 = 360 wide.
    EXPECT_EQ(director().getWinSize(), Size(360, 600));
    for (Node* n : visibleNodes()) {
        NodeInfo info;
        n->inspect(info);
        Vec2 s = n->worldScale();
        EXPECT_NEAR(s.x, s.y, 1e-4f) << "squashed: " << info.picture << info.text;
    }
    // The design's background fills the centred frame; a copy behind fills the sides.
    std::vector<Node*> backgrounds = named("menubg.png");
    ASSERT_EQ(backgrounds.size(), 2u);
    Rect sides = windowBox(*backgrounds[0]);
    Rect design = windowBox(*backgrounds[1]);
    EXPECT_LT(backgrounds[0]->getLocalZOrder(), backgrounds[1]->getLocalZOrder());
    // The side strips are (800 - 360) / 2 = 220 wide, so the design spans 220 to 580.
    EXPECT_NEAR(design.minX(), 220, 0.01f);
    EXPECT_NEAR(design.maxX(), 580, 0.01f);
    EXPECT_NEAR(design.minY(), 0, 0.01f);
    EXPECT_NEAR(design.maxY(), 600, 0.01f);
    // The copy behind may overhang the window, so its edges are checked as bounds and not as exact
    // values.
    EXPECT_LE(sides.minX(), 0);
    EXPECT_GE(sides.maxX(), 800);
    EXPECT_LE(sides.minY(), 0);
    EXPECT_GE(sides.maxY(), 600);
    // Round badges stay round.
    Node* badge = picture("comment_showbtn.png");
    ASSERT_NE(badge, nullptr);
    // A scene x of 180, the middle of the frame, becomes 220 + 180 = 400 in the window, which is
    // 50 percent for the tap. Without the 220 the tap would land left of the drawn badge.
    Vec2 at = director().sceneToWindow(node_query::centre(*badge));
    EXPECT_GT(at.x, 220);
    EXPECT_LT(at.x, 580);
    // A tap by percent of the whole window, where the badge is drawn, opens its form.
    session().tap(at.x / 800 * 100, at.y / 600 * 100);
    EXPECT_TRUE(waitForScreen("CommentSence"));
}

TEST_F(WideWindowTest, At800x600TheQuizStampStaysClearOfTheResultButtons) {
    start(fixtureDir(), kEpoch, 800, 600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    openQuiz(1);
    fillCells(1, quiz()->grid().cellCount());
    session().wait(2.5);  // the stamp's turn and pulse are over
    Node* stamp = picture("game401_img_win.png");
    ASSERT_NE(stamp, nullptr);
    EXPECT_NEAR(stamp->worldScale().x, stamp->worldScale().y, 1e-4f);
    // The scene is 360x600 against a design of 480x800, which gives 0.75 on both axes.
    EXPECT_NEAR(stamp->worldScale().x, 0.75f, 1e-3f);
    for (const char* button :
         {"game401_gamebtn_refresh.png", "game401_gamebtn_study.png", "game401_gamebtn_next.png"}) {
        Node* b = picture(button);
        ASSERT_NE(b, nullptr) << button;
        EXPECT_FALSE(stamp->worldBoundingBox().intersects(b->worldBoundingBox())) << button;
    }
    // The result's shade covers the sides as well.
    Node* shade = picture("resultbg.png");
    ASSERT_NE(shade, nullptr);
    EXPECT_LE(windowBox(*shade).minX(), 0);
    EXPECT_GE(windowBox(*shade).maxX(), 800);
}

TEST_F(WideWindowTest, At720x1600TheMenuKeepsItsShapeCentredUpAndDownAndTouchesLandOnIt) {
    startQuiet(720, 1600);
    EXPECT_EQ(director().getWinSize(), Size(720, 1200));
    // The frame is 720 * 5 / 3 = 1200 tall, which leaves (1600 - 1200) / 2 = 200 above and below
    // it.
    EXPECT_EQ(director().getSceneFrame(), Rect(0, 200, 720, 1200));
    std::vector<Node*> backgrounds = named("menubg.png");
    ASSERT_EQ(backgrounds.size(), 2u) << "a copy behind fills the top and the foot";
    Rect cover = windowBox(*backgrounds[0]);
    Rect design = windowBox(*backgrounds[1]);
    EXPECT_NEAR(design.minY(), 200, 0.01f);
    EXPECT_NEAR(design.maxY(), 1400, 0.01f);
    EXPECT_LE(cover.minY(), 0);
    EXPECT_GE(cover.maxY(), 1600);
    Node* badge = picture("comment_showbtn.png");
    ASSERT_NE(badge, nullptr);
    EXPECT_NEAR(badge->worldScale().x, badge->worldScale().y, 1e-4f);
    Vec2 at = director().sceneToWindow(node_query::centre(*badge));
    EXPECT_GT(at.y, 200);
    EXPECT_LT(at.y, 1400);
    session().tap(at.x / 720 * 100, at.y / 1600 * 100);
    EXPECT_TRUE(waitForScreen("CommentSence"));
}

TEST_F(WideWindowTest, At500x800NearTheDesignsShapeThePortraitStretchStaysAsItWas) {
    startQuiet(500, 800);
    EXPECT_EQ(director().getWinSize(), Size(500, 800));
    EXPECT_EQ(director().getSceneFrame(), Rect(0, 0, 500, 800));
    std::vector<Node*> backgrounds = named("menubg.png");
    ASSERT_EQ(backgrounds.size(), 1u) << "nothing to fill around a stretched design";
    // 500:800 is 0.625, about 4% over 0.6 and so within the tenth that stretches. Width and height
    // then scale separately, 500 / 480 across and 800 / 800 down.
    EXPECT_NEAR(backgrounds[0]->worldScale().x, 500.0f / 480, 1e-4f);
    EXPECT_NEAR(backgrounds[0]->worldScale().y, 1.0f, 1e-4f);
    Node* badge = picture("comment_showbtn.png");
    ASSERT_NE(badge, nullptr);
    // The frame is the whole window here, so the scene point needs no conversion before the tap.
    Vec2 at = node_query::centre(*badge);
    session().tap(at.x / 500 * 100, at.y / 800 * 100);
    EXPECT_TRUE(waitForScreen("CommentSence"));
}

}  // namespace
