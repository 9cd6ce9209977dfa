/*
 * Keeps listeners paired with their nodes and offers input to them by walking the scene from the
 * topmost node down. A touch's beginning decides which listeners claim it; that list is stored
 * under the touch's id, and later moves and the end go to it without another look at the scene.
 * Keys have no such state: each press or release is sent afresh to all listeners on running nodes.
 * Callbacks work on copies of the lists, so they may add or remove listeners.
 */
#include "platform/event/event_dispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "platform/scene/node.h"

namespace stage {

// The returned pointer shares the stored object, so a caller can change its flags later, and
// touchBegan() reads them when the listener's turn comes.
std::shared_ptr<TouchListener> EventDispatcher::addTouchListener(TouchListener listener,
                                                                 Node* node) {
    auto l = std::make_shared<TouchListener>(std::move(listener));
    touchListeners_.push_back(TouchEntry{l, node});
    return l;
}

std::shared_ptr<KeyListener> EventDispatcher::addKeyListener(KeyListener listener, Node* node) {
    auto l = std::make_shared<KeyListener>(std::move(listener));
    keyListeners_.push_back(KeyEntry{l, node});
    return l;
}

// Touches in flight hold claimed listeners weakly, so a removed one gets no further events unless
// something else still owns it.
void EventDispatcher::removeListenersFor(Node* node) {
    std::erase_if(touchListeners_, [node](const TouchEntry& e) { return e.node == node; });
    std::erase_if(keyListeners_, [node](const KeyEntry& e) { return e.node == node; });
}

void EventDispatcher::removeTouchListener(const TouchListener* listener) {
    std::erase_if(touchListeners_,
                  [listener](const TouchEntry& e) { return e.listener.get() == listener; });
}

// Nodes of the scene from the topmost drawn to the bottom.
std::vector<Node*> EventDispatcher::priorityOrder(Node* scene) const {
    std::vector<Node*> order;
    if (scene) {
        scene->visit([&order](Node& n) { order.push_back(&n); });
    }
    // The last node drawn lies on top, so it must be asked first.
    std::reverse(order.begin(), order.end());
    return order;
}

void EventDispatcher::touchBegan(Node* scene, int id, Vec2 location) {
    // A second beginning for an id still in flight first closes the old touch, so its claimers get
    // a cancel. This comes before the scene test and so happens even when the new touch is
    // dropped.
    if (active_.count(id)) {
        touchCancelled(id);
    }
    Active a;
    a.touch = std::make_shared<Touch>(location);
    if (!scene) {
        return;
    }
    // The shared pointers keep listeners alive through this pass: one removed by a callback can
    // still be called, and one added waits for the next touch.
    std::unordered_multimap<Node*, std::shared_ptr<TouchListener>> byNode;
    for (auto& e : touchListeners_) {
        byNode.emplace(e.node, e.listener);
    }
    Event event;
    for (Node* n : priorityOrder(scene)) {
        auto range = byNode.equal_range(n);
        std::vector<std::shared_ptr<TouchListener>> ls;
        for (auto it = range.first; it != range.second; ++it) {
            ls.push_back(it->second);
        }
        // Later registrations on the same node come first.
        std::reverse(ls.begin(), ls.end());
        bool swallowed = false;
        for (auto& l : ls) {
            if (!l->enabled || !l->onTouchBegan || !n->isRunning()) {
                continue;
            }
            if (l->onTouchBegan(a.touch.get(), &event)) {
                a.claimed.push_back(l);
                // Without swallowing, several listeners can claim one touch. A swallowing claim
                // ends both this loop and, through the flag, the walk to lower nodes.
                if (l->swallowTouches) {
                    swallowed = true;
                    break;
                }
            }
        }
        if (swallowed) {
            break;
        }
    }
    // Stored even when nobody claimed it; its moves then only update the location.
    active_[id] = std::move(a);
}

void EventDispatcher::touchMoved(int id, Vec2 location) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    // Copied because a callback may end this touch and erase the map entry `it` points to.
    auto touch = it->second.touch;
    auto claimed = it->second.claimed;
    touch->moveTo(location);
    Event event;
    for (auto& w : claimed) {
        if (auto l = w.lock(); l && l->onTouchMoved) {
            l->onTouchMoved(touch.get(), &event);
        }
    }
}

void EventDispatcher::finishTouch(int id, Vec2 location, bool cancelled) {
    auto it = active_.find(id);
    if (it == active_.end()) {
        return;
    }
    // Taken out of the map before any callback runs, so a callback that cancels all touches cannot
    // finish this one twice.
    Active a = std::move(it->second);
    active_.erase(it);
    // A cancel carries no real location, so the touch keeps its last one.
    if (!cancelled) {
        a.touch->moveTo(location);
    }
    Event event;
    for (auto& w : a.claimed) {
        auto l = w.lock();
        if (!l) {
            continue;
        }
        auto& fn = cancelled ? l->onTouchCancelled : l->onTouchEnded;
        if (fn) {
            fn(a.touch.get(), &event);
        }
    }
}

void EventDispatcher::touchEnded(int id, Vec2 location) {
    finishTouch(id, location, false);
}

void EventDispatcher::touchCancelled(int id) {
    finishTouch(id, Vec2(), true);
}

void EventDispatcher::cancelAllTouches() {
    // The ids are gathered first because each cancel erases from active_. An id already ended by a
    // callback is ignored by finishTouch().
    std::vector<int> ids;
    for (auto& [id, a] : active_) {
        ids.push_back(id);
    }
    for (int id : ids) {
        touchCancelled(id);
    }
}

void EventDispatcher::keyPressed(Node* scene, int code) {
    dispatchKey(scene, code, true);
}

void EventDispatcher::keyReleased(Node* scene, int code) {
    dispatchKey(scene, code, false);
}

void EventDispatcher::dispatchKey(Node* scene, int code, bool pressed) {
    if (!scene) {
        return;
    }
    // Nothing can swallow a key. Listeners are gathered topmost node first, in order of
    // registration within a node, and called only afterwards.
    std::vector<std::shared_ptr<KeyListener>> ls;
    for (Node* n : priorityOrder(scene)) {
        for (auto& e : keyListeners_) {
            if (e.node == n && n->isRunning()) {
                ls.push_back(e.listener);
            }
        }
    }
    Event event;
    for (auto& l : ls) {
        auto& fn = pressed ? l->onKeyPressed : l->onKeyReleased;
        if (fn) {
            fn(code, &event);
        }
    }
}

}  // namespace stage
