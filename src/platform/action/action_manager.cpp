/*
 * Holds the running actions and steps them once per update. Removing only marks an entry dead;
 * entries are erased at the end of update(), so indexes stay valid while a step adds or removes
 * actions. The target of a live entry is read on each update, so it must stay alive until its
 * entries are marked.
 */
#include "platform/action/action_manager.h"

#include <algorithm>

#include "platform/action/action.h"
#include "platform/scene/node.h"

namespace stage {

void ActionManager::addAction(std::shared_ptr<Action> action, Node* target) {
    if (!action || !target) {
        return;
    }
    entries_.push_back(Entry{std::move(action), target});
}

void ActionManager::removeAction(Action* action) {
    for (auto& e : entries_) {
        if (e.action.get() == action) {
            e.dead = true;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target) {
            e.dead = true;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    for (auto& e : entries_) {
        // Skipping dead entries lets a second call reach the next action with the same tag before
        // the first is erased.
        if (e.target == target && e.action->getTag() == tag && !e.dead) {
            e.dead = true;
            return;
        }
    }
}

size_t ActionManager::numberOfRunningActions(const Node* target) const {
    return size_t(std::count_if(entries_.begin(), entries_.end(), [target](const Entry& e) {
        return !e.dead && e.target == target;
    }));
}

size_t ActionManager::totalActions() const {
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return !e.dead; }));
}

void ActionManager::update(float dt) {
    size_t count = entries_.size();  // actions added during the update start next frame
    for (size_t i = 0; i < count; ++i) {
        // The dead test comes first, so the target of a removed entry is not touched. A target
        // that is not running keeps its entry, and the action pauses.
        if (entries_[i].dead || !entries_[i].target->isRunning()) {
            continue;
        }
        // Keep both alive: the step may remove the target, and with it this entry.
        std::shared_ptr<Action> action = entries_[i].action;
        std::shared_ptr<Node> target = entries_[i].target->shared_from_this();
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->startWithTarget(target.get());
        }
        // A step may add actions and reallocate the vector, so the entry is indexed again
        // afterwards.
        action->step(dt);
        if (!entries_[i].dead && action->isDone()) {
            entries_[i].dead = true;
            action->stop();
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace stage
