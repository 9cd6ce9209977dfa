#pragma once

#include "platform/base/geometry.h"

namespace stage {

// One finger (or the mouse). Locations are in window pixels, origin bottom-left.
class Touch {
  public:
    Touch(int id, Vec2 location) : id_(id), location_(location), start_(location) {}
    Vec2 getLocation() const { return location_; }
    Vec2 getStartLocation() const { return start_; }
    void moveTo(Vec2 p) {
        previous_ = location_;
        location_ = p;
    }

  private:
    int id_;
    Vec2 location_;
    Vec2 start_;
    Vec2 previous_;
};

class Event {};

}  // namespace stage
