#include "platform/backend/sdl/transition_painter.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stage::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

Uint8 byte(float f) {
    return static_cast<Uint8>(std::clamp(std::lround(f * 255), 0L, 255L));
}

}  // namespace

void TransitionPainter::paint(TransitionKind kind, float p, SDL_Texture* out, SDL_Texture* in,
                              int width, int height) {
    w_ = width;
    h_ = height;
    p = std::clamp(p, 0.0f, 1.0f);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    switch (kind) {
        case TransitionKind::None:
            full(in);
            break;
        case TransitionKind::Fade:
            // Through black: the old screen darkens, then the new one brightens.
            full(p < 0.5f ? out : in);
            black(p < 0.5f ? p * 2 : (1 - p) * 2);
            break;
        case TransitionKind::FlipX:
            flip(out, in, p, true);
            break;
        case TransitionKind::FlipY:
            flip(out, in, p, false);
            break;
        case TransitionKind::SlideInL:
            slide(out, in, p, +1);
            break;
        case TransitionKind::SlideInR:
            slide(out, in, p, -1);
            break;
        case TransitionKind::PageTurnForward:
            // The old page folds away to the left, uncovering the new one.
            pageTurn(in, out, float(w_) * (1 - smooth(p)));
            break;
        case TransitionKind::PageTurnBackward:
            // The new page unfolds from the left over the old one.
            pageTurn(out, in, float(w_) * smooth(p));
            break;
        case TransitionKind::SplitCols:
            split(out, in, p, true);
            break;
        case TransitionKind::SplitRows:
            split(out, in, p, false);
            break;
        case TransitionKind::FadeDownTiles:
            fadeDownTiles(out, in, p);
            break;
        case TransitionKind::RotoZoom:
            rotoZoom(out, in, p);
            break;
    }
}

void TransitionPainter::full(SDL_Texture* tex) {
    SDL_SetTextureColorMod(tex, 255, 255, 255);
    SDL_SetTextureAlphaMod(tex, 255);
    SDL_RenderCopy(renderer_, tex, nullptr, nullptr);
}

void TransitionPainter::black(float alpha) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, byte(alpha));
    SDL_RenderFillRect(renderer_, nullptr);
}

void TransitionPainter::warp(SDL_Texture* tex, int cols, int rows,
                             const std::function<SDL_FPoint(float, float)>& place, float shade) {
    Uint8 lit = byte(1 - shade);
    SDL_Color c{lit, lit, lit, 255};
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(size_t((cols + 1) * (rows + 1)));
    for (int j = 0; j <= rows; ++j) {
        for (int i = 0; i <= cols; ++i) {
            float u = float(i) / float(cols), t = float(j) / float(rows);
            v.push_back({place(u, t), c, {u, t}});
        }
    }
    for (int j = 0; j < rows; ++j) {
        for (int i = 0; i < cols; ++i) {
            int a = j * (cols + 1) + i, b = a + 1, d = a + cols + 1, e = d + 1;
            idx.insert(idx.end(), {a, b, e, a, e, d});
        }
    }
    SDL_RenderGeometry(renderer_, tex, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

void TransitionPainter::flip(SDL_Texture* out, SDL_Texture* in, float p, bool horizontal) {
    // A card turning about its middle, seen in perspective: the old face
    // until it stands edge-on, then the new one.
    float angle = smooth(p) * kPi;
    SDL_Texture* face = angle < kPi / 2 ? out : in;
    if (angle >= kPi / 2) {
        angle -= kPi;
    }
    float cs = std::cos(angle), sn = std::sin(angle);
    float W = float(w_), H = float(h_);
    float eye = 2.0f * std::max(W, H);
    auto place = [&](float u, float v) {
        float x = (u - 0.5f) * W, y = (v - 0.5f) * H;
        if (horizontal) {
            float k = eye / (eye + x * sn);
            return SDL_FPoint{W / 2 + x * cs * k, H / 2 + y * k};
        }
        float k = eye / (eye + y * sn);
        return SDL_FPoint{W / 2 + x * k, H / 2 + y * cs * k};
    };
    warp(face, horizontal ? 24 : 1, horizontal ? 1 : 24, place, std::abs(sn) * 0.5f);
}

void TransitionPainter::slide(SDL_Texture* out, SDL_Texture* in, float p, int direction) {
    // direction +1: the new screen comes in from the left, pushing the old one right.
    float shift = smooth(p) * float(w_);
    int inX =
        direction > 0 ? int(std::lround(shift - float(w_))) : int(std::lround(float(w_) - shift));
    int outX = direction > 0 ? int(std::lround(shift)) : int(std::lround(-shift));
    SDL_Rect a{outX, 0, w_, h_}, b{inX, 0, w_, h_};
    SDL_RenderCopy(renderer_, out, nullptr, &a);
    SDL_RenderCopy(renderer_, in, nullptr, &b);
}

void TransitionPainter::pageTurn(SDL_Texture* under, SDL_Texture* page, float fold) {
    // A flat fold: the page left of the fold line lies as it is; the part to
    // its right is turned over onto it, showing its shaded back, with a
    // shadow cast on the uncovered page.
    full(under);
    float W = float(w_);
    int f = int(std::lround(std::clamp(fold, 0.0f, W)));
    if (f > 0) {
        SDL_Rect src{0, 0, f, h_};
        SDL_RenderCopy(renderer_, page, &src, &src);
    }
    float strip = W - float(f);
    if (strip <= 0) {
        return;
    }
    // Shadow on the uncovered page, right of the fold.
    int shadow = std::max(1, int(std::min(strip, W * 0.08f)));
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    for (int i = 0; i < shadow; ++i) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, byte(0.45f * (1 - float(i) / float(shadow))));
        SDL_RenderDrawLine(renderer_, f + i, 0, f + i, h_);
    }
    // The turned-over strip, mirrored about the fold, its back lighter and greyer.
    SDL_Rect src{f, 0, w_ - f, h_};
    SDL_Rect dst{f - (w_ - f), 0, w_ - f, h_};
    SDL_SetTextureColorMod(page, 200, 196, 188);
    SDL_RenderCopyEx(renderer_, page, &src, &dst, 0, nullptr, SDL_FLIP_HORIZONTAL);
    SDL_SetTextureColorMod(page, 255, 255, 255);
    SDL_SetRenderDrawColor(renderer_, 255, 255, 255, 90);
    SDL_RenderFillRect(renderer_, &dst);
}

void TransitionPainter::split(SDL_Texture* out, SDL_Texture* in, float p, bool columns) {
    // Three bands of the old screen leave in alternate directions, then the
    // new screen's bands arrive the same way.
    SDL_Texture* tex = p < 0.5f ? out : in;
    float t = p < 0.5f ? smooth(p * 2) : 1 - smooth((p - 0.5f) * 2);
    const int bands = 3;
    int extent = columns ? w_ : h_;
    for (int i = 0; i < bands; ++i) {
        int a = extent * i / bands, b = extent * (i + 1) / bands;
        int dir = i % 2 == 0 ? -1 : 1;
        SDL_Rect src = columns ? SDL_Rect{a, 0, b - a, h_} : SDL_Rect{0, a, w_, b - a};
        SDL_Rect dst = src;
        if (columns) {
            dst.y += int(std::lround(dir * t * float(h_)));
        } else {
            dst.x += int(std::lround(dir * t * float(w_)));
        }
        SDL_RenderCopy(renderer_, tex, &src, &dst);
    }
}

void TransitionPainter::fadeDownTiles(SDL_Texture* out, SDL_Texture* in, float p) {
    // Tiles of the old screen shrink and fade, the top rows first.
    full(in);
    const int cols = 12;
    const int rows = std::max(1, int(std::lround(cols * float(h_) / float(std::max(1, w_)))));
    for (int j = 0; j < rows; ++j) {
        float start = 0.6f * float(j) / float(rows);
        float t = smooth((p - start) / 0.4f);
        if (t >= 1) {
            continue;
        }
        for (int i = 0; i < cols; ++i) {
            int x0 = w_ * i / cols, x1 = w_ * (i + 1) / cols;
            int y0 = h_ * j / rows, y1 = h_ * (j + 1) / rows;
            SDL_Rect src{x0, y0, x1 - x0, y1 - y0};
            float k = 1 - t;
            int dw = int(std::lround(float(src.w) * k)), dh = int(std::lround(float(src.h) * k));
            SDL_Rect dst{x0 + (src.w - dw) / 2, y0 + (src.h - dh) / 2, dw, dh};
            SDL_SetTextureAlphaMod(out, byte(k));
            SDL_RenderCopy(renderer_, out, &src, &dst);
        }
    }
    SDL_SetTextureAlphaMod(out, 255);
}

void TransitionPainter::rotoZoom(SDL_Texture* out, SDL_Texture* in, float p) {
    // The old screen spins away into the distance, the new one spins in.
    SDL_Texture* tex = p < 0.5f ? out : in;
    float t = p < 0.5f ? p * 2 : (1 - p) * 2;
    float scale = 1 - smooth(t);
    if (scale <= 0.001f) {
        return;
    }
    int dw = int(std::lround(float(w_) * scale)), dh = int(std::lround(float(h_) * scale));
    SDL_Rect dst{(w_ - dw) / 2, (h_ - dh) / 2, dw, dh};
    double angle = 720.0 * double(smooth(t)) * (p < 0.5f ? 1 : -1);
    SDL_RenderCopyEx(renderer_, tex, nullptr, &dst, angle, nullptr, SDL_FLIP_NONE);
}

}  // namespace stage::sdl
