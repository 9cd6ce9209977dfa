#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

namespace velmora_server {

// At most `limit` posts per client (address and user id) in any window of
// `window`; a fixed window per client, forgotten once it has passed. Its
// memory is bounded (about 50 bytes a client): past `maxClients` clients in
// their window, a new one is let through untracked until windows pass. A
// flood of invented user ids is not what this limit stops (each id is a
// client of its own), so it must not grow the table, nor lock out the
// pupils who post meanwhile; a proxy's limit per address does that. Clients
// are kept by a 64-bit hash of their name: two that share one would share a
// limit, which is unlikely enough.
class RateLimiter {
  public:
    using Clock = std::chrono::steady_clock;

    RateLimiter(int limit, Clock::duration window, std::size_t maxClients = 1000000)
        : limit_(limit), window_(window), maxClients_(maxClients) {}

    // Counts the post and says whether it is within the rate. A limit of 0 allows all.
    bool allow(const std::string& client, Clock::time_point now = Clock::now());

  private:
    struct Window {
        Clock::time_point start;
        int posts;
    };
    void forgetPassed(Clock::time_point now);

    const int limit_;
    const Clock::duration window_;
    const std::size_t maxClients_;
    std::mutex lock_;
    std::unordered_map<std::uint64_t, Window> clients_;
    Clock::time_point lastSweep_{};
};

}  // namespace velmora_server
