/*
 * Derives the review screen's day figures from whole day numbers. The LearningDays constructor
 * sorts its days and drops repeats, which the binary search in has() relies on, and streak() and
 * lastWeek() ask has() day by day.
 */
#include "review/learning_days.h"

#include <algorithm>

#include "record/calendar_day.h"

LearningDays::LearningDays(std::vector<int> days) : days_(std::move(days)) {
    std::sort(days_.begin(), days_.end());
    days_.erase(std::unique(days_.begin(), days_.end()), days_.end());
}

bool LearningDays::has(int day) const {
    return std::binary_search(days_.begin(), days_.end(), day);
}

int LearningDays::streak(int today) const {
    // With days 8 and 9 and today 10, counting starts at 9 and gives 2; with day 8 alone it gives
    // 0.
    int day = has(today) ? today : today - 1;
    int count = 0;
    while (has(day)) {
        ++count;
        --day;
    }
    return count;
}

std::array<bool, 7> LearningDays::lastWeek(int today) const {
    std::array<bool, 7> week{};
    for (int i = 0; i < 7; ++i) {
        week[size_t(i)] = has(today - 6 + i);
    }
    return week;
}

std::array<int, 12> learnedPerWeek(const std::vector<int>& firstDays, int today) {
    std::array<int, 12> weeks{};
    for (int day : firstDays) {
        // A first day in the future (a clock set back) counts in this week.
        const int ago = std::max(0, today - day) / 7;
        // Six days ago is still slot 11, seven days ago is slot 10, and 84 days or more fall off
        // the chart.
        if (ago < 12) {
            ++weeks[size_t(11 - ago)];
        }
    }
    return weeks;
}

MonthPage monthPageOf(int day) {
    const calendar_day::Date date = calendar_day::dateOf(day);
    const int first = calendar_day::dayOf({date.year, date.month, 1});
    const int next = date.month == 12 ? calendar_day::dayOf({date.year + 1, 1, 1})
                                      : calendar_day::dayOf({date.year, date.month + 1, 1});
    return {date.year, date.month, first, next - first, calendar_day::weekday(first)};
}
