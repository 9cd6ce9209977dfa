/*
 * Keeps a single list of entries, each pairing a shared action with its node and two state flags;
 * the public calls add to, search or thin out this list between updates.
 */
#pragma once

#include <memory>
#include <vector>

namespace stage {

class Action;
class Node;

// Steps every running action once per frame.
class ActionManager {
  public:
    void addAction(std::shared_ptr<Action> action, Node* target);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    size_t numberOfRunningActions(const Node* target) const;
    size_t totalActions() const;

    void update(float dt);

  private:
    struct Entry {
        std::shared_ptr<Action> action;
        // Not owned: an entry does not keep its node alive.
        Node* target;
        bool started = false;
        bool dead = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace stage
