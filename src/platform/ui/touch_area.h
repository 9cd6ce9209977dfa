#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/node.h"

namespace stage {

// `box` grown evenly about its centre until each side is at least `side`.
Rect grownToSide(Rect box, float side);

// The director's least touch side (0 without a platform).
float minimumTouchSide();

// Where a touch on `node` counts, in world space: its box grown to the least
// touch side, except inside a clipping view (rows keep their own boxes).
// Clipping ancestors are the caller's to apply.
Rect touchArea(const Node& node);

}  // namespace stage
