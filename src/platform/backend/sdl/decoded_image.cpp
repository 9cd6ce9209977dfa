#include "platform/backend/sdl/decoded_image.h"

#include <SDL_image.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "platform/backend/png_header.h"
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

namespace {

unsigned be16(const unsigned char* p) {
    return (unsigned(p[0]) << 8) | p[1];
}

bool pngSize(std::FILE* f, int& w, int& h) {
    unsigned char head[kPngHeaderBytes];
    unsigned long pw = 0, ph = 0;
    if (std::fread(head, 1, sizeof head, f) != sizeof head || !pngHeaderSize(head, pw, ph)) {
        return false;
    }
    w = pw > 0x7fffffffUL ? -1 : int(pw);
    h = ph > 0x7fffffffUL ? -1 : int(ph);
    return true;
}

// Walks the markers up to the first start-of-frame, which holds the size.
bool jpegSize(std::FILE* f, int& w, int& h) {
    unsigned char m[2];
    if (std::fread(m, 1, 2, f) != 2 || m[0] != 0xFF || m[1] != 0xD8) {
        return false;
    }
    for (int guard = 0; guard < 1000; ++guard) {
        int c = std::fgetc(f);
        while (c == 0xFF) {
            c = std::fgetc(f);
        }
        if (c == EOF) {
            return false;
        }
        unsigned char len[2];
        if (std::fread(len, 1, 2, f) != 2 || be16(len) < 2) {
            return false;
        }
        bool frame = c >= 0xC0 && c <= 0xCF && c != 0xC4 && c != 0xC8 && c != 0xCC;
        if (frame) {
            unsigned char sof[5];
            if (std::fread(sof, 1, 5, f) != 5) {
                return false;
            }
            h = int(be16(sof + 1));
            w = int(be16(sof + 3));
            return true;
        }
        if (std::fseek(f, long(be16(len)) - 2, SEEK_CUR) != 0) {
            return false;
        }
    }
    return false;
}

// Closes f, which may be null.
bool streamPictureSize(std::FILE* f, int& width, int& height) {
    if (!f) {
        return false;
    }
    bool ok = pngSize(f, width, height);
    if (!ok) {
        std::rewind(f);
        ok = jpegSize(f, width, height);
    }
    std::fclose(f);
    return ok;
}

}  // namespace

bool peekPictureSize(const std::string& path, int& width, int& height) {
    return streamPictureSize(std::fopen(path.c_str(), "rb"), width, height);
}

bool pictureSizeAllowed(long long width, long long height) {
    return width > 0 && height > 0 && width <= kMaxPictureSide && height <= kMaxPictureSide &&
           width * height <= kMaxPicturePixels;
}

// In one read: in the browser every file call of the loader thread is a
// round trip to the page, so a picture read in small pieces waited on the
// page's frames many times over.
bool readPictureFile(const std::string& path, std::vector<unsigned char>& out) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && st.st_size > 0 && st.st_size <= kMaxPictureFileBytes;
    if (ok) {
        out.resize(size_t(st.st_size));
        size_t got = 0;
        while (got < out.size()) {
            ssize_t n = ::read(fd, out.data() + got, out.size() - got);
            if (n <= 0) {
                break;
            }
            got += size_t(n);
        }
        ok = got == out.size();
    }
    ::close(fd);
    return ok;
}

namespace {

bool peekBufferSize(std::vector<unsigned char>& bytes, int& width, int& height) {
    return streamPictureSize(fmemopen(bytes.data(), bytes.size(), "rb"), width, height);
}

}  // namespace

ImageData decodeImage(const std::string& path) {
    std::vector<unsigned char> bytes;
    if (!readPictureFile(path, bytes)) {
        return ImageData{};
    }
    return decodeImageBytes(bytes);
}

ImageData decodeImageBytes(std::vector<unsigned char>& bytes) {
    ImageData data;
    int w = 0, h = 0;
    // Refused before decoding: a small file can promise gigabytes of pixels.
    // A format whose size we do not read first (BMP, GIF, ...) is refused too:
    // its decoder sets aside what the header claims before finding no data.
    if (bytes.empty() || !peekBufferSize(bytes, w, h) || !pictureSizeAllowed(w, h)) {
        return data;
    }
    SDL_Surface* loaded = IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), int(bytes.size())), 1);
    if (!loaded) {
        return data;
    }
    if (!pictureSizeAllowed(loaded->w, loaded->h)) {
        SDL_FreeSurface(loaded);  // its header said less than it held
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
