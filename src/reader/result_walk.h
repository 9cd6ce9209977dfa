#pragma once

#include <optional>
#include <string>
#include <vector>

// Stepping through the stored search result of a reader: the 1-based position
// of the poem shown is kept in the settings store.

// The position `step` (+1 or -1) away from `current` in a result of `count`
// rows, wrapping at both ends. A stored position past the end of a shrunk
// result, or one before its start, goes to the first (next) or the last
// (previous). None when the result is empty: the reader stays where it is.
std::optional<int> wrappedPosition(int count, int current, int step);

// Moves the stored position under `positionKey` one `step` through the poem
// numbers `ids` and returns the number now at that position; none (and
// nothing stored) for an empty result.
std::optional<int> stepThroughResult(const std::vector<int>& ids, const std::string& positionKey,
                                     int step);
