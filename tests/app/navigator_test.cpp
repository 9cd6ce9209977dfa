/*
 * Checks the table that turns a Route into a scene: the session installs it at start and takes it
 * away at stop, and a screen's move goes through whichever table is installed at that moment.
 */
#include "app/navigator.h"

#include <vector>

#include <gtest/gtest.h>

#include "app/back_to_gate.h"
#include "routes/screen_routes.h"
#include "support/app_fixture.h"

namespace {

// A table of the test's own: every route gives a bare scene, and each ask is kept.
class RecordingNavigator : public Navigator {
  public:
    struct Ask {
        Route route;
        int arg;
        bool flag;
    };
    std::shared_ptr<stage::Scene> sceneFor(Route route, int arg, bool flag) override {
        asked.push_back({route, arg, flag});
        auto scene = stage::Scene::create();
        // The caller gets the ownership; this bare pointer is kept just to compare with the
        // running scene.
        made = scene.get();
        return scene;
    }
    std::vector<Ask> asked;
    stage::Scene* made = nullptr;
};

class NavigatorTest : public AppFixture {};

TEST_F(NavigatorTest, TheSessionInstallsTheAppsTableAndTakesItAway) {
    start();
    EXPECT_EQ(installedNavigator(), &ScreenRoutes::table());
    ASSERT_TRUE(waitForScreen("MenuSence"));
    stop();
    EXPECT_EQ(installedNavigator(), nullptr);
    EXPECT_EQ(sceneFor(Route::Menu), nullptr);
}

TEST_F(NavigatorTest, AScreenMovesThroughATableATestInstalls) {
    startToMenu();
    settings().setIntegerForKey("savedItemNo", 3);
    RecordingNavigator table;
    installNavigator(&table);
    backToGate(stage::TransitionKind::Fade);
    ASSERT_EQ(table.asked.size(), 1u);
    EXPECT_EQ(table.asked[0].route, Route::Gate);
    EXPECT_EQ(table.asked[0].arg, 3);
    EXPECT_TRUE(table.asked[0].flag);
    // Lets the fade finish, after which the new scene is the running one.
    session().wait(1.5);
    EXPECT_EQ(director().getRunningScene(), table.made);
    // The recording table is a local, so the app's own must be back before it goes out of scope.
    installNavigator(&ScreenRoutes::table());
}

TEST_F(NavigatorTest, EveryRouteOfTheAppsTableBuildsAScreen) {
    startToMenu();
    // Counts through the enum, so Loading must stay the first route and Review the last, without
    // gaps between them.
    for (int r = int(Route::Loading); r <= int(Route::Review); ++r) {
        EXPECT_NE(ScreenRoutes::table().sceneFor(Route(r), 1, false), nullptr) << "route " << r;
    }
}

}  // namespace
