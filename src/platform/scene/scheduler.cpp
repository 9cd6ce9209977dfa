#include "platform/scene/scheduler.h"

#include <algorithm>

#include "platform/scene/node.h"

namespace stage {

namespace {
constexpr float kEpsilon = 1e-5f;
}

void Scheduler::schedule(Node* target, const std::string& key, std::function<void(float)> callback,
                         float interval, unsigned repeat, float delay) {
    for (auto& e : entries_) {
        if (!e.dead && e.target == target && e.key == key) {
            // Rescheduling only changes the timing, as a device framework would.
            e.interval = interval;
            e.callback = std::move(callback);
            e.remaining = repeat;
            e.delay = delay;
            return;
        }
    }
    entries_.push_back(Entry{target, key, std::move(callback), interval, repeat, delay});
}

void Scheduler::unschedule(Node* target, const std::string& key) {
    for (auto& e : entries_) {
        if (e.target == target && e.key == key) {
            e.dead = true;
        }
    }
}

void Scheduler::unscheduleAll(Node* target) {
    for (auto& e : entries_) {
        if (e.target == target) {
            e.dead = true;
        }
    }
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) {
        return !e.dead && e.target == target && e.key == key;
    });
}

void Scheduler::update(float dt) {
    // Index loop: callbacks may schedule more (they start next frame).
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries_[i].dead || !entries_[i].target->isRunning()) {
            continue;
        }
        Entry& e = entries_[i];
        e.elapsed += dt;
        float due = e.first ? e.delay + (e.delay > 0 ? 0 : e.interval) : e.interval;
        if (e.elapsed + kEpsilon < due) {
            continue;
        }
        float passed = e.elapsed;
        // Keep the remainder so a fixed interval does not drift; an every-frame hook starts afresh.
        e.elapsed = due > 0 ? std::max(0.0f, e.elapsed - due) : 0;
        e.first = false;
        bool last = e.remaining == 0;
        if (!last && e.remaining != kForever) {
            --e.remaining;
        }
        auto callback = e.callback;  // the entry may move or die inside the call
        if (last) {
            e.dead = true;
        }
        callback(passed);
    }
    std::erase_if(entries_, [](const Entry& e) { return e.dead; });
}

}  // namespace stage
