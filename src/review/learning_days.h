#pragma once

#include <array>
#include <vector>

// The days on which the learner learned or reviewed a poem, as the review
// screen shows them: days in a row, the last week, a month, weeks of learning.
class LearningDays {
  public:
    explicit LearningDays(std::vector<int> days);

    bool has(int day) const;
    // Days in a row up to today; a day not yet used today does not break
    // yesterday's run. 0 once a day was missed.
    int streak(int today) const;
    // The last seven days, oldest first, today last.
    std::array<bool, 7> lastWeek(int today) const;

  private:
    std::vector<int> days_;  // sorted, each once
};

// Poems first learned in each of the last 12 weeks (the 7 days ending today
// is the last), oldest first, from each poem's first day.
std::array<int, 12> learnedPerWeek(const std::vector<int>& firstDays, int today);

// One month on a Monday-first calendar page: its days and the blank cells before day 1.
struct MonthPage {
    int year, month;
    int firstDay;       // calendar day of the 1st
    int length;         // days in the month
    int leadingBlanks;  // 0 .. 6
};
MonthPage monthPageOf(int day);
