#include "platform/backend/sdl/decoded_image.h"

#include <SDL_image.h>

#include <memory>

#include "platform/media/texture.h"

namespace stage::sdl {

namespace {

// What Texture::backendHandle holds.
struct Uploaded {
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    ~Uploaded() { SDL_DestroyTexture(texture); }
};

}  // namespace

DecodedImage::~DecodedImage() {
    if (surface) {
        SDL_FreeSurface(surface);
    }
}

ImageData decodeImage(const std::string& path) {
    ImageData data;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        return data;
    }
    bool opaque = !SDL_ISPIXELFORMAT_ALPHA(loaded->format->format) && !loaded->format->palette &&
                  SDL_HasColorKey(loaded) == SDL_FALSE;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        return data;
    }
    auto image = std::make_shared<DecodedImage>();
    image->surface = converted;
    image->opaque = opaque;
    data.width = converted->w;
    data.height = converted->h;
    data.pixels = image;
    return data;
}

SDL_Texture* textureFor(SDL_Renderer* renderer, Texture& texture, bool* opaque) {
    auto& handle = texture.backendHandle();
    if (handle) {
        auto* up = static_cast<Uploaded*>(handle.get());
        if (opaque) {
            *opaque = up->opaque;
        }
        return up->texture;
    }
    if (texture.empty()) {
        return nullptr;
    }
    auto* image = static_cast<DecodedImage*>(texture.data().pixels.get());
    if (!image || !image->surface) {
        return nullptr;
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer, image->surface);
    if (!tex) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    auto up = std::make_shared<Uploaded>();
    up->texture = tex;
    up->opaque = image->opaque;
    if (opaque) {
        *opaque = up->opaque;
    }
    handle = up;
    // The renderer holds the pixels now; keeping both would double the memory.
    SDL_FreeSurface(image->surface);
    image->surface = nullptr;
    return tex;
}

}  // namespace stage::sdl
