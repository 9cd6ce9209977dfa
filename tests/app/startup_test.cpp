/*
 * Starts the whole app without a display and checks what a start leaves in the data folder, what
 * it prints to stderr, and which screen it reaches. The fixture owns the session and the data
 * folder, so a test can stop the app, change files in that folder, and start again on the result.
 * Tests that alter the packaged resources do so in a temporary copy. Where output matters, stderr
 * is captured before the start and read after DatabaseCopy::wait(), so that lines printed while
 * copying are counted too.
 */
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include "app/loading_sence.h"
#include "data/database_copy.h"

#include <algorithm>
#include <functional>

#include "app/database_check.h"
#include "platform/backend/headless/headless_backend.h"
#include "platform/system/file_utils.h"
#include "support/app_fixture.h"

namespace fs = std::filesystem;

class StartupTest : public AppFixture {};

TEST_F(StartupTest, LoadingHandsOverToTheMenuAfterAllCompletions) {
    AppSession& s = start();
    EXPECT_EQ(s.screenName(), "LoadingSence");
    ASSERT_TRUE(waitForScreen("MenuSence"));
    // Reaching the menu is not taken as proof that the copies are finished, so the files are
    // looked for after this wait.
    DatabaseCopy::wait();
    EXPECT_TRUE(fs::exists(data().file("velmora_v3.db")));
    EXPECT_TRUE(fs::exists(data().file("gushici.db")));
}

namespace {

bool execSql(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    // The statement runs only if the open succeeded. SQLite normally hands back a handle even when
    // opening fails, so the close below is reached on both paths; closing a null handle does
    // nothing.
    bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// An unreadable file yields a marker text instead of failing, so comparing it with a real
// database's bytes simply comes out unequal.
std::string bytesOf(const std::string& path) {
    return stage::FileUtils::readFile(path).value_or("<unreadable>");
}

}  // namespace

TEST_F(StartupTest, SecondStartKeepsTheCopiedDatabases) {
    startToMenu();
    stop();
    // A changed but readable copy must survive: nothing is copied over it.
    ASSERT_TRUE(execSql(data().file("velmora_v3.db"), "UPDATE t_kind SET D_KIND = 'mine'"));
    const std::string changed = bytesOf(data().file("velmora_v3.db"));
    // With one copy kept and the other missing, this start has to decide for each file separately:
    // it makes this one anew and leaves the changed one alone.
    fs::remove(data().file("gushici.db"));
    testing::internal::CaptureStderr();
    startToMenu();
    DatabaseCopy::wait();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bytesOf(data().file("velmora_v3.db")), changed);
    EXPECT_TRUE(fs::exists(data().file("gushici.db")));
}

TEST_F(StartupTest, ADamagedCopyIsReplacedFromTheResourcesWithOneLine) {
    const std::string packaged = bytesOf(fixtureDir() + "/velmora_v3.db");
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
    };
    const std::vector<Case> cases = {
        {"truncated",
         [&](const std::string& p) {
             EXPECT_TRUE(stage::FileUtils::writeFile(p, packaged.substr(0, packaged.size() / 2)));
         }},
        // Its last page short: the tables still open, their ends read as zeros.
        {"a few bytes short",
         [&](const std::string& p) {
             EXPECT_TRUE(stage::FileUtils::writeFile(p, packaged.substr(0, packaged.size() - 100)));
         }},
        {"a whole page short",
         [&](const std::string& p) {
             // The SQLite header holds the page size at offset 16 as two bytes, high byte first:
             // 0x10 0x00 gives 16 << 8 | 0 = 4096. The uint8_t casts keep a byte above 0x7F from
             // being sign-extended.
             size_t page = size_t(uint8_t(packaged[16])) << 8 | uint8_t(packaged[17]);
             EXPECT_TRUE(
                 stage::FileUtils::writeFile(p, packaged.substr(0, packaged.size() - page)));
         }},
        {"garbage",
         [](const std::string& p) { EXPECT_TRUE(stage::FileUtils::writeFile(p, "mine")); }},
        {"zero length",
         [](const std::string& p) { EXPECT_TRUE(stage::FileUtils::writeFile(p, "")); }},
        {"a directory", [](const std::string& p) { fs::create_directories(p + "/inside"); }},
        {"no such table", [](const std::string& p) { execSql(p, "DROP TABLE t_shi"); }},
    };
    // Gives the first case a running app to stop and a full data folder to damage; later cases
    // inherit both from the restart that ends the loop body.
    startToMenu();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        stop();
        const std::string path = data().file("velmora_v3.db");
        // Dropping a table needs the existing copy, so that case keeps it. The others build their
        // damage from nothing, and the directory case could not create its folders where a file
        // still stands.
        if (std::string(c.what) != "no such table") {
            fs::remove(path);
        }
        c.damage(path);
        // Proves the damage took effect before the restart is judged. It also covers the dropped
        // table, whose execSql result is ignored.
        ASSERT_FALSE(isUsableDatabase(path, {"t_kind", "t_shi"}));
        testing::internal::CaptureStderr();
        startToMenu();
        DatabaseCopy::wait();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("velmora_v3.db' was damaged"), std::string::npos) << err;
        EXPECT_EQ(bytesOf(path), packaged);
        // Repaired: the next start says nothing.
        stop();
        testing::internal::CaptureStderr();
        startToMenu();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    // The damaged item is set aside under a new name with its contents, not deleted. The
    // dropped-table case runs after the directory case, so the folder has also outlasted a further
    // repair.
    EXPECT_TRUE(fs::is_directory(data().file("velmora_v3.db.corrupt/inside")));
}

TEST_F(StartupTest, ADamagedPackagedDatabaseIsNotCopied) {
    TempDir resources;
    fs::copy(fixtureDir(), resources.path(), fs::copy_options::recursive);
    EXPECT_TRUE(stage::FileUtils::writeFile(resources.file("gushici.db"), "not a database"));
    testing::internal::CaptureStderr();
    startToMenu(resources.path());
    DatabaseCopy::wait();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("gushici.db' is damaged"), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(data().file("gushici.db")));
    EXPECT_TRUE(fs::exists(data().file("velmora_v3.db")));
}

TEST_F(StartupTest, TemporaryFilesOfAKilledRunAreGoneAfterTheNextStart) {
    // Yields a process id that belonged to a real process which has ended. The waitpid matters:
    // until the child is reaped, its id still names a process.
    pid_t child = ::fork();
    // The child leaves through _exit, which skips the exit handlers and stdio buffers it inherited
    // from the test process.
    if (child == 0) {
        ::_exit(0);
    }
    ::waitpid(child, nullptr, 0);
    // For a child with id 4321 the name is velmora_v3.db.tmp.4321.1.
    const std::string leftover = data().file("velmora_v3.db.tmp." + std::to_string(child) + ".1");
    EXPECT_TRUE(stage::FileUtils::writeFile(leftover, std::string(4096, 'x')));
    startToMenu();
    // Checked without waiting for the copies: the leftover must be gone by the time the menu
    // shows.
    EXPECT_FALSE(fs::exists(leftover));
}

TEST_F(StartupTest, AnUnwritableDataFolderIsSaidOnceAndTheAppStillRuns) {
    testing::internal::CaptureStderr();
    auto backend = std::make_unique<stage::HeadlessBackend>(stage::Size(480, 800));
    {
        // The session is built by hand because its data folder is /proc/, where creating a file
        // fails even for root. The inner scope destroys it before the capture is read, so output
        // from its shutdown counts towards the single line as well.
        AppSession s(std::move(backend), stage::PlatformOptions{fixtureDir(), "/proc/", kEpoch});
        s.boot();
        s.wait(2);
        EXPECT_EQ(s.screenName(), "MenuSence");
        // Input after the failed write must neither stop the app nor add a second line.
        s.tap(50, 50);
        s.wait(0.5);
    }
    DatabaseCopy::wait();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("cannot write in the data folder '/proc/'"), std::string::npos) << err;
}

TEST_F(StartupTest, WithoutItsTextsTheAppSaysSoOnceAndConsentStillWorks) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> damage;
        const char* said;
    };
    const std::vector<Case> cases = {
        {"missing", [](const std::string& p) { fs::remove(p); }, "is missing"},
        {"not a property list",
         [](const std::string& p) {
             EXPECT_TRUE(stage::FileUtils::writeFile(p, "<plist><dict><key>"));
         },
         "is not a readable property list"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir resources;
        fs::copy(fixtureDir(), resources.path(), fs::copy_options::recursive);
        const std::string plist = resources.file("strings.plist");
        c.damage(plist);
        testing::internal::CaptureStderr();
        AppSession& s = start(resources.path());
        ASSERT_TRUE(waitForScreen("MenuSence"));
        DatabaseCopy::wait();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find("'" + plist + "' " + c.said), std::string::npos) << err;
        // The first start's question shows its buttons, and they answer it.
        ASSERT_TRUE(s.tapNode("yszc_btn_cancel.png"));
        ASSERT_TRUE(s.tapNode("yszc_btn_second_ok.png"));
        EXPECT_EQ(s.findTouchableNode("yszc_btn_second_ok.png"), nullptr);
        EXPECT_EQ(settings().getIntegerForKey("appUseTime_new", -1), 1);
        s.tap(50, 15);
        EXPECT_TRUE(waitForScreen("GateSence"));
        // The next case must be a first start again, with the question shown and the databases
        // copied, so the app is stopped and its data folder emptied. The folder itself is
        // recreated for the next session.
        stop();
        fs::remove_all(data().path());
        fs::create_directories(data().path());
    }
}

TEST_F(StartupTest, AMissingPackagedDatabaseIsSaidOnFirstStart) {
    TempDir resources;
    fs::copy(fixtureDir(), resources.path(), fs::copy_options::recursive);
    fs::remove(resources.file("gushici.db"));
    testing::internal::CaptureStderr();
    startToMenu(resources.path());
    DatabaseCopy::wait();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    // The path named is the one in the resources, where the file is missing, not the copy's place
    // in the data folder. The other database is still copied.
    EXPECT_NE(err.find("'" + resources.file("gushici.db") + "' is missing"), std::string::npos)
        << err;
    EXPECT_TRUE(fs::exists(data().file("velmora_v3.db")));
}
