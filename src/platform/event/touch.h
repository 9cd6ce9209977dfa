#pragma once

#include "platform/base/geometry.h"

namespace stage {

// One finger (or the mouse). Locations are in window pixels, origin bottom-left.
class Touch {
  public:
    explicit Touch(Vec2 location) : location_(location), start_(location) {}
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 p) { location_ = p; }

  private:
    Vec2 location_;
    Vec2 start_;
};

class Event {};

}  // namespace stage
