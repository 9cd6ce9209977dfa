#include "app/database_copy.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/base/threads.h"

namespace {

struct CopyState {
    std::mutex mutex;
    std::condition_variable done;
    int running = 0;
};

CopyState& state() {
    // Never destroyed: a detached copy may still signal it while the process exits.
    static CopyState* s = new CopyState;
    return *s;
}

}  // namespace

void DatabaseCopy::start(std::function<void()> body) {
    if constexpr (!stage::kHaveThreads) {
        body();  // a page without threads copies at once; the databases are small
        return;
    }
    {
        std::lock_guard<std::mutex> lock(state().mutex);
        ++state().running;
    }
    std::thread([body = std::move(body)] {
        body();
        std::lock_guard<std::mutex> lock(state().mutex);
        --state().running;
        state().done.notify_all();
    }).detach();
}

bool DatabaseCopy::finished() {
    std::lock_guard<std::mutex> lock(state().mutex);
    return state().running == 0;
}

void DatabaseCopy::waitUntilFinished() {
    std::unique_lock<std::mutex> lock(state().mutex);
    state().done.wait(lock, [] { return state().running == 0; });
}
