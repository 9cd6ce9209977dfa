// Which target rectangles a frame redraws when only part of its draws differ
// from the last frame's.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/backend/sdl/damage.h"

using stage::sdl::changedRects;
using stage::sdl::coverRects;
using stage::sdl::DrawnRect;

namespace {

// Compares changedRects, which finds where two frames' draw lists differ, with a table of expected
// rectangles. coverRects, which packs many rectangles into a limited number, is mostly checked by
// property: few enough boxes and no pixel lost. Both checks rest on two helpers, a field-by-field
// equality and a pixel-by-pixel containment test. The named constants are the draws from which the
// table's frames are put together.
bool sameRect(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Whether every pixel of `r` lies in one of `cover`.
bool covered(const SDL_Rect& r, const std::vector<SDL_Rect>& cover) {
    // An empty rectangle has no pixels, so the loops never run and it counts as covered, even by
    // an empty list.
    for (int y = r.y; y < r.y + r.h; ++y) {
        for (int x = r.x; x < r.x + r.w; ++x) {
            SDL_Point p{x, y};
            if (std::none_of(cover.begin(), cover.end(),
                             [&](const SDL_Rect& c) { return SDL_PointInRect(&p, &c); })) {
                return false;
            }
        }
    }
    return true;
}

// The second value tells apart draws that share a rectangle: kA and kATinted differ in nothing
// else, and the table expects that to count as a change.
const DrawnRect kBack{{0, 0, 100, 100}, 1};
const DrawnRect kA{{10, 10, 5, 5}, 2};
const DrawnRect kAMoved{{12, 10, 5, 5}, 2};
const DrawnRect kATinted{{10, 10, 5, 5}, 3};
const DrawnRect kB{{50, 60, 8, 4}, 4};
const DrawnRect kC{{80, 80, 6, 6}, 5};
const DrawnRect kHidden{{30, 30, 0, 0}, 6};

struct Case {
    const char* what;
    // The order of the draws matters: the same three in another order count as a change.
    std::vector<DrawnRect> before, after;
    std::vector<SDL_Rect> expected;  // in any order
};

}  // namespace

TEST(Damage, ChangedRectsAreWhereTheDrawsDiffer) {
    // Rectangles repeat when several differing draws use them: a new look in the same place gives
    // kA.rect twice, once for the old draw and once for the new. Draws that match at both ends of
    // the lists drop out, so adding kB before kC yields kB.rect alone.
    const std::vector<Case> cases = {
        {"nothing changed", {kBack, kA, kB}, {kBack, kA, kB}, {}},
        {"moved: old and new place",
         {kBack, kA, kB},
         {kBack, kAMoved, kB},
         {kA.rect, kAMoved.rect}},
        {"same place, other look", {kBack, kA, kB}, {kBack, kATinted, kB}, {kA.rect, kA.rect}},
        {"swapped order", {kBack, kA, kB}, {kBack, kB, kA}, {kA.rect, kB.rect, kB.rect, kA.rect}},
        {"added in the middle", {kBack, kA, kC}, {kBack, kA, kB, kC}, {kB.rect}},
        {"removed at the start", {kA, kB, kC}, {kB, kC}, {kA.rect}},
        {"removed at the end", {kBack, kA, kB}, {kBack, kA}, {kB.rect}},
        {"replaced between common ends",
         {kBack, kA, kC},
         {kBack, kB, kB, kC},
         {kA.rect, kB.rect, kB.rect}},
        {"first frame after nothing", {}, {kA, kB}, {kA.rect, kB.rect}},
        {"empty rectangles redraw nothing", {kBack, kHidden}, {kBack, kA}, {kA.rect}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto got = changedRects(c.before, c.after);
        // With equal sizes, matching counts for each expected rectangle leave no room for an extra
        // one, so this comparison ignores order but not duplicates.
        ASSERT_EQ(got.size(), c.expected.size());
        for (const SDL_Rect& e : c.expected) {
            EXPECT_EQ(
                std::count_if(got.begin(), got.end(), [&](auto& g) { return sameRect(g, e); }),
                std::count_if(c.expected.begin(), c.expected.end(),
                              [&](auto& x) { return sameRect(x, e); }));
        }
    }
}

TEST(Damage, CoverKeepsEveryChangedPixelInFewRectangles) {
    // Mixes an overlapping pair, a pair that share an edge at x = 304, distant boxes and an empty
    // one.
    const std::vector<SDL_Rect> scattered = {
        {0, 0, 10, 10},     {5, 5, 10, 10},   {500, 0, 10, 10}, {0, 900, 20, 20},
        {900, 900, 30, 30}, {300, 300, 4, 4}, {304, 300, 4, 4}, {0, 0, 0, 0},
    };
    // A limit of 1 forces everything into one box, while 16 is more than the eight inputs need.
    for (size_t most : {size_t(1), size_t(2), size_t(4), size_t(16)}) {
        SCOPED_TRACE(most);
        auto cover = coverRects(scattered, most);
        EXPECT_LE(cover.size(), most);
        for (const SDL_Rect& r : scattered) {
            EXPECT_TRUE(covered(r, cover));
        }
    }
    // Far apart, they stay apart rather than one box over the whole target.
    auto two = coverRects({{0, 0, 10, 10}, {1000, 2000, 10, 10}}, 4);
    ASSERT_EQ(two.size(), 2u);
    // Overlapping ones join into their bounds.
    auto one = coverRects({{0, 0, 10, 10}, {5, 5, 10, 10}}, 4);
    // Must stop the test on a wrong size, since one[0] is read next.
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(sameRect(one[0], SDL_Rect{0, 0, 15, 15}));
}
