/*
 * Runs the copy as one named background job. Starting, polling and waiting find it by the same
 * name, and without a platform it counts as finished.
 */
#include "data/database_copy.h"

#include "platform/platform.h"

namespace {
constexpr const char* kJob = "database copy";
}  // namespace

void DatabaseCopy::start(std::function<void()> body) {
    stage::Platform::get().background().run(kJob, std::move(body));
}

bool DatabaseCopy::finished() {
    return !stage::Platform::exists() || !stage::Platform::get().background().running(kJob);
}

void DatabaseCopy::wait() {
    if (stage::Platform::exists()) {
        stage::Platform::get().background().wait(kJob);
    }
}
