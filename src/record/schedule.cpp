/*
 * Rates what the learner did and lets the FSRS scheduler move the card accordingly. Nothing is
 * kept between calls: afterEvent takes a state and returns the next one, so the same events in the
 * same order give the same result.
 */
#include "record/schedule.h"

#include <algorithm>
#include <cmath>
#include <locale>
#include <optional>
#include <sstream>

namespace schedule {

namespace {

std::optional<fsrs::Rating> ratingOf(const ReviewState& s, EventKind kind, int detail) {
    switch (kind) {
        case EventKind::Solved:
            return detail <= 0               ? fsrs::Rating::Good
                   : detail < kBadWrongDrops ? fsrs::Rating::Hard
                                             : fsrs::Rating::Again;
        case EventKind::Recited:
        case EventKind::Won:
            return fsrs::Rating::Good;
        case EventKind::Heard:
            if (!s.learned || detail == kHeardInRound) {
                return fsrs::Rating::Good;
            }
            // No rating: afterEvent then returns the state unchanged.
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

double retentionFrom(const std::string& text) {
    // A decimal point whatever the user's locale.
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    double value = 0;
    // The number must fill the text to its end: "0,9" stops at the comma and gives the default,
    // while "1.5" is read and clamped to 0.97.
    if (!(in >> value) || in.peek() != std::char_traits<char>::eof() || !std::isfinite(value)) {
        return fsrs::kDefaultRetention;
    }
    return std::clamp(value, kMinRetention, kMaxRetention);
}

ReviewState afterEvent(ReviewState s, EventKind kind, int detail, int day,
                       const fsrs::Scheduler& scheduler) {
    const auto rating = ratingOf(s, kind, detail);
    if (!rating) {
        return s;
    }
    // With a last review on day 20, an event of day 18 counts as day 20. A first event has no
    // earlier review to compare with.
    s.card = scheduler.review(s.card, *rating, s.learned ? std::max(day, s.card.lastDay) : day);
    s.learned = true;
    return s;
}

bool isDue(const ReviewState& s, int today) {
    return s.learned && s.card.dueDay <= today;
}

}  // namespace schedule
