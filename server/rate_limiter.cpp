/*
 * Counts posts per client in a table guarded by one mutex, and sweeps out passed windows from
 * within allow, so no timer or thread is needed.
 */
#include "server/rate_limiter.h"

namespace velmora_server {

bool RateLimiter::allow(const std::string& client, Clock::time_point now) {
    if (limit_ <= 0) {
        return true;
    }
    std::lock_guard guard(lock_);
    // Full: sweep at most once a second, so a flood does not make every post scan them all.
    bool full = clients_.size() >= maxClients_;
    if (now - lastSweep_ >= window_ || (full && now - lastSweep_ >= std::chrono::seconds(1))) {
        forgetPassed(now);
    }
    std::uint64_t key = std::hash<std::string>{}(client);
    auto found = clients_.find(key);
    if (found == clients_.end()) {
        if (clients_.size() >= maxClients_) {
            return true;
        }
        clients_.emplace(key, Window{now, 1});
        return true;
    }
    Window& window = found->second;
    if (now - window.start >= window_) {
        window = Window{now, 1};
        return true;
    }
    // With a limit of 3, the first post sets the count to 1, two more raise it to 3 and the fourth
    // is refused. Refused posts are not counted and do not lengthen the window.
    if (window.posts >= limit_) {
        return false;
    }
    ++window.posts;
    return true;
}

void RateLimiter::forgetPassed(Clock::time_point now) {
    lastSweep_ = now;
    std::erase_if(clients_, [&](const auto& entry) { return now - entry.second.start >= window_; });
}

}  // namespace velmora_server
