#include "review/learning_days.h"

#include <gtest/gtest.h>

#include "record/calendar_day.h"
#include "review/daily_round.h"

namespace {

TEST(LearningDaysTest, DaysInARowEndTodayOrYesterdayAndAMissedDayStartsAgain) {
    struct Case {
        const char* name;
        std::vector<int> days;
        int streak;  // on day 100
    };
    const Case cases[] = {
        {"nothing yet", {}, 0},
        {"today only", {100}, 1},
        {"three days to today", {98, 99, 100}, 3},
        {"up to yesterday: today not used yet", {97, 98, 99}, 3},
        {"a day missed before yesterday", {96, 97, 99, 100}, 2},
        {"yesterday and today missed", {90, 91, 92, 98}, 0},
        {"a day counted twice, out of order", {100, 99, 100, 98}, 3},
        {"days in the future do not count", {101, 102}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LearningDays(c.days).streak(100), c.streak) << c.name;
    }
    const std::array<bool, 7> week = LearningDays({93, 94, 98, 100}).lastWeek(100);
    EXPECT_EQ(week, (std::array<bool, 7>{true, false, false, false, true, false, true}))
        << "oldest first: day 94 .. day 100";
}

TEST(LearningDaysTest, PoemsLearnedPerWeekCountTheirFirstDays) {
    // The last week is the seven days ending today (100): 94 .. 100.
    const std::array<int, 12> weeks = learnedPerWeek({100, 94, 93, 87, 17, 16, 101}, 100);
    EXPECT_EQ(weeks[11], 3) << "100, 94 and a day in the future";
    EXPECT_EQ(weeks[10], 2) << "93 and 87";
    EXPECT_EQ(weeks[0], 1) << "day 17 is in the 12th week back: 17 .. 23";
    int all = 0;
    for (int w : weeks) {
        all += w;
    }
    EXPECT_EQ(all, 6) << "day 16 lies before the twelve weeks";
}

TEST(LearningDaysTest, AMonthPageStartsOnItsWeekdayAndHasItsDays) {
    struct Case {
        calendar_day::Date date;
        int length, blanks;
    };
    const Case cases[] = {
        {{2026, 1, 15}, 31, 3},  // 1 January 2026 was a Thursday
        {{2024, 2, 29}, 29, 3},  // a leap February
        {{2026, 2, 1}, 28, 6},   // starting on a Sunday
        {{2026, 6, 30}, 30, 0},  // starting on a Monday
        {{1999, 12, 31}, 31, 2},
    };
    for (const Case& c : cases) {
        const MonthPage page = monthPageOf(calendar_day::dayOf(c.date));
        SCOPED_TRACE(std::to_string(c.date.year) + "-" + std::to_string(c.date.month));
        EXPECT_EQ(page.year, c.date.year);
        EXPECT_EQ(page.month, c.date.month);
        EXPECT_EQ(page.length, c.length);
        EXPECT_EQ(page.leadingBlanks, c.blanks);
        EXPECT_EQ(calendar_day::dateOf(page.firstDay).day, 1);
    }
}

TEST(DailyRoundTest, ARoundIsKeptForItsDayAndBadTextIsNoRound) {
    DailyRound round =
        DailyRound::start({{Collection::Anthology, 2}, {Collection::Ancient, 7}}, 100, 41);
    round.advance();
    round.open(57);
    const DailyRound again = DailyRound::load(round.stored(), 100);
    ASSERT_TRUE(again.active());
    EXPECT_EQ(again.step(), 2);
    EXPECT_EQ(again.total(), 2);
    EXPECT_EQ(again.current(), (PoemRef{Collection::Ancient, 7}));
    EXPECT_EQ(again.openedAfter(), 57);
    EXPECT_FALSE(DailyRound::load(round.stored(), 101).active()) << "another day";

    const char* bad[] = {"",
                         "x",
                         "100",
                         "100 1",
                         "100 1 5 anthology:x",
                         "100 9 5 anthology:2",
                         "100 0 5 anthology:2",
                         "100 1 5 songci:4"};
    for (const char* text : bad) {
        EXPECT_FALSE(DailyRound::load(text, 100).active()) << '"' << text << '"';
    }
    DailyRound done = DailyRound::load("100 3 5 anthology:2 ancient:7", 100);
    EXPECT_TRUE(done.finished()) << "past its last poem";
}

}  // namespace
