/*
 * Packs a round into one line of text and unpacks it again: day, step, last event id, then the
 * poem keys, parted by spaces. A key must therefore hold no space, and one bad key drops the whole
 * round.
 */
#include "review/daily_round.h"

#include <sstream>

DailyRound DailyRound::load(const std::string& stored, int today) {
    std::istringstream in(stored);
    DailyRound round;
    if (!(in >> round.day_ >> round.step_ >> round.openedAfter_) || round.day_ != today) {
        return {};
    }
    std::string key;
    while (in >> key) {
        auto poem = PoemRef::fromKey(key);
        if (!poem) {
            return {};
        }
        round.poems_.push_back(*poem);
    }
    // One past the last step means finished, so three poems allow steps 1 to 4.
    if (round.step_ < 1 || round.step_ > round.total() + 1) {
        return {};
    }
    return round;
}

DailyRound DailyRound::start(std::vector<PoemRef> poems, int today, long long lastEventId) {
    DailyRound round;
    round.day_ = today;
    round.openedAfter_ = lastEventId;
    round.poems_ = std::move(poems);
    return round;
}

std::string DailyRound::stored() const {
    if (!active()) {
        return {};
    }
    std::ostringstream out;
    out << day_ << ' ' << step_ << ' ' << openedAfter_;
    for (const PoemRef& p : poems_) {
        out << ' ' << p.key();
    }
    return out.str();
}
