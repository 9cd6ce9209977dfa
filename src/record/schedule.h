#pragma once

// When a learned poem comes back for review: SM-2, the SuperMemo 2 algorithm
// (P. A. Wozniak, "Optimization of learning", 1990;
// https://super-memory.com/english/ol/sm2.htm). Each review is graded 0 to 5;
// a grade of 3 or more lengthens the interval (1 day, 6 days, then the last
// interval times the ease factor), a lower one starts the poem over at 1 day.
// The ease factor moves with every graded review and never drops below 1.3.
//
// Our additions: the first time a poem is learned counts as its first
// repetition (due the next day); practice before the due day changes nothing
// unless it goes badly; and a next due day never lies before the day after
// the last review, so a clock set backwards makes nothing due twice.
struct ReviewState {
    bool learned = false;
    int repetitions = 0;
    double ease = 2.5;
    int interval = 0;  // days
    int dueDay = 0;    // calendar day (see calendar_day.h)
    int lastDay = 0;   // day of the last review that counted
};

// What the learner did, graded.
enum class EventKind { Heard = 1, Solved = 2, Recited = 3, Won = 4 };

namespace schedule {

constexpr int kPassingGrade = 3;
constexpr double kMinimumEase = 1.3;
// A quiz solved with this many wrong drops or more went badly.
constexpr int kBadWrongDrops = 3;

// Solved: 5 without a wrong drop, 4 with one or two, 2 with three or more;
// recited and won: 4; heard: 3.
int grade(EventKind kind, int wrongDrops);
// The state after an event of `grade` on calendar day `today`.
ReviewState afterReview(ReviewState state, int grade, int today);
// Due on `today` (overdue included).
bool isDue(const ReviewState& state, int today);

}  // namespace schedule
