#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/node.h"

namespace stage {

// `box` grown evenly about its centre until it is at least `least`.
Rect grownTo(Rect box, Size least);

// The director's least touch side (0 without a platform).
float minimumTouchSide();

// Where a touch on `node` counts, in world space: its box grown to its own
// touch size and to the least touch side, except that rows of a clipping
// view keep their own boxes.
// Clipping ancestors are the caller's to apply.
Rect touchArea(const Node& node);

}  // namespace stage
