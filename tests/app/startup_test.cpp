#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "app/database_copy.h"
#include "app/loading_sence.h"
#include "support/app_fixture.h"

namespace fs = std::filesystem;

class StartupTest : public AppFixture {};

TEST_F(StartupTest, LoadingHandsOverToTheMenuAfterAllCompletions) {
    AppSession& s = start();
    EXPECT_EQ(s.screenName(), "LoadingSence");
    ASSERT_TRUE(waitForScreen("MenuSence"));
    DatabaseCopy::waitUntilFinished();
    EXPECT_TRUE(fs::exists(data().file("velmora_v3.db")));
    EXPECT_TRUE(fs::exists(data().file("gushici.db")));
}

TEST_F(StartupTest, SecondStartKeepsTheCopiedDatabases) {
    startToMenu();
    stop();
    // A changed copy must survive: nothing is copied over an existing file.
    { std::ofstream(data().file("velmora_v3.db"), std::ios::trunc) << "mine"; }
    fs::remove(data().file("gushici.db"));
    startToMenu();
    DatabaseCopy::waitUntilFinished();
    std::ifstream in(data().file("velmora_v3.db"));
    std::string content((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(content, "mine");
    EXPECT_TRUE(fs::exists(data().file("gushici.db")));
}
