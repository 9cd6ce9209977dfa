/*
 * Finds the parts of the target that differ between two lists of draws, and reduces a list of
 * rectangles to a few that still cover it. Both functions work on their arguments alone. Empty
 * rectangles are dropped on the way in, so the joining steps can compare plain areas.
 */
#include "platform/backend/sdl/damage.h"

#include <algorithm>

namespace stage::sdl {

namespace {

bool empty(const SDL_Rect& r) {
    return r.w <= 0 || r.h <= 0;
}

long long area(const SDL_Rect& r) {
    // Widened before multiplying, because the product of two int sides can exceed an int.
    return empty(r) ? 0 : (long long)r.w * r.h;
}

SDL_Rect bounds(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

}  // namespace

std::vector<SDL_Rect> changedRects(const std::vector<DrawnRect>& before,
                                   const std::vector<DrawnRect>& after) {
    std::vector<SDL_Rect> out;
    auto add = [&](const DrawnRect& d) {
        if (!empty(d.rect)) {
            out.push_back(d.rect);
        }
    };
    if (before.size() == after.size()) {
        // Same count: a draw changed, moved or swapped places where the lists differ.
        for (size_t i = 0; i < after.size(); ++i) {
            // Both places count: the old one has to lose the draw and the new one has to gain it.
            if (!(before[i] == after[i])) {
                add(before[i]);
                add(after[i]);
            }
        }
        return out;
    }
    // Draws came or went: what lies between the common start and end may all differ.
    size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head]) {
        ++head;
    }
    size_t tail = 0;
    // The tail may use only what the head left over, so no draw is matched twice. From A to A, A
    // the head takes one, the tail none, and just the second A is reported.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    for (size_t i = head; i < before.size() - tail; ++i) {
        add(before[i]);
    }
    for (size_t i = head; i < after.size() - tail; ++i) {
        add(after[i]);
    }
    return out;
}

std::vector<SDL_Rect> coverRects(std::vector<SDL_Rect> rects, size_t most) {
    std::erase_if(rects, empty);
    // Joining costs the pixels the joint bounds add; a small waste is cheaper
    // than another pass over the scene.
    constexpr long long kSmallWaste = 64 * 64;
    // Each join restarts the search, since the grown rectangle may now meet one that was passed
    // over before.
    for (bool joined = true; joined;) {
        joined = false;
        for (size_t i = 0; i < rects.size() && !joined; ++i) {
            for (size_t j = i + 1; j < rects.size() && !joined; ++j) {
                SDL_Rect u = bounds(rects[i], rects[j]);
                // Two 10 x 10 rectangles with a gap of 10 between them have bounds of 30 x 10, so
                // joining wastes 300 - 200 = 100 pixels and they become one.
                if (SDL_HasIntersection(&rects[i], &rects[j]) ||
                    area(u) - area(rects[i]) - area(rects[j]) <= kSmallWaste) {
                    rects[i] = u;
                    rects.erase(rects.begin() + long(j));
                    joined = true;
                }
            }
        }
    }
    // A limit of 0 is treated as 1, because a join needs two rectangles. Every round removes one,
    // so the loop ends.
    while (rects.size() > std::max<size_t>(most, 1)) {
        size_t bi = 0, bj = 1;
        long long best = -1;
        for (size_t i = 0; i < rects.size(); ++i) {
            for (size_t j = i + 1; j < rects.size(); ++j) {
                long long waste =
                    area(bounds(rects[i], rects[j])) - area(rects[i]) - area(rects[j]);
                if (best < 0 || waste < best) {
                    best = waste;
                    bi = i;
                    bj = j;
                }
            }
        }
        rects[bi] = bounds(rects[bi], rects[bj]);
        rects.erase(rects.begin() + long(bj));
    }
    return rects;
}

}  // namespace stage::sdl
