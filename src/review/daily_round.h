#pragma once

#include <string>
#include <vector>

#include "record/poem_ref.h"

// The day's round: today's due poems, walked one after another. It is kept in
// one settings text, so a round survives the app being killed; what was
// finished is in the learner's record anyway, and a poem done while the app
// was away is passed over when the round goes on.
class DailyRound {
  public:
    static constexpr const char* kSettingsKey = "review_round";

    // The round stored as `stored`; none when it is of another day or unreadable.
    static DailyRound load(const std::string& stored, int today);
    // A new round of `poems` on `today`; `lastEventId` is the record's last event.
    static DailyRound start(std::vector<PoemRef> poems, int today, long long lastEventId);
    std::string stored() const;

    bool active() const { return !poems_.empty(); }
    bool finished() const { return active() && step_ > total(); }
    // 1-based: "第 step / total 首".
    int step() const { return step_; }
    int total() const { return int(poems_.size()); }
    const PoemRef& current() const { return poems_[size_t(step_ - 1)]; }
    // Events of the current poem after this id were made in its step.
    long long openedAfter() const { return openedAfter_; }

    // The current poem's screen opens now.
    void open(long long lastEventId) { openedAfter_ = lastEventId; }
    void advance() { ++step_; }

  private:
    int day_ = 0;
    int step_ = 1;
    long long openedAfter_ = 0;
    std::vector<PoemRef> poems_;
};
