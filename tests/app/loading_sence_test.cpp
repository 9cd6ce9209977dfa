#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/database_copy.h"
#include "app/loading_sence.h"
#include "platform/scene/label.h"
#include "platform/system/settings_store.h"
#include "support/app_fixture.h"
#include "support/platform_fixture.h"

namespace fs = std::filesystem;
using namespace stage;

namespace {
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
    EXPECT_EQ(labelTexts(loading).back(), "1%");
    std::vector<std::string> shown;
    for (int i = 2; i <= 60; ++i) {
        loading->loadingCallBack(nullptr);
        shown.push_back(labelTexts(loading).back());
    }
    EXPECT_EQ(shown.front(), "3%");  // 2 of 60 = 3.33
    EXPECT_EQ(shown[28], "50%");     // 30 of 60
    EXPECT_EQ(shown[57], "98%");     // 59 of 60 = 98.33
    EXPECT_EQ(shown.back(), "100%");
    DatabaseCopy::waitUntilFinished();
}

class LoadingFlowTest : public AppFixture {};

TEST_F(LoadingFlowTest, AMissingPictureStillCountsAndTheMenuFollows) {
    TempDir resources;
    fs::copy(fixtureDir(), resources.path(), fs::copy_options::recursive);
    fs::remove(resources.file("fog_3.png"));
    start(resources.path());
    EXPECT_TRUE(waitForScreen("MenuSence", 1));
}

TEST_F(LoadingFlowTest, BackgroundDuringLoadingDelaysTheMenuUntilForeground) {
    AppSession& s = start();
    s.background();
    s.wait(3);
    EXPECT_EQ(s.screenName(), "LoadingSence");
    s.foreground();
    EXPECT_TRUE(waitForScreen("MenuSence", 1));
}

TEST_F(LoadingFlowTest, ACorruptSettingsFileIsSetAsideAndTheAppStillStarts) {
    { std::ofstream(data().file("settings.xml")) << "<settings><int key='x'>"; }
    startToMenu();
    EXPECT_TRUE(fs::exists(data().file("settings.xml.corrupt")));
    session().platform().settings().setIntegerForKey("savedItemNo", 3);
    stop();
    start();
    EXPECT_EQ(session().platform().settings().getIntegerForKey("savedItemNo", 1), 3);
}

TEST_F(LoadingFlowTest, ALeftoverPartialCopyIsNotTakenForTheDatabase) {
    // A copy killed half-way leaves only a temporary name behind.
    { std::ofstream(data().file("velmora_v3.db.tmp.1.0")) << "SQLite format 3"; }
    startToMenu();
    DatabaseCopy::waitUntilFinished();
    EXPECT_EQ(fs::file_size(data().file("velmora_v3.db")),
              fs::file_size(fixtureDir() + "/velmora_v3.db"));
}
