/*
 * Computes a card's next state from a rating and a day. review() turns the days elapsed into a
 * chance of recall, works out memory and interval for all four ratings, because the intervals are
 * adjusted against each other, and then keeps the chosen one. A Scheduler holds only constants
 * fixed at construction and no card, so one can serve many cards.
 */
#include "record/fsrs.h"

#include <algorithm>
#include <cmath>

namespace fsrs {

namespace {

constexpr const auto& w = kDefaultWeights;
constexpr double kMinStability = 0.001;
constexpr double kMaxStability = 36500;

// Half-way cases upwards, as JavaScript's Math.round.
double roundHalfUp(double x) {
    return std::floor(x + 0.5);
}

double round8(double x) {
    return roundHalfUp(x * 1e8) / 1e8;
}

int g(Rating r) {
    return int(r);
}

}  // namespace

Scheduler::Scheduler(double retention) {
    decay_ = -w[20];
    // Chosen so that recall is 0.9 when the elapsed days equal the stability. With a retention of
    // 0.9 the modifier below comes out as 1, and the interval is the stability rounded to whole
    // days.
    factor_ = round8(std::exp(std::log(0.9) / decay_) - 1);
    intervalModifier_ = round8((std::pow(retention, 1 / decay_) - 1) / factor_);
}

double Scheduler::forgettingCurve(double elapsed, double stability) const {
    return round8(std::pow(1 + factor_ * elapsed / stability, decay_));
}

int Scheduler::interval(double stability) const {
    const double days = roundHalfUp(stability * intervalModifier_);
    return int(std::min<double>(std::max(1.0, days), kMaximumInterval));
}

double Scheduler::initDifficulty(Rating rating) const {
    return round8(w[4] - std::exp((g(rating) - 1) * w[5]) + 1);
}

double Scheduler::nextDifficulty(double d, Rating rating) const {
    // Good gives 0 and leaves the difficulty to the reversion below; Again gives 2 * w[6], a
    // harder card, and Easy gives -w[6].
    const double delta = -w[6] * (g(rating) - 3);
    // Linear damping: the closer to 10, the smaller the step.
    const double next = d + round8(delta * (10 - d) / 9);
    // The target of the reversion is used unclamped, about -4.8 with the default weights; only the
    // result is held to 1 .. 10.
    const double reverted = round8(w[7] * initDifficulty(Rating::Easy) + (1 - w[7]) * next);
    return std::clamp(reverted, 1.0, 10.0);
}

Scheduler::Memory Scheduler::nextMemory(const Card& card, Rating rating, double recall) const {
    if (!card.started) {
        return {std::max(w[g(rating) - 1], 0.1), std::clamp(initDifficulty(rating), 1.0, 10.0)};
    }
    const double s = card.stability, d = card.difficulty;
    double stability;
    if (rating == Rating::Again) {
        // This is the upper bound of the clamp below, so a lapse can lower the stability but not
        // raise it.
        const double afterFail =
            round8(std::clamp(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) *
                                  std::exp((1 - recall) * w[14]),
                              kMinStability, kMaxStability));
        // Without short-term steps the floor is the old stability itself.
        stability = std::clamp(round8(s), kMinStability, afterFail);
    } else {
        const double hardPenalty = rating == Rating::Hard ? w[15] : 1;
        const double easyBonus = rating == Rating::Easy ? w[16] : 1;
        stability = round8(
            std::clamp(s * (1 + std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) *
                                    (std::exp((1 - recall) * w[10]) - 1) * hardPenalty * easyBonus),
                       kMinStability, kMaxStability));
    }
    return {stability, nextDifficulty(d, rating)};
}

Card Scheduler::review(const Card& card, Rating rating, int day) const {
    // A day before the last review counts as no time passed. Recall is then 1, the growth term in
    // nextMemory() is 0, and a pass keeps the stability as it was.
    const int elapsed = card.started ? std::max(0, day - card.lastDay) : 0;
    const double recall = card.started ? forgettingCurve(elapsed, card.stability) : 0;
    std::array<Memory, 4> memory{};
    std::array<int, 4> days{};
    for (int r = 0; r < 4; ++r) {
        memory[size_t(r)] = nextMemory(card, Rating(r + 1), recall);
        days[size_t(r)] = interval(memory[size_t(r)].stability);
    }
    // Again's interval is no longer than Hard's, and each rating above waits
    // at least a day longer than the one below it.
    days[0] = std::min(days[0], days[1]);
    // Intervals of 5, 5, 5 and 9 days become 5, 6, 7 and 9.
    for (size_t r = 1; r < 4; ++r) {
        days[r] = std::max(days[r], days[r - 1] + 1);
    }
    const size_t chosen = size_t(g(rating) - 1);
    Card next = card;
    next.started = true;
    next.stability = memory[chosen].stability;
    next.difficulty = memory[chosen].difficulty;
    next.reps = card.reps + 1;
    next.lastDay = card.started ? std::max(day, card.lastDay) : day;
    next.scheduledDays = days[chosen];
    next.dueDay = next.lastDay + days[chosen];
    return next;
}

double Scheduler::retrievability(const Card& card, int day) const {
    if (!card.started) {
        return 0;
    }
    return forgettingCurve(std::max(0, day - card.lastDay), card.stability);
}

}  // namespace fsrs
