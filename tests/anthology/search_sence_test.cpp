/*
 * Drives the poem search screen through an app session and checks the result list, the count
 * label, the chosen kind with its tag, the edit boxes and the game120_user_* settings against one
 * another. Choosing a kind changes the open screen alone; searchFor is the step that stores the
 * criteria, and a later visit or a restarted session lists by what was stored. Expected lists are
 * spelled out in full for the four-poem fixture collection, while the last test runs on the full
 * resource folder and compares sizes.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include "anthology/anthology_fixture.h"

#include "data/database_copy.h"
#include "menu/gate_sence.h"

namespace {

class AnthologySearchTest : public AnthologyFixture {};

// The lists are compared in order, so this order matters too. It follows the poem ids: opening the
// second title gives id 2 and the fourth gives id 4.
const std::vector<std::string> kAllTitles = {"静夜思", "登鹳雀楼", "早发白帝城",
                                             "山中问答·答俗人.."};

TEST_F(AnthologySearchTest, FirstVisitListsTheWholeCollectionUnderAnyKind) {
    openSearch();
    EXPECT_EQ(resultTitles(), kAllTitles);
    std::vector<std::vector<std::string>> rows = resultRows();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[1], (std::vector<std::string>{"登鹳雀楼", "王之涣", "五言绝句"}));
    EXPECT_NE(labelContaining("共 4 首"), nullptr);
    stage::Label* kind = kindValue();
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(kind->getString(), "不限");
    EXPECT_EQ(kind->getTag(), 0);
    // The boxes are told apart by tag; box 3 is the one that holds the verse, as the restart test
    // reads it back.
    for (int tag : {1, 2, 3}) {
        stage::EditBox* box = editBox(tag);
        ASSERT_NE(box, nullptr) << tag;
        EXPECT_EQ(box->getText(), "");
        EXPECT_EQ(box->getPlaceHolder(), "不限");
        EXPECT_EQ(box->getMaxLength(), 10);
    }
}

TEST_F(AnthologySearchTest, CriteriaNarrowTheListAndTheCountFollows) {
    openSearch();
    struct Case {
        const char* kind;  // kind list entry to choose, or null for any kind
        std::string verse;
        std::vector<std::string> titles;
    };
    // The cases run one after another on the same screen, so each must replace the criteria the
    // one before it left. A quote and a percent sign are searched as typed text and find the
    // fourth poem, while 月_ gives the same two poems as 月.
    const std::vector<Case> cases = {
        {"七言绝句", "", {"早发白帝城", "山中问答·答俗人.."}},
        {"七言绝句", "月", {"山中问答·答俗人.."}},
        {"五言绝句", "月", {"静夜思"}},
        {"不限", "月", {"静夜思", "山中问答·答俗人.."}},
        {"不限", "'", {"山中问答·答俗人.."}},
        {"不限", "100%", {"山中问答·答俗人.."}},
        {"不限", "月_", {"静夜思", "山中问答·答俗人.."}},
        {"不限", "雪", {}},
        {"不限", "", kAllTitles},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " / " + c.verse);
        // A position of 3 is planted first, so that the 1 expected below can only come from the
        // search resetting it.
        settings().setIntegerForKey("game120_user_selectitem", 3);
        ASSERT_TRUE(session().tapNode("game120_search_dropdownlist.png"));
        ASSERT_TRUE(session().tapNode(c.kind));
        searchFor(c.verse);
        EXPECT_EQ(resultTitles(), c.titles);
        std::string count = "共 " + std::to_string(c.titles.size()) + " 首";
        EXPECT_NE(labelContaining(count), nullptr) << count;
        EXPECT_EQ(settings().getStringForKey("game120_user_contentname"), c.verse);
        EXPECT_EQ(settings().getStringForKey("game120_user_typename"), c.kind);
        EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 1);
    }
}

TEST_F(AnthologySearchTest, AKindChosenWithoutSearchingChangesNothingStored) {
    openSearch();
    ASSERT_TRUE(session().tapNode("game120_search_dropdownlist.png"));
    ASSERT_TRUE(session().tapNode("五言绝句"));
    ASSERT_NE(kindValue(), nullptr);
    EXPECT_EQ(kindValue()->getString(), "五言绝句");
    EXPECT_EQ(kindValue()->getTag(), 1);
    EXPECT_EQ(resultTitles(), kAllTitles);
    // The screen is built anew here, so the untouched settings decide what it shows: the kind is
    // back at 不限 with tag 0.
    reopenSearch();
    ASSERT_NE(kindValue(), nullptr);
    EXPECT_EQ(kindValue()->getString(), "不限");
    EXPECT_EQ(kindValue()->getTag(), 0);
    EXPECT_EQ(resultTitles(), kAllTitles);
}

TEST_F(AnthologySearchTest, CriteriaAndPositionSurviveARestart) {
    openSearch();
    ASSERT_TRUE(session().tapNode("game120_search_dropdownlist.png"));
    ASSERT_TRUE(session().tapNode("七言绝句"));
    searchFor("山");
    ASSERT_EQ(resultTitles(), (std::vector<std::string>{"早发白帝城", "山中问答·答俗人.."}));
    openPoem("山中问答·答俗人..");
    // The id names the poem and the stored position names its place among the results, counted
    // from 1. The fourth poem is second of the two found here, hence id 4 but position 2.
    EXPECT_EQ(Game120DetailSence::id, 4);
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 2);
    session().key(6);
    ASSERT_TRUE(waitForScreen("Game120SearchSence"));
    stop();

    openSearch();
    EXPECT_EQ(resultTitles(), (std::vector<std::string>{"早发白帝城", "山中问答·答俗人.."}));
    EXPECT_NE(labelContaining("共 2 首"), nullptr);
    ASSERT_NE(kindValue(), nullptr);
    EXPECT_EQ(kindValue()->getString(), "七言绝句");
    EXPECT_EQ(kindValue()->getTag(), 2);
    ASSERT_NE(editBox(3), nullptr);
    EXPECT_EQ(editBox(3)->getText(), "山");
    EXPECT_EQ(editBox(1)->getText(), "");
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 2);
}

TEST_F(AnthologySearchTest, TwoTouchesOnResultsOpenOnePoem) {
    openSearch();
    // Position and id would come out the same if the poem were opened twice; the single clip in
    // the log below is what shows one opening.
    doubleTouch("登鹳雀楼");
    EXPECT_EQ(settings().getIntegerForKey("game120_user_selectitem"), 2);
    EXPECT_EQ(Game120DetailSence::id, 2);
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    EXPECT_EQ(clipPlays(), (std::vector<std::string>{"game120_shi/shi_002.mp3"}));
}

TEST_F(AnthologySearchTest, BackGoesToTheGateOnTheStoredModule) {
    openSearch();
    // Changed while the search screen is already open, so the gate's item must be read from the
    // settings at the moment of going back.
    settings().setIntegerForKey("savedItemNo", 1);
    session().key(6);
    ASSERT_TRUE(waitForScreen("GateSence"));
    EXPECT_EQ(GateSence::itemNo, 1);
    EXPECT_TRUE(GateSence::changeBgMusic);

    reopenSearch();
    ASSERT_TRUE(session().tapNode("btn_fallback4.png"));
    EXPECT_TRUE(waitForScreen("GateSence"));
}

TEST_F(AnthologySearchTest, NoDatabaseShowsAnEmptyListAndCreatesNoFile) {
    startToMenu();
    // The copy has to be over before the file is removed, or it could put the database back
    // afterwards.
    DatabaseCopy::wait();
    std::filesystem::remove(data().file("velmora_v3.db"));
    reopenSearch();
    EXPECT_TRUE(resultTitles().empty());
    EXPECT_NE(labelContaining("共 0 首"), nullptr);
    // SQLite creates a missing file on a plain open, and an empty database left here could later
    // be taken for the real one.
    EXPECT_FALSE(std::filesystem::exists(data().file("velmora_v3.db")));
}

TEST_F(AnthologySearchTest, RealCollectionListsAllPoemsAndNarrows) {
    if (fullResourceDir().empty()) {
        GTEST_SKIP() << "the full resource folder is not built";
    }
    openSearch(fullResourceDir());
    EXPECT_EQ(resultTitles().size(), 320u);
    EXPECT_NE(labelContaining("共 320 首"), nullptr);
    searchFor("月");
    size_t withMoon = resultTitles().size();
    EXPECT_GT(withMoon, 0u);
    EXPECT_LT(withMoon, 320u);
    // The same verse within kind 1 is a part of it.
    stop();
    start(fullResourceDir());
    ASSERT_TRUE(waitForScreen("MenuSence"));
    // The kind is set straight in the settings, while 月 is still stored from the session before.
    // The list is therefore 月 within kind 1, which must be smaller than 月 alone.
    settings().setIntegerForKey("game120_user_typeid", 1);
    reopenSearch();
    size_t inKind = resultTitles().size();
    EXPECT_GT(inKind, 0u);
    EXPECT_LT(inKind, withMoon);
}

}  // namespace
