// The review a pupil comes back to, driven through the real screens headless
// in virtual time: a solved quiz comes due on the day FSRS says, the day's
// round walks the due poems, and days in a row are counted.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/navigator.h"
#include "quiz/quiz_fixture.h"
#include "record/calendar_day.h"
#include "record/the_record.h"
#include "review/review_sence.h"

using namespace stage;

namespace {

constexpr double kDay = 86400;
// The fixture's anthology poems 2 and 3 are its quiz poems 3 and 2.
const PoemRef kStork{Collection::Anthology, 2};
const PoemRef kBaidi{Collection::Anthology, 3};

// Days from a first Good to its due day in the reference table (ts-fsrs).
int referenceFirstGoodInterval() {
    std::ifstream in(VELMORA_SOURCE_DIR "/tests/record/fsrs_reference/fsrs_reference.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line == "seq first_Good 0.9" && std::getline(in, line)) {
            std::istringstream f(line);
            int day = 0, rating = 0, due = 0;
            double s = 0, d = 0;
            f >> day >> rating >> s >> d >> due;
            return due - day;
        }
    }
    return -1;
}

class DailyReviewRoadTest : public QuizFixture {
  protected:
    // A start at `clock` with the consent given, through the menu's seal to the review.
    ReviewSence* openReview(double clock) {
        start(fixtureDir(), clock);
        settings().setIntegerForKey("appUseTime_new", 1);
        EXPECT_TRUE(waitForScreen("MenuSence"));
        EXPECT_TRUE(session().tapNode("menu_review.png"));
        EXPECT_TRUE(waitForScreen("ReviewSence"));
        return screen<ReviewSence>();
    }
    bool shows(const std::string& text) { return !named(text).empty(); }
    // The quiz on screen solved with no wrong drop.
    void solveQuiz() {
        ASSERT_NE(quiz(), nullptr);
        fillCells(1, quiz()->grid().cellCount());
        ASSERT_TRUE(quiz()->isResultShown());
    }
    void solveOnDay(int poem, double clock) {
        start(fixtureDir(), clock);
        settings().setIntegerForKey("appUseTime_new", 1);
        ASSERT_TRUE(waitForScreen("MenuSence"));
        openQuiz(poem);
        solveQuiz();
    }
};

TEST_F(DailyReviewRoadTest, AQuizSolvedWithNoWrongDropComesDueOnTheDayFsrsSays) {
    const int reference = referenceFirstGoodInterval();
    ASSERT_EQ(reference, 3) << "ts-fsrs: a first Good is due 3 days later";
    solveOnDay(3, kEpoch);
    const int solved = calendar_day::today();
    const int due = theRecord().progress(kStork)->schedule.dueDay();
    EXPECT_EQ(due - solved, reference) << "the app's day beside the reference's day";

    ReviewSence* review = openReview(kEpoch + (reference - 1) * kDay + 3600);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(review->lists().due.empty()) << "the day before";
    EXPECT_TRUE(shows("今日复习 0 首"));
    review = openReview(kEpoch + reference * kDay + 3600);
    ASSERT_NE(review, nullptr);
    ASSERT_EQ(review->lists().due.size(), 1u);
    EXPECT_EQ(review->lists().due[0].entry.poem, kStork);
    EXPECT_TRUE(shows("今日复习 1 首"));
}

TEST_F(DailyReviewRoadTest, TheDaysRoundWalksTheDuePoemsAndReturnsWithTheCountAtZero) {
    start(fixtureDir(), kEpoch);
    const int day = calendar_day::today();
    theRecord().record(kStork, Collection::Quiz, EventKind::Solved, 0, day);
    theRecord().record(kBaidi, Collection::Quiz, EventKind::Solved, 0, day);
    // A poem the content no longer holds stays in the record, out of the round.
    const PoemRef gone{Collection::Anthology, 999};
    theRecord().record(gone, Collection::Anthology, EventKind::Heard, 0, day);

    ASSERT_NE(openReview(kEpoch + 3 * kDay + 3600), nullptr);
    EXPECT_TRUE(shows("今日复习 2 首"));
    ASSERT_TRUE(session().tapNode("开始今日复习"));
    for (int k = 1; k <= 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_TRUE(waitForScreen("GameSence401"));
        EXPECT_TRUE(shows("第 " + std::to_string(k) + " / 2 首")) << "where the round stands";
        solveQuiz();
        session().key(6);
        ASSERT_TRUE(waitForScreen("ReviewSence"));
        EXPECT_TRUE(shows("今日复习 " + std::to_string(2 - k) + " 首")) << "the count falls";
        session().wait(ReviewSence::kRoundPause + 0.1);
    }
    ASSERT_TRUE(waitForScreen("ReviewSence"));
    EXPECT_TRUE(shows("今日复习 0 首"));
    EXPECT_TRUE(shows("今日复习完成，复习了 2 首")) << "what was done";
    EXPECT_TRUE(shows("今天没有要复习的诗，学过的诗到了该复习的日子会出现在这里"));
    EXPECT_EQ(theRecord().progress(kStork)->schedule.card.reps, 2);
    EXPECT_EQ(theRecord().progress(kBaidi)->schedule.card.reps, 2);
    EXPECT_TRUE(theRecord().progress(gone)) << "kept in the record";

    // Started again the same day, nothing is due: the button opens nothing.
    ASSERT_TRUE(session().tapNode("btn_review_start.png"));
    session().wait(1.5);
    EXPECT_NE(screen<ReviewSence>(), nullptr);
}

TEST_F(DailyReviewRoadTest, APoemWithNoGameIsReviewedInTheRoundByHearingItToItsEnd) {
    // The fixture's ancient poem 1, 春晓, is in no game.
    const PoemRef spring{Collection::Ancient, 1};
    start(fixtureDir(), kEpoch);
    theRecord().record(spring, Collection::Ancient, EventKind::Heard, 0, calendar_day::today());
    ASSERT_NE(openReview(kEpoch + 3 * kDay + 3600), nullptr);
    EXPECT_TRUE(shows("今日复习 1 首"));
    ASSERT_TRUE(session().tapNode("开始今日复习"));
    ASSERT_TRUE(waitForScreen("Game630DetailSence"));
    EXPECT_TRUE(shows("第 1 / 1 首"));
    session().wait(30);  // the recitation heard to its end
    session().key(6);
    ASSERT_TRUE(waitForScreen("ReviewSence"));
    EXPECT_TRUE(shows("今日复习 0 首"));
    EXPECT_TRUE(shows("今日复习完成，复习了 1 首"));
    EXPECT_EQ(theRecord().progress(spring)->schedule.card.reps, 2) << "its review";
}

TEST_F(DailyReviewRoadTest, ARoundLeftHalfWayGoesOnFromThePoemNotYetDone) {
    start(fixtureDir(), kEpoch);
    const int day = calendar_day::today();
    theRecord().record(kStork, Collection::Quiz, EventKind::Solved, 0, day);
    theRecord().record(kBaidi, Collection::Quiz, EventKind::Solved, 0, day);
    ASSERT_NE(openReview(kEpoch + 3 * kDay + 3600), nullptr);
    ASSERT_TRUE(session().tapNode("开始今日复习"));
    ASSERT_TRUE(waitForScreen("GameSence401"));
    const int first = GameSence401::id;
    session().key(6);  // left without solving
    ASSERT_TRUE(waitForScreen("ReviewSence"));
    session().wait(ReviewSence::kRoundPause + 0.5);
    EXPECT_NE(screen<ReviewSence>(), nullptr) << "nothing done: the round waits";
    EXPECT_TRUE(shows("第 1 / 2 首"));

    // The app restarted (as after a kill): the button goes on with the same poem.
    ASSERT_NE(openReview(kEpoch + 3 * kDay + 7200), nullptr);
    EXPECT_TRUE(shows("第 1 / 2 首"));
    ASSERT_TRUE(session().tapNode("开始今日复习"));
    ASSERT_TRUE(waitForScreen("GameSence401"));
    EXPECT_EQ(GameSence401::id, first);
}

TEST_F(DailyReviewRoadTest, ThreeDaysInARowShowThreeAndAMissedDayStartsAgain) {
    for (int d = 0; d < 3; ++d) {
        solveOnDay(d == 1 ? 2 : 3, kEpoch + d * kDay + 3600);
    }
    ReviewSence* review = openReview(kEpoch + 2 * kDay + 7200);
    ASSERT_NE(review, nullptr);
    EXPECT_TRUE(shows("已连续学习 3 天"));
    EXPECT_EQ(pictures("mark_done.png"), 3) << "three of the last seven days marked";
    EXPECT_EQ(pictures("review_day_off.png"), 4);

    // A tap on the row shows the month, with the three days marked; a tap closes it.
    ASSERT_TRUE(session().tapNode("已连续学习 3 天"));
    ASSERT_TRUE(screen<ReviewSence>()->isCalendarShown());
    EXPECT_TRUE(shows("2026 年 1 月"));
    EXPECT_EQ(pictures("mark_done.png"), 6);
    session().tap(50, 50);
    EXPECT_FALSE(screen<ReviewSence>()->isCalendarShown());

    // The next day, not yet used, keeps the run; a missed day starts it again, unscolded.
    ASSERT_NE(openReview(kEpoch + 3 * kDay + 3600), nullptr);
    EXPECT_TRUE(shows("已连续学习 3 天"));
    ASSERT_NE(openReview(kEpoch + 4 * kDay + 3600), nullptr);
    EXPECT_TRUE(shows("今天学一首，就开始连续学习"));
    solveOnDay(1, kEpoch + 4 * kDay + 3600);
    ASSERT_NE(openReview(kEpoch + 4 * kDay + 7200), nullptr);
    EXPECT_TRUE(shows("已连续学习 1 天"));
}

}  // namespace
