/*
 * Tells the time from a replaceable source, or from the system clock while none is set, with a
 * mutex guarding only the pointer to that source.
 */
#include "platform/base/wall_clock.h"

#include <chrono>
#include <memory>
#include <mutex>

namespace stage {

namespace {

std::mutex sourceMutex;
std::shared_ptr<const std::function<double()>> source;

double systemSeconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace

double wallClockSeconds() {
    std::shared_ptr<const std::function<double()>> current;
    {
        std::lock_guard<std::mutex> lock(sourceMutex);
        // This copy keeps the function alive through the call, even if another thread replaces the
        // source meanwhile.
        current = source;
    }
    // Called outside the lock so a source may itself read other clocks freely.
    return current ? (*current)() : systemSeconds();
}

void setWallClockSource(std::function<double()> newSource) {
    auto next =
        newSource ? std::make_shared<const std::function<double()>>(std::move(newSource)) : nullptr;
    std::lock_guard<std::mutex> lock(sourceMutex);
    source = std::move(next);
}

}  // namespace stage
