/*
 * Declares the actions that do one thing to one node. The constructor stores the goal,
 * startWithTarget() records where the node stands, and update(t) combines the two for t from 0 to
 * 1. As the start value is read afresh at each start, one instance can be run again, which the
 * repeating actions depend on. An instance holds the state of one run, so use clone() to run the
 * same action on several nodes at once.
 */
#pragma once

#include <functional>
#include <vector>

#include "platform/action/action.h"
#include "platform/base/geometry.h"

namespace stage {

// Ends at the same point wherever the node begins. It overrides no reverse(), as the way back
// depends on a position known only after the start.
class MoveTo : public Action {
  public:
    static std::shared_ptr<MoveTo> create(float duration, Vec2 to);
    MoveTo(float duration, Vec2 to) : Action(duration), to_(to) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

  private:
    Vec2 to_, from_;
};

// Works from the position found at the start, so runs add up: a delta of (10, 0) from (5, 0) ends
// at (15, 0), and a second run at (25, 0).
class MoveBy : public Action {
  public:
    static std::shared_ptr<MoveBy> create(float duration, Vec2 delta);
    MoveBy(float duration, Vec2 delta) : Action(duration), delta_(delta) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    Vec2 delta_, from_;
};

// Adds a signed angle to the starting rotation. The sum is not wrapped: 350 plus 20 is set as 370.
class RotateBy : public Action {
  public:
    static std::shared_ptr<RotateBy> create(float duration, float degrees);
    RotateBy(float duration, float degrees) : Action(duration), delta_(degrees) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    float delta_, from_ = 0;
};

class ScaleTo : public Action {
  public:
    static std::shared_ptr<ScaleTo> create(float duration, float s);
    static std::shared_ptr<ScaleTo> create(float duration, float sx, float sy);
    ScaleTo(float duration, float sx, float sy) : Action(duration), endX_(sx), endY_(sy) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

  protected:
    // Protected because ScaleBy replaces the end values at each start.
    float endX_, endY_, fromX_ = 1, fromY_ = 1;
};

// Multiplies the scale the node has when the action starts.
class ScaleBy : public ScaleTo {
  public:
    static std::shared_ptr<ScaleBy> create(float duration, float s);
    static std::shared_ptr<ScaleBy> create(float duration, float sx, float sy);
    // The factors passed to ScaleTo serve only until startWithTarget() overwrites the end values,
    // so byX_ and byY_ keep them for later starts, clone() and reverse().
    ScaleBy(float duration, float sx, float sy) : ScaleTo(duration, sx, sy), byX_(sx), byY_(sy) {}
    void startWithTarget(Node* target) override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    float byX_, byY_;
};

// Toggles visibility `times` times over the duration, then restores it.
class Blink : public Action {
  public:
    static std::shared_ptr<Blink> create(float duration, int times);
    // At least one blink, because update() divides by times_.
    Blink(float duration, int times) : Action(duration), times_(times < 1 ? 1 : times) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;

  private:
    int times_;
    // Saved at the start and put back both at t = 1 and in stop().
    bool originalVisible_ = true;
};

// Leaves the node untouched; only its duration counts, for example as a gap between two steps of a
// Sequence.
class DelayTime : public Action {
  public:
    static std::shared_ptr<DelayTime> create(float duration);
    explicit DelayTime(float duration) : Action(duration) {}
    void update(float) override {}
    ActionPtr clone() const override;
};

// Sets a progress timer's percentage.
class ProgressTo : public Action {
  public:
    static std::shared_ptr<ProgressTo> create(float duration, float percent);
    ProgressTo(float duration, float percent) : Action(duration), to_(percent) {}
    void startWithTarget(Node* target) override;
    void update(float t) override;
    ActionPtr clone() const override;

  private:
    // Both values are on the percentage scale of the timer; from_ stays 0 for a target that is no
    // ProgressTimer.
    float to_, from_ = 0;
};

// Instant actions: happen once, when reached.
class CallFunc : public Action {
  public:
    static std::shared_ptr<CallFunc> create(std::function<void()> fn);
    // With a duration of 0 it takes no time in a Sequence, which completes it in the same update
    // that reaches it.
    explicit CallFunc(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}
    void update(float t) override;
    ActionPtr clone() const override;

  private:
    std::function<void()> fn_;
};

// Hands the callback the action's target, so one function can serve several nodes.
class CallFuncN : public Action {
  public:
    static std::shared_ptr<CallFuncN> create(std::function<void(Node*)> fn);
    explicit CallFuncN(std::function<void(Node*)> fn) : Action(0), fn_(std::move(fn)) {}
    void update(float t) override;
    ActionPtr clone() const override;

  private:
    std::function<void(Node*)> fn_;
};

// Removes the target from its parent, with clean-up.
class RemoveSelf : public Action {
  public:
    static std::shared_ptr<RemoveSelf> create();
    // In a Sequence, put it last: steps after it would work on a node that may be gone.
    RemoveSelf() : Action(0) {}
    void update(float t) override;
    ActionPtr clone() const override;
};

// Sets the visibility once and does not restore it; pass false to hide the node.
class Show : public Action {
  public:
    static std::shared_ptr<Show> create(bool visible = true);
    explicit Show(bool visible) : Action(0), visible_(visible) {}
    void update(float t) override;
    ActionPtr clone() const override;

  private:
    bool visible_;
};

}  // namespace stage
