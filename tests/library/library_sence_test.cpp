/*
 * Runs the library screen against a small SQLite file written for the test and reads the result
 * from the labels on screen. openLibrary copies the fixture's resources, lets a callback put the
 * library file beside them, and only then starts the app and taps through menu and gate. After
 * that, search fills one criterion and presses the button, while rows and shows read back what the
 * scene displays. Criteria stay in their boxes between searches, so the order of the steps within
 * a test matters.
 */
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/scene/label.h"
#include "support/app_fixture.h"

namespace {

using stage::Label;
using stage::Node;

// A library of four texts in the fixture's resources. It has no index: the
// plain query answers, as it does for any library whose index cannot be read.
void writeLibrary(const std::string& file) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The rows are chosen to be told apart: fame falls from 9 to 0, only text 1 names a curated
    // entry, only text 2 has a subtitle, and text 4 has form 0, which t_form does not list.
    // char(10) puts the line break into a body.
    const char* sql = R"(
CREATE TABLE t_dynasty (num INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO t_dynasty VALUES (1, '唐'), (2, '宋');
CREATE TABLE t_form (num INTEGER PRIMARY KEY, name TEXT NOT NULL);
INSERT INTO t_form VALUES (1, '五绝'), (2, '词');
CREATE TABLE t_text (id INTEGER PRIMARY KEY, title TEXT NOT NULL, subtitle TEXT NOT NULL,
  author TEXT NOT NULL, dynasty INTEGER NOT NULL, form INTEGER NOT NULL, body TEXT NOT NULL,
  title_t TEXT NOT NULL, subtitle_t TEXT NOT NULL, author_t TEXT NOT NULL, body_t TEXT NOT NULL,
  collections TEXT NOT NULL, fame INTEGER NOT NULL, curated TEXT NOT NULL,
  curated_id INTEGER NOT NULL);
INSERT INTO t_text VALUES
  (1, '静夜思', '', '李白', 1, 1, '床前明月光，疑是地上霜。' || char(10) || '举头望明月，低头思故乡。',
   '靜夜思', '', '李白', '牀前明月光，疑是地上霜。', '全唐诗', 9, 'anthology', 3),
  (2, '水调歌头', '明月几时有', '苏轼', 2, 2, '明月几时有？把酒问青天。' || char(10) || '不知天上宫阙。',
   '水調歌頭', '明月幾時有', '蘇軾', '明月幾時有？把酒問青天。', '宋词', 8, '', 0),
  (3, '月夜', '', '杜甫', 1, 1, '今夜鄜州月，闺中只独看。', '月夜', '', '杜甫', '今夜鄜州月，閨中只獨看。',
   '全唐诗', 7, '', 0),
  (4, '登楼', '', '杜甫', 1, 0, '花近高楼伤客心。', '登樓', '', '杜甫', '花近高樓傷客心。', '全唐诗', 0, '', 0);
)";
    char* error = nullptr;
    // EXPECT rather than ASSERT, because ASSERT would return here and skip the free and the close
    // below.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

class LibrarySenceTest : public AppFixture {
  protected:
    // The gate on its sixth card, and the card chosen.
    void openLibrary(void (*prepare)(const std::string& file)) {
        std::filesystem::copy(fixtureDir(), resources_.path(),
                              std::filesystem::copy_options::recursive);
        // A null callback leaves the resources without a library file.
        if (prepare)
            prepare(resources_.file("velmora_library.db"));
        start(resources_.path());
        // With the counter at 1 the menu shows no consent dialog, which would swallow the taps
        // below. Both values have to be stored before the menu comes up.
        settings().setIntegerForKey("appUseTime_new", 1);
        settings().setIntegerForKey("savedItemNo", 6);
        ASSERT_TRUE(waitForScreen("MenuSence"));
        session().tap(50, 15);
        ASSERT_TRUE(waitForScreen("GateSence"));
        session().tap(50, 45);
        ASSERT_TRUE(waitForScreen("LibrarySence"));
    }

    std::vector<std::string> labels() {
        std::vector<std::string> out;
        director().getRunningScene()->visit([&out](Node& n) {
            // Looks at the label's own visible flag only, not at those of its parents.
            if (auto* l = dynamic_cast<Label*>(&n); l && l->isVisible())
                out.push_back(l->getString());
        });
        return out;
    }
    bool shows(const std::string& text) {
        auto all = labels();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    // The result rows the list made, top first.
    std::vector<std::string> rows() {
        std::vector<std::string> out;
        for (const std::string& l : labels()) {
            // The separator is the only mark of a row, so any other label holding it counts too,
            // as the reader's author line would.
            if (l.find(" · ") != std::string::npos)
                out.push_back(l);
        }
        return out;
    }
    // The tags are 1 for the author, 2 for the title and 3 for the text. Erasing first removes up
    // to 20 old characters, so an empty text clears the criterion.
    void search(const std::string& tag, const std::string& text) {
        ASSERT_TRUE(session().focus(tag));
        session().erase(20);
        session().type(text);
        ASSERT_TRUE(session().tapNode("library_search_btn.png"));
        session().frame();
    }

    TempDir resources_;
};

TEST_F(LibrarySenceTest, AMissingOrDamagedLibraryIsOneLineAndTheGateStillOpens) {
    // The three fail at different points: SQLite opens lazily, so the damaged file is noticed at
    // the first read, while a file of zero bytes counts as a valid database that simply has no
    // tables.
    const std::pair<const char*, void (*)(const std::string&)> cases[] = {
        {"missing", nullptr},
        {"damaged", [](const std::string& file) { std::ofstream(file) << "not a database"; }},
        {"empty", [](const std::string& file) { std::ofstream{file}; }},
    };
    for (const auto& [what, prepare] : cases) {
        SCOPED_TRACE(what);
        // Without this the copy in openLibrary would stop at files that already exist, and the
        // library of the previous case would still be there.
        std::filesystem::remove_all(resources_.path());
        std::filesystem::create_directories(resources_.path());
        openLibrary(prepare);
        EXPECT_TRUE(shows("诗库未能打开"));
        EXPECT_TRUE(rows().empty());
        // Searching without a library must keep the message and not turn it into a count of
        // results.
        ASSERT_TRUE(session().tapNode("library_search_btn.png"));
        EXPECT_TRUE(shows("诗库未能打开"));
        session().key(6);
        EXPECT_TRUE(waitForScreen("GateSence"));
        stop();
    }
}

TEST_F(LibrarySenceTest, CriteriaCombineAndRankFamousFirst) {
    openLibrary(writeLibrary);
    EXPECT_TRUE(shows("共 4 首"));
    EXPECT_EQ(rows().front(), "静夜思 · 李白 · 床前明月光，疑是地上霜。");
    // A run of the text shows the line that holds it.
    search("3", "望明");
    // The body's first line lacks the run 望明, so the row shows the second line with the find
    // marked.
    EXPECT_EQ(rows(), (std::vector<std::string>{"静夜思 · 李白 · 举头「望明」月，低头思故乡。"}));
    search("3", "明月");
    EXPECT_EQ(rows(), (std::vector<std::string>{"静夜思 · 李白 · 床前「明月」光，疑是地上霜。",
                                                "水调歌头 · 苏轼 · 「明月」几时有？把酒问青天。"}));
    // Criteria combine, so the text has to be emptied before the author is tried alone; 杜甫 then
    // finds texts 3 and 4.
    search("3", "");
    search("1", "杜甫");
    EXPECT_TRUE(shows("共 2 首"));
    // The form choice: any, then 五绝.
    session().tap(50, 67);
    ASSERT_TRUE(session().tapNode("library_search_btn.png"));
    // Text 4 drops out here, since its form is 0.
    EXPECT_EQ(rows(), (std::vector<std::string>{"月夜 · 杜甫 · 今夜鄜州月，闺中只独看。"}));
    search("1", "");
    search("2", "几时");  // the subtitle is part of the title
    EXPECT_EQ(rows().size(), 0u) << "五绝 still chosen";
    // The second tap moves the choice on from 五绝 to 词, which is the form of text 2, so the title
    // search still in its box now finds it.
    session().tap(50, 67);  // 词
    ASSERT_TRUE(session().tapNode("library_search_btn.png"));
    EXPECT_EQ(rows().size(), 1u);
}

TEST_F(LibrarySenceTest, ACorpusTextOpensInTheLibrarysReaderAndOursInTheirs) {
    openLibrary(writeLibrary);
    ASSERT_TRUE(session().tapNode("水调歌头 · 苏轼 · 明月几时有？把酒问青天。"));
    ASSERT_TRUE(waitForScreen("LibraryReaderSence"));
    EXPECT_TRUE(shows("水调歌头"));
    EXPECT_TRUE(shows("明月几时有"));
    EXPECT_TRUE(shows("苏轼 · 宋"));
    EXPECT_TRUE(shows("明月几时有？把酒问青天。\n不知天上宫阙。"));
    // The switch changes to the columns ending in _t. The dynasty has one name only and reads the
    // same in both.
    ASSERT_TRUE(session().tapNode("繁"));
    EXPECT_TRUE(shows("水調歌頭"));
    EXPECT_TRUE(shows("明月幾時有？把酒問青天。"));
    EXPECT_TRUE(shows("蘇軾 · 宋"));
    ASSERT_TRUE(session().tapNode("简"));
    EXPECT_TRUE(shows("水调歌头"));
    session().key(6);
    ASSERT_TRUE(waitForScreen("LibrarySence"));
    // This row has a curated entry, so it leads to a different screen from the row above. The list
    // is still there after going back, without a new search.
    ASSERT_TRUE(session().tapNode("静夜思 · 李白 · 床前明月光，疑是地上霜。"));
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
}

}  // namespace
