#pragma once

#include <SDL.h>

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/backend/audio_device.h"
#include "platform/backend/sdl/font_library.h"
#include "platform/backend/sdl/picture_read_ahead.h"
#include "platform/backend/sdl/scene_painter.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/backend/sdl/text_renderer.h"
#include "platform/backend/sdl/transition_painter.h"

namespace stage::sdl {

// The window, its renderer, fonts and sound. Driven by a script, every frame
// is drawn into a frame texture first, so a screenshot reads what was shown;
// in the window's real-time loop frames go straight to the window.
class SdlBackend : public Backend {
  public:
    static std::unique_ptr<SdlBackend> create(const SdlOptions& options, std::string& error);
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    const char* name() const override { return "sdl"; }
    Size windowSize() const override { return Size(float(options_.width), float(options_.height)); }
    ImageData loadImage(const std::string& path) override;
    void prepareImage(const std::string& path) override;
    void prepareTexture(Texture& texture) override;
    Size measureText(const TextStyle& style, const std::string& text) override;
    bool textFits(const TextStyle& style, const std::string& text, Size room) override;
    AudioDevice& audio() override { return *audio_; }
    // Scripts step virtual time and wait for their pictures; the real-time
    // loop never blocks a frame on them.
    bool deterministicLoading() const override { return !realTime_; }
    void render(const FrameView& view) override;
    bool savePng(const std::string& path, std::string& error) override;

    void setRealTime(bool on) { realTime_ = on; }
    // Off: frames run but nothing is drawn, and no picture of them can be
    // taken (a host whose drawing is slow runs scripts so; it asks for a
    // redraw when it turns drawing on again).
    void setDrawing(bool on) { drawing_ = on; }
    // On: a frame is run but not drawn, and only noted (see takeHeldFrame);
    // for frames a slow host would draw and never show.
    void setHoldingFrames(bool on) { holding_ = on; }
    // On: a real-time frame with no transition redraws only where its draws
    // differ from the last frame's; for a window that keeps its pixels
    // between frames and a host whose drawing is slow.
    void setDrawChangedOnly(bool on) { changedOnly_ = on; }
    // The window may no longer hold the last frame: the next one is drawn whole.
    void forgetDrawnFrame();
    // Whether a frame was held since the last call.
    bool takeHeldFrame() { return std::exchange(held_, false); }
    // Frames drawn so far.
    long framesRendered() const { return rendered_; }
    // On: a picture queued for the loader is read at once on the main thread
    // (see PictureReadAhead); for a host whose loader thread reads slowly.
    void setReadPicturesAhead(bool on) { readAhead_ = on; }
    SDL_Window* window() const { return window_; }
    // Window size in the units of mouse positions.
    Size windowPoints() const;
    // The last frame, ARGB8888 rows from the top (not kept in real time).
    bool readPixels(std::vector<Uint32>& out, int& width, int& height);
    TextRenderer& text() { return *text_; }
    FontLibrary& fonts() { return *fonts_; }

  private:
    explicit SdlBackend(const SdlOptions& options) : options_(options) {}
    bool ensureTargets();
    SDL_Texture* makeTarget(int w, int h);

    SdlOptions options_;
    std::thread::id mainThread_ = std::this_thread::get_id();
    bool realTime_ = false;
    bool drawing_ = true;
    bool changedOnly_ = false;
    bool holding_ = false;
    bool held_ = false;
    long rendered_ = 0;
    bool readAhead_ = false;
    PictureReadAhead pictures_;
    bool hasMixer_ = false;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    int outW_ = 0, outH_ = 0;
    SDL_Texture* frame_ = nullptr;
    SDL_Texture* outgoing_ = nullptr;
    SDL_Texture* incoming_ = nullptr;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<TextRenderer> text_;
    std::unique_ptr<ScenePainter> painter_;
    std::unique_ptr<TransitionPainter> transitions_;
    std::unique_ptr<AudioDevice> audio_;
};

}  // namespace stage::sdl
