#include "record/schedule.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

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
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace

double retentionFrom(const std::string& text) {
    double value = fsrs::kDefaultRetention;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end || !std::isfinite(value)) {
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
    s.card = scheduler.review(s.card, *rating, s.learned ? std::max(day, s.card.lastDay) : day);
    s.learned = true;
    return s;
}

bool isDue(const ReviewState& s, int today) {
    return s.learned && s.card.dueDay <= today;
}

}  // namespace schedule
