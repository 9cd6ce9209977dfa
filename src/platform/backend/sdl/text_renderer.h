#pragma once

#include <SDL.h>

#include <list>
#include <map>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/font_library.h"
#include "platform/backend/sdl/text_layout.h"

namespace stage {
class Label;
}

namespace stage::sdl {

// A rectangle of a label's texture, in its pixels, from the top-left.
struct TexelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(const TexelRect& o) const {
        return o.x >= x && o.y >= y && o.x + o.w <= x + w && o.y + o.h <= y + h;
    }
};

// Measures label text and renders it to textures at the scale it is shown,
// so text stays sharp at any window size. Rendered texts are white (the
// painter tints them) and kept while they are in use. A text is laid out
// once for all its measuring and drawing; a label larger than a texture can
// be has only the part in view rendered.
class TextRenderer {
  public:
    // The longest side of a label texture, in pixels.
    static constexpr int kMaxTexture = 4096;

    TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // In design units; wraps inside `style.dimensions.width` when set.
    Size measure(const TextStyle& style, const std::string& text, bool isFontFile);
    // Whether measure() would lie within `room`; lays out no more lines than
    // the room's height holds, and one more.
    bool fits(const TextStyle& style, const std::string& text, bool isFontFile, Size room);

    struct Drawn {
        SDL_Texture* texture = nullptr;  // owned by this renderer; valid until the next endFrame()
        int width = 0, height = 0;
        TexelRect part;  // what of the label's texture it holds: all of it, or the part in view
    };
    // The label's content box at `scale` pixels per design unit, scaled down
    // to fit kMaxTexture.
    Drawn render(const Label& label, float scale);
    // The part of the label's box at `scale` that covers `inView` (texels of
    // the whole box, which may be far larger than kMaxTexture), with a margin
    // so a label moved a little needs no new rendering.
    Drawn renderPart(const Label& label, float scale, TexelRect inView);

    // Drops textures no label has drawn lately.
    void endFrame();
    // Texels held by the cached textures.
    long cachedTexels() const;
    // Texts laid out since start: a text is laid out once however often it is drawn.
    long layoutsMade() const { return layoutsMade_; }
    // Lines of those layouts, all told.
    long linesLaidOut() const { return linesLaidOut_; }
    void clear();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        TexelRect part;
        unsigned long lastUsed = 0;
    };
    // A laid-out text, and the pieces of its long lines by face size and line
    // where the layout has none of its own.
    struct Laid {
        std::string key;  // font file, size, wrap width and line limit
        std::shared_ptr<const std::string> text;
        TextLayout layout;
        std::map<std::pair<int, size_t>, LinePieces> pieces;
        bool primaryOnly = false;  // the primary face has every glyph of the text
    };
    struct Target {
        std::string file;
        float scale = 1;   // texels to a label unit
        int px = 0;        // the face's pixel size at this scale
        int w = 0, h = 0;  // the whole box in texels
        std::string key;
    };
    // The face a style is measured in: its file, whole pixel size, the factor
    // from those pixels to the style's size, and the wrap width in them.
    struct DesignFace {
        std::string file;
        int px = 0;
        TTF_Font* font = nullptr;
        float f = 1;
        int wrap = 0;
    };
    // `measuring`: the face is the font library's measuring face, for this call only.
    bool designFace(const TextStyle& style, bool isFontFile, DesignFace& out,
                    bool measuring = false);
    bool targetFor(const Label& label, float scale, Target& out);
    SDL_Texture* compose(const Label& label, const Target& target, const TexelRect& part);
    const LinePieces& piecesOf(Laid& laid, size_t line, const FaceChain& faces, int px);
    // `maxLines` 0: all of the text; else only its first lines.
    Laid& layoutFor(TTF_Font* design, const std::string& file, int designPx,
                    const std::string& text, int wrap, size_t maxLines = 0, bool measuring = false);
    FaceChain facesFor(TTF_Font* primary, const std::string& file, int pixelSize,
                       const std::string& text, bool measuring = false);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<std::string, Entry> cache_;
    std::map<std::string, Entry> parts_;  // one part in view per oversized label
    std::list<Laid> layouts_;             // most recently used first
    long layoutsMade_ = 0;
    long linesLaidOut_ = 0;
    // The last text looked through for glyphs its file lacks, and the answer.
    std::string coveredFile_, coveredText_;
    bool covered_ = false;
    unsigned long frame_ = 0;
};

}  // namespace stage::sdl
