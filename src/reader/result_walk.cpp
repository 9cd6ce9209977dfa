/*
 * Turns a step through a stored search result into a poem number: the position is read from the
 * settings, wrapped, written back and used as an index.
 */
#include "reader/result_walk.h"

#include "platform/platform.h"
#include "platform/system/settings_store.h"

std::optional<int> wrappedPosition(int count, int current, int step) {
    if (count <= 0) {
        return std::nullopt;
    }
    if (step > 0) {
        // With 5 rows, next from 5, 6 or -1 gives 1.
        return current >= count || current < 0 ? 1 : current + 1;
    }
    // With 5 rows, previous from 1 or 7 gives 5.
    return current < 2 || current - 1 > count ? count : current - 1;
}

std::optional<int> stepThroughResult(const std::vector<int>& ids, const std::string& positionKey,
                                     int step) {
    auto& settings = stage::Platform::get().settings();
    const int count = int(ids.size());
    std::optional<int> target =
        wrappedPosition(count, settings.getIntegerInRange(positionKey, 1, 0, count + 1), step);
    if (!target) {
        return std::nullopt;
    }
    settings.setIntegerForKey(positionKey, *target);
    return ids[size_t(*target - 1)];
}
