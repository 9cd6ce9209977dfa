#include "platform/base/background_work.h"

#include <algorithm>

#include "platform/base/threads.h"

namespace stage {

void BackgroundWork::run(const std::string& name, std::function<void()> job,
                         std::function<void()> done) {
    auto entry = std::make_shared<Job>();
    entry->name = name;
    std::promise<void> ended;
    entry->ended = ended.get_future().share();
    std::weak_ptr<Job> weak = entry;
    std::unique_lock<std::mutex> lock(mutex_);
    // A job whose end was reported has left its thread's work behind.
    std::erase_if(jobs_, [](const auto& j) {
        if (j->reported && j->thread.joinable()) {
            j->thread.join();
        }
        return j->reported;
    });
    auto body = [this, weak, job = std::move(job), done = std::move(done),
                 ended = std::move(ended)]() mutable {
        job();
        // Posted first, so a waiter that wakes finds the report queued.
        queue_.post([this, weak, done = std::move(done)] {
            if (auto j = weak.lock()) {
                std::lock_guard<std::mutex> lock(mutex_);
                j->reported = true;
            }
            if (done) {
                done();
            }
        });
        ended.set_value();
    };
    if constexpr (kHaveThreads) {
        entry->thread = std::thread(std::move(body));
        jobs_.push_back(std::move(entry));
    } else {
        // Without threads the job runs here, at once; its end is still
        // reported through the queue, as from a thread.
        jobs_.push_back(std::move(entry));
        lock.unlock();
        body();
    }
}

bool BackgroundWork::running(const std::string& name) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::any_of(jobs_.begin(), jobs_.end(),
                       [&](const auto& j) { return j->name == name && !j->reported; });
}

void BackgroundWork::wait(const std::string& name) {
    std::vector<std::shared_future<void>> ends;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& j : jobs_) {
            if (j->name == name) {
                ends.push_back(j->ended);
            }
        }
    }
    for (auto& end : ends) {
        end.wait();
    }
}

void BackgroundWork::waitAll() {
    std::vector<std::shared_ptr<Job>> jobs;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs = jobs_;
    }
    for (auto& j : jobs) {
        if (j->thread.joinable()) {
            j->thread.join();
        }
    }
}

}  // namespace stage
