/*
 * Plain float value types for 2-D layout: points, sizes, rectangles, a colour, and the affine
 * transform that carries points and rectangles between spaces. A rectangle is kept as origin and
 * size, and its far edges are worked out on each call. Transforms are chained from child to parent
 * with then(), and inverse() leads back the other way.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stage {

struct Vec2 {
    float x = 0;
    float y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    bool operator==(const Vec2&) const = default;
};

struct Size {
    float width = 0;
    float height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size&) const = default;
};

struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    float minX() const { return origin.x; }
    float minY() const { return origin.y; }
    float maxX() const { return origin.x + size.width; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    // Edges count as inside: Rect(0, 0, 10, 10) holds (10, 10), so two rectangles side by side
    // both hold the points of their shared edge.
    bool containsPoint(Vec2 p) const {
        return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
    }
    bool operator==(const Rect&) const = default;
    bool intersects(const Rect& o) const {
        // False only when a gap separates them on x or y; x ranges 0..10 and 10..20 merely touch,
        // and that counts as meeting.
        return !(maxX() < o.minX() || o.maxX() < minX() || maxY() < o.minY() || o.maxY() < minY());
    }
};

struct Color3B {
    // Spelled out: the browser build's compiler has no parenthesised aggregate init.
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t red, uint8_t green, uint8_t blue) : r(red), g(green), b(blue) {}
    uint8_t r = 255;
    uint8_t g = 255;
    uint8_t b = 255;
    bool operator==(const Color3B&) const = default;
    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this ∘ o: apply o first, then this.
    Affine then(const Affine& parent) const {
        // The result applies this transform first and `parent` second: a shift of tx = 5 under a
        // parent with a = 2, tx = 10 gives tx = 2 * 5 + 10 = 20.
        return {parent.a * a + parent.c * b,
                parent.b * a + parent.d * b,
                parent.a * c + parent.c * d,
                parent.b * c + parent.d * d,
                parent.a * tx + parent.c * ty + parent.tx,
                parent.b * tx + parent.d * ty + parent.ty};
    }
    Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane cannot be undone; the identity is returned, which
        // the caller cannot tell from a real result.
        if (det == 0) {
            return {};
        }
        float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
        // The shift is undone after the linear part: with a = d = 2 and tx = 10, ia is 0.5 and the
        // new tx is -5, so 3 maps to 16 and back to 3.
        return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
    }
    Rect applyToRect(const Rect& r) const {
        // The result is the upright box around the four moved corners. A quarter turn (a = 0, b =
        // 1, c = -1, d = 0) takes a 2 by 1 rectangle at the origin to x -1..0, y 0..2.
        Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}),
                     apply({r.minX(), r.maxY()}), apply({r.maxX(), r.maxY()})};
        float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        return {x0, y0, x1 - x0, y1 - y0};
    }
};

}  // namespace stage
