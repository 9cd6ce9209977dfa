/*
 * Rebuilds a review state from the start by passing recorded events through afterEvent in order,
 * skipping duplicates, and can list the days that counted.
 */
#include "record/schedule_replay.h"

#include <algorithm>
#include <tuple>

namespace schedule {

ReviewState replay(std::vector<RecordedEvent> events, const fsrs::Scheduler& scheduler,
                   std::vector<int>* learningDays) {
    // The id settles the order within a day, so the order in which events arrive does not matter.
    auto when = [](const RecordedEvent& e) { return std::tie(e.day, e.id); };
    std::sort(events.begin(), events.end(),
              [&](const RecordedEvent& a, const RecordedEvent& b) { return when(a) < when(b); });
    auto same = [](const RecordedEvent& a, const RecordedEvent& b) {
        return std::tie(a.day, a.place, a.kind, a.detail) ==
               std::tie(b.day, b.place, b.kind, b.detail);
    };
    ReviewState state;
    for (size_t i = 0; i < events.size(); ++i) {
        const RecordedEvent& e = events[i];
        // Duplicates share a day, so one of them is among this day's earlier events.
        bool seen = false;
        // Stopping at the first other day relies on the sort above. Two solves with details 0 and
        // 2 differ and both count.
        for (size_t j = i; j > 0 && events[j - 1].day == e.day && !seen; --j) {
            seen = same(events[j - 1], e);
        }
        if (seen) {
            continue;
        }
        const int before = state.card.reps;
        state = afterEvent(state, e.kind, e.detail, e.day, scheduler);
        // An event that left reps unchanged adds no day. Days ascend, so comparing with the last
        // one keeps the list free of repeats.
        if (learningDays && state.card.reps != before &&
            (learningDays->empty() || learningDays->back() != e.day)) {
            learningDays->push_back(e.day);
        }
    }
    return state;
}

}  // namespace schedule
