#include "record/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Event {
    int day;
    EventKind kind;
    int wrongDrops = 0;
};

struct Case {
    const char* name;
    std::vector<Event> history;
    int dueDay;
    int interval;
};

ReviewState replay(const std::vector<Event>& history) {
    ReviewState s;
    for (const Event& e : history) {
        s = schedule::afterReview(s, schedule::grade(e.kind, e.wrongDrops), e.day);
    }
    return s;
}

constexpr auto S = EventKind::Solved;
constexpr auto H = EventKind::Heard;
constexpr auto R = EventKind::Recited;

// History (day, event) -> the next due day. Ease starts at 2.5 and moves by
// SM-2's formula: +0.1 for grade 5, 0 for 4, -0.14 for 3, -0.32 for 2.
const Case kCases[] = {
    {"first learned: due the next day", {{100, S}}, 101, 1},
    {"heard counts as learning too", {{100, H}}, 101, 1},
    {"a review on the due day: 6 days", {{100, S}, {101, S}}, 107, 6},
    {"then the interval times the ease (2.7 after two perfect quizzes)",
     {{100, S}, {101, S}, {107, S}},
     107 + 16,
     16},
    {"an overdue review counts from its own day", {{100, S}, {110, R}}, 116, 6},
    {"practice before the due day changes nothing", {{100, S}, {100, S}, {100, R}}, 101, 1},
    {"three wrong drops on the due day start over at one day",
     {{100, S}, {101, S}, {107, S, 3}},
     108,
     1},
    {"a bad quiz before the due day shortens it too", {{100, S}, {101, S}, {103, S, 4}}, 104, 1},
    {"one or two wrong drops still pass", {{100, S}, {101, S, 2}}, 107, 6},
    {"after a failure the intervals grow again from one day",
     {{100, S}, {101, S}, {107, S, 3}, {108, S}},
     109,
     1},
    {"a clock set backwards: nothing due before the day after the last review",
     {{100, S}, {101, S}, {95, S, 5}},
     102,
     1},
    {"a clock set backwards: early practice changes nothing",
     {{100, S}, {101, S}, {90, R}},
     107,
     6},
};

TEST(ScheduleTest, HistoryGivesTheNextDueDay) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ReviewState s = replay(c.history);
        EXPECT_TRUE(s.learned);
        EXPECT_EQ(s.dueDay, c.dueDay);
        EXPECT_EQ(s.interval, c.interval);
    }
}

TEST(ScheduleTest, GradesFollowWrongDropsAndTheEaseHasItsFloor) {
    EXPECT_EQ(schedule::grade(S, 0), 5);
    EXPECT_EQ(schedule::grade(S, 1), 4);
    EXPECT_EQ(schedule::grade(S, 2), 4);
    EXPECT_EQ(schedule::grade(S, 3), 2);
    EXPECT_EQ(schedule::grade(R, 0), 4);
    EXPECT_EQ(schedule::grade(EventKind::Won, 7), 4);
    EXPECT_EQ(schedule::grade(H, 0), 3);

    std::vector<Event> failures;
    for (int d = 0; d < 20; ++d) {
        failures.push_back({100 + d, S, 5});
    }
    EXPECT_DOUBLE_EQ(replay(failures).ease, schedule::kMinimumEase);
}

TEST(ScheduleTest, DueOnTheDueDayAndAfterNeverBefore) {
    ReviewState s = replay({{100, S}});
    EXPECT_FALSE(schedule::isDue(s, 100));
    EXPECT_TRUE(schedule::isDue(s, 101));
    EXPECT_TRUE(schedule::isDue(s, 130));
    EXPECT_FALSE(schedule::isDue(ReviewState{}, 130)) << "a poem never learned is never due";
}

}  // namespace
