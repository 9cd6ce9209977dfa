#include "platform/backend/sdl/text_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/backend/headless/headless_backend.h"
#include "platform/backend/sdl/text_layout.h"
#include "platform/scene/label.h"

namespace stage::sdl {

namespace {

constexpr int kMaxTexture = 4096;
constexpr unsigned long kKeepFrames = 90;
constexpr size_t kMaxEntries = 600;

// Faces open at whole pixel sizes; fractional sizes scale the metrics.
int designPixels(float fontSize) {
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
        pieces.push_back(piece);
        if (piece) {
            width += piece->w;
            height = std::max(height, ascent - TTF_FontAscent(run.face) + piece->h);
        }
    }
    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, std::max(1, width), height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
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
        x += pieces[i]->w;
        SDL_FreeSurface(pieces[i]);
    }
    return out;
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts)
    : renderer_(renderer), fonts_(fonts) {}

TextRenderer::~TextRenderer() {
    clear();
}

void TextRenderer::clear() {
    for (auto& [key, e] : cache_) {
        SDL_DestroyTexture(e.texture);
    }
    cache_.clear();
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
    float f = style.fontSize / float(px);
    int wrap = style.dimensions.width > 0 ? std::max(1, int(style.dimensions.width / f)) : 0;
    TextLayout layout = layoutText(facesFor(font, file, px, text), text, wrap);
    return Size(float(layout.width) * f, float(layout.height) * f);
}

SDL_Texture* TextRenderer::compose(const Label& label, const std::string& file, int pixelSize,
                                   float scale, int w, int h) {
    const TextStyle& style = label.resolvedStyle();
    // Lines break where the design-size layout breaks them, so the drawing
    // matches what was measured whatever the scale.
    int px0 = designPixels(style.fontSize);
    TTF_Font* design = fonts_.get(file, px0);
    TTF_Font* font = fonts_.get(file, pixelSize);
    if (!design || !font) {
        return nullptr;
    }
    float f = style.fontSize / float(px0);
    int wrap = style.dimensions.width > 0 ? std::max(1, int(style.dimensions.width / f)) : 0;
    const std::string& text = label.getString();
    TextLayout layout = layoutText(facesFor(design, file, px0, text), text, wrap);
    FaceChain faces = facesFor(font, file, pixelSize, text);

    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) {
        return nullptr;
    }
    // White with no cover: blending white glyphs in keeps their edges white.
    SDL_FillRect(canvas, nullptr, 0x00FFFFFF);
    // Lines stand where the design-size layout measured them: the drawing
    // face's own line skip, rounded to its smaller size, would drift from
    // them line by line down a long text.
    const float skip = float(TTF_FontLineSkip(design)) * f * scale;
    const int total = int(std::lround(float(layout.height) * f * scale));
    int top = 0;
    if (style.vAlign == TextVAlign::Center) {
        top = (h - total) / 2;
    } else if (style.vAlign == TextVAlign::Bottom) {
        top = h - total;
    }
    int n = 0;
    const SDL_Color white{255, 255, 255, 255};
    for (const auto& line : layout.lines) {
        const int y = top + int(std::lround(float(n++) * skip));
        if (!line.empty()) {
            SDL_Surface* glyphs = renderLine(faces, line, white);
            if (glyphs) {
                int x = 0;
                if (style.hAlign == TextHAlign::Center) {
                    x = (w - glyphs->w) / 2;
                } else if (style.hAlign == TextHAlign::Right) {
                    x = w - glyphs->w;
                }
                SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
                if (glyphs->w > w) {
                    // Small faces round their advances up: squeeze rather than clip.
                    SDL_Rect dst{0, y, w, glyphs->h};
                    SDL_BlitScaled(glyphs, nullptr, canvas, &dst);
                } else {
                    SDL_Rect dst{x, y, glyphs->w, glyphs->h};
                    SDL_BlitSurface(glyphs, nullptr, canvas, &dst);
                }
                SDL_FreeSurface(glyphs);
            }
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, canvas);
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

TextRenderer::Drawn TextRenderer::render(const Label& label, float scale) {
    const TextStyle& style = label.resolvedStyle();
    const std::string& text = label.getString();
    Size box = label.getContentSize();
    if (text.empty() || box.width <= 0 || box.height <= 0 || scale <= 0) {
        return {};
    }
    std::string file = fonts_.fileFor(style.font, label.isFontFile());
    if (file.empty() && !label.isFontFile()) {
        file = fonts_.fileFor("", false);
    }
    if (file.empty()) {
        return {};  // a missing font file draws nothing
    }
    float longest = std::max(box.width, box.height) * scale;
    if (longest > kMaxTexture) {
        scale *= kMaxTexture / longest;
    }
    // Rounding the face down keeps each line inside the measured width.
    int px = std::max(1, int(std::floor(style.fontSize * scale)));
    int w = std::max(1, int(std::ceil(box.width * scale)));
    int h = std::max(1, int(std::ceil(box.height * scale)));
    std::string key = text;
    key += '\x1f';
    key += file;
    key += '\x1f' + std::to_string(px) + 'x' + std::to_string(w) + 'x' + std::to_string(h) + 'a' +
           std::to_string(int(style.hAlign)) + std::to_string(int(style.vAlign)) + 'd' +
           std::to_string(style.dimensions.width) + 'f' + std::to_string(style.fontSize);
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        Entry e;
        e.texture = compose(label, file, px, scale, w, h);
        e.width = w;
        e.height = h;
        it = cache_.emplace(std::move(key), e).first;
    }
    it->second.lastUsed = frame_;
    return {it->second.texture, it->second.width, it->second.height};
}

void TextRenderer::endFrame() {
    ++frame_;
    if (frame_ % 30 != 0 && cache_.size() < kMaxEntries) {
        return;
    }
    for (auto it = cache_.begin(); it != cache_.end();) {
        bool stale = frame_ - it->second.lastUsed > kKeepFrames;
        bool crowded = cache_.size() >= kMaxEntries && it->second.lastUsed + 1 < frame_;
        if (stale || crowded) {
            SDL_DestroyTexture(it->second.texture);
            it = cache_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace stage::sdl
