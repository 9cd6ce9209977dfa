/*
 * Gives the SDL tests a platform that renders offscreen at a fixed 200 by 300, and ways to look at
 * the pixels it produced. SetUp builds the backend and hands it to the platform; draw renders a
 * scene and stores the frame, which at and countOther then read, so draw has to come first.
 */
#include "platform/backend/sdl/sdl_test_support.h"

#include <SDL_image.h>

#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "support/app_fixture.h"

using namespace stage;

SystemLibraryLeaks::SystemLibraryLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}

SystemLibraryLeaks::~SystemLibraryLeaks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}

void SdlTest::SetUp() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.offscreen = true;
    std::string error;
    std::unique_ptr<Backend> b;
    {
        SystemLibraryLeaks ignore;
        b = createSdlBackend(o, error);
    }
    ASSERT_TRUE(b) << error;
    // Taken before the move below empties b; the platform owns the backend from then on, and this
    // pointer only borrows it.
    backend_ = static_cast<sdl::SdlBackend*>(b.get());
    platform_ =
        std::make_unique<Platform>(std::move(b), PlatformOptions{fixtureDir(), data_.path(), 0});
}

void SdlTest::TearDown() {
    SystemLibraryLeaks ignore;
    platform_.reset();
}

std::shared_ptr<Scene> SdlTest::scene() {
    return Scene::create();
}

void SdlTest::draw(Node& scene, Vec2 origin) {
    FrameView view;
    view.scene = &scene;
    view.origin = origin;
    backend_->render(view);
    ASSERT_TRUE(backend_->readPixels(pixels_, w_, h_));
    ASSERT_EQ(w_, kWidth);
    ASSERT_EQ(h_, kHeight);
}

SDL_Color SdlTest::at(int x, int y) const {
    // Rows are stored top first while y counts from the bottom: at(0, 0) in a 200 by 300 frame
    // reads index 299 * 200 = 59800.
    Uint32 p = pixels_.at(size_t(h_ - 1 - y) * size_t(w_) + size_t(x));
    return SDL_Color{Uint8(p >> 16), Uint8(p >> 8), Uint8(p), Uint8(p >> 24)};
}

int SdlTest::countOther(SDL_Color background, const Rect& inside, int* outside) const {
    int in = 0, out = 0;
    for (int y = 0; y < h_; ++y) {
        for (int x = 0; x < w_; ++x) {
            if (near(at(x, y), background, 40)) {
                continue;
            }
            // Tests the pixel's centre, so column 10 counts as 10.5.
            if (inside.containsPoint(Vec2(float(x) + 0.5f, float(y) + 0.5f))) {
                ++in;
            } else {
                ++out;
            }
        }
    }
    if (outside) {
        *outside = out;
    }
    return in;
}

void SdlTest::savePicture(SDL_Surface* s, const std::string& path) {
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
}

// Alpha is not compared.
bool near(SDL_Color a, SDL_Color b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

std::string describe(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}
