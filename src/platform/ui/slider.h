#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/scene/sprite.h"
#include "platform/ui/widget.h"

namespace stage {

// A track, a progress bar over it and a thumb the finger drags. The
// percentage runs from 0 to the maximum (100) and follows the touch's x along
// the track. Events: SlideBallDown then PercentChanged when the finger comes
// down, PercentChanged on each move, SlideBallUp on lifting, SlideBallCancel
// when the system takes the touch away.
class Slider : public Widget {
  public:
    enum class EventType { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };
    using EventCallback = std::function<void(Slider* sender, EventType type)>;

    static std::shared_ptr<Slider> create();
    // Returns false when the slider cannot be built.
    virtual bool init();
    void loadBarTexture(const std::string& track);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                              const std::string& disabled);
    void loadProgressBarTexture(const std::string& progress);

    void setPercent(int percent);
    int getPercent() const { return percent_; }
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

    Sprite* track() const { return track_; }
    Sprite* progressBar() const { return progress_; }
    Sprite* thumb() const { return thumb_; }
    void setEnabled(bool enabled) override;
    void inspect(NodeInfo& info) const override;
    bool hitTest(Vec2 world) const override;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  private:
    // The finger lifted or the touch was taken away.
    void release(EventType how);
    void layoutParts();
    int percentAt(Vec2 world) const;
    void emit(EventType type);

    Sprite* track_ = nullptr;
    Sprite* progress_ = nullptr;
    Sprite* thumb_ = nullptr;
    std::string thumbNormal_, thumbPressed_, thumbDisabled_;
    bool pressed_ = false;
    int percent_ = 0;
    int maxPercent_ = 100;
    EventCallback callback_;
};

}  // namespace stage
