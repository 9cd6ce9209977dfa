#pragma once

#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/main_queue.h"

namespace stage {

// Jobs on threads of their own, each under a name. A job's end is reported
// back through the main-thread queue; the owner waits for every job before
// it goes, so no thread outlives the services it may use.
class BackgroundWork {
  public:
    // `queue` outlives the work.
    explicit BackgroundWork(MainQueue& queue) : queue_(queue) {}
    ~BackgroundWork() { waitAll(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    // Runs `job` on a new thread (in a build without threads: at once, inside
    // this call); `done`, if given, runs on the main thread from the queue
    // once the job has ended.
    void run(const std::string& name, std::function<void()> job, std::function<void()> done = {});
    // Main thread: true while a job of that name has not been reported ended.
    bool running(const std::string& name) const;
    // Blocks until every job of that name has ended (their reports may still be queued).
    void wait(const std::string& name);
    void waitAll();

  private:
    struct Job {
        std::string name;
        std::shared_future<void> ended;
        std::thread thread;
        bool reported = false;
    };

    MainQueue& queue_;
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<Job>> jobs_;
};

}  // namespace stage
