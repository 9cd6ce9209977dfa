#pragma once

#include <array>

// FSRS-6, the Free Spaced Repetition Scheduler (J. Ye and the open-spaced-repetition
// contributors; https://github.com/open-spaced-repetition/fsrs4anki/wiki/The-Algorithm),
// in the long-term form: no learning steps, no fuzz, intervals in whole days.
// Every figure is rounded where the reference implementation (ts-fsrs) rounds
// it, so both give the same stability, difficulty and due day.
namespace fsrs {

enum class Rating { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// The published default weights w0 .. w20.
inline constexpr std::array<double, 21> kDefaultWeights = {
    0.212,  1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,  1.8722, 0.1666, 0.796,
    1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542};
inline constexpr double kDefaultRetention = 0.9;
inline constexpr int kMaximumInterval = 36500;

// What is known of one item's memory, on calendar days.
struct Card {
    bool started = false;   // reviewed at least once
    double stability = 0;   // days until recall falls to 90 %
    double difficulty = 0;  // 1 .. 10
    int reps = 0;
    int lastDay = 0;  // day of the last review
    int scheduledDays = 0;
    int dueDay = 0;
};

class Scheduler {
  public:
    // `retention`: the chance of recall the intervals aim at, in (0, 1].
    explicit Scheduler(double retention = kDefaultRetention);

    // The card after a review rated `rating` on `day` (not before card.lastDay).
    Card review(const Card& card, Rating rating, int day) const;
    // The chance of recall on `day` (0 for a card never reviewed).
    double retrievability(const Card& card, int day) const;

  private:
    struct Memory {
        double stability, difficulty;
    };
    Memory nextMemory(const Card& card, Rating rating, double recall) const;
    double forgettingCurve(double elapsed, double stability) const;
    int interval(double stability) const;
    double initDifficulty(Rating rating) const;
    double nextDifficulty(double d, Rating rating) const;

    double decay_, factor_, intervalModifier_;
};

}  // namespace fsrs
