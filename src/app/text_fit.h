#pragma once

#include "platform/base/geometry.h"
#include "platform/scene/label.h"

// The room a label must keep to, in its parent's coordinates, and how far it
// may give way to get there.
struct TextRoom {
    stage::Rect area;
    // The smallest font size the label may take.
    float floorSize = 0;
    // Whether it may break into lines once one line no longer fits at the floor.
    bool wrap = false;
};

// Fits `label` into `room`: the largest font size, from its own down to the
// floor, at which its text lies within the area on one line (within its own
// box width, for a label that already wraps); failing that, when it may wrap,
// the largest at which its lines fit, centred. Then moves it the least that
// brings its box inside the area. A label with a text box of its own keeps
// its box and its place: only its font gives way, until the text fits the
// area's size. Returns the font size it took.
float fitText(stage::Label& label, const TextRoom& room);

// The area inside the frame every panel picture draws (14 of the picture's
// own pixels in from each edge), in the panel's parent's coordinates.
stage::Rect panelInterior(const stage::Node& panel);
