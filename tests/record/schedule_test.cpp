/*
 * Checks how a learner's events become review days. Single histories are fed one event at a time
 * through schedule::afterEvent, and their due days are compared with fixed values. The same kind
 * of history then goes through schedule::replay, which must reach the same state even when events
 * are stored out of order or twice. The last test covers how the retention setting is read and how
 * it moves the due day.
 */
#include "record/schedule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "record/schedule_replay.h"

namespace {

constexpr auto S = EventKind::Solved;
constexpr auto H = EventKind::Heard;
constexpr auto R = EventKind::Recited;
constexpr auto W = EventKind::Won;

RecordedEvent event(int day, EventKind kind, int detail = 0, long long id = 0) {
    RecordedEvent e;
    e.id = id;
    e.kind = kind;
    e.detail = detail;
    e.day = day;
    return e;
}

// Folds the events in the order given, each result feeding the next call, as happens when events
// arrive live. It neither sorts nor drops duplicates, so the history must already be in order.
ReviewState live(const std::vector<RecordedEvent>& history) {
    const fsrs::Scheduler scheduler;
    ReviewState s;
    for (const RecordedEvent& e : history) {
        s = schedule::afterEvent(s, e.kind, e.detail, e.day, scheduler);
    }
    return s;
}

// Due days from the reference table's first ratings (ts-fsrs, no learning
// steps): a first Again is due after 1 day, Hard after 2, Good after 3.
struct Case {
    const char* name;
    std::vector<RecordedEvent> history;
    int dueDay;
};
// Worked example: a Good on day 100 is due on 103, and a second Good that day gives 13.83 days,
// rounded to 14, so 117. Solving on day 90 after day 100 counts as day 100, which leaves 103.
const Case kCases[] = {
    {"solved with no wrong drop: Good", {event(100, S, 0)}, 103},
    {"solved with one or two wrong drops: Hard", {event(100, S, 2)}, 102},
    {"solved with three or more: Again", {event(100, S, 3)}, 101},
    {"recited: Good", {event(100, R)}, 103},
    {"a level won: Good", {event(100, W, 13)}, 103},
    {"heard first: a first meeting, as Good", {event(100, H)}, 103},
    {"heard again is no review", {event(100, S), event(103, H)}, 103},
    {"heard in the day's round is a review",
     {event(100, S), event(103, H, schedule::kHeardInRound)},
     117},
    {"Good on the due day (reference: 13.83 days)", {event(100, S), event(103, S)}, 117},
    {"a clock set backwards counts on the last review's day", {event(100, S), event(90, S)}, 103},
};

TEST(ScheduleTest, WhatTheLearnerDidIsRatedAndScheduled) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        ReviewState s = live(c.history);
        EXPECT_TRUE(s.learned);
        EXPECT_EQ(s.dueDay(), c.dueDay);
        EXPECT_GT(s.dueDay(), s.lastDay()) << "due after the last review, never on it";
    }
}

TEST(ScheduleTest, DueOnTheDueDayAndAfterNeverBefore) {
    ReviewState s = live({event(100, S)});
    EXPECT_FALSE(schedule::isDue(s, 102));
    EXPECT_TRUE(schedule::isDue(s, 103));
    EXPECT_TRUE(schedule::isDue(s, 130));
    EXPECT_FALSE(schedule::isDue(ReviewState{}, 130)) << "a poem never learned is never due";
}

TEST(ScheduleTest, ReplayOrdersByDayCountsAnEventOnceAndMatchesTheLivePath) {
    const fsrs::Scheduler scheduler;
    const std::vector<RecordedEvent> inOrder = {event(100, S, 0, 1), event(103, S, 2, 2),
                                                event(110, R, 0, 3), event(140, S, 3, 4)};
    // The expected state comes from the live path, so replay is held to agree with it and not to
    // numbers copied here.
    const ReviewState expected = live(inOrder);

    struct Bad {
        const char* name;
        std::vector<RecordedEvent> events;
    };
    const Bad bad[] = {
        {"stored out of order",
         {event(140, S, 3, 1), event(103, S, 2, 2), event(110, R, 0, 3), event(100, S, 0, 4)}},
        {"one event stored twice",
         {event(100, S, 0, 1), event(103, S, 2, 2), event(103, S, 2, 5), event(110, R, 0, 3),
          event(140, S, 3, 4)}},
        {"every event twice",
         {event(100, S, 0, 1), event(100, S, 0, 9), event(103, S, 2, 2), event(103, S, 2, 8),
          event(110, R, 0, 3), event(110, R, 0, 7), event(140, S, 3, 4), event(140, S, 3, 6)}},
    };
    // The repeated events carry different ids, so replay must recognise them by day, kind and
    // detail. Whatever the disorder, 4 reviews remain.
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.name);
        const ReviewState s = schedule::replay(b.events, scheduler);
        EXPECT_EQ(s.dueDay(), expected.dueDay());
        EXPECT_EQ(s.card.reps, 4);
        EXPECT_DOUBLE_EQ(s.card.stability, expected.card.stability);
    }
    std::vector<int> days;
    // Sorted, the poem is first heard on 100. Hearing it again on 103 is no review, so that day is
    // left out. The two solves on 104 differ in detail, yet the day is listed once.
    schedule::replay({event(103, H, 0, 2), event(100, H, 0, 1), event(100, H, 0, 3),
                      event(104, S, 1, 4), event(104, S, 0, 5)},
                     scheduler, &days);
    EXPECT_EQ(days, (std::vector<int>{100, 104})) << "days learned or reviewed, each once";
    // Two different events of one day both count.
    EXPECT_EQ(schedule::replay({event(100, S, 0, 1), event(100, R, 0, 2)}, scheduler).card.reps, 2);
    // Events far in the future: the poem is due after the last of them, once.
    const ReviewState future = schedule::replay({event(100, S), event(5000, S, 0, 2)}, scheduler);
    EXPECT_EQ(future.lastDay(), 5000);
    EXPECT_GT(future.dueDay(), 5000);
}

TEST(ScheduleTest, RetentionIsClampedAndBadTextKeepsTheDefault) {
    struct Case {
        const char* text;
        double retention;
    };
    // Numbers outside the range move to its nearer end: 0.5 becomes 0.7 and 1 becomes 0.97. Text
    // that is not wholly a finite number, such as 0.85x or nan, gives 0.9.
    const Case cases[] = {{"0.9", 0.9}, {"0.8", 0.8}, {"0.5", 0.7},  {"1", 0.97},
                          {"-3", 0.7},  {"", 0.9},    {"abc", 0.9},  {"0.85x", 0.9},
                          {"nan", 0.9}, {"inf", 0.9}, {"0.97", 0.97}};
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(schedule::retentionFrom(c.text), c.retention) << '"' << c.text << '"';
    }
    // A higher retention brings a poem back sooner.
    const auto due = [](double retention) {
        // The same two solves, on days 100 and 103, are scheduled under each retention, so a
        // difference in due day comes from the retention alone.
        const fsrs::Scheduler scheduler(retention);
        ReviewState s = schedule::afterEvent({}, S, 0, 100, scheduler);
        return schedule::afterEvent(s, S, 0, 103, scheduler).dueDay();
    };
    EXPECT_LT(due(0.97), due(0.9));
    EXPECT_LT(due(0.9), due(0.7));
}

}  // namespace
