#pragma once

#include <deque>
#include <functional>
#include <mutex>

namespace stage {

// Work that other threads hand back to the main thread. Drained once per frame.
class MainQueue {
  public:
    using Task = std::function<void()>;

    // Safe from any thread.
    void post(Task task) {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }

    // Main thread only. Runs the tasks posted before the call; tasks posted by
    // those tasks wait for the next drain.
    size_t drain() {
        std::deque<Task> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            batch.swap(tasks_);
        }
        for (auto& t : batch) {
            t();
        }
        return batch.size();
    }

    size_t pending() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return tasks_.size();
    }

  private:
    mutable std::mutex mutex_;
    std::deque<Task> tasks_;
};

}  // namespace stage
