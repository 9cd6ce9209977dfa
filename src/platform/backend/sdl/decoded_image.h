#pragma once

#include <SDL.h>

#include <string>
#include <vector>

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

// Limits of a picture we decode: more would take gigabytes for a small file.
inline constexpr int kMaxPictureSide = 16384;
inline constexpr long long kMaxPicturePixels = 4096LL * 4096;  // 64 MiB decoded
// A picture file larger than its largest decoded size is no picture we draw.
inline constexpr long long kMaxPictureFileBytes = kMaxPicturePixels * 4;

// Width and height from a PNG or JPEG file's header, without decoding it;
// false for other formats and unreadable headers.
bool peekPictureSize(const std::string& path, int& width, int& height);
bool pictureSizeAllowed(long long width, long long height);

// Decodes a PNG or JPEG file within the limits above (empty data beyond them
// and for other formats); safe on the texture loader's thread.
ImageData decodeImage(const std::string& path);
// The whole of a picture file in one read; false when it cannot be read or
// is larger than kMaxPictureFileBytes.
bool readPictureFile(const std::string& path, std::vector<unsigned char>& bytes);
// As decodeImage, on the bytes of a file already read.
ImageData decodeImageBytes(std::vector<unsigned char>& bytes);

// The drawable form of a cached picture, made on first use (main thread).
// Null for an empty or undecodable picture.
SDL_Texture* textureFor(SDL_Renderer* renderer, Texture& texture, bool* opaque = nullptr);

}  // namespace stage::sdl
