#pragma once

#include <functional>
#include <string>
#include <vector>

namespace stage {

class Node;

// Periodic hooks of nodes. A hook runs only while its node is running and
// ends with the node.
class Scheduler {
  public:
    static constexpr unsigned kForever = ~0u;

    // interval 0 runs every frame. `repeat` extra runs after the first
    // (kForever: endless). `delay` before the first run.
    void schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                  float interval, unsigned repeat = kForever, float delay = 0);
    void unschedule(Node* target, const std::string& key);
    void unscheduleAll(Node* target);
    bool isScheduled(const Node* target, const std::string& key) const;

    void update(float dt);

  private:
    struct Entry {
        Node* target;
        std::string key;
        std::function<void(float)> callback;
        float interval;
        unsigned remaining;  // runs left after the next one
        float delay;
        float elapsed = 0;
        bool first = true;
        bool dead = false;
    };
    std::vector<Entry> entries_;
};

}  // namespace stage
