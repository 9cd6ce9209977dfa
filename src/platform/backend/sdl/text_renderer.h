#pragma once

#include <SDL.h>

#include <map>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/font_library.h"
#include "platform/backend/sdl/text_layout.h"

namespace stage {
class Label;
}

namespace stage::sdl {

// Measures label text and renders it to textures at the scale it is shown,
// so text stays sharp at any window size. Rendered texts are white (the
// painter tints them) and kept while they are in use.
class TextRenderer {
  public:
    TextRenderer(SDL_Renderer* renderer, FontLibrary& fonts);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // In design units; wraps inside `style.dimensions.width` when set.
    Size measure(const TextStyle& style, const std::string& text, bool isFontFile);

    struct Drawn {
        SDL_Texture* texture = nullptr;  // covers the label's whole content box
        int width = 0, height = 0;
    };
    // The label's content box at `scale` pixels per design unit.
    Drawn render(const Label& label, float scale);

    // Drops textures no label has drawn lately.
    void endFrame();
    size_t cachedTextures() const { return cache_.size(); }
    void clear();

  private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        unsigned long lastUsed = 0;
    };
    // The label drawn `scale` texture pixels to a label unit, in a face of `pixelSize`.
    SDL_Texture* compose(const Label& label, const std::string& file, int pixelSize, float scale,
                         int w, int h);
    FaceChain facesFor(TTF_Font* primary, const std::string& file, int pixelSize,
                       const std::string& text);

    SDL_Renderer* renderer_;
    FontLibrary& fonts_;
    std::map<std::string, Entry> cache_;
    unsigned long frame_ = 0;
};

}  // namespace stage::sdl
