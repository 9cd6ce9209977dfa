/*
 * Checks the start-up screen alone, with texture completions fed to it by hand, and then inside a
 * whole app session that goes on to the menu. Completions raise a count out of 60 that the percent
 * label shows, and the menu follows when loading is over. The session tests disturb one thing at a
 * time: a picture, the app's foreground state, the settings file or the database copy. Tests wait
 * for the database copy where it could outlast them or where they read its result.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/loading_sence.h"
#include "data/database_copy.h"
#include "platform/media/texture_cache.h"
#include "platform/scene/label.h"
#include "platform/scene/sprite.h"
#include "platform/system/settings_store.h"
#include "support/app_fixture.h"
#include "support/platform_fixture.h"

namespace fs = std::filesystem;
using namespace stage;

namespace {
// Texts come in visiting order. The percent label is the last one on the loading screen, which is
// why the tests read it with back().
std::vector<std::string> labelTexts(Node* root) {
    std::vector<std::string> out;
    root->visit([&](Node& n) {
        if (auto* l = dynamic_cast<Label*>(&n)) {
            out.push_back(l->getString());
        }
    });
    return out;
}
}  // namespace

// The screen on its own, fed its completions by hand.
class LoadingProgressTest : public PlatformFixture {};

TEST_F(LoadingProgressTest, ProgressStepsByTruncatedPercentUpToOneHundred) {
    platform().director().stopAnimation();  // hold the real completions back
    auto scene = LoadingSence::createScene();
    auto* loading = dynamic_cast<LoadingSence*>(scene->getChildren().at(0).get());
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->total(), 60);
    // "menubg.png" is cached by the build step, so it completed at once.
    EXPECT_EQ(loading->loadedCount(), 1);
    // 1 of 60 is 1.67, cut down to 1 and not rounded to 2.
    EXPECT_EQ(labelTexts(loading).back(), "1%");
    std::vector<std::string> shown;
    // Here i is the loaded count after the call, so shown[k] belongs to count k + 2: shown[28] is
    // 30 loaded and shown[57] is 59.
    for (int i = 2; i <= 60; ++i) {
        loading->loadingCallBack(nullptr);
        shown.push_back(labelTexts(loading).back());
    }
    EXPECT_EQ(shown.front(), "3%");  // 2 of 60 = 3.33
    EXPECT_EQ(shown[28], "50%");     // 30 of 60
    EXPECT_EQ(shown[57], "98%");     // 59 of 60 = 98.33
    EXPECT_EQ(shown.back(), "100%");
    // Waits the database copy out, so that it is not still writing when the fixture is torn down.
    DatabaseCopy::wait();
}

TEST_F(LoadingProgressTest, AScreenGoneBeforeItsPicturesArriveIsNotCalledBack) {
    { auto dropped = LoadingSence::createScene(); }  // its preloads still in flight
    // The loads finish first and the frames then give their completions a turn, with the screen
    // already destroyed. A completion that still reached for it would run here.
    platform().textures().waitForPendingLoads();
    frames(2);
    EXPECT_NE(platform().textures().getTextureForKey("fog_1.png"), nullptr)
        << "the pictures themselves still arrive";
    DatabaseCopy::wait();
}

class LoadingFlowTest : public AppFixture {};

TEST_F(LoadingFlowTest, AMissingPictureStillCountsAndTheMenuFollows) {
    // Works on a copy of the fixture folder, since removing the picture from the folder itself
    // would break the other tests.
    TempDir resources;
    fs::copy(fixtureDir(), resources.path(), fs::copy_options::recursive);
    fs::remove(resources.file("fog_3.png"));
    start(resources.path());
    EXPECT_TRUE(waitForScreen("MenuSence", 1));
}

TEST_F(LoadingFlowTest, BackgroundDuringLoadingDelaysTheMenuUntilForeground) {
    AppSession& s = start();
    s.background();
    // Longer than loading takes in the other session tests, so the screen is still here because
    // the app is in the background.
    s.wait(3);
    EXPECT_EQ(s.screenName(), "LoadingSence");
    s.foreground();
    EXPECT_TRUE(waitForScreen("MenuSence", 1));
}

TEST_F(LoadingFlowTest, ACorruptSettingsFileIsSetAsideAndTheAppStillStarts) {
    { std::ofstream(data().file("settings.xml")) << "<settings><int key='x'>"; }
    startToMenu();
    EXPECT_TRUE(fs::exists(data().file("settings.xml.corrupt")));
    // The store must also work again after the bad file was moved away: the value has to survive a
    // restart. The default of 1 below differs from 3, so a lost value would show.
    session().platform().settings().setIntegerForKey("savedItemNo", 3);
    stop();
    start();
    EXPECT_EQ(session().platform().settings().getIntegerForKey("savedItemNo", 1), 3);
}

TEST_F(LoadingFlowTest, ALeftoverPartialCopyIsNotTakenForTheDatabase) {
    // A copy killed half-way leaves only a temporary name behind.
    { std::ofstream(data().file("velmora_v3.db.tmp.1.0")) << "SQLite format 3"; }
    startToMenu();
    DatabaseCopy::wait();
    // The leftover holds just 15 bytes, so equal sizes mean that the whole database was copied in
    // spite of it.
    EXPECT_EQ(fs::file_size(data().file("velmora_v3.db")),
              fs::file_size(fixtureDir() + "/velmora_v3.db"));
}

TEST_F(LoadingFlowTest, LabelsAndBackgroundSitExactlyWhereTheDesignPutsThem) {
    struct Case {
        const char* what;  // picture or text
        float x, y;
        int z;
    };
    // 480 x 800: 50 % / 55 % / 48 % land on whole pixels.
    const Case cases[] = {
        {"menubg.png", 240, 400, -1},
        {"正在加载", 240, 440, 0},
        {"1%", 240, 384, 0},
    };
    AppSession& s = start();
    Node* screen = s.platform().director().getRunningScene()->getChildren().at(0).get();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* found = nullptr;
        // A text is matched against labels and a picture name against sprites, so one table serves
        // both. The visit goes on after a match, and the last match is kept.
        screen->visit([&](Node& n) {
            auto* l = dynamic_cast<Label*>(&n);
            auto* sp = dynamic_cast<Sprite*>(&n);
            if ((l && l->getString() == c.what) || (sp && sp->getPictureName() == c.what)) {
                found = &n;
            }
        });
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(found->getPositionX(), c.x);
        EXPECT_EQ(found->getPositionY(), c.y);
        EXPECT_EQ(found->getScaleX(), 1);
        EXPECT_EQ(found->getScaleY(), 1);
        EXPECT_EQ(found->getLocalZOrder(), c.z);
        if (auto* l = dynamic_cast<Label*>(found)) {
            EXPECT_EQ(l->getFontName(), "Arial");
            EXPECT_FALSE(l->isFontFile());
            EXPECT_EQ(l->getFontSize(), 30);
            EXPECT_EQ(l->getColor(), Color3B(255, 255, 255));
        }
    }
    // The session's dump must report the same place as the node. The search string fixes the order
    // of the fields as well as their values.
    EXPECT_NE(
        s.dump().find("\"text\":\"1%\",\"visible\":true,\"onscreen\":true,\"x\":240,\"y\":384,"),
        std::string::npos);
}
