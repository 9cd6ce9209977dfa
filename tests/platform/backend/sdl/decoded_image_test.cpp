// Picture decoding in the window backend: size limits, and no memory kept
// by a failed decode on the loader thread.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/sdl/decoded_image.h"
#include "platform/backend/sdl/sdl_test_support.h"
#include "platform/media/texture_cache.h"

using namespace stage;

namespace {

// A PNG whose header claims w x h and holds nothing else: a decoder that
// trusted it would set aside w * h * 4 bytes before finding no data.
std::string pngHeaderOnly(const std::string& path, unsigned w, unsigned h) {
    unsigned char head[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    auto put = [&](int at, unsigned v) {
        head[at] = (unsigned char)(v >> 24);
        head[at + 1] = (unsigned char)(v >> 16);
        head[at + 2] = (unsigned char)(v >> 8);
        head[at + 3] = (unsigned char)v;
    };
    put(16, w);
    put(20, h);
    head[24] = 8;  // bit depth; colour type 0, the rest 0, CRC left 0
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<char*>(head), sizeof head);
    return path;
}

TEST(PictureLimitsTest, SidesAndTotalPixelsAreCapped) {
    struct Case {
        long long w, h;
        bool allowed;
    };
    const Case cases[] = {
        {480, 800, true},      {16384, 1, true},   {16385, 1, false},
        {1, 16385, false},     {4096, 4096, true}, {4097, 4096, false},
        {16000, 16000, false}, {0, 10, false},     {10, -1, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(sdl::pictureSizeAllowed(c.w, c.h), c.allowed) << c.w << " x " << c.h;
    }
}

class DecodedImageTest : public SdlTest {};

TEST_F(DecodedImageTest, APictureBeyondTheLimitsIsRefusedBeforeDecoding) {
    int w = 0, h = 0;
    std::string claimed = pngHeaderOnly(files_.file("huge.png"), 16000, 16000);
    ASSERT_TRUE(sdl::peekPictureSize(claimed, w, h));
    EXPECT_EQ(w, 16000);
    EXPECT_EQ(h, 16000);
    EXPECT_FALSE(sdl::decodeImage(claimed).ok());

    // Real pictures: one side too long, and one too many pixels in all.
    auto wide = picture("wide.png", 16385, 1, [](int, int) { return kRed; });
    EXPECT_FALSE(sdl::decodeImage(wide).ok());
    auto square = picture("square.png", 4097, 4096, [](int, int) { return kRed; });
    EXPECT_FALSE(sdl::decodeImage(square).ok());
    auto fine = picture("fine.png", 16384, 1, [](int, int) { return kGreen; });
    ImageData ok = sdl::decodeImage(fine);
    EXPECT_TRUE(ok.ok());
    EXPECT_EQ(ok.width, 16384);
    ASSERT_TRUE(sdl::peekPictureSize(fine, w, h));
    EXPECT_EQ(h, 1);
}

TEST_F(DecodedImageTest, AFormatWhoseSizeIsNotReadFirstIsNotDecoded) {
    // A BMP header claiming 16000 x 16000 took the app from 68 MB to 779 MB before its
    // decoder found no data.
    unsigned char bmp[54] = {'B', 'M'};
    auto le32 = [&](int at, unsigned v) {
        for (int i = 0; i < 4; ++i) {
            bmp[at + i] = (unsigned char)(v >> (8 * i));
        }
    };
    le32(10, 54);  // pixels' offset
    le32(14, 40);  // info header size
    le32(18, 16000);
    le32(22, 16000);
    bmp[26] = 1;   // planes
    bmp[28] = 24;  // bits per pixel
    const std::string huge = files_.file("huge.bmp");
    std::ofstream(huge, std::ios::binary).write(reinterpret_cast<char*>(bmp), sizeof bmp);
    int w = 0, h = 0;
    EXPECT_FALSE(sdl::peekPictureSize(huge, w, h));
    EXPECT_FALSE(sdl::decodeImage(huge).ok());

    // Even a small one: no size is trusted that was not read before decoding.
    SDL_Surface* small = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 24, SDL_PIXELFORMAT_RGB24);
    ASSERT_NE(small, nullptr);
    const std::string tiny = files_.file("tiny.bmp");
    ASSERT_EQ(SDL_SaveBMP(small, tiny.c_str()), 0);
    SDL_FreeSurface(small);
    EXPECT_FALSE(sdl::decodeImage(tiny).ok());
}

TEST_F(DecodedImageTest, AFailedDecodeOnTheLoaderThreadLeavesNoMemoryBehind) {
    // The sanitizer build checks for leaks when the test ends: SDL's error
    // text of the loader thread must be freed with the thread.
    { std::ofstream(files_.file("broken.png")) << "not a picture"; }
    int done = 0;
    platform().textures().addImageAsync(files_.file("broken.png"), [&](Texture* t) {
        EXPECT_TRUE(t->empty());
        ++done;
    });
    platform().textures().waitForPendingLoads();
    platform().mainQueue().drain();
    EXPECT_EQ(done, 1);
}

TEST_F(DecodedImageTest, APictureReadAheadIsDecodedAsItWasWhenQueued) {
    // The loader is kept busy with a large picture while the small one's file
    // goes: only a read made when it was queued still has it.
    backend().setReadPicturesAhead(true);
    auto big =
        picture("big.png", 2048, 2048, [](int x, int y) { return (x ^ y) & 1 ? kRed : kGreen; });
    auto small = picture("small.png", 3, 5, [](int, int) { return kGreen; });
    std::vector<int> widths;
    auto done = [&](Texture* t) { widths.push_back(t->width()); };
    platform().textures().addImageAsync(big, done);
    platform().textures().addImageAsync(small, done);
    ASSERT_EQ(std::remove(small.c_str()), 0);
    platform().textures().waitForPendingLoads();
    platform().mainQueue().drain();
    EXPECT_EQ(widths, (std::vector<int>{2048, 3}));
}

TEST_F(DecodedImageTest, APictureLoadedAheadIsDrawableBeforeTheFrameThatShowsIt) {
    // Made drawable when it arrives, its decoded copy goes at once: the frame
    // that first shows it uploads nothing.
    auto path = picture("ahead.png", 4, 4, [](int, int) { return kGreen; });
    Texture* loaded = nullptr;
    platform().textures().addImageAsync(path, [&](Texture* t) { loaded = t; });
    platform().textures().waitForPendingLoads();
    platform().mainQueue().drain();
    ASSERT_NE(loaded, nullptr);
    ASSERT_TRUE(loaded->backendHandle());
    auto* image = static_cast<sdl::DecodedImage*>(loaded->data().pixels.get());
    EXPECT_EQ(image->surface, nullptr);
}

}  // namespace
