#pragma once

#include <vector>

#include "record/schedule.h"

// One stored event of a poem, as the replay reads it.
struct RecordedEvent {
    long long id = 0;  // the order it was stored in
    int place = 0;     // Collection, as stored
    EventKind kind = EventKind::Heard;
    int detail = 0;
    int day = 0;
};

namespace schedule {

// A poem's schedule computed from its events: in calendar order (ties in the
// order stored), an event stored twice counted once. `learningDays`, when
// given, receives the days of the events that counted (learned or reviewed), in order.
ReviewState replay(std::vector<RecordedEvent> events, const fsrs::Scheduler& scheduler,
                   std::vector<int>* learningDays = nullptr);

}  // namespace schedule
