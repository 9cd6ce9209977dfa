#pragma once

#include <string>

#include "record/fsrs.h"

// When a learned poem comes back for review: FSRS-6 (see fsrs.h) on calendar
// days. What the learner did is rated: a quiz solved with no wrong drop is
// Good, with one or two Hard, with three or more Again; a trainer poem
// recited or a level won is Good. A recitation heard to its end is a first
// meeting (a first Good for a poem not met before), not a review, except when
// the day's round walks a poem that has no game: there hearing it is its review.
struct ReviewState {
    bool learned = false;
    fsrs::Card card;

    int dueDay() const { return card.dueDay; }
    int lastDay() const { return card.lastDay; }
};

enum class EventKind { Heard = 1, Solved = 2, Recited = 3, Won = 4 };

namespace schedule {

// A quiz solved with this many wrong drops or more went badly.
constexpr int kBadWrongDrops = 3;
// The detail of a Heard event that was a review in the day's round.
constexpr int kHeardInRound = 1;

constexpr double kMinRetention = 0.7;
constexpr double kMaxRetention = 0.97;
// The settings key of the desired retention, a decimal text ("0.9").
constexpr const char* kRetentionKey = "review_desired_retention";
// The stored text as a retention: clamped to 0.7 .. 0.97, 0.9 when no number.
double retentionFrom(const std::string& text);

// The state after an event on calendar day `day`; an event dated before the
// last review counts on the last review's day, so nothing is ever due twice.
ReviewState afterEvent(ReviewState state, EventKind kind, int detail, int day,
                       const fsrs::Scheduler& scheduler);
// Due on `today` (overdue included).
bool isDue(const ReviewState& state, int today);

}  // namespace schedule
