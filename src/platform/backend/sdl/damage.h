#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace stage::sdl {

// One draw as the target saw it: the target pixels it can touch (clipped)
// and a digest of everything that decides its pixels there.
struct DrawnRect {
    SDL_Rect rect{0, 0, 0, 0};
    std::uint64_t what = 0;
    bool operator==(const DrawnRect& o) const {
        return what == o.what && rect.x == o.rect.x && rect.y == o.rect.y && rect.w == o.rect.w &&
               rect.h == o.rect.h;
    }
};

// The target rectangles whose pixels may differ between two frames drawn
// from these lists, each list in drawing order. A pixel outside all of them
// is touched by the same draws in the same order in both frames.
std::vector<SDL_Rect> changedRects(const std::vector<DrawnRect>& before,
                                   const std::vector<DrawnRect>& after);

// At most `most` rectangles covering `rects`: overlapping ones, or ones
// whose joint bounds waste little, are joined first.
std::vector<SDL_Rect> coverRects(std::vector<SDL_Rect> rects, size_t most);

// FNV-1a, to build a draw's digest field by field.
inline void digest(std::uint64_t& h, const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h = (h ^ p[i]) * 1099511628211ull;
    }
}
template <class T>
void digest(std::uint64_t& h, const T& value) {
    digest(h, &value, sizeof value);
}

}  // namespace stage::sdl
