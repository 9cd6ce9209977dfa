#include "review/review_sence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ancient/game630_detail_sence.h"
#include "app/navigator.h"
#include "platform/scene/label.h"
#include "platform/ui/button.h"
#include "platform/ui/list_view.h"
#include "quiz/game_sence401.h"
#include "reader/poem_text.h"
#include "recite/game_sence51.h"
#include "record/calendar_day.h"
#include "record/the_record.h"
#include "support/app_fixture.h"
#include "timed/game590_gate_sence.h"

using namespace stage;

namespace {

constexpr double kDay = 86400;
// The fixture's anthology poem 2, 登鹳雀楼 by 王之涣, is its quiz poem 3.
const PoemRef kStork{Collection::Anthology, 2};
const PoemRef kSpring{Collection::Ancient, 1};

class ReviewSenceTest : public AppFixture {
  protected:
    // A start at `clock` with the consent given, showing the review screen.
    ReviewSence* openReview(double clock) {
        start(fixtureDir(), clock);
        settings().setIntegerForKey("appUseTime_new", 1);
        EXPECT_TRUE(waitForScreen("MenuSence"));
        director().replaceScene(sceneFor(Route::Review), TransitionKind::Fade, 1.0f);
        session().frame();
        EXPECT_TRUE(waitForScreen("ReviewSence"));
        return screen<ReviewSence>();
    }

    std::vector<std::string> labels() {
        std::vector<std::string> out;
        collectLabels(director().getRunningScene(), out);
        return out;
    }
    static void collectLabels(Node* node, std::vector<std::string>& out) {
        if (auto* l = dynamic_cast<Label*>(node); l && l->isVisible()) {
            out.push_back(l->getString());
        }
        for (auto& child : node->getChildren()) {
            collectLabels(child.get(), out);
        }
    }
    bool shows(const std::string& text) {
        auto all = labels();
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    static std::vector<std::string> titles(const std::vector<ReviewRow>& rows) {
        std::vector<std::string> out;
        for (const ReviewRow& r : rows) {
            out.push_back(r.entry.title);
        }
        return out;
    }
};

TEST_F(ReviewSenceTest, ALearnedPoemIsDueOnItsFsrsDayAndLeavesTheListOnceReviewed) {
    start(fixtureDir(), kEpoch);
    const int day = calendar_day::today();
    theRecord().record(kStork, Collection::Quiz, EventKind::Solved, 0, day);
    theRecord().record(PoemRef{Collection::Anthology, 999}, Collection::Anthology, EventKind::Heard,
                       0, day);

    ReviewSence* review = openReview(kEpoch + 3600);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->lists().due.empty());
    EXPECT_EQ(titles(review->lists().learned), std::vector<std::string>{"登鹳雀楼"})
        << "a poem the content no longer holds is not shown";
    EXPECT_TRUE(shows("今日复习 0 首"));
    EXPECT_TRUE(shows("已学 1 首"));
    EXPECT_TRUE(shows("填字")) << "where it was learned";

    // A first Good (no wrong drop) is due after 3 days (ts-fsrs: 2026-01-04).
    review = openReview(kEpoch + 2.9 * kDay);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->lists().due.empty()) << "not yet on the third day";
    review = openReview(kEpoch + 3.1 * kDay);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(titles(review->lists().due), std::vector<std::string>{"登鹳雀楼"});
    EXPECT_TRUE(shows("今日复习 1 首"));
    EXPECT_EQ(review->lists().due[0].entry.quiz, 3) << "the anthology poem is quiz poem 3";

    theRecord().record(kStork, Collection::Anthology, EventKind::Heard, 0, calendar_day::today());
    review = openReview(kEpoch + 3.2 * kDay);
    ASSERT_NE(review, nullptr);
    EXPECT_EQ(review->lists().due.size(), 1u) << "hearing it is no review";
    theRecord().record(kStork, Collection::Quiz, EventKind::Solved, 1, calendar_day::today());
    review = openReview(kEpoch + 3.3 * kDay);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->lists().due.empty()) << "reviewed today";
    EXPECT_EQ(review->lists().learned.size(), 1u);
}

TEST_F(ReviewSenceTest, TodaysPoemIsNotLearnedAndTheSameAllDay) {
    ReviewSence* review = openReview(kEpoch);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->lists().today.size(), 1u);
    const PoemRef first = review->lists().today[0].entry.poem;
    theRecord().record(first, first.collection, EventKind::Heard, 0, calendar_day::today());

    review = openReview(kEpoch + 20 * 3600);
    ASSERT_EQ(review->lists().today.size(), 1u);
    EXPECT_EQ(review->lists().today[0].entry.poem, first) << "the same poem the whole day";

    // A week of days: each draws a poem not learned by then.
    for (int d = 1; d <= 7; ++d) {
        review = openReview(kEpoch + d * kDay);
        ASSERT_EQ(review->lists().today.size(), 1u) << "day " << d;
        const PoemRef poem = review->lists().today[0].entry.poem;
        auto progress = theRecord().progress(poem);
        EXPECT_FALSE(progress && progress->schedule.learned) << "day " << d;
        theRecord().record(poem, poem.collection, EventKind::Heard, 0, calendar_day::today());
    }
}

TEST_F(ReviewSenceTest, ARowOpensItsPoemWhereItIsPractisedBestAndBackComesHere) {
    start(fixtureDir(), kEpoch);
    const int day = calendar_day::today();
    theRecord().record(kStork, Collection::Quiz, EventKind::Solved, 0, day);
    theRecord().setFavourite(kSpring, true);
    theRecord().setFavourite({Collection::Anthology, 3}, true);
    // The fixture's trainer poem 2 and timed level 13 are poems of their own.
    theRecord().setFavourite(recordPoemOfGame(Collection::Trainer, 2), true);
    theRecord().record(recordPoemOfGame(Collection::Timed, 13), Collection::Timed, EventKind::Won,
                       13, day);
    ASSERT_NE(openReview(kEpoch + 1.5 * kDay), nullptr);

    struct Case {
        const char* title;
        const char* screen;
        int number;  // of the poem the screen shows
    };
    const Case cases[] = {
        {"登鹳雀楼", "GameSence401", 3},
        {"黄鹤楼送孟浩然之广陵", "GameSence51", 2},
        {"春晓", "Game630DetailSence", 1},
        {"早发白帝城", "GameSence401", 2},    // a quiz poem too: the quiz before its reader
        {"宿建德江", "Game590GateSence", 1},  // no reader: its page of the level map
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ASSERT_TRUE(session().tapNode(shortenListTitle(c.title)));
        ASSERT_TRUE(waitForScreen(c.screen));
        const std::string screen = c.screen;
        const int shown = screen == "GameSence401"         ? GameSence401::id
                          : screen == "GameSence51"        ? GameSence51::id
                          : screen == "Game630DetailSence" ? Game630DetailSence::shiCiId
                                                           : Game590GateSence::curentPageNo;
        EXPECT_EQ(shown, c.number);
        session().key(6);
        EXPECT_TRUE(waitForScreen("ReviewSence")) << "back returns to the review";
    }
    // Used once: the quiz opened from its own list goes back to the list.
    director().replaceScene(sceneFor(Route::GameSence401, 3, true), TransitionKind::Fade, 1.0f);
    session().frame();
    ASSERT_TRUE(waitForScreen("GameSence401"));
    session().key(6);
    EXPECT_TRUE(waitForScreen("Game401GateSence"));
}

TEST_F(ReviewSenceTest, APoemWithNoKnownAuthorIsListedUnderTheUnknownAuthorsName) {
    // The fixture's ancient poem 2, 江南, has no author.
    start(fixtureDir(), kEpoch);
    theRecord().setFavourite({Collection::Ancient, 2}, true);
    ASSERT_NE(openReview(kEpoch + 60), nullptr);
    ASSERT_EQ(titles(screen<ReviewSence>()->lists().favourites), std::vector<std::string>{"江南"});
    EXPECT_TRUE(shows("佚名")) << "the row names the author as the lists and readers do";
}

TEST_F(ReviewSenceTest, TheMenuSealOpensItAndBackLeadsToTheMenu) {
    startToMenu();
    ASSERT_TRUE(session().tapNode("yszc_btn_ok.png"));
    session().wait(0.5);
    ASSERT_TRUE(session().tapNode("menu_review.png"));
    ASSERT_TRUE(waitForScreen("ReviewSence"));
    int lists = 0;
    for (auto& child : screen<ReviewSence>()->getChildren()) {
        lists += dynamic_cast<ListView*>(child.get()) != nullptr;
    }
    EXPECT_EQ(lists, 1) << "today's poem; an empty section has no list";
    EXPECT_TRUE(shows("收藏 0 首"));
    EXPECT_TRUE(shows("还没有收藏的诗，在诗的页面点 ♡ 收藏")) << "one line says what will come";
    ASSERT_TRUE(session().tapNode("btn_fallback.png"));
    EXPECT_TRUE(waitForScreen("MenuSence"));
    ASSERT_TRUE(session().tapNode("menu_review.png"));
    ASSERT_TRUE(waitForScreen("ReviewSence"));
    session().key(6);
    EXPECT_TRUE(waitForScreen("MenuSence"));
}

}  // namespace
