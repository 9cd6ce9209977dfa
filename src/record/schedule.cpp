#include "record/schedule.h"

#include <algorithm>
#include <cmath>

namespace schedule {

int grade(EventKind kind, int wrongDrops) {
    switch (kind) {
        case EventKind::Solved:
            return wrongDrops <= 0 ? 5 : wrongDrops < kBadWrongDrops ? 4 : 2;
        case EventKind::Recited:
        case EventKind::Won:
            return 4;
        case EventKind::Heard:
            return 3;
    }
    return 3;
}

namespace {

double nextEase(double ease, int grade) {
    const int miss = 5 - grade;
    return std::max(kMinimumEase, ease + 0.1 - miss * (0.08 + miss * 0.02));
}

}  // namespace

ReviewState afterReview(ReviewState s, int grade, int today) {
    // The day reviews count from: never before the last one.
    const int base = std::max(today, s.lastDay);
    if (!s.learned) {
        s.learned = true;
        s.repetitions = grade >= kPassingGrade ? 1 : 0;
        s.interval = 1;
        s.ease = nextEase(s.ease, grade);
        s.lastDay = base;
        s.dueDay = base + 1;
        return s;
    }
    const bool failed = grade < kPassingGrade;
    if (today < s.dueDay && !failed) {
        return s;
    }
    if (failed) {
        s.repetitions = 0;
        s.interval = 1;
    } else {
        s.interval = s.repetitions == 0   ? 1
                     : s.repetitions == 1 ? 6
                                          : int(std::lround(s.interval * s.ease));
        ++s.repetitions;
    }
    s.ease = nextEase(s.ease, grade);
    s.lastDay = base;
    s.dueDay = base + s.interval;
    return s;
}

bool isDue(const ReviewState& s, int today) {
    return s.learned && s.dueDay <= today;
}

}  // namespace schedule
