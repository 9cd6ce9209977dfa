#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/node.h"
#include "platform/scene/sprite.h"
#include "platform/system/clip_keeper.h"
#include "platform/ui/button.h"

// "离线录音": a button that asks the host to keep every recitation clip on the
// device, with their size in MB, and a bar that follows the keeping. Shown
// only where the host has a keeper (the browser).
class OfflineClipsPanel : public stage::Node {
  public:
    struct Texts {
        std::string offer;  // with "%d" for the megabytes
        std::string busy;   // with "%d" for the percent
        std::string done;
    };
    // `keeper` belongs to the platform and outlives every screen.
    static std::shared_ptr<OfflineClipsPanel> create(stage::ClipKeeper& keeper, Texts texts,
                                                     stage::Size size);

    OfflineClipsPanel(stage::ClipKeeper& keeper, Texts texts);
    void onEnter() override;
    stage::Button* button() const { return button_; }
    // The bar's filled share, 0 to 1.
    float shownProgress() const { return shown_; }

  private:
    void build(stage::Size size);
    void follow();

    stage::ClipKeeper& keeper_;
    Texts texts_;
    stage::Button* button_ = nullptr;
    stage::Sprite* bar_ = nullptr;
    float barWidth_ = 0;
    float shown_ = -1;
};
