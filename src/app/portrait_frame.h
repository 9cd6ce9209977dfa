#pragma once

#include "platform/base/geometry.h"

// Where the portrait design lies in a window, in window pixels: the whole
// window when it is not wider than tall (the design stretches to it);
// otherwise a centred area of the design's own aspect ratio, as tall as the
// window, so that nothing is squashed.
stage::Rect portraitFrame(stage::Size window);
