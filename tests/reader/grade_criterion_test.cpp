/*
 * Drives the volume choice by tapping nodes, then checks the titles listed and the number left in
 * the settings. The choice takes effect through the search button and is stored under a key of its
 * own for each collection, so the anthology and ancient searches are tested apart. The last two
 * tests write the key directly, to see how a search and a reader behave when they find it already
 * set.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ancient/ancient_fixture.h"
#include "ancient/game630_detail_sence.h"
#include "anthology/game120_detail_sence.h"
#include "reader/search_collection.h"

namespace {

// The fixture's 一年级上 holds 江南 (ancient 2), 静夜思 (ancient 3, the same as
// anthology 1) and 登鹳雀楼 (anthology 2); 一年级下 holds 春晓 (ancient 1).
class GradeCriterionTest : public AncientFixture {
  protected:
    // The assertions return from this helper alone: after a failed tap the calling test is marked
    // failed but runs on.
    void chooseVolume(const std::string& name) {
        ASSERT_TRUE(session().tapNode("search_grade_value.png"));
        ASSERT_TRUE(session().tapNode(name));
    }
};

TEST_F(GradeCriterionTest, TheAnthologySearchKeepsTheVolumesTextsAndStoresTheChoice) {
    openSearch();
    // Counted before a volume is chosen, so that the last search, with 不限, can be shown to lift
    // the restriction again.
    const size_t all = resultTitles().size();
    chooseVolume("一年级上");
    EXPECT_EQ(resultTitles().size(), all) << "chosen, not searched yet";
    ASSERT_TRUE(session().tapNode("game120_search_btn.png"));
    EXPECT_EQ(resultTitles(), (std::vector<std::string>{"静夜思", "登鹳雀楼"}))
        << "the anthology's texts of the volume, its twin of 静夜思 among them";
    EXPECT_EQ(settings().getIntegerForKey(kAnthologySearch.gradeKey), 1);

    reopenSearch();
    // No tap comes between the reopening and this count, so the two titles can come from the
    // stored number alone.
    EXPECT_EQ(resultTitles().size(), 2u) << "the stored volume holds on the next visit";
    chooseVolume("一年级下");
    ASSERT_TRUE(session().tapNode("game120_search_btn.png"));
    EXPECT_TRUE(resultTitles().empty()) << "春晓 is the other collection's";
    chooseVolume("不限");
    ASSERT_TRUE(session().tapNode("game120_search_btn.png"));
    EXPECT_EQ(resultTitles().size(), all);
    EXPECT_EQ(settings().getIntegerForKey(kAnthologySearch.gradeKey), 0);
}

TEST_F(GradeCriterionTest, TheAncientSearchKeepsTheVolumesTextsWithItsOtherCriteria) {
    openAncientSearch();
    chooseVolume("一年级上");
    ASSERT_TRUE(session().tapNode("game630_search_btn_search.png"));
    ASSERT_TRUE(waitForScreen("Game630SearchSence"));
    EXPECT_EQ(listedTitles(), (std::vector<std::string>{"江南", "静夜思"}));
    EXPECT_EQ(settings().getIntegerForKey(kAncientSearch.gradeKey), 1);
}

TEST_F(GradeCriterionTest, AStoredVolumeTheShelfLacksSearchesEverything) {
    startToMenu();
    settings().setIntegerForKey(kAncientSearch.gradeKey,
                                4);  // 二年级下: no text the collection holds
    reopenAncientSearch();
    EXPECT_EQ(listedTitles().size(), 11u);
}

TEST_F(GradeCriterionTest, TheReaderStepsThroughTheStoredVolumesTextsOnly) {
    startToMenu();
    settings().setIntegerForKey(kAnthologySearch.gradeKey, 1);
    settings().setIntegerForKey(kAnthologyReader.positionKey, 1);
    platform().director().replaceScene(Game120DetailSence::createScene(1));
    session().frame();
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    ASSERT_TRUE(session().tapNode("game120_detail_btn_next.png"));
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    // The volume holds poems 1 and 2 of this collection: the first step goes from 1 to 2, the
    // second finds no later text and returns to 1.
    EXPECT_EQ(Game120DetailSence::id, 2);
    ASSERT_TRUE(session().tapNode("game120_detail_btn_next.png"));
    ASSERT_TRUE(waitForScreen("Game120DetailSence"));
    EXPECT_EQ(Game120DetailSence::id, 1) << "wraps within the volume";
}

}  // namespace
