/*
 * Measures label text and draws it into cached SDL textures. Measuring and drawing both lay the
 * text out at the whole-pixel design size, so lines break at the same places at any scale; compose
 * then draws those lines with a face opened for the scale in use. Whole labels and the visible
 * parts of oversized ones sit in two caches under keys from targetFor. Drawing stamps an entry
 * with the frame number, and endFrame, meant to run once after a frame's drawing, advances that
 * number and frees textures gone unused.
 */
#include "platform/backend/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/text_layout.h"
#include "platform/scene/label.h"

namespace stage::sdl {

namespace {

// Counted in endFrame calls, not in time.
constexpr unsigned long kKeepFrames = 90;
constexpr size_t kMaxEntries = 600;
// Laid-out texts kept: a few, and no more than this many bytes of text in all.
constexpr size_t kMaxLayouts = 16;
constexpr size_t kMaxLayoutBytes = size_t(32) << 20;
// Texels rendered around the part of an oversized label in view.
constexpr int kPartMargin = 256;

// Faces open at whole pixel sizes; fractional sizes scale the metrics.
int designPixels(float fontSize) {
    // The floor of 1 matters to callers, which divide the style's size by this result.
    return std::max(1, int(std::lround(fontSize)));
}

// One line, each run in the face that has its glyphs, the runs sharing the
// primary face's baseline. The caller frees the surface.
SDL_Surface* renderLine(const FaceChain& faces, const std::string& line, SDL_Color colour) {
    std::vector<GlyphRun> runs = splitRuns(faces, line);
    if (runs.size() == 1) {
        return TTF_RenderUTF8_Blended(runs[0].face, line.c_str(), colour);
    }
    int ascent = TTF_FontAscent(faces.primary);
    int width = 0, height = TTF_FontHeight(faces.primary);
    std::vector<SDL_Surface*> pieces;
    for (const GlyphRun& run : runs) {
        SDL_Surface* piece = TTF_RenderUTF8_Blended(run.face, run.text.c_str(), colour);
        // A failed piece is kept as null, so index i still matches runs[i] in the copying pass.
        pieces.push_back(piece);
        if (piece) {
            width += piece->w;
            // With a primary ascent of 10, a run whose ascent is 8 starts 2 rows down, so a piece
            // 12 rows high needs 14.
            height = std::max(height, ascent - TTF_FontAscent(run.face) + piece->h);
        }
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // The fill has the text's colour with zero alpha, so the rows a shorter run leaves bare
        // add no dark fringe when the line is scaled.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, colour.r, colour.g, colour.b, 0));
    }
    int x = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!pieces[i]) {
            continue;
        }
        if (out) {
            // Copy the run's pixels with their cover, so runs never blend into each other.
            SDL_SetSurfaceBlendMode(pieces[i], SDL_BLENDMODE_NONE);
            SDL_Rect dst{x, std::max(0, ascent - TTF_FontAscent(runs[i].face)), pieces[i]->w,
                         pieces[i]->h};
            SDL_BlitSurface(pieces[i], nullptr, out, &dst);
        }
        // Stepping on and freeing happen even when `out` is null, so the pieces do not leak if the
        // joined surface could not be made.
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return out;
}

// Where a line `width` wide starts in a box `box` wide.
int alignedX(TextHAlign align, int box, int width) {
    // In a box of 100, a line of 60 starts at 20 centred, at 40 on the right and at 0 otherwise. A
    // line wider than its box would start below zero, so compose squeezes first.
    return align == TextHAlign::Center  ? (box - width) / 2
           : align == TextHAlign::Right ? box - width
                                        : 0;
}

// Blends `glyphs` into `canvas` at `dst`, scaling when the sizes differ.
void blend(SDL_Surface* glyphs, SDL_Surface* canvas, SDL_Rect dst) {
    // Blending, unlike a plain copy, keeps a line's empty rows from wiping out a neighbour they
    // overlap.
    SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
    if (dst.w != glyphs->w || dst.h != glyphs->h) {
        SDL_BlitScaled(glyphs, nullptr, canvas, &dst);
    } else {
        SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
    }
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextRenderer::~TextRenderer() {
    // Textures must be destroyed while their SDL renderer still exists, so this object has to go
    // first.
    clear();
}

void TextRenderer::clear() {
    for (auto* cache : {&cache_, &parts_}) {
        for (auto& [key, e] : *cache) {
            SDL_DestroyTexture(e.texture);
        }
        cache->clear();
    }
    layouts_.clear();
}

long TextRenderer::cachedTexels() const {
    long texels = 0;
    for (const auto* cache : {&cache_, &parts_}) {
        for (const auto& [key, e] : *cache) {
            texels += long(e.part.w) * e.part.h;
        }
    }
    return texels;
}

// The returned reference holds until a later call lays out another text, which may evict this one.
TextRenderer::Laid& TextRenderer::layoutFor(TTF_Font* design, const std::string& file, int designPx,
                                            const std::string& text, int wrap, size_t maxLines) {
    // Wrap width and line limit are in the key because both change which lines come out. File "a"
    // at 12 pixels, wrapped at 200 without a limit, gives "a", a separator, "12w200l0", a
    // separator and the text.
    std::string key = file + '\x1f' + std::to_string(designPx) + 'w' + std::to_string(wrap) + 'l' +
                      std::to_string(maxLines) + '\x1f';
    key += text;
    for (auto it = layouts_.begin(); it != layouts_.end(); ++it) {
        if (it->key == key) {
            // Splicing relinks the node without copying it, which keeps the list in order of use
            // for the eviction below.
            layouts_.splice(layouts_.begin(), layouts_, it);
            return layouts_.front();
        }
    }
    ++layoutsMade_;
    layouts_.push_front(
        Laid{std::move(key),
             layoutText(facesFor(design, file, designPx, text), text, wrap, maxLines),
             {}});
    size_t bytes = 0, kept = 0;
    for (auto it = layouts_.begin(); it != layouts_.end();) {
        bytes += it->key.size();
        // The walk goes from newest to oldest. The newest stays however long its text is, since
        // the caller gets a reference to it. Dropped entries count towards `bytes` too, so once
        // the limit is passed the older ones all go.
        bool keep = kept == 0 || (kept < kMaxLayouts && bytes <= kMaxLayoutBytes);
        kept += keep;
        it = keep ? std::next(it) : layouts_.erase(it);
    }
    return layouts_.front();
}

Size TextRenderer::measure(const TextStyle& style, const std::string& text, bool isFontFile) {
    if (text.empty()) {
        return Size();
    }
    std::string file = fonts_.fileFor(style.font, isFontFile);
    if (file.empty()) {
        file = fonts_.fileFor("", false);  // a missing font still takes its room
    }
    int px = designPixels(style.fontSize);
    TTF_Font* font = fonts_.get(file, px);
    if (!font) {
        return estimateTextSize(style, text);
    }
    // Size 24.4 opens at 24 pixels, so f is about 1.017. Widths are divided by f to get face
    // pixels and multiplied by it to come back: a box 200 wide wraps at 196.
    float f = style.fontSize / float(px);
    // Zero means no wrapping, so a very narrow box is held at 1 rather than rounded down to 0.
    int wrap = style.dimensions.width > 0 ? std::max(1, int(style.dimensions.width / f)) : 0;
    const TextLayout& layout = layoutFor(font, file, px, text, wrap).layout;
    return Size(float(layout.width) * f, float(layout.height) * f);
}

const TextRenderer::Pieces& TextRenderer::piecesOf(Laid& laid, size_t line, const FaceChain& faces,
                                                   int px) {
    // Face size is part of the key because the widths depend on it. `right` holds running totals:
    // pieces 300, 280 and 150 wide give 300, 580 and 730, an ascending list that compose can
    // search.
    auto [it, made] = laid.pieces.try_emplace({px, line});
    if (made) {
        const std::string& text = laid.layout.lines[line];
        it->second.ends = pieceEnds(text);
        int right = 0;
        size_t at = 0;
        for (size_t end : it->second.ends) {
            right += lineWidth(faces, text.substr(at, end - at));
            it->second.right.push_back(right);
            at = end;
        }
    }
    return it->second;
}

SDL_Texture* TextRenderer::compose(const Label& label, const Target& target,
                                   const TexelRect& part) {
    const TextStyle& style = label.resolvedStyle();
    // Lines break where the design-size layout breaks them, so the drawing
    // matches what was measured whatever the scale.
    int px0 = designPixels(style.fontSize);
    TTF_Font* design = fonts_.get(target.file, px0);
    TTF_Font* font = fonts_.get(target.file, target.px);
    if (!design || !font) {
        return nullptr;
    }
    float f = style.fontSize / float(px0);
    // This must match the sum in measure, or the drawing would break its lines elsewhere than the
    // measured text.
    int wrap = style.dimensions.width > 0 ? std::max(1, int(style.dimensions.width / f)) : 0;
    const std::string& text = label.getString();
    // Lines stand where the design-size layout measured them: the drawing
    // face's own line skip, rounded to its smaller size, would drift from
    // them line by line down a long text.
    const float skip = std::max(1.0f, float(TTF_FontLineSkip(design)) * f * target.scale);
    // A box of fixed height filled from the top shows no line past its bottom.
    const bool cut = style.dimensions.height > 0 && style.vAlign == TextVAlign::Top;
    // With a part ending at 100 and a skip of 30, the limit is 4 lines, starting at 0, 30, 60 and
    // 90. Centred and bottom-aligned text is laid out in full, as its top depends on the total
    // height.
    Laid& laid = layoutFor(design, target.file, px0, text, wrap,
                           cut ? size_t(float(part.y + part.h) / skip + 1) : 0);
    const std::vector<std::string>& lines = laid.layout.lines;
    FaceChain faces = facesFor(font, target.file, target.px, text);

    SDL_Surface* canvas =
        SDL_CreateRGBSurfaceWithFormat(0, part.w, part.h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        return nullptr;
    }
    // White with no cover: blending white glyphs in keeps their edges white.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFF);
    const int height = TTF_FontHeight(font);
    const int total = int(std::lround(float(laid.layout.height) * f * target.scale));
    int top = 0;
    if (style.vAlign == TextVAlign::Center) {
        top = (target.h - total) / 2;
    } else if (style.vAlign == TextVAlign::Bottom) {
        top = target.h - total;
    }
    // From here on, y counts from the part's top edge: for a part at 1000, top-aligned text starts
    // at -1000.
    top -= part.y;
    const SDL_Color white{255, 255, 255, 255};
    // Only the lines that reach into the part are drawn.
    size_t first = top + height > 0 ? 0 : size_t(float(-top - height) / skip);
    // The first index is rounded down and may still lie above the part. With top -1000, height 20
    // and skip 25 it is 39, whose line ends at -5 and is skipped by the check below.
    for (size_t i = first; i < lines.size(); ++i) {
        const int y = top + int(std::lround(float(i) * skip));
        if (y >= part.h) {
            break;
        }
        const std::string& line = lines[i];
        if (line.empty() || y + height <= 0) {
            continue;
        }
        if (line.size() <= kLinePieceBytes) {
            SDL_Surface* glyphs = renderLine(faces, line, white);
            if (glyphs) {
                // Small faces round their advances up: squeeze rather than clip.
                bool squeeze = glyphs->w > target.w;
                int x = squeeze ? 0 : alignedX(style.hAlign, target.w, glyphs->w);
                blend(glyphs, canvas,
                      SDL_Rect{x - part.x, y, squeeze ? target.w : glyphs->w, glyphs->h});
                SDL_FreeSurface(glyphs);
            }
            continue;
        }
        // A long line: only its pieces inside the part are drawn.
        const Pieces& pieces = piecesOf(laid, i, faces, target.px);
        const int width = pieces.right.back();
        // One factor squeezes the whole line, so its pieces keep their proportions: 5000 pixels in
        // a box of 4000 give 0.8.
        const double k = width > target.w ? double(target.w) / width : 1.0;
        const int x0 = alignedX(style.hAlign, target.w, int(std::lround(width * k))) - part.x;
        auto from =
            std::upper_bound(pieces.right.begin(), pieces.right.end(), int(std::floor(-x0 / k)));
        // `-x0 / k` is the part's left edge in unsqueezed line pixels, and the search finds the
        // first piece ending beyond it. With totals 300, 580 and 730, k 1 and x0 -300, drawing
        // starts at the second piece.
        for (size_t j = size_t(from - pieces.right.begin()); j < pieces.ends.size(); ++j) {
            const int left = j == 0 ? 0 : pieces.right[j - 1];
            const int x = x0 + int(std::lround(left * k));
            if (x >= part.w) {
                break;
            }
            const size_t at = j == 0 ? 0 : pieces.ends[j - 1];
            SDL_Surface* glyphs = renderLine(faces, line.substr(at, pieces.ends[j] - at), white);
            if (glyphs) {
                // A squeezed piece takes its width from the running totals, in step with the
                // positions: from 300 to 580 at k 0.5 it is 140 wide.
                int w = k < 1 ? int(std::lround((pieces.right[j] - left) * k)) : glyphs->w;
                blend(glyphs, canvas, SDL_Rect{x, y, std::max(1, w), glyphs->h});
                SDL_FreeSurface(glyphs);
            }
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, canvas);
    // The texture has its own copy of the pixels, so the canvas is freed whether or not one was
    // made.
    SDL_FreeSurface(canvas);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    }
    return tex;
}

FaceChain TextRenderer::facesFor(TTF_Font* primary, const std::string& file, int pixelSize,
                                 const std::string& text) {
    // Most texts need no fallback: open the fallback faces only for those that do.
    if (!primary || providesAll(primary, text)) {
        return FaceChain{primary, {}};
    }
    return FaceChain{primary, fonts_.fallbacksFor(file, pixelSize)};
}

bool TextRenderer::targetFor(const Label& label, float scale, Target& out) {
    const TextStyle& style = label.resolvedStyle();
    const std::string& text = label.getString();
    Size box = label.getContentSize();
    if (text.empty() || box.width <= 0 || box.height <= 0 || scale <= 0) {
        return false;
    }
    out.file = fonts_.fileFor(style.font, label.isFontFile());
    // Measure falls back to the default face for either kind of font; here a font file does not.
    if (out.file.empty() && !label.isFontFile()) {
        out.file = fonts_.fileFor("", false);
    }
    if (out.file.empty()) {
        return false;  // a missing font file draws nothing
    }
    // Rounding the face down keeps each line inside the measured width.
    out.scale = scale;
    out.px = std::max(1, int(std::floor(style.fontSize * scale)));
    // The box is rounded up so that a partly covered last texel still counts: 100.5 units at scale
    // 1.5 make 151 texels.
    out.w = std::max(1, int(std::ceil(box.width * scale)));
    out.h = std::max(1, int(std::ceil(box.height * scale)));
    // Labels with equal keys share one texture. Colour is left out because the glyphs are drawn
    // white.
    out.key = text;
    out.key += '\x1f';
    out.key += out.file;
    out.key += '\x1f' + std::to_string(out.px) + 'x' + std::to_string(out.w) + 'x' +
               std::to_string(out.h) + 'a' + std::to_string(int(style.hAlign)) +
               std::to_string(int(style.vAlign)) + 'd' + std::to_string(style.dimensions.width) +
               'f' + std::to_string(style.fontSize);
    return true;
}

TextRenderer::Drawn TextRenderer::render(const Label& label, float scale) {
    Size box = label.getContentSize();
    float longest = std::max(box.width, box.height) * scale;
    if (longest > kMaxTexture) {
        // A box 2000 units long at scale 4 would need 8000 texels, so the scale drops to 2.048.
        scale *= kMaxTexture / longest;
    }
    Target target;
    if (!targetFor(label, scale, target)) {
        return {};
    }
    auto it = cache_.find(target.key);
    if (it == cache_.end()) {
        Entry e;
        e.part = TexelRect{0, 0, target.w, target.h};
        e.texture = compose(label, target, e.part);
        e.width = target.w;
        e.height = target.h;
        // An Entry is a plain holder and copying it copies just the texture pointer, so code that
        // erases an entry must destroy its texture first.
        it = cache_.emplace(std::move(target.key), e).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture, it->second.width, it->second.height, it->second.part};
}

TextRenderer::Drawn TextRenderer::renderPart(const Label& label, float scale, TexelRect inView) {
    Target target;
    if (!targetFor(label, scale, target)) {
        return {};
    }
    auto clampTo = [&](TexelRect r) {
        // Both edges are clamped, not the size: x -50 with width 200 becomes 0 with width 150, and
        // a view wholly outside comes out empty.
        int x0 = std::clamp(r.x, 0, target.w), y0 = std::clamp(r.y, 0, target.h);
        int x1 = std::clamp(r.x + r.w, 0, target.w), y1 = std::clamp(r.y + r.h, 0, target.h);
        return TexelRect{x0, y0, x1 - x0, y1 - y0};
    };
    inView = clampTo(inView);
    if (inView.w <= 0 || inView.h <= 0) {
        return {};
    }
    auto [it, fresh] = parts_.try_emplace(target.key);
    Entry& e = it->second;
    // A view from 500 to 1300 gets a part from 244 to 1556 if the label reaches that far, so it
    // can shift 256 texels either way before a redraw.
    if (fresh || !e.part.contains(inView)) {
        SDL_DestroyTexture(e.texture);
        e.part = clampTo(TexelRect{inView.x - kPartMargin, inView.y - kPartMargin,
                                   inView.w + 2 * kPartMargin, inView.h + 2 * kPartMargin});
        e.texture = compose(label, target, e.part);
        e.width = e.part.w;
        e.height = e.part.h;
    }
    e.lastUsed = frame_;
    return {e.texture, e.width, e.height, e.part};
}

void TextRenderer::endFrame() {
    ++frame_;
    // Both caches are swept on every thirtieth frame, and on each frame while the whole-label
    // cache is full.
    if (frame_ % 30 != 0 && cache_.size() < kMaxEntries) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        bool stale = frame_ - it->second.lastUsed > kKeepFrames;
        // The frame number has already moved on, so a texture drawn in the frame just ended has
        // lastUsed + 1 == frame_ and stays. The size is read anew at each step, so crowding stops
        // evicting once the cache is below its limit.
        bool crowded = cache_.size() >= kMaxEntries && it->second.lastUsed + 1 < frame_;
        if (stale || crowded) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = parts_.begin(); it != parts_.end();) {
        // Parts go by age alone; the entry limit does not apply to them.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            SDL_DestroyTexture(it->second.texture);
            it = parts_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace stage::sdl
