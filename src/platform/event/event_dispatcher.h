#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/event/touch.h"

namespace stage {

class Node;

enum class KeyCode { Back = 6 };

// One-by-one touch listener. Began returns true to claim the touch; moved,
// ended and cancelled reach only the listeners that claimed it.
struct TouchListener {
    std::function<bool(Touch*, Event*)> onTouchBegan;
    std::function<void(Touch*, Event*)> onTouchMoved;
    std::function<void(Touch*, Event*)> onTouchEnded;
    std::function<void(Touch*, Event*)> onTouchCancelled;
    // A swallowing listener that claims a touch hides it from those below.
    bool swallowTouches = false;
    bool enabled = true;
    // A watcher sees every touch's beginning, before any listener can
    // swallow it, and never claims it (its result is ignored).
    bool watchesEveryTouch = false;
};

struct KeyListener {
    std::function<void(int code, Event*)> onKeyPressed;
    std::function<void(int code, Event*)> onKeyReleased;
};

// Delivers touches and keys to the listeners of the running scene, topmost
// node first (scene-graph priority).
class EventDispatcher {
  public:
    std::shared_ptr<TouchListener> addTouchListener(TouchListener listener, Node* node);
    std::shared_ptr<KeyListener> addKeyListener(KeyListener listener, Node* node);
    void removeListenersFor(Node* node);
    void removeTouchListener(const TouchListener* listener);

    // Entry points for backends and the script driver. `scene` is the root
    // whose listeners are eligible; pass nullptr to drop the event.
    void touchBegan(Node* scene, int id, Vec2 location);
    void touchMoved(int id, Vec2 location);
    void touchEnded(int id, Vec2 location);
    void touchCancelled(int id);
    void keyPressed(Node* scene, int code);
    void keyReleased(Node* scene, int code);
    // Cancels every touch in flight (scene change, going to the background).
    void cancelAllTouches();

  private:
    struct TouchEntry {
        std::shared_ptr<TouchListener> listener;
        Node* node;
    };
    struct KeyEntry {
        std::shared_ptr<KeyListener> listener;
        Node* node;
    };
    struct Active {
        std::shared_ptr<Touch> touch;
        std::vector<std::weak_ptr<TouchListener>> claimed;
    };
    std::vector<Node*> priorityOrder(Node* scene) const;
    void finishTouch(int id, Vec2 location, bool cancelled);
    void dispatchKey(Node* scene, int code, bool pressed);

    std::vector<TouchEntry> touchListeners_;
    std::vector<KeyEntry> keyListeners_;
    std::map<int, Active> active_;
};

}  // namespace stage
