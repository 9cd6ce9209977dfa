#pragma once

#include <memory>

namespace stage {

class Node;

// A timed change of a node. Time runs in seconds of the platform clock; the
// action manager steps every running action once per frame.
class Action : public std::enable_shared_from_this<Action> {
  public:
    virtual ~Action() = default;

    virtual void startWithTarget(Node* target);
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies the state at normalised time t in [0, 1].
    virtual void update(float t) = 0;
    virtual bool isDone() const;
    virtual void stop();
    virtual std::shared_ptr<Action> clone() const = 0;
    // The action that undoes this one; actions without one return a clone.
    virtual std::shared_ptr<Action> reverse() const { return clone(); }

    float getDuration() const { return duration_; }
    float getElapsed() const { return elapsed_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    // Endless actions never finish on their own.
    virtual bool isForever() const { return false; }

  protected:
    explicit Action(float duration) : duration_(duration < 0 ? 0 : duration) {}

    Node* target_ = nullptr;
    float duration_ = 0;
    float elapsed_ = 0;
    int tag_ = -1;
};

using ActionPtr = std::shared_ptr<Action>;

}  // namespace stage
