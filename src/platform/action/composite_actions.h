/*
 * Declares actions built from other actions, which they hold by shared pointer and start, update
 * and stop themselves. A child keeps the state of its run, so do not place one instance in two
 * parents that run together; the clone() methods copy the children too.
 */
#pragma once

#include <vector>

#include "platform/action/action.h"

namespace stage {

// Runs its actions one after another; instant actions fire when reached.
class Sequence : public Action {
  public:
    static std::shared_ptr<Sequence> create(std::vector<ActionPtr> actions);
    template <class... A>
    static std::shared_ptr<Sequence> create(ActionPtr first, A... rest) {
        // The arguments may be of different action types; each converts to ActionPtr here.
        return create(std::vector<ActionPtr>{std::move(first), std::move(rest)...});
    }
    explicit Sequence(std::vector<ActionPtr> actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    std::vector<ActionPtr> actions_;
    // Start time of each entry in actions_, in seconds; both vectors keep the same length and
    // order.
    std::vector<float> starts_;
    size_t current_ = 0;
    // Tells whether the entry at current_ has been started and still needs a stop().
    bool currentStarted_ = false;
};

class Repeat : public Action {
  public:
    static std::shared_ptr<Repeat> create(ActionPtr inner, unsigned times);
    Repeat(ActionPtr inner, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    ActionPtr inner_;
    unsigned times_;
    // Completed passes; the inner action is under way only while this is below times_.
    unsigned done_ = 0;
};

class RepeatForever : public Action {
  public:
    static std::shared_ptr<RepeatForever> create(ActionPtr inner);
    explicit RepeatForever(ActionPtr inner) : Action(0), inner_(std::move(inner)) {}
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // Empty because the work is done in step(); the duration of 0 gives no meaningful t.
    void update(float) override {}
    bool isDone() const override { return false; }
    bool isForever() const override { return true; }
    void stop() override;
    ActionPtr clone() const override;
    ActionPtr reverse() const override;

  private:
    ActionPtr inner_;
};

// Fast start, slow finish.
class EaseExponentialOut : public Action {
  public:
    static std::shared_ptr<EaseExponentialOut> create(ActionPtr inner);
    explicit EaseExponentialOut(ActionPtr inner);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;

  private:
    ActionPtr inner_;
};

}  // namespace stage
