/*
 * Implements the single-step actions. Timed ones record the node's value in startWithTarget() and
 * compute each update from that record, not from the node's current value, so uneven frames build
 * up no drift. That makes startWithTarget() with a non-null node a precondition for update().
 * Instant ones ignore t and act on each update() call. Clones are built from the constructor
 * arguments alone, so a copy carries no progress.
 */
#include "platform/action/basic_actions.h"

#include <cmath>

#include "platform/scene/node.h"
#include "platform/scene/progress_timer.h"

namespace stage {

std::shared_ptr<MoveTo> MoveTo::create(float d, Vec2 to) {
    return std::make_shared<MoveTo>(d, to);
}
void MoveTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}
// Overwrites the position with a point on the line from start to goal: from (10, 0) to (30, 0), t
// = 0.5 sets (20, 0). Other moves made on the node meanwhile are lost.
void MoveTo::update(float t) {
    if (target_) {
        target_->setPosition(from_ + (to_ - from_) * t);
    }
}
ActionPtr MoveTo::clone() const {
    return create(duration_, to_);
}

std::shared_ptr<MoveBy> MoveBy::create(float d, Vec2 delta) {
    return std::make_shared<MoveBy>(d, delta);
}
void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getPosition();
}
void MoveBy::update(float t) {
    if (target_) {
        target_->setPosition(from_ + delta_ * t);
    }
}
ActionPtr MoveBy::clone() const {
    return create(duration_, delta_);
}
// The opposite offset undoes the move only if it starts where the forward move ended.
ActionPtr MoveBy::reverse() const {
    return create(duration_, delta_ * -1.0f);
}

std::shared_ptr<RotateBy> RotateBy::create(float d, float deg) {
    return std::make_shared<RotateBy>(d, deg);
}
void RotateBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    from_ = target->getRotation();
}
void RotateBy::update(float t) {
    if (target_) {
        target_->setRotation(from_ + delta_ * t);
    }
}
ActionPtr RotateBy::clone() const {
    return create(duration_, delta_);
}
ActionPtr RotateBy::reverse() const {
    return create(duration_, -delta_);
}

std::shared_ptr<ScaleTo> ScaleTo::create(float d, float s) {
    return std::make_shared<ScaleTo>(d, s, s);
}
std::shared_ptr<ScaleTo> ScaleTo::create(float d, float sx, float sy) {
    return std::make_shared<ScaleTo>(d, sx, sy);
}
void ScaleTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    fromX_ = target->getScaleX();
    fromY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    if (target_) {
        target_->setScale(fromX_ + (endX_ - fromX_) * t, fromY_ + (endY_ - fromY_) * t);
    }
}
ActionPtr ScaleTo::clone() const {
    return create(duration_, endX_, endY_);
}

std::shared_ptr<ScaleBy> ScaleBy::create(float d, float s) {
    return std::make_shared<ScaleBy>(d, s, s);
}
std::shared_ptr<ScaleBy> ScaleBy::create(float d, float sx, float sy) {
    return std::make_shared<ScaleBy>(d, sx, sy);
}
void ScaleBy::startWithTarget(Node* target) {
    // Must run first: it fills fromX_ and fromY_, which the end values are computed from.
    ScaleTo::startWithTarget(target);
    // Recomputed at each start, so repeats compound: a factor of 2 run three times from scale 1
    // ends at 8. ScaleTo::update() then does the blending.
    endX_ = fromX_ * byX_;
    endY_ = fromY_ * byY_;
}
ActionPtr ScaleBy::clone() const {
    // Passes the factors, not endX_ and endY_, which after a start hold absolute scales.
    return create(duration_, byX_, byY_);
}
ActionPtr ScaleBy::reverse() const {
    // The inverse factor undoes the scaling, 4 becoming 0.25. A factor of 0 has no inverse and
    // stays 0, which avoids a division by zero.
    return create(duration_, byX_ == 0 ? 0 : 1 / byX_, byY_ == 0 ? 0 : 1 / byY_);
}

std::shared_ptr<Blink> Blink::create(float d, int times) {
    return std::make_shared<Blink>(d, times);
}
void Blink::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    originalVisible_ = target->isVisible();
}
void Blink::update(float t) {
    if (!target_) {
        return;
    }
    // The end restores the saved state, so a node that was hidden before blinking is hidden again.
    if (t >= 1.0f) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink gets an equal slice, hidden in its first half and shown in its second. With 2
    // blinks a slice is 0.5: t = 0.6 leaves 0.1 and hides, t = 0.9 leaves 0.4 and shows.
    float slice = 1.0f / float(times_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
// An action stopped midway may be in a hidden half, so the visibility is restored here as well.
void Blink::stop() {
    if (target_) {
        target_->setVisible(originalVisible_);
    }
}
ActionPtr Blink::clone() const {
    return create(duration_, times_);
}

std::shared_ptr<DelayTime> DelayTime::create(float d) {
    return std::make_shared<DelayTime>(d);
}
ActionPtr DelayTime::clone() const {
    return create(duration_);
}

std::shared_ptr<ProgressTo> ProgressTo::create(float d, float percent) {
    return std::make_shared<ProgressTo>(d, percent);
}
void ProgressTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    auto* timer = dynamic_cast<ProgressTimer*>(target);
    // Any other kind of node starts from 0 and is skipped in update(), so the action just lets its
    // time pass.
    from_ = timer ? timer->getPercentage() : 0;
}
void ProgressTo::update(float t) {
    if (auto* timer = dynamic_cast<ProgressTimer*>(target_)) {
        timer->setPercentage(from_ + (to_ - from_) * t);
    }
}
ActionPtr ProgressTo::clone() const {
    return create(duration_, to_);
}

std::shared_ptr<CallFunc> CallFunc::create(std::function<void()> fn) {
    return std::make_shared<CallFunc>(std::move(fn));
}
void CallFunc::update(float) {
    // An empty std::function throws when called, hence the test. Nothing records that the call was
    // made, so the driver must call update() once per run.
    if (fn_) {
        fn_();
    }
}
ActionPtr CallFunc::clone() const {
    // Copies the callable with its captures; captured pointers still refer to the same objects.
    return create(fn_);
}

std::shared_ptr<CallFuncN> CallFuncN::create(std::function<void(Node*)> fn) {
    return std::make_shared<CallFuncN>(std::move(fn));
}
void CallFuncN::update(float) {
    if (fn_) {
        fn_(target_);
    }
}
ActionPtr CallFuncN::clone() const {
    return create(fn_);
}

std::shared_ptr<RemoveSelf> RemoveSelf::create() {
    return std::make_shared<RemoveSelf>();
}
void RemoveSelf::update(float) {
    if (target_) {
        // Nothing may touch the target after this call, since removal can destroy it.
        target_->removeFromParentAndCleanup(true);
    }
}
ActionPtr RemoveSelf::clone() const {
    return create();
}

std::shared_ptr<Show> Show::create(bool visible) {
    return std::make_shared<Show>(visible);
}
void Show::update(float) {
    if (target_) {
        target_->setVisible(visible_);
    }
}
ActionPtr Show::clone() const {
    return create(visible_);
}

}  // namespace stage
