/*
 * Draws a node tree through an SDL renderer, either whole or only where it differs from the last
 * frame. paint walks the tree once and draws directly. paintChanged first walks it with recording_
 * set, so draws leave a rectangle and a digest in drawn_ instead of pixels; it compares that list
 * with last_ and walks again for each changed area, or once for the full target. visit combines
 * transforms, opacity and clips on the way down, and the draw helpers ask note or noteGeometry
 * whether to go ahead. toTarget and pushClip rely on window_, origin_ and scale_, set before the
 * walk.
 */
#include "platform/backend/sdl/scene_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/decoded_image.h"
#include "platform/backend/sdl/text_renderer.h"
#include "platform/media/texture.h"
#include "platform/scene/label.h"
#include "platform/scene/layer.h"
#include "platform/scene/progress_timer.h"
#include "platform/scene/sprite.h"
#include "platform/ui/scroll_view.h"

namespace stage::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;
// Digests start from one fixed value, so the same draw gives the same digest in two frames and
// counts as unchanged.
constexpr std::uint64_t kDigestStart = 14695981039346656037ull;

SDL_Color colorOf(const Node& n, float opacity) {
    Color3B c = n.getColor();
    // The alpha comes from the opacity gathered down the tree, not from the node alone: two nested
    // nodes at 128 give about 0.252, which rounds to 64.
    auto a = static_cast<Uint8>(std::clamp(std::lround(opacity * 255.0f), 0L, 255L));
    return SDL_Color{c.r, c.g, c.b, a};
}

// A label's texture is made anew for new text, but may take a freed one's address.
std::uint64_t labelDigest(const Label& label, float scale) {
    // Tint and box are left out because quad digests its own colour and destination.
    std::uint64_t h = kDigestStart;
    digest(h, label.getString().data(), label.getString().size());
    digest(h, label.getFontName().data(), label.getFontName().size());
    digest(h, scale);
    return h;
}

}  // namespace

ScenePainter::ScenePainter(SDL_Renderer* renderer, TextRenderer& text)
    : renderer_(renderer), text_(text) {}

void ScenePainter::paint(Node& root, Size window, Vec2 origin, float pixelScale) {
    window_ = window;
    origin_ = origin;
    scale_ = pixelScale;
    // These pixels are not described by last_, so the next paintChanged must redraw everything.
    haveLast_ = false;
    clips_.clear();
    SDL_RenderSetClipRect(renderer_, nullptr);
    visit(root, Affine(), 1.0f);
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// Needs the target to keep its pixels between calls, because outside the changed areas nothing is
// drawn again. The tree must not change between the recording walk and the drawing walks, or last_
// would describe something other than what is on the target.
void ScenePainter::paintChanged(Node& root, Size window, Vec2 origin, float pixelScale, int targetW,
                                int targetH) {
    window_ = window;
    origin_ = origin;
    scale_ = pixelScale;
    clips_.clear();
    clipped_ = false;
    drawn_.clear();
    recording_ = true;
    visit(root, Affine(), 1.0f);
    recording_ = false;
    clips_.clear();
    clipped_ = false;
    // Without a comparable last frame the recorded rectangles mean nothing: a new target size,
    // window, origin or scale moves the pixels they stand for.
    bool full = !haveLast_ || targetW != lastW_ || targetH != lastH_ ||
                window.width != lastWindow_.width || window.height != lastWindow_.height ||
                origin.x != lastOrigin_.x || origin.y != lastOrigin_.y || pixelScale != lastScale_;
    std::vector<SDL_Rect> redo;
    if (!full) {
        redo = coverRects(changedRects(last_, drawn_), 4);
        long long area = 0;
        for (const SDL_Rect& r : redo) {
            // Widened before multiplying so that large rectangles do not overflow int. For an 800
            // by 600 target, a sum above 240000 pixels leads to a full pass.
            area += (long long)r.w * r.h;
        }
        // Past half the target one pass over all of it costs less than the clipped ones.
        full = area * 2 > (long long)targetW * targetH;
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    if (full) {
        SDL_RenderClear(renderer_);
        visit(root, Affine(), 1.0f);
    } else {
        const SDL_Rect target{0, 0, targetW, targetH};
        for (const SDL_Rect& r : redo) {
            SDL_Rect area;
            if (!SDL_IntersectRect(&r, &target, &area)) {
                continue;
            }
            limit_ = &area;
            SDL_RenderSetClipRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            // SDL_RenderClear ignores the clip rectangle and would wipe the whole target, so the
            // area is blacked out with a fill instead.
            SDL_RenderFillRect(renderer_, &area);
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            visit(root, Affine(), 1.0f);
            clips_.clear();
            clipped_ = false;
            // limit_ points at the loop's local rectangle and must be reset before that goes out
            // of scope. A null limit_ also tells note that draws are unrestricted.
            limit_ = nullptr;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
    // This frame's list becomes the reference for the next one. The old list stays in drawn_ until
    // the next call clears it, which keeps its storage for reuse.
    last_.swap(drawn_);
    haveLast_ = true;
    lastW_ = targetW;
    lastH_ = targetH;
    lastWindow_ = window;
    lastOrigin_ = origin;
    lastScale_ = pixelScale;
}

// Records the node clip in clip_ and clipped_ for note, then applies it to the renderer. While
// recording, the renderer is left alone; while an area is being redrawn, the clip is narrowed to
// limit_, so a null clip there means the whole area and not the whole target.
void ScenePainter::setClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) {
        clip_ = *clip;
    }
    if (recording_) {
        return;
    }
    if (!limit_) {
        SDL_RenderSetClipRect(renderer_, clip);
        return;
    }
    SDL_Rect both = *limit_;
    if (clip && !SDL_IntersectRect(clip, limit_, &both)) {
        // An empty overlap gets an explicit zero rectangle instead of whatever the failed
        // intersection left in it.
        both = SDL_Rect{0, 0, 0, 0};
    }
    SDL_RenderSetClipRect(renderer_, &both);
}

// Triangle counterpart of the check in quad: reduces the vertices to their bounding box and
// digests the texture and each vertex, then lets note decide. Needs at least one vertex once
// recording_ or limit_ is set, since it reads v[0] first.
bool ScenePainter::noteGeometry(SDL_Texture* tex, const SDL_Vertex* v, size_t n) {
    if (!recording_ && !limit_) {
        return true;
    }
    float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
    std::uint64_t what = kDigestStart;
    digest(what, tex);
    for (size_t i = 0; i < n; ++i) {
        x0 = std::min(x0, v[i].position.x);
        x1 = std::max(x1, v[i].position.x);
        y0 = std::min(y0, v[i].position.y);
        y1 = std::max(y1, v[i].position.y);
        digest(what, v[i]);
    }
    return note(x0, y0, x1, y1, what);
}

// Returns whether the caller should draw. In a plain or full pass the answer is true; while
// recording it stores the rectangle and digest and answers false, so nothing reaches the renderer;
// while redrawing an area it answers whether the rectangle touches limit_. Callers must ask before
// they draw.
bool ScenePainter::note(float x0, float y0, float x1, float y1, std::uint64_t what) {
    if (!recording_ && !limit_) {
        return true;
    }
    // Far off the target, a draw touches nothing of it; bounded, it converts to int.
    constexpr float kFar = 1e8f;
    x0 = std::clamp(x0, -kFar, kFar);
    x1 = std::clamp(x1, -kFar, kFar);
    y0 = std::clamp(y0, -kFar, kFar);
    y1 = std::clamp(y1, -kFar, kFar);
    // A pixel more on each side for the edges' rounding and filtering.
    int ix0 = int(std::floor(x0)) - 1, iy0 = int(std::floor(y0)) - 1;
    // Spans 10.2 to 20.5 become x 9 and width 13, which covers pixels 9 to 21.
    SDL_Rect r{ix0, iy0, int(std::ceil(x1)) + 1 - ix0, int(std::ceil(y1)) + 1 - iy0};
    if (clipped_) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&r, &clip_, &both)) {
            both = SDL_Rect{0, 0, 0, 0};
        }
        r = both;
    }
    if (recording_) {
        // content_ tells apart labels whose texture pointer is the same but whose text differs.
        // The clip goes in as well, so a draw that is cut differently counts as changed.
        digest(what, content_);
        if (clipped_) {
            digest(what, clip_);
        }
        drawn_.push_back(DrawnRect{r, what});
        return false;
    }
    return SDL_HasIntersection(&r, limit_);
}

// Node space runs upwards and the target downwards, so y is flipped within the window before
// scaling: with a window 600 high and scale 2, a y of 100 lands on 1000.
SDL_FPoint ScenePainter::toTarget(const Affine& world, Vec2 p) const {
    Vec2 w = world.apply(p) + origin_;
    return SDL_FPoint{w.x * scale_, (window_.height - w.y) * scale_};
}

// Rounds outwards so that partly covered pixels stay visible: with no origin offset and scale 1.5,
// x from 3 to 8 gives pixels 4 to 12. Intersecting with the enclosing clip means a nested one can
// only shrink. Each call needs a matching popClip.
void ScenePainter::pushClip(const Rect& world) {
    Rect r(world.minX() + origin_.x, world.minY() + origin_.y, world.size.width, world.size.height);
    int x0 = int(std::floor(r.minX() * scale_));
    int x1 = int(std::ceil(r.maxX() * scale_));
    int y0 = int(std::floor((window_.height - r.maxY()) * scale_));
    int y1 = int(std::ceil((window_.height - r.minY()) * scale_));
    SDL_Rect rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (!clips_.empty()) {
        SDL_Rect both;
        if (!SDL_IntersectRect(&rect, &clips_.back(), &both)) {
            both = SDL_Rect{0, 0, 0, 0};
        }
        rect = both;
    }
    clips_.push_back(rect);
    setClip(&clips_.back());
}

void ScenePainter::popClip() {
    clips_.pop_back();
    setClip(clips_.empty() ? nullptr : &clips_.back());
}

// Draws children with negative z-order, then the node, then the other children. The split relies
// on the children being sorted by z-order, because the first loop stops at the first one that is
// not negative. An invisible node hides its whole subtree.
void ScenePainter::visit(Node& node, const Affine& parentWorld, float opacity) {
    if (!node.isVisible()) {
        return;
    }
    Affine world = node.nodeToParentTransform().then(parentWorld);
    float own = opacity * float(node.getOpacity()) / 255.0f;
    // A colour layer's opacity is its colour's; what it holds keeps its own.
    float forChildren = dynamic_cast<LayerColor*>(&node) ? opacity : own;
    const auto& kids = node.getChildren();
    bool clip = node.clipsChildren();
    bool clipEmpty = false;
    if (clip) {
        pushClip(node.clippingRect());
        // With nothing left to show, the children and the scroll bar are skipped, but the node
        // itself is still drawn, since its own clip does not apply to it.
        clipEmpty = clips_.back().w == 0 || clips_.back().h == 0;
    }
    auto children = kids;  // drawing never changes the tree, but keep the nodes alive anyway
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        if (!clipEmpty) {
            visit(*children[i], world, forChildren);
        }
    }
    if (clip) {
        // The node draws itself under the clip that surrounds it, the one below its own on the
        // stack, or none when its own is the only one.
        setClip(clips_.size() > 1 ? &clips_[clips_.size() - 2] : nullptr);
    }
    drawSelf(node, world, own);
    if (clip) {
        setClip(&clips_.back());
    }
    for (; i < children.size(); ++i) {
        if (!clipEmpty) {
            visit(*children[i], world, forChildren);
        }
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(&node); scroll && !clipEmpty) {
        drawScrollBar(*scroll, world, own);
    }
    if (clip) {
        popClip();
    }
}

// Over the content, inside the view: a thin grey thumb that fades when still.
void ScenePainter::drawScrollBar(ScrollView& view, const Affine& world, float opacity) {
    const float shown = view.scrollBarOpacity() * opacity;
    if (shown <= 0) {
        return;
    }
    // A fully shown thumb still has an alpha of only 140, and a half-faded one 70.
    const SDL_Color grey{60, 60, 60, Uint8(std::lround(std::clamp(shown, 0.f, 1.f) * 140))};
    quad(nullptr, world, view.scrollBarThumb(), 0, 0, 1, 1, grey, false);
}

// The first matching type wins, so the order matters for a class that fits more than one. Other
// nodes draw nothing themselves and serve only to place their children.
void ScenePainter::drawSelf(Node& node, const Affine& world, float opacity) {
    if (opacity <= 0) {
        return;
    }
    if (auto* s = dynamic_cast<Sprite*>(&node)) {
        drawSprite(*s, world, opacity);
    } else if (auto* l = dynamic_cast<Label*>(&node)) {
        drawLabel(*l, world, opacity);
    } else if (auto* c = dynamic_cast<LayerColor*>(&node)) {
        drawColor(*c, world, opacity);
    } else if (auto* p = dynamic_cast<ProgressTimer*>(&node)) {
        drawProgress(*p, world, opacity);
    }
}

// Draws a rectangle of node space with a texture, or a plain colour when tex is null. u0, v0
// belong to its top-left corner and u1, v1 to its bottom-right; a reversed range mirrors the
// picture. The tint is in c.
void ScenePainter::quad(SDL_Texture* tex, const Affine& world, Rect r, float u0, float v0, float u1,
                        float v1, SDL_Color c, bool opaque, bool snap) {
    if (world.b == 0 && world.c == 0) {
        // Upright: the renderer's blitter is far faster than its triangles.
        SDL_FPoint p0 = toTarget(world, {r.minX(), r.maxY()});
        SDL_FPoint p1 = toTarget(world, {r.maxX(), r.minY()});
        int flip = SDL_FLIP_NONE;
        // A negative scale turns the corners round. SDL needs a positive size, so they are swapped
        // and the mirroring is kept in flip.
        if (p1.x < p0.x) {
            std::swap(p0.x, p1.x);
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        if (p1.y < p0.y) {
            std::swap(p0.y, p1.y);
            flip ^= SDL_FLIP_VERTICAL;
        }
        if (snap) {
            // Edges on whole pixels: cells sharing an edge round it alike
            // and abut, where a rounded position plus a rounded size can leave a gap.
            p0 = SDL_FPoint{std::round(p0.x), std::round(p0.y)};
            p1 = SDL_FPoint{std::round(p1.x), std::round(p1.y)};
            if (p1.x <= p0.x || p1.y <= p0.y) {
                return;
            }
        }
        SDL_FRect dst{p0.x, p0.y, p1.x - p0.x, p1.y - p0.y};
        // A solid texture at full alpha hides what lies beneath, so it can be copied without
        // blending.
        SDL_BlendMode blend = opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        std::uint64_t what = kDigestStart;
        if (recording_) {
            digest(what, tex);
            digest(what, dst);
            digest(what, c);
            digest(what, blend);
            digest(what, flip);
            digest(what, u0);
            digest(what, v0);
            digest(what, u1);
            digest(what, v1);
        }
        if (!note(p0.x, p0.y, p1.x, p1.y, what)) {
            return;
        }
        if (!tex) {
            SDL_SetRenderDrawBlendMode(renderer_, blend);
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(renderer_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        // Toggling the flag lets two mirrorings cancel: a flipped sprite under a node with
        // negative x scale is copied unflipped.
        if (u1 < u0) {
            std::swap(u0, u1);
            flip ^= SDL_FLIP_HORIZONTAL;
        }
        if (v1 < v0) {
            std::swap(v0, v1);
            flip ^= SDL_FLIP_VERTICAL;
        }
        // The source rectangle is in whole texels: u from 0.25 to 0.5 of a texture 64 wide gives
        // texels 16 to 32. A range that rounds to nothing is not drawn.
        int sx0 = int(std::lround(u0 * float(tw))), sx1 = int(std::lround(u1 * float(tw)));
        int sy0 = int(std::lround(v0 * float(th))), sy1 = int(std::lround(v1 * float(th)));
        if (sx1 <= sx0 || sy1 <= sy0) {
            return;
        }
        SDL_Rect src{sx0, sy0, sx1 - sx0, sy1 - sy0};
        SDL_SetTextureBlendMode(tex, blend);
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        if (flip == SDL_FLIP_NONE) {
            // The software renderer copies without the flip-and-rotate path's scratch surfaces.
            SDL_RenderCopyF(renderer_, tex, &src, &dst);
        } else {
            SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        }
        return;
    }
    SDL_Vertex v[4];
    // Counter-clockwise from the bottom-left corner in node space. The lower corners take v1
    // because picture rows run downwards.
    v[0] = {toTarget(world, {r.minX(), r.minY()}), c, {u0, v1}};
    v[1] = {toTarget(world, {r.maxX(), r.minY()}), c, {u1, v1}};
    v[2] = {toTarget(world, {r.maxX(), r.maxY()}), c, {u1, v0}};
    v[3] = {toTarget(world, {r.minX(), r.maxY()}), c, {u0, v0}};
    if (!noteGeometry(tex, v, 4)) {
        return;
    }
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // The tint travels in the vertices here, so the modulation that an upright draw may have
        // left on the texture is set back to neutral.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    static const int idx[6] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(renderer_, tex, v, 4, idx, 6);
}

void ScenePainter::drawSprite(Sprite& sprite, const Affine& world, float opacity) {
    Texture* t = sprite.getTexture();
    Size cs = sprite.getContentSize();
    if (!t || t->empty() || cs.width <= 0 || cs.height <= 0) {
        return;
    }
    bool opaque = false;
    SDL_Texture* tex = textureFor(renderer_, *t, &opaque);
    if (!tex) {
        return;
    }
    SDL_Color c = colorOf(sprite, opacity);
    if (sprite.isNineSlice()) {
        drawNineSlice(sprite, tex, world, c, opaque);
        return;
    }
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    // quad turns the reversed range into a mirrored copy.
    if (sprite.isFlippedX()) {
        std::swap(u0, u1);
    }
    if (sprite.isFlippedY()) {
        std::swap(v0, v1);
    }
    quad(tex, world, Rect(0, 0, cs.width, cs.height), u0, v0, u1, v1, c, opaque);
}

// Cuts the picture into a 3 by 3 grid at the cap insets. Corners keep their size while the edges
// and the middle stretch to fill the content size.
void ScenePainter::drawNineSlice(Sprite& sprite, SDL_Texture* tex, const Affine& world, SDL_Color c,
                                 bool opaque) {
    Texture& t = *sprite.getTexture();
    float tw = float(t.width()), th = float(t.height());
    Rect cap = sprite.getCapInsets();
    if (cap.size.width <= 0 || cap.size.height <= 0) {
        // Without a usable cap rectangle the middle third stretches: a picture 96 wide gets insets
        // of 32.
        cap = Rect(tw / 3, th / 3, tw / 3, th / 3);
    }
    // Insets in picture pixels; the cap rectangle is measured from the top-left.
    float left = std::clamp(cap.minX(), 0.0f, tw), right = std::clamp(tw - cap.maxX(), 0.0f, tw);
    float top = std::clamp(cap.minY(), 0.0f, th), bottom = std::clamp(th - cap.maxY(), 0.0f, th);
    // A flipped picture shows its right cap on the left (and its top at the bottom).
    bool fx = sprite.isFlippedX(), fy = sprite.isFlippedY();
    if (fx) {
        std::swap(left, right);
    }
    if (fy) {
        std::swap(top, bottom);
    }
    Size cs = sprite.getContentSize();
    // Corners keep their size unless the box is too small for them.
    float kx = left + right > cs.width ? cs.width / (left + right) : 1.0f;
    float ky = top + bottom > cs.height ? cs.height / (top + bottom) : 1.0f;
    float xs[4] = {0, left * kx, cs.width - right * kx, cs.width};
    float ys[4] = {0, bottom * ky, cs.height - top * ky, cs.height};  // node space, upwards
    float us[4] = {0, left / tw, (tw - right) / tw, 1};
    float vs[4] = {1, (th - bottom) / th, top / th, 0};  // picture rows matching ys
    if (fx) {
        // With a picture 100 wide, a left inset of 10 and a right one of 30, the swap gives 0,
        // 0.3, 0.9, 1 and this turns it into 1, 0.7, 0.1, 0. The left column then shows the
        // picture's last 30 pixels, mirrored.
        for (auto& u : us) {
            u = 1 - u;
        }
    }
    if (fy) {
        for (auto& v : vs) {
            v = 1 - v;
        }
    }
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            Rect cell(xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]);
            if (cell.size.width > 0 && cell.size.height > 0) {
                // ys rises while picture rows fall, so the cell's top edge takes vs[j + 1].
                // Snapping keeps neighbouring cells free of seams.
                quad(tex, world, cell, us[i], vs[j + 1], us[i + 1], vs[j], c, opaque, true);
            }
        }
    }
}

void ScenePainter::drawLabel(Label& label, const Affine& world, float opacity) {
    Size cs = label.getContentSize();
    float sx = std::hypot(world.a, world.b), sy = std::hypot(world.c, world.d);
    // Text is rendered at the larger of the two stretches, so neither axis is magnified: a node
    // scaled 1.5 by 1 at pixel scale 2 gets 3 texels per unit.
    float scale = std::max(sx, sy) * scale_;
    if (world.b == 0 && world.c == 0 &&
        std::max(cs.width, cs.height) * scale > TextRenderer::kMaxTexture) {
        drawLabelInView(label, world, scale, opacity);
        return;
    }
    auto drawn = text_.render(label, scale);
    if (!drawn.texture) {
        return;
    }
    // The texture is rounded up to whole pixels; show only the box's part.
    float u1 = std::min(1.0f, cs.width * scale / float(drawn.width));
    float v1 = std::min(1.0f, cs.height * scale / float(drawn.height));
    content_ = recording_ ? labelDigest(label, scale) : 0;
    quad(drawn.texture, world, Rect(0, 0, cs.width, cs.height), 0, 0, u1, v1,
         colorOf(label, opacity));
    // Reset so that the next draw's digest does not carry this label's text.
    content_ = 0;
}

// An upright label too large for one texture: only what the target shows of
// it is rendered, at full sharpness.
void ScenePainter::drawLabelInView(Label& label, const Affine& world, float scale, float opacity) {
    // A label squashed to no width or height shows nothing, and the mapping below divides by both
    // factors.
    if (world.a == 0 || world.d == 0) {
        return;
    }
    Size cs = label.getContentSize();
    // Taken from the node clips and the window, not from limit_, so the recording and redrawing
    // walks ask for the same part.
    SDL_Rect view = clips_.empty() ? SDL_Rect{0, 0, int(std::ceil(window_.width * scale_)),
                                              int(std::ceil(window_.height * scale_))}
                                   : clips_.back();
    // The view's corners in the label's texels (x rightwards, y downwards from its top).
    float tx[2], ty[2];
    for (int i = 0; i < 2; ++i) {
        float wx = float(view.x + i * view.w) / scale_;
        float wy = window_.height - float(view.y + i * view.h) / scale_;
        tx[i] = (wx - world.tx) / world.a * scale;
        ty[i] = (cs.height - (wy - world.ty) / world.d) * scale;
    }
    // A negative scale reverses the corners, hence the min and max. Rounding outwards keeps partly
    // visible texels.
    int x0 = int(std::floor(std::min(tx[0], tx[1]))), x1 = int(std::ceil(std::max(tx[0], tx[1])));
    int y0 = int(std::floor(std::min(ty[0], ty[1]))), y1 = int(std::ceil(std::max(ty[0], ty[1])));
    auto drawn = text_.renderPart(label, scale, TexelRect{x0, y0, x1 - x0, y1 - y0});
    if (!drawn.texture) {
        return;
    }
    // The box is built from the part that came back with the texture, not from the one asked for.
    const TexelRect& part = drawn.part;
    float left = float(part.x) / scale;
    float right = std::min(cs.width, float(part.x + part.w) / scale);
    float top = cs.height - float(part.y) / scale;
    float bottom = std::max(0.0f, cs.height - float(part.y + part.h) / scale);
    // Leaves out texels past the label's edge: with a width of 100, scale 2 and a part at 150 that
    // is 100 wide, right stops at 100 and u1 is 0.5.
    float u1 = (right * scale - float(part.x)) / float(part.w);
    float v1 = ((cs.height - bottom) * scale - float(part.y)) / float(part.h);
    content_ = recording_ ? labelDigest(label, scale) : 0;
    // The same text showing another part of itself must count as changed.
    digest(content_, part);
    quad(drawn.texture, world, Rect(left, bottom, right - left, top - bottom), 0, 0, u1, v1,
         colorOf(label, opacity));
    content_ = 0;
}

void ScenePainter::drawColor(LayerColor& layer, const Affine& world, float opacity) {
    Size cs = layer.getContentSize();
    quad(nullptr, world, Rect(0, 0, cs.width, cs.height), 0, 0, 1, 1, colorOf(layer, opacity));
}

void ScenePainter::drawProgress(ProgressTimer& timer, const Affine& world, float opacity) {
    Sprite* sprite = timer.getSprite();
    Size cs = timer.getContentSize();
    if (!sprite || !sprite->getTexture() || cs.width <= 0 || cs.height <= 0) {
        return;
    }
    bool opaque = false;
    SDL_Texture* tex = textureFor(renderer_, *sprite->getTexture(), &opaque);
    if (!tex) {
        return;
    }
    // The timer's sprite is not visited as a child here, so its own opacity is multiplied in by
    // hand.
    SDL_Color c = colorOf(*sprite, opacity * float(sprite->getOpacity()) / 255.0f);
    if (timer.getType() == ProgressTimer::Type::Radial) {
        if (timer.getPercentage() > 0) {
            drawRadial(timer, tex, world, c);
        }
        return;
    }
    for (const Rect& r : timer.shownRects()) {
        // Each shown rectangle takes the matching piece of the picture, so the bar uncovers it
        // instead of squeezing it. In a box 20 high, y from 0 to 5 takes v from 0.75 to 1, the
        // bottom quarter.
        float u0 = r.minX() / cs.width, u1 = r.maxX() / cs.width;
        float v0 = 1 - r.maxY() / cs.height, v1 = 1 - r.minY() / cs.height;
        if (sprite->isFlippedX()) {
            u0 = 1 - u0;
            u1 = 1 - u1;
        }
        if (sprite->isFlippedY()) {
            v0 = 1 - v0;
            v1 = 1 - v1;
        }
        quad(tex, world, r, u0, v0, u1, v1, c, opaque);
    }
}

// Builds a triangle fan from the midpoint to points on the box's outline: where the sweep starts,
// the corners it has passed, and where it ends.
void ScenePainter::drawRadial(ProgressTimer& timer, SDL_Texture* tex, const Affine& world,
                              SDL_Color c) {
    // A clockwise sweep from twelve o'clock around the midpoint.
    Size cs = timer.getContentSize();
    Vec2 centre(timer.getMidpoint().x * cs.width, timer.getMidpoint().y * cs.height);
    float sweep = timer.getPercentage() / 100.0f * 2 * kPi;
    // Follows a ray from the midpoint to the nearest box side it heads for. Sine gives x and
    // cosine y, so angle 0 points up and angles grow clockwise; near-zero components are skipped
    // to avoid dividing by them.
    auto boundary = [&](float angle) {
        float dx = std::sin(angle), dy = std::cos(angle);
        float t = 1e9f;
        if (dx > 1e-6f)
            t = std::min(t, (cs.width - centre.x) / dx);
        if (dx < -1e-6f)
            t = std::min(t, -centre.x / dx);
        if (dy > 1e-6f)
            t = std::min(t, (cs.height - centre.y) / dy);
        if (dy < -1e-6f)
            t = std::min(t, -centre.y / dy);
        return Vec2(centre.x + dx * t, centre.y + dy * t);
    };
    std::vector<std::pair<float, Vec2>> rim{{0.0f, boundary(0)}};
    Vec2 corners[4] = {{cs.width, cs.height}, {cs.width, 0}, {0, 0}, {0, cs.height}};
    for (Vec2 k : corners) {
        // x comes before y to give the same clockwise angle from the top as boundary uses, moved
        // into the range from 0 to a full turn.
        float a = std::atan2(k.x - centre.x, k.y - centre.y);
        if (a < 0) {
            a += 2 * kPi;
        }
        if (a > 0 && a < sweep) {
            rim.emplace_back(a, k);
        }
    }
    // In a 100 by 100 box with a centred midpoint, 25 percent gives the rim (50, 100), (100, 100),
    // (100, 50), which makes two triangles.
    rim.emplace_back(sweep, boundary(sweep));
    std::sort(rim.begin(), rim.end(), [](auto& x, auto& y) { return x.first < y.first; });
    auto vertex = [&](Vec2 p) {
        return SDL_Vertex{toTarget(world, p), c, {p.x / cs.width, 1 - p.y / cs.height}};
    };
    verts_.clear();
    indices_.clear();
    verts_.push_back(vertex(centre));
    for (auto& [a, p] : rim) {
        verts_.push_back(vertex(p));
    }
    // Vertex 0 is the midpoint, and each triangle joins it to two neighbouring rim points, which
    // is why the rim must be sorted by angle.
    for (int i = 1; i + 1 < int(verts_.size()); ++i) {
        indices_.insert(indices_.end(), {0, i, i + 1});
    }
    if (!noteGeometry(tex, verts_.data(), verts_.size())) {
        return;
    }
    SDL_RenderGeometry(renderer_, tex, verts_.data(), int(verts_.size()), indices_.data(),
                       int(indices_.size()));
}

}  // namespace stage::sdl
