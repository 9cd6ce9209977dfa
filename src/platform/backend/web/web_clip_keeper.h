#pragma once

#include "platform/system/clip_keeper.h"

namespace stage::web {

// The page's offline copy of the recitation clips (web/page.js,
// Module.velmoraClips): its size, the start of the fill, its progress.
class WebClipKeeper : public ClipKeeper {
  public:
    double totalBytes() const override;
    void keepAll() override;
    float progress() const override;
};

}  // namespace stage::web
