#include "reader/result_walk.h"

#include <gtest/gtest.h>

namespace {

TEST(ResultWalkTest, StepsWrapAtBothEndsAndAnEmptyResultStays) {
    struct Case {
        int count, current, step;
        std::optional<int> target;
    };
    const std::vector<Case> cases = {
        {5, 2, +1, 3},
        {5, 5, +1, 1},
        {5, 2, -1, 1},
        {5, 1, -1, 5},
        {1, 1, +1, 1},
        {1, 1, -1, 1},
        // The result shrank under a stored position.
        {3, 7, +1, 1},
        {3, 7, -1, 3},
        {3, 4, -1, 3},
        {3, 0, -1, 3},
        // A stored position before the start never reads before the first row.
        {3, 0, +1, 1},
        {3, -1, +1, 1},
        {3, -5, +1, 1},
        {3, -5, -1, 3},
        {0, 1, +1, {}},
        {0, 1, -1, {}},
        {0, 0, +1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " rows, at " << c.current << ", " << c.step);
        EXPECT_EQ(wrappedPosition(c.count, c.current, c.step), c.target);
    }
}

}  // namespace
