#pragma once

#include "platform/base/geometry.h"

// Where the portrait design lies in a window, in window pixels. A portrait
// window within a tenth of the design's shape is the whole window (the
// design stretches to it, as it always has). Any other window gets a centred
// area of the design's own aspect ratio, as large as fits: as tall as a
// window wider than that, as wide as a window taller than that, so that
// nothing is squashed.
stage::Rect portraitFrame(stage::Size window);
