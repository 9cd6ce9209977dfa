/*
 * Opens the recitation poem list in a simulated session and checks its rows, opening position,
 * music, touches, ways back and layout. Rows are reached by poem number, and their labels are told
 * apart by horizontal place, since they carry no names. Settings keys and static members such as
 * `itemNo` carry the chosen poem or module from one screen to the next, so the navigation tests
 * read them once the new screen is up.
 */
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "menu/gate_modules.h"
#include "menu/gate_sence.h"
#include "platform/ui/button.h"
#include "recite/recite_fixture.h"

using namespace stage;

namespace {

class PoemListTest : public ReciteFixture {
  protected:
    ListView* list() { return screen<Game51GateSence>()->poemList(); }
    // Poems count from 1 and items from 0, so poem 45 is item 44.
    Widget* item(int poem) { return list()->getItem(poem - 1); }
    // Finds a label by its x as a share of the row's width: in a row 400 wide, the title at 0.05
    // sits at 20 and the number at 0.88 sits at 352. Children that are not labels are passed over,
    // and null comes back when nothing sits there.
    Label* rowLabel(int poem, float xRatio) {
        for (auto& c : item(poem)->getChildren()) {
            auto* l = dynamic_cast<Label*>(c.get());
            if (l && std::fabs(l->getPosition().x - item(poem)->getContentSize().width * xRatio) <
                         0.01f) {
                return l;
            }
        }
        return nullptr;
    }
    // Dereferences the label without a check, so the poem's row has to exist, which is sure only
    // while it is in view.
    std::string title(int poem) { return rowLabel(poem, 0.05f)->getString(); }
    // Window pixels between the item's centre and the list's centre, upwards positive.
    float aboveCentre(int poem) {
        return node_query::centre(*item(poem)).y - node_query::centre(*list()).y;
    }
};

TEST_F(PoemListTest, HoldsExactlyFortyFiveNumberedTitlesWhateverTheTextsHold) {
    openList(1);
    ASSERT_EQ(list()->itemCount(), 45u) << "the fixture has a 46th title and lacks the 44th";
    EXPECT_EQ(list()->getDirection(), ScrollView::Direction::Vertical);
    EXPECT_TRUE(list()->isBounceEnabled());
    EXPECT_EQ(title(1), "静夜思");
    EXPECT_EQ(title(2), "黄鹤楼送孟浩然之广陵");
    // The list is reopened at each poem to bring its row into view. 44 has no title in the
    // fixture, and 45 is the last row.
    for (int poem : {1, 30, 44, 45}) {
        SCOPED_TRACE(poem);
        openList(poem);
        ASSERT_NE(item(poem), nullptr) << "the remembered poem is in view";
        Label* number = rowLabel(poem, 0.88f);
        ASSERT_NE(number, nullptr);
        EXPECT_EQ(number->getString(), std::to_string(poem));
        for (Label* l : {number, rowLabel(poem, 0.05f)}) {
            // The extra parentheses keep the macro from reading the commas inside the braces as
            // separate arguments.
            EXPECT_EQ(l->getColor(), (Color3B{1, 130, 198}));
            EXPECT_EQ(l->getFontName(), "fonts/huawenyuanti.ttf");
            EXPECT_EQ(l->getAnchorPoint(), Vec2(0, 0.5f));
            EXPECT_EQ(l->getScaleX(), 0.5f);
            EXPECT_EQ(l->getPosition().y, 30);
        }
        // At the label scale of 0.5, sizes 40 and 50 show as 20 and 25.
        EXPECT_EQ(number->getFontSize(), 40);
        EXPECT_EQ(rowLabel(poem, 0.05f)->getFontSize(), 50);
    }
    EXPECT_EQ(title(44), "") << "a missing title key shows an empty title";
    EXPECT_EQ(title(45), "登鹳雀楼");
}

// Rows may be made only while in view and refilled for another poem; every
// row shown, wherever the list was opened, carries its own poem.
TEST_F(PoemListTest, EveryRowShownCarriesItsOwnPoem) {
    for (int opened : {1, 23, 45}) {
        SCOPED_TRACE(opened);
        openList(opened);
        // Going to the last row, the first and back again forces rows to be made or refilled, so
        // one still holding another poem's text would show up.
        list()->jumpToItem(44, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        list()->jumpToItem(0, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        list()->jumpToItem(opened - 1, Vec2(0.5f, 0.5f), Vec2(0.5f, 0.5f));
        session().frame();
        // Starts from the buttons on screen and works back to the index, so only rows that really
        // exist are examined.
        auto buttons = all<Button>(
            [](Button& b) { return b.normalPicture() == "game51_gate_listitembg.png"; });
        ASSERT_FALSE(buttons.empty());
        for (Button* b : buttons) {
            auto* row = dynamic_cast<Widget*>(b->getParent());
            ASSERT_NE(row, nullptr);
            ssize_t index = list()->getIndex(row);
            ASSERT_GE(index, 0);
            int poem = int(index) + 1;
            EXPECT_EQ(b->getContentSize(), Size(400, 60));
            EXPECT_EQ(rowLabel(poem, 0.88f)->getString(), std::to_string(poem));
            // Most fixture titles follow one pattern, so poem 12 expects "第12首". Poems 1, 2, 7 and
            // 45 have titles of their own and are left out; 44 has none.
            std::string want = poem == 44 ? "" : "第" + std::to_string(poem) + "首";
            if (poem != 1 && poem != 2 && poem != 7 && poem != 45) {
                EXPECT_EQ(title(poem), want) << poem;
            }
        }
    }
}

TEST_F(PoemListTest, OpensWithTheRememberedPoemInTheMiddle) {
    for (int poem : {7, 23, 30}) {
        SCOPED_TRACE(poem);
        openList(poem);
        EXPECT_LT(std::fabs(aboveCentre(poem)), 1);
    }
    // The ends cannot come to the middle: poem 1 is at the top, 45 at the bottom.
    openList(1);
    Rect view = list()->worldBoundingBox();
    EXPECT_NEAR(item(1)->worldBoundingBox().maxY(), view.maxY(), 1);
    openList(45);
    EXPECT_NEAR(item(45)->worldBoundingBox().minY(), view.minY(), 1);
}

TEST_F(PoemListTest, StartsItsMusicLoopedWithoutChangingTheVolume) {
    openList(1);
    auto plays = audio("music", "play");
    ASSERT_FALSE(plays.empty());
    EXPECT_EQ(plays.back().file, "bgmusic_game51_gate.mp3");
    EXPECT_TRUE(plays.back().loop);
    // The count is taken after the first opening because earlier screens may have set the volume.
    // Opening the list again must add nothing to it.
    size_t volumes = audio("music", "volume").size();
    platform().director().replaceScene(Game51GateSence::createScene(3));
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(audio("music", "volume").size(), volumes);
}

TEST_F(PoemListTest, LiftingTheFingerOnAnItemOpensThatPoem) {
    // Opening at 30 puts that poem in the middle, so its neighbour 31 is on screen and can be
    // touched.
    openList(30);
    int before = effects();
    touchDown(*item(31));
    EXPECT_EQ(effects(), before) << "nothing happens when the finger lands";
    // The centre is in window pixels while the session takes percentages, so it is converted
    // before the finger lifts.
    Vec2 p = percentOf(node_query::centre(*item(31)));
    session().up(p.x, p.y);
    EXPECT_EQ(effects(), before + 1);
    // Checked before waiting for the new screen, while the transition is the one just started.
    ASSERT_EQ(platform().director().transitionKind(), TransitionKind::Fade);
    ASSERT_TRUE(waitForScreen("GameSence51"));
    EXPECT_EQ(GameSence51::id, 31);
}

TEST_F(PoemListTest, BackActsWhenTheTouchEndsOnTheButton) {
    openList(5);
    // Stored after the list is open, so the gate can receive 4 only if the key is read on the way
    // back.
    settings().setIntegerForKey("savedItemNo", 4);
    int before = effects();
    // Begun on the back button, ended elsewhere: nothing.
    session().down(10, 7);
    session().move(40, 7);
    session().up(40, 7);
    // Gives a transition started by mistake time to finish, so that the screen name would reveal
    // it.
    session().wait(1.2);
    EXPECT_EQ(session().screenName(), "Game51GateSence");
    EXPECT_EQ(effects(), before);
    // Begun and ended on it: the gate, with the stored module, through a horizontal flip.
    session().down(10, 7);
    EXPECT_EQ(session().screenName(), "Game51GateSence");
    session().up(10, 7);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(platform().director().transitionKind(), TransitionKind::FlipX);
    ASSERT_TRUE(waitForScreen("GateSence"));
    EXPECT_EQ(GateSence::itemNo, 4);
    EXPECT_TRUE(GateSence::changeBgMusic);
}

TEST_F(PoemListTest, BackKeyReturnsToTheGate) {
    openList(5);
    int before = effects();
    session().key(7);
    session().wait(0.2);
    EXPECT_EQ(session().screenName(), "Game51GateSence") << "only the back key";
    session().key(6);
    EXPECT_EQ(effects(), before + 1);
    ASSERT_TRUE(waitForScreen("GateSence"));
    EXPECT_EQ(GateSence::itemNo, 1) << "savedItemNo absent";
}

TEST_F(PoemListTest, TheGateOpensTheListAtTheStoredPoem) {
    startToMenu();
    // The scene is created but not shown: `itemNo` must already be 1 when the factory returns,
    // with nothing stored.
    auto firstUse = createModuleScene(kModuleRecitation);
    ASSERT_NE(firstUse, nullptr);
    EXPECT_EQ(Game51GateSence::itemNo, 1) << "itemId_game51 unset";
    settings().setIntegerForKey("itemId_game51", 30);
    platform().director().replaceScene(createModuleScene(kModuleRecitation));
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(Game51GateSence::itemNo, 30);
    EXPECT_LT(std::fabs(aboveCentre(30)), 1);
}

TEST_F(PoemListTest, AfterTrainingPoemThirtyTheListOpensWithItCentred) {
    openPoem(30);
    // Checked before leaving the trainer, which shows that opening the poem stores it, not the way
    // back.
    EXPECT_EQ(settings().getIntegerForKey("itemId_game51"), 30);
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_EQ(Game51GateSence::itemNo, 30);
    EXPECT_LT(std::fabs(aboveCentre(30)), 1);
    // And after a restart, through the gate.
    stop();
    // The app is started afresh, and the gate has to find the poem from what was stored before the
    // stop.
    startToMenu();
    platform().director().replaceScene(createModuleScene(kModuleRecitation));
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    EXPECT_LT(std::fabs(aboveCentre(30)), 1);
}

}  // namespace

namespace {

TEST_F(PoemListTest, LayoutStretchesWithTheWindow) {
    // This window has other proportions than the layout, so the two axes stretch differently:
    // 1.875 is 900 / 480 and 2 is 1600 / 800.
    start(fixtureDir(), kEpoch, 900, 1600);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    platform().director().replaceScene(Game51GateSence::createScene(1));
    ASSERT_TRUE(waitForScreen("Game51GateSence"));
    // Positions are percentages of the window, `k` is a scale on top of the stretch, and `z` is
    // the drawing order. The list background's 0.7 gives 1.3125 across and 1.4 up.
    struct Place {
        const char* picture;
        float x, y, k;
        int z;
    };
    const Place places[] = {
        {"game51_gatebg.png", 50, 50, 1, -1},
        {"btn_fallback.png", 10, 7, 1, 0},
        {"game51_gate_listbg.png", 50, 50, 0.7f, 0},
    };
    for (const Place& p : places) {
        SCOPED_TRACE(p.picture);
        auto found = all<Sprite>([&](Sprite& s) { return s.getPictureName() == p.picture; });
        ASSERT_EQ(found.size(), 1u);
        EXPECT_NEAR(found[0]->getPosition().x, 900 * p.x / 100, 0.01);
        EXPECT_NEAR(found[0]->getPosition().y, 1600 * p.y / 100, 0.01);
        EXPECT_FLOAT_EQ(found[0]->getScaleX(), 1.875f * p.k);
        EXPECT_FLOAT_EQ(found[0]->getScaleY(), 2 * p.k);
        EXPECT_EQ(found[0]->getLocalZOrder(), p.z);
    }
    ListView* view = list();
    EXPECT_NEAR(view->getPosition().x, 900 * 0.501, 0.01);
    EXPECT_NEAR(view->getPosition().y, 1600 * 0.487, 0.01);
    EXPECT_EQ(view->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // The content size is the one before scaling; stretched, the list covers 750 by 960.
    EXPECT_EQ(view->getContentSize(), Size(400, 480));
    EXPECT_FLOAT_EQ(view->getScaleX(), 1.875f);
    EXPECT_FLOAT_EQ(view->getScaleY(), 2);
    EXPECT_EQ(view->getItemsMargin(), 1);
    // The labels keep their own half size inside the stretched list.
    EXPECT_FLOAT_EQ(rowLabel(1, 0.05f)->getScaleX(), 0.5f);
}

}  // namespace
