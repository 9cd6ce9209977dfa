#include "platform/action/action.h"

#include <algorithm>

namespace stage {

namespace {
// Frames add up float steps; 40 x 0.025 must count as 1 s.
constexpr float kEpsilon = 1e-5f;
}  // namespace

void Action::startWithTarget(Node* target) {
    target_ = target;
    elapsed_ = 0;
}

void Action::step(float dt) {
    elapsed_ += dt;
    float t = duration_ <= 0 ? 1.0f : std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    if (duration_ > 0 && elapsed_ + kEpsilon >= duration_) {
        t = 1.0f;
    }
    update(t);
}

bool Action::isDone() const {
    return elapsed_ + kEpsilon >= duration_;
}

void Action::stop() {}

}  // namespace stage
