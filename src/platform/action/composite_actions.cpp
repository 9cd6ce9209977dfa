/*
 * Implements actions that drive other actions. Sequence, Repeat and the ease map their own
 * progress t to a progress for the child and call its update() directly, while RepeatForever has
 * no end to measure against and passes on real time through step(). Sequence and Repeat start a
 * child, update it, finish it with update(1) and then stop() it, so their own stop() must touch
 * only a child still under way.
 */
#include "platform/action/composite_actions.h"

#include <cmath>

namespace stage {

namespace {
// Absorbs rounding, so a step that ends exactly on a frame is not finished one frame late.
constexpr float kEpsilon = 1e-5f;
}

std::shared_ptr<Sequence> Sequence::create(std::vector<ActionPtr> actions) {
    return std::make_shared<Sequence>(std::move(actions));
}

Sequence::Sequence(std::vector<ActionPtr> actions) : Action(0), actions_(std::move(actions)) {
    // Null entries go before the start times are built, which lets the rest of the class use each
    // action unchecked.
    std::erase(actions_, nullptr);
    float total = 0;
    for (auto& a : actions_) {
        // Each start is the sum of the durations before it: 1, 0 and 2 seconds give starts 0, 1, 1
        // and a total of 3.
        starts_.push_back(total);
        total += a->getDuration();
    }
    duration_ = total;
}

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    float now = t * duration_;
    bool finishing = t >= 1.0f;
    // One update may pass several steps. With durations 1, 0 and 2, t = 0.5 is 1.5 s: the first
    // two finish in order and the third is updated with 0.25. No step is skipped, however long the
    // frame.
    while (current_ < actions_.size()) {
        auto& a = actions_[current_];
        float end = starts_[current_] + a->getDuration();
        // Started only when reached, so a step reads the node as the steps before it left it.
        if (!currentStarted_) {
            a->startWithTarget(target_);
            currentStarted_ = true;
        }
        // At t = 1 all remaining steps finish, whatever rounding did to the summed times.
        if (finishing || now + kEpsilon >= end) {
            ActionPtr keep = a;  // the last step may destroy the target and this sequence's owner
            keep->update(1.0f);
            keep->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        // The test avoids dividing by zero; the clamp below covers a step entered up to kEpsilon
        // early, where the result is slightly negative.
        float local = a->getDuration() <= 0 ? 1.0f : (now - starts_[current_]) / a->getDuration();
        a->update(std::max(0.0f, local));
        break;
    }
}

void Sequence::stop() {
    // Finished steps were stopped in update() and later ones never started, so only the current
    // one may need it.
    if (current_ < actions_.size() && currentStarted_) {
        actions_[current_]->stop();
    }
}

ActionPtr Sequence::clone() const {
    std::vector<ActionPtr> copies;
    for (auto& a : actions_) {
        copies.push_back(a->clone());
    }
    return create(std::move(copies));
}

ActionPtr Sequence::reverse() const {
    std::vector<ActionPtr> copies;
    // Both the order and each action are reversed: A, B, C becomes C, B, A, each running
    // backwards.
    for (auto it = actions_.rbegin(); it != actions_.rend(); ++it) {
        copies.push_back((*it)->reverse());
    }
    return create(std::move(copies));
}

std::shared_ptr<Repeat> Repeat::create(ActionPtr inner, unsigned times) {
    return std::make_shared<Repeat>(std::move(inner), times);
}

// The base is initialized before inner_, so the duration is read before the pointer is moved.
Repeat::Repeat(ActionPtr inner, unsigned times)
    : Action(inner ? inner->getDuration() * float(times) : 0),
      inner_(std::move(inner)),
      times_(times) {}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = 0;
    if (inner_ && times_ > 0) {
        inner_->startWithTarget(target);
    }
}

void Repeat::update(float t) {
    if (!inner_ || times_ == 0) {
        return;
    }
    float loops = t * float(times_);
    // With 3 passes, t = 0.5 gives 1.5 loops: the first pass is finished, the second started and
    // then updated with 0.5. At t = 1 the test ignores loops, so rounding cannot cost a pass.
    while (done_ < times_ && (t >= 1.0f || loops + kEpsilon >= float(done_ + 1))) {
        inner_->update(1.0f);
        inner_->stop();
        ++done_;
        // No restart after the last pass, since nothing would stop it again.
        if (done_ < times_) {
            inner_->startWithTarget(target_);
        }
    }
    if (done_ < times_) {
        inner_->update(std::max(0.0f, loops - float(done_)));
    }
}

void Repeat::stop() {
    if (inner_ && done_ < times_) {
        inner_->stop();
    }
}

ActionPtr Repeat::clone() const {
    return create(inner_ ? inner_->clone() : nullptr, times_);
}
ActionPtr Repeat::reverse() const {
    return create(inner_ ? inner_->reverse() : nullptr, times_);
}

std::shared_ptr<RepeatForever> RepeatForever::create(ActionPtr inner) {
    return std::make_shared<RepeatForever>(std::move(inner));
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void RepeatForever::step(float dt) {
    if (!inner_) {
        return;
    }
    elapsed_ += dt;
    inner_->step(dt);
    // Carry the overshoot into the next loop so the rhythm stays exact.
    int guard = 0;
    // The guard bounds the restarts in one step when a very short action meets a long frame.
    while (inner_->isDone() && guard++ < 1000) {
        // A 1 s action at 1.25 s leaves 0.25 s for the next pass. It must be read before the
        // restart, which begins a new run.
        float over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // An action without duration cannot use up time, so it is restarted once and left for the
        // next step.
        if (over > kEpsilon && inner_->getDuration() > 0) {
            inner_->step(over);
        } else {
            break;
        }
    }
}

void RepeatForever::stop() {
    if (inner_) {
        inner_->stop();
    }
}

ActionPtr RepeatForever::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}
ActionPtr RepeatForever::reverse() const {
    return create(inner_ ? inner_->reverse() : nullptr);
}

std::shared_ptr<EaseExponentialOut> EaseExponentialOut::create(ActionPtr inner) {
    return std::make_shared<EaseExponentialOut>(std::move(inner));
}

EaseExponentialOut::EaseExponentialOut(ActionPtr inner)
    : Action(inner ? inner->getDuration() : 0), inner_(std::move(inner)) {}

void EaseExponentialOut::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    if (inner_) {
        inner_->startWithTarget(target);
    }
}

void EaseExponentialOut::update(float t) {
    if (inner_) {
        // Rises steeply: t = 0.5 already gives about 0.97. The formula reaches only about 0.999 at
        // t = 1, so the end is set to exactly 1.
        inner_->update(t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t));
    }
}

void EaseExponentialOut::stop() {
    if (inner_) {
        inner_->stop();
    }
}

ActionPtr EaseExponentialOut::clone() const {
    return create(inner_ ? inner_->clone() : nullptr);
}

}  // namespace stage
