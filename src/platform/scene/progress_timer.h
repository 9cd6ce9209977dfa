#pragma once

#include <memory>
#include <vector>

#include "platform/scene/sprite.h"

namespace stage {

// Shows part of a sprite: a bar that fills from its midpoint along the change
// rate, or a radial sweep. A reversed bar shows what the filled part leaves
// uncovered, so it empties as the percentage grows (a countdown).
class ProgressTimer : public Node {
  public:
    enum class Type { Radial, Bar };
    static std::shared_ptr<ProgressTimer> create(std::shared_ptr<Sprite> sprite);

    void setType(Type t) { change(type_, t); }
    Type getType() const { return type_; }
    void setPercentage(float p);
    float getPercentage() const { return percent_; }
    void setMidpoint(Vec2 m) { change(midpoint_, m); }
    Vec2 getMidpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 r) { change(changeRate_, r); }
    Vec2 getBarChangeRate() const { return changeRate_; }
    void setReverseDirection(bool reverse) { change(reverse_, reverse); }
    bool isReverseDirection() const { return reverse_; }
    Sprite* getSprite() const { return sprite_.get(); }
    // The filled part of the content box, in node space.
    Rect visibleRect() const;
    // The pieces of the content box a bar shows, in node space: the filled
    // part, or for a reversed bar the rest of the box (none when empty).
    std::vector<Rect> shownRects() const;

    void inspect(NodeInfo& info) const override;

  private:
    std::shared_ptr<Sprite> sprite_;
    Type type_ = Type::Radial;
    float percent_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 changeRate_{1, 1};
    bool reverse_ = false;
};

}  // namespace stage
