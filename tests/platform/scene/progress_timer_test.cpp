#include "platform/scene/progress_timer.h"

#include <gtest/gtest.h>

using namespace stage;

namespace {

struct Piece {
    float x, y, w, h;
};

void expectPieces(const std::vector<Rect>& got, const std::vector<Piece>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(got[i].minX(), want[i].x);
        EXPECT_FLOAT_EQ(got[i].minY(), want[i].y);
        EXPECT_FLOAT_EQ(got[i].size.width, want[i].w);
        EXPECT_FLOAT_EQ(got[i].size.height, want[i].h);
    }
}

std::shared_ptr<ProgressTimer> bar(Vec2 midpoint, Vec2 rate, bool reverse, float percent) {
    auto t = ProgressTimer::create(nullptr);
    t->setContentSize(Size(100, 10));
    t->setType(ProgressTimer::Type::Bar);
    t->setMidpoint(midpoint);
    t->setBarChangeRate(rate);
    t->setReverseDirection(reverse);
    t->setPercentage(percent);
    return t;
}

}  // namespace

TEST(ProgressTimerTest, BarShowsTheFilledPartOrItsRestWhenReversed) {
    // Filled from the left.
    expectPieces(bar({0, 0.5f}, {1, 0}, false, 30)->shownRects(), {{0, 0, 30, 10}});
    expectPieces(bar({0, 0.5f}, {1, 0}, false, 0)->shownRects(), {});
    // A countdown from the right edge: full at 0 %, the left 70 % at 30 %, nothing at 100 %.
    expectPieces(bar({1, 0}, {1, 0}, true, 0)->shownRects(), {{0, 0, 100, 10}});
    expectPieces(bar({1, 0}, {1, 0}, true, 30)->shownRects(), {{0, 0, 70, 10}});
    expectPieces(bar({1, 0}, {1, 0}, true, 100)->shownRects(), {});
    // Reversed around the middle: two strips outside the filled centre.
    expectPieces(bar({0.5f, 0.5f}, {1, 0}, true, 40)->shownRects(),
                 {{0, 0, 30, 10}, {70, 0, 30, 10}});
    // Vertical change: the rest above and below.
    expectPieces(bar({0.5f, 0.5f}, {0, 1}, true, 50)->shownRects(),
                 {{0, 0, 100, 2.5f}, {0, 7.5f, 100, 2.5f}});
}
