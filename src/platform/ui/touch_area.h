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

// True when a touch at `world` is `node`'s: inside its touch area, and no
// other visible target of its scene lies nearer (by the distance from the
// point to each one's own box). Grown areas overlap a neighbour's margin,
// never its picture, and a point between two goes to the closer one.
bool claimsTouch(const Node& node, Vec2 world);

}  // namespace stage
