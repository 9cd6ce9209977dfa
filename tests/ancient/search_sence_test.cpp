/*
 * Runs the ancient-poem search through the booted app: criteria are typed, buttons, items and keys
 * touched, and the list, count, stored settings, clips and effects read back. Criteria and the
 * chosen position live in the settings, and a new search screen builds its list from them, so
 * tests change a setting or type a search and then look at the screen that follows. Since the old
 * and new search screens share one name, a frame must run before waiting for the new one. Stored
 * positions count from 1, list indexes from 0.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ancient/ancient_fixture.h"
#include "app/game_util.h"
#include "data/database_copy.h"
#include "data/resources_db_sqlite_manager.h"
#include "menu/gate_sence.h"

namespace {

using Rows = std::vector<std::pair<std::string, std::string>>;

class AncientSearchTest : public AncientFixture {
  protected:
    // Types the three criteria and touches the search button; the new screen's fade is over.
    void searchFor(const std::string& author, const std::string& title, const std::string& verse) {
        // Tags 3, 1 and 2 are the author, title and verse boxes. Erasing 30 exceeds the boxes'
        // limit of 20, so text restored from an earlier search goes too.
        for (const auto& [tag, value] :
             {std::pair<const char*, std::string>{"3", author}, {"1", title}, {"2", verse}}) {
            ASSERT_TRUE(session().focus(tag)) << tag;
            session().erase(30);
            session().type(value);
        }
        ASSERT_TRUE(session().tapNode("game630_search_btn_search.png"));
        session().frame();
        ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    }

    // The text around the number keeps a count of 1 from matching 共 11 首.
    bool countShows(size_t n) { return labelContaining("共 " + std::to_string(n) + " 首"); }

    // How far the item's centre lies from the list's centre, in window points.
    float offCentre(ssize_t index) {
        stage::ListView* list = resultList();
        stage::Widget* item = list->getItem(index);
        return std::abs(node_query::centre(*item).y - node_query::centre(*list).y);
    }
};

// A Chinese character here takes 3 bytes in UTF-8, so the eight of 二十四字节的题目 make 24 and fit, while
// a longer title keeps its first eight and gains "..".
const Rows kAll = {
    {"春晓", "孟浩然"},
    {"江南", "佚名"},  // no author row: named unknown
    {"静夜思", "李白"},
    {"十二字节", "测试作者"},
    {"十三字节!", "测试作者"},
    {"二十四字节的题目", "测试作者"},
    {"二十五字节的题目..", "测试作者"},
    {"二十七字节诗歌题..", "测试作者"},
    {"二十八字节诗歌题..", "测试作者"},
    {"四十八字节的诗歌..", "测试作者"},
    {"四十九字节的诗歌..", "测试作者"},
};

TEST_F(AncientSearchTest, FirstVisitListsTheWholeCollectionInIdOrder) {
    openAncientSearch();
    // 24 bytes show whole, 25 and more cut to 24 and ".."; the anonymous poem has no author.
    EXPECT_EQ(listed(), kAll);
    EXPECT_TRUE(countShows(11));
    EXPECT_EQ(resultList()->itemCount(), 11u);
    int boxes = 0;
    node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
        if (auto* box = dynamic_cast<stage::EditBox*>(&n)) {
            ++boxes;
            EXPECT_EQ(box->getText(), "");
            EXPECT_EQ(box->getPlaceHolder(), "不限");
            EXPECT_EQ(box->getMaxLength(), 20);
        }
    });
    EXPECT_EQ(boxes, 3);
    EXPECT_NE(session().findTouchableNode("game630_search_listitem_icon.png"), nullptr);
}

TEST_F(AncientSearchTest, ASearchStoresItsCriteriaAndBuildsTheScreenAnew) {
    openAncientSearch();
    struct Case {
        std::string author, title, verse;
        std::vector<std::string> titles;
    };
    // Criteria match a part of the full stored text: "!" finds titles whose shown, cut form no
    // longer has it. "_" stands for one character, so 二十_字节 takes in 四, 五, 七 and 八. A lone quote
    // is searched as text and finds nothing.
    const std::vector<Case> cases = {
        {"李白", "", "", {"静夜思"}},
        {"孟", "", "", {"春晓"}},
        {"", "", "莲", {"江南"}},
        {"李白", "", "明月", {"静夜思"}},
        {"孟浩然", "", "明月", {}},
        {"",
         "!",
         "",
         {"十三字节!", "二十五字节的题目..", "二十八字节诗歌题..", "四十九字节的诗歌.."}},
        {"", "", "雪", {}},
        {"", "", "'", {}},
        {"",
         "二十_字节",
         "",
         {"二十四字节的题目", "二十五字节的题目..", "二十七字节诗歌题..", "二十八字节诗歌题.."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.author + " / " + c.title + " / " + c.verse);
        // A position other than 1 is stored first, so the check for 1 below shows that the search
        // itself reset it.
        settings().setIntegerForKey("game630_userSelectItemIndex", 4);
        auto* before = screen<Game630SearchSence>();
        searchFor(c.author, c.title, c.verse);
        EXPECT_NE(screen<Game630SearchSence>(), before);
        EXPECT_EQ(listedTitles(), c.titles);
        EXPECT_TRUE(countShows(c.titles.size()));
        EXPECT_EQ(settings().getStringForKey("game630_userInput_author"), c.author);
        EXPECT_EQ(settings().getStringForKey("game630_userInput_shiming"), c.title);
        EXPECT_EQ(settings().getStringForKey("game630_userInput_shiju"), c.verse);
        EXPECT_EQ(storedPosition(), 1);
    }
    searchFor("", "", "");
    EXPECT_EQ(listed(), kAll);
}

TEST_F(AncientSearchTest, CriteriaNotSearchedAreLostWithTheScreen) {
    openAncientSearch();
    searchFor("", "", "月");
    // This verse is typed but the search button is not touched, so the settings still hold 月.
    ASSERT_TRUE(session().focus("2"));
    session().erase(5);
    session().type("莲");
    reopenAncientSearch();
    EXPECT_EQ(listedTitles(), std::vector<std::string>{"静夜思"});
    bool sawVerse = false;
    node_query::forEach(platform().director().getRunningScene(), [&](stage::Node& n) {
        auto* box = dynamic_cast<stage::EditBox*>(&n);
        sawVerse |= box && box->getText() == "月";
    });
    EXPECT_TRUE(sawVerse);
}

TEST_F(AncientSearchTest, BackFromTheFifthPoemCentresTheFifthItem) {
    openAncientSearch();
    // Guards the later checks: were the item already centred, they would prove nothing.
    ASSERT_GT(offCentre(4), 1) << "from the top of the list the fifth item is off centre";
    ASSERT_TRUE(session().tapNode("十三字节!"));
    EXPECT_EQ(storedPosition(), 5);
    EXPECT_EQ(Game630DetailSence::shiCiId, 5);
    ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    EXPECT_EQ(listed(), kAll);
    EXPECT_LT(offCentre(4), 1);
    // Also after a restart.
    stop();
    // The position is read from the settings, which outlast stop().
    openAncientSearch();
    EXPECT_LT(offCentre(4), 1);
}

TEST_F(AncientSearchTest, AStoredPositionBeyondTheResultLeavesTheListAtItsStart) {
    // With 11 items, 12 is the first position past the end and 0 lies before the first.
    for (int stored : {12, 50, 0}) {
        SCOPED_TRACE(stored);
        openAncientSearch();
        settings().setIntegerForKey("game630_userSelectItemIndex", stored);
        reopenAncientSearch();
        stage::ListView* list = resultList();
        // The inner container hangs from the top when its y is the list's height less its own: 350
        // less 1000 would give -650.
        float top = list->getContentSize().height - list->getInnerContainerSize().height;
        EXPECT_FLOAT_EQ(list->getInnerContainerPosition().y, top);
    }
}

TEST_F(AncientSearchTest, ASecondTouchDuringTheFadeDoesNothing) {
    openAncientSearch();
    // Both touches reach the list before the fade begins: only the first counts.
    stage::Node* first = session().findTouchableNode("静夜思");
    stage::Node* second = session().findTouchableNode("春晓");
    ASSERT_TRUE(first && second);
    // Touches go straight to the event system so that no frame is run between them.
    auto& events = platform().events();
    stage::Node* root = platform().director().getRunningScene();
    for (auto [id, node] : {std::pair{41, first}, std::pair{42, second}}) {
        events.touchBegan(root, id, node_query::centre(*node));
        events.touchEnded(id, node_query::centre(*node));
    }
    session().frame();
    // 静夜思 is third and was touched first; 春晓 would have stored 1.
    EXPECT_EQ(storedPosition(), 3);
    EXPECT_EQ(Game630DetailSence::shiCiId, 3);
    ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    EXPECT_EQ(Game630DetailSence::shiCiId, 3);
    EXPECT_EQ(clipPlays(), std::vector<std::string>{"gushici/jingyesi.mp3"});
}

TEST_F(AncientSearchTest, BackFlipsToTheGateOnTheStoredModule) {
    const char* ways[] = {"key", "game630_search_btn_back.png"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        openAncientSearch();
        settings().setIntegerForKey("savedItemNo", 5);
        if (std::string(way) == "key") {
            session().key(6);
        } else {
            ASSERT_TRUE(session().tapNode(way));
        }
        // The transition starts in this frame and must be read before waitForScreen lets it
        // finish.
        session().frame();
        EXPECT_EQ(platform().director().transitionKind(), stage::TransitionKind::FlipX);
        ASSERT_TRUE(waitForScreen("GateSence"));
        EXPECT_EQ(GateSence::itemNo, 5);
        EXPECT_TRUE(GateSence::changeBgMusic);
        stop();
    }
}

TEST_F(AncientSearchTest, TheGatesFifthModuleOpensTheSearch) {
    startToMenu();
    settings().setIntegerForKey("savedItemNo", 5);
    platform().director().replaceScene(GateSence::createScene(5, true));
    ASSERT_TRUE(waitForScreen("GateSence"));
    session().tap(50, 45);
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    // Opening the module leaves the stored number alone, so the way back can return to it.
    EXPECT_EQ(settings().getIntegerForKey("savedItemNo"), 5);
}

TEST_F(AncientSearchTest, EveryTouchSoundsTheEffectWhateverTheSwitches) {
    const char* ways[] = {"game630_search_btn_search.png", "game630_search_btn_back.png", "key",
                          "春晓"};
    for (const char* way : ways) {
        SCOPED_TRACE(way);
        openAncientSearch();
        GameUtil::isSoundOpen = false;
        // Only log entries added after this point count, so sounds from opening the screen stay
        // out.
        size_t before = platform().audioLog().entries().size();
        if (std::string(way) == "key") {
            session().key(6);
        } else {
            // Not ASSERT_TRUE: an early return would leave the static sound switch off for later
            // tests.
            EXPECT_TRUE(session().tapNode(way));
        }
        GameUtil::isSoundOpen = true;
        int effects = 0;
        const auto& log = platform().audioLog().entries();
        for (size_t i = before; i < log.size(); ++i) {
            effects +=
                log[i].channel == "effect" && log[i].op == "play" && log[i].file == "ef_btn.mp3";
        }
        EXPECT_EQ(effects, 1);
        stop();
    }
}

TEST_F(AncientSearchTest, NoDatabaseShowsAnEmptyListAndACountOfNought) {
    startToMenu();
    // The database copy must be over first, or it could put the file back after the removal.
    DatabaseCopy::wait();
    std::filesystem::remove(data().file("gushici.db"));
    reopenAncientSearch();
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(countShows(0));
    // SQLite creates a missing file when opened with its default flags; the search must not leave
    // one behind.
    EXPECT_FALSE(std::filesystem::exists(data().file("gushici.db")));
}

TEST_F(AncientSearchTest, RealCollectionListsEveryPoemAndAVerseCharacterNarrowsIt) {
    if (fullResourceDir().empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    ResourcesDbSqliteManager db(fullResourceDir() + "/");
    ASSERT_TRUE(db.openSqliteDatebase("gushici.db"));
    // The expected counts come from the database itself, so the test does not depend on the
    // collection's size.
    size_t all = db.searchData("SELECT id FROM t_shici").size();
    size_t withMoon =
        db.searchData("SELECT id FROM t_shici WHERE instr(d_content, '月') > 0").size();
    db.closeDataBase();
    // The verse must match some poems but not all, or the list would have nothing to narrow.
    ASSERT_GT(withMoon, 0u);
    ASSERT_LT(withMoon, all);

    openAncientSearch(fullResourceDir());
    EXPECT_EQ(resultList()->itemCount(), all);
    EXPECT_TRUE(countShows(all));
    searchFor("", "", "月");
    EXPECT_EQ(resultList()->itemCount(), withMoon);
    EXPECT_TRUE(countShows(withMoon));
}

}  // namespace
