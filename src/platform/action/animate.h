#pragma once

#include <string>
#include <vector>

#include "platform/action/action.h"

namespace stage {

class Texture;

// Frames of a frame animation, with the time each frame stays.
struct Animation {
    std::vector<Texture*> frames;
    std::vector<std::string> names;
    float delayPerUnit = 0.1f;
    bool restoreOriginalFrame = false;
    unsigned loops = 1;

    // Adds a picture by resource name (through the texture cache).
    void addSpriteFrameWithFile(const std::string& name);
    float duration() const { return float(frames.size()) * delayPerUnit * float(loops); }
};

// Shows the frames one after another on a sprite.
class Animate : public Action {
  public:
    static std::shared_ptr<Animate> create(Animation animation);
    explicit Animate(Animation animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ActionPtr clone() const override;

  private:
    Animation animation_;
    Texture* original_ = nullptr;
    std::string originalName_;
    int shown_ = -1;
};

}  // namespace stage
