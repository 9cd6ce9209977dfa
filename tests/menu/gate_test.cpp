/*
 * Plays the module list screen through taps, drags and keys, and checks which module is centred,
 * what is stored under "savedItemNo" and which screen opens next. The usual path is openGate(): a
 * quiet menu, an optional preset, then the start button. Centring is judged from node positions in
 * the window, and the sound effect by comparing effects() before and after an action. Stored
 * settings outlive stop(), which the restart test relies on, so the order of starts within a test
 * matters.
 */
#include <cmath>
#include <filesystem>
#include <functional>

#include <gtest/gtest.h>

#include "driver/node_query.h"
#include "menu/gate_modules.h"
#include "menu/gate_sence.h"
#include "menu/menu_fixture.h"
#include "platform/system/file_utils.h"

using namespace stage;

TEST(GatePageTest, LevelMapPageFollowsTheHighestLevelWon) {
    struct Case {
        int finished, page;
    };
    // The values sit on both sides of each page change. Up to 104 they agree with finished / 35 +
    // 1, so 34 gives 1, 35 gives 2 and 70 gives 3; 105 would give 4 but stays on 3, the last page.
    const Case cases[] = {{0, 1},  {1, 1},  {34, 1},  {35, 2}, {36, 2},
                          {69, 2}, {70, 3}, {104, 3}, {105, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(levelMapPageFor(c.finished), c.page) << "finished " << c.finished;
    }
}

// Gate tests count modules from 1, as "savedItemNo" does, but list items from 0, so module 4 is
// item 3.
class GateTest : public MenuFixture {
  protected:
    // From a quiet menu with "savedItemNo" preset (0: absent), through the start button.
    void openGate(int savedItemNo) {
        // The preset goes in once the menu is up and before the tap that opens the gate. With 0
        // nothing is written, so a value kept from an earlier start in the same test stays in
        // force.
        startToQuietMenu();
        if (savedItemNo > 0) {
            settings().setIntegerForKey("savedItemNo", savedItemNo);
        }
        session().tap(50, 15);
        // A failed ASSERT leaves this helper only; the calling test carries on after it.
        ASSERT_TRUE(waitForScreen("GateSence"));
    }
    GateSence* gate() { return screen<GateSence>(); }
    ListView* list() { return gate()->moduleList(); }

    // How far item i's centre lies from the list's centre, in window pixels.
    float offCentre(int i) {
        return std::fabs(node_query::centre(*list()->getItem(i)).x - node_query::centre(*list()).x);
    }
    // The item nearest the list's centre, 0-based.
    int centredItem() {
        int best = 0;
        for (int i = 1; i < int(list()->itemCount()); ++i) {
            // The strict comparison keeps the lower index on a tie, and a list with no items gives
            // 0.
            if (offCentre(i) < offCentre(best)) {
                best = i;
            }
        }
        return best;
    }
};

TEST_F(GateTest, ListShowsTheSixModulesCentredOnTheStoredOne) {
    // 0 has to come first: it writes nothing, and after any other value the setting would no
    // longer be absent.
    for (int stored : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(stored);
        openGate(stored);
        ASSERT_EQ(list()->itemCount(), 6u);
        EXPECT_EQ(list()->getDirection(), ScrollView::Direction::Horizontal);
        EXPECT_TRUE(list()->isBounceEnabled());
        EXPECT_EQ(centredItem(), stored == 0 ? 0 : stored - 1);
        // The end items cannot come to the middle: the list rests at that end.
        if (stored >= 2 && stored <= 5) {
            EXPECT_LT(offCentre(stored - 1), 1);
        }
        // The centred picture is the module's own.
        int n = centredItem() + 1;
        EXPECT_TRUE(session().findTouchableNode("gatebg_" + std::to_string(n) + ".png"));
        stop();
    }
}

TEST_F(GateTest, LiftingOnAModuleStoresItAndTheMenuBringsItBackAfterARestart) {
    openGate(4);
    int before = effects();
    // The tap lands in the middle of the window, where openGate(4) has brought module 4.
    session().tap(50, 45);
    EXPECT_EQ(settings().getIntegerForKey("savedItemNo", -1), 4);
    EXPECT_EQ(effects(), before + 1);
    // Module 4 is the recitation trainer's list.
    EXPECT_TRUE(waitForScreen("Game51GateSence"));

    stop();
    // Passing 0 leaves the setting alone, so the 4 expected below can only come from what the
    // previous run kept.
    openGate(0);
    EXPECT_EQ(GateSence::itemNo, 4);
    EXPECT_EQ(centredItem(), 3);
}

TEST_F(GateTest, TouchingWithoutLiftingOrSwipingChoosesNothing) {
    openGate(3);
    int before = effects();
    session().down(50, 45);
    EXPECT_EQ(effects(), before) << "a selection starts on the touch, it is chosen on the lift";
    // Drag across to the left and lift on another item.
    for (float x = 48; x >= 20; x -= 4) {
        // The finger travels from 48 to 20 percent in eight moves of 4, so the list sees a drag
        // and not a jump.
        session().move(x, 45);
    }
    session().up(20, 45);
    // A second of running gives a screen change begun by mistake the time to show up in the checks
    // below.
    session().wait(1);
    EXPECT_EQ(effects(), before);
    EXPECT_EQ(settings().getIntegerForKey("savedItemNo", -1), 3);
    EXPECT_EQ(session().screenName(), "GateSence");
}

TEST_F(GateTest, BackButtonActsOnTheLiftAndTheBackKeyLikewise) {
    openGate(2);
    int before = effects();
    session().down(10, 7);
    session().wait(0.2);
    EXPECT_EQ(session().screenName(), "GateSence") << "nothing happens on the touch itself";
    EXPECT_EQ(effects(), before);
    session().up(10, 7);
    EXPECT_EQ(effects(), before + 1);
    EXPECT_EQ(session().platform().director().transitionKind(), TransitionKind::Fade);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    // A new menu: the title falls again from above the window.
    EXPECT_GT(menu()->getChildByTag(5)->getPositionY(), 800);

    session().tap(50, 15);
    ASSERT_TRUE(waitForScreen("GateSence"));
    before = effects();
    session().key(6);
    EXPECT_EQ(effects(), before + 1);
    ASSERT_TRUE(waitForScreen("MenuSence"));
    EXPECT_FALSE(session().ended());
}

TEST_F(GateTest, MusicStartsOnlyWhenAsked) {
    openGate(1);
    auto gatePlays = [&] {
        int n = 0;
        for (const auto& e : session().platform().audioLog().entries()) {
            // The comparison adds 1 for a matching entry and 0 otherwise. The log keeps earlier
            // entries, so an unchanged count means no new start of the music.
            n += e.channel == "music" && e.op == "play" && e.file == "bgmusic_gate.mp3";
        }
        return n;
    };
    EXPECT_EQ(gatePlays(), 1);
    session().platform().director().replaceScene(GateSence::createScene(2, false));
    session().frame();
    ASSERT_TRUE(waitForScreen("GateSence"));
    EXPECT_EQ(gatePlays(), 1);
    // Module 1 was the stored one; item 1 in the centre shows that the number given to createScene
    // decides.
    EXPECT_EQ(centredItem(), 1);
}

// A module picture missing or damaged: its item keeps the design size, so
// the other modules stay in their places and open.
TEST_F(GateTest, AModuleWithoutItsPictureLeavesTheOthersOpenable) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const Case cases[] = {
        {"missing", [](const std::string& p) { std::filesystem::remove(p); }},
        {"damaged",
         [](const std::string& p) { EXPECT_TRUE(stage::FileUtils::writeFile(p, "not a png")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damage is done to a copy, so the shared fixture folder stays whole for the other
        // tests. The copy must outlive the session that reads from it, hence stop() before the end
        // of the loop body.
        TempDir resources;
        std::filesystem::copy(fixtureDir(), resources.path(),
                              std::filesystem::copy_options::recursive);
        // The first picture is hit while module 2 is the stored one: if item 1 lost its width, the
        // items after it would shift.
        c.damage(resources.file("gatebg_1.png"));
        start(resources.path());
        // A counter of 1 keeps the consent dialog from covering the start button.
        settings().setIntegerForKey("appUseTime_new", 1);
        settings().setIntegerForKey("savedItemNo", 2);
        ASSERT_TRUE(waitForScreen("MenuSence"));
        session().tap(50, 15);
        ASSERT_TRUE(waitForScreen("GateSence"));
        // Every item as wide as the design's, one margin apart.
        for (int i = 0; i + 1 < 5; ++i) {
            Widget* a = list()->getItem(i);
            Widget* b = list()->getItem(i + 1);
            ASSERT_TRUE(a && b) << i;
            // Neighbours are 277 pixels apart: 360 * 0.7 = 252 for the item's width and 25 for the
            // margin.
            EXPECT_NEAR(b->getPositionX() - a->getPositionX(), 360 * 0.7f + 25, 0.01f) << i;
        }
        EXPECT_LT(offCentre(1), 1);
        session().tap(50, 45);
        EXPECT_TRUE(waitForScreen("Game401GateSence")) << "module 2 opens";
        stop();
    }
}
