#pragma once

#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/headless/headless_audio.h"

namespace stage {

// No window and no pixels: pictures are measured from their headers and text
// from a fixed advance per character, so layout and hit tests work as on a device.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(Size window);
    const char* name() const override { return "headless"; }
    Size windowSize() const override { return window_; }
    ImageData loadImage(const std::string& path) override;
    Size measureText(const TextStyle& style, const std::string& text) override;
    AudioDevice& audio() override { return audio_; }
    bool deterministicLoading() const override { return true; }

    // Width and height of a PNG from its header; 0 x 0 when it is not a readable PNG.
    static ImageData readPngSize(const std::string& path);

  private:
    Size window_;
    HeadlessAudio audio_;
};

// Text metrics shared by the backends that have no font engine.
Size estimateTextSize(const TextStyle& style, const std::string& text);

}  // namespace stage
