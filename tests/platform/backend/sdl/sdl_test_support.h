#pragma once

#include <SDL.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/sdl_backend_impl.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "support/temp_dir.h"

// The video and sound drivers SDL loads keep memory they never free (and
// unload their code, so it cannot be told apart); starting and stopping
// them is done inside one of these so the leak checker looks at the rest.
struct SystemLibraryLeaks {
    SystemLibraryLeaks();
    ~SystemLibraryLeaks();
};

// A platform on the offscreen software renderer with silent (dummy) sound.
class SdlTest : public ::testing::Test {
  protected:
    static constexpr int kWidth = 200;
    static constexpr int kHeight = 300;

    void SetUp() override;
    void TearDown() override;

    stage::Platform& platform() { return *platform_; }
    stage::sdl::SdlBackend& backend() { return *backend_; }

    // A scene of the window's size; drawn by draw().
    std::shared_ptr<stage::Scene> scene();
    // Draws one frame of `scene` and reads it back.
    // With the scene's origin at `origin` of the window.
    void draw(stage::Node& scene, stage::Vec2 origin = stage::Vec2());
    // The colour at window pixel (x, y), origin bottom-left.
    SDL_Color at(int x, int y) const;
    // Pixels of the last frame that are not `background`, inside and outside a window rect.
    int countOther(SDL_Color background, const stage::Rect& inside, int* outside = nullptr) const;

    // A PNG of w x h whose pixel (x, y from the top) is fn(x, y); its full path.
    template <class Fn>
    std::string picture(const std::string& name, int w, int h, Fn fn) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                SDL_Color c = fn(x, y);
                static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x] =
                    SDL_MapRGBA(s->format, c.r, c.g, c.b, c.a);
            }
        }
        std::string path = files_.file(name);
        savePicture(s, path);
        SDL_FreeSurface(s);
        return path;
    }

    TempDir data_;
    TempDir files_;

  private:
    static void savePicture(SDL_Surface* s, const std::string& path);

    stage::sdl::SdlBackend* backend_ = nullptr;
    std::unique_ptr<stage::Platform> platform_;
    std::vector<Uint32> pixels_;
    int w_ = 0, h_ = 0;
};

inline constexpr SDL_Color kRed{255, 0, 0, 255};
inline constexpr SDL_Color kGreen{0, 255, 0, 255};
inline constexpr SDL_Color kBlue{0, 0, 255, 255};
inline constexpr SDL_Color kWhite{255, 255, 255, 255};
inline constexpr SDL_Color kBlack{0, 0, 0, 255};

// Equal within a small tolerance per channel (smooth scaling blurs edges).
bool near(SDL_Color a, SDL_Color b, int tolerance = 12);
std::string describe(SDL_Color c);
