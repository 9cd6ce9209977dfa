#pragma once

#include <SDL.h>

#include <string>

#include "platform/backend/backend.h"

namespace stage {
class Texture;
}

namespace stage::sdl {

// What ImageData::pixels holds for this backend: the decoded picture until
// it has been uploaded to the renderer.
struct DecodedImage {
    SDL_Surface* surface = nullptr;
    bool opaque = false;  // no pixel lets anything show through
    ~DecodedImage();
};

// Decodes a picture file; safe on the texture loader's thread.
ImageData decodeImage(const std::string& path);

// The drawable form of a cached picture, made on first use (main thread).
// Null for an empty or undecodable picture.
SDL_Texture* textureFor(SDL_Renderer* renderer, Texture& texture, bool* opaque = nullptr);

}  // namespace stage::sdl
