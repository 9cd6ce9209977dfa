/*
 * Checks how named jobs run on a BackgroundWork bring their end back through a MainQueue. The body
 * of a job runs on another thread, while its report waits in the queue until drain() runs it on
 * the draining thread. Promises hold chosen jobs open, so the order of events is fixed and not a
 * matter of timing.
 */
#include "platform/base/background_work.h"

#include <atomic>
#include <future>

#include <gtest/gtest.h>

namespace {

TEST(BackgroundWorkTest, AJobsEndComesBackThroughTheQueue) {
    stage::MainQueue queue;
    stage::BackgroundWork work(queue);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::atomic<bool> ran{false};
    // A plain bool is enough here: the report runs inside drain() on this thread, unlike `ran`,
    // which the job's own thread writes.
    bool reported = false;
    work.run(
        "copy",
        [&] {
            released.wait();
            ran = true;
        },
        [&] { reported = true; });
    // The job is still blocked on `released`, so this check can't race with its end.
    EXPECT_TRUE(work.running("copy"));
    EXPECT_FALSE(work.running("other"));
    go.set_value();
    work.wait("copy");
    EXPECT_TRUE(ran);
    // Ended, but not reported until the main thread drains the queue.
    EXPECT_TRUE(work.running("copy"));
    EXPECT_FALSE(reported);
    EXPECT_EQ(queue.drain(), 1u);
    EXPECT_TRUE(reported);
    EXPECT_FALSE(work.running("copy"));
}

TEST(BackgroundWorkTest, WaitingForOneNameLeavesTheOthersRunning) {
    stage::MainQueue queue;
    stage::BackgroundWork work(queue);
    std::promise<void> go;
    std::shared_future<void> released = go.get_future().share();
    std::atomic<int> ended{0};
    work.run("slow", [&] {
        released.wait();
        ++ended;
    });
    work.run("quick", [&] { ++ended; });
    work.wait("quick");
    EXPECT_EQ(ended, 1);
    go.set_value();
    work.wait("slow");
    EXPECT_EQ(ended, 2);
}

TEST(BackgroundWorkTest, TheOwnerWaitsForEveryJobBeforeItGoes) {
    stage::MainQueue queue;
    // Lives outside the inner scope because jobs may still count while `work` is being destroyed.
    std::atomic<int> ended{0};
    {
        stage::BackgroundWork work(queue);
        for (int i = 0; i < 3; ++i) {
            // One name is shared by three jobs, and each of them must still run.
            work.run("copy", [&] { ++ended; });
        }
    }
    EXPECT_EQ(ended, 3);
    // The reports of a work that is gone touch nothing of it.
    queue.drain();
}

}  // namespace
