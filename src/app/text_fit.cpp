#include "app/text_fit.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

using namespace stage;

namespace {

// A point at a time: the sizes the screens use are whole points.
constexpr float kStep = 1;
constexpr float kFrameInset = 14;

Size measure(const Label& label, float fontSize, float wrapWidth) {
    TextStyle style = label.resolvedStyle();
    style.fontSize = fontSize;
    style.dimensions = Size(wrapWidth, 0);
    return Platform::get().backend().measureText(style, label.getString());
}

bool fits(Size text, Size room) {
    return text.width <= room.width && text.height <= room.height;
}

// The largest size from `from` down to `floor` whose text fits, or 0.
float largestFitting(const Label& label, float from, float floor, float wrapWidth, Size room) {
    for (float size = from; size >= floor; size -= kStep) {
        if (fits(measure(label, size, wrapWidth), room)) {
            return size;
        }
    }
    return 0;
}

// The least shift along one axis that brings [lo, hi] inside [min, max]; a
// span larger than the room is centred on it.
float shiftInto(float lo, float hi, float min, float max) {
    if (hi - lo > max - min) {
        return (min + max) / 2 - (lo + hi) / 2;
    }
    if (lo < min) {
        return min - lo;
    }
    if (hi > max) {
        return max - hi;
    }
    return 0;
}

void keepInside(Label& label, const Rect& area) {
    const Rect box = label.getBoundingBox();
    Vec2 by(shiftInto(box.minX(), box.maxX(), area.minX(), area.maxX()),
            shiftInto(box.minY(), box.maxY(), area.minY(), area.maxY()));
    label.setPosition(label.getPosition() + by);
}

}  // namespace

float fitText(Label& label, const TextRoom& room) {
    if (!Platform::exists() || label.getString().empty()) {
        return label.getFontSize();
    }
    const float sx = std::fabs(label.getScaleX()), sy = std::fabs(label.getScaleY());
    if (sx <= 0 || sy <= 0) {
        return label.getFontSize();
    }
    // The room in the label's own units, before its scale.
    const Size inner(room.area.size.width / sx, room.area.size.height / sy);
    const float own = label.getFontSize();
    const float floor = std::min(own, room.floorSize);
    const float boxWidth = label.getDimensions().width;

    float size = largestFitting(label, own, floor, boxWidth, inner);
    if (size == 0 && room.wrap && boxWidth <= 0) {
        // Lines as wide as the room, centred as the one line was.
        size = std::max(floor, largestFitting(label, own, floor, inner.width, inner));
        label.setDimensions(inner.width, 0);
        label.setHorizontalAlignment(TextHAlign::Center);
    }
    if (size == 0) {
        size = floor;
    }
    label.setSystemFontSize(size);
    if (boxWidth <= 0) {
        keepInside(label, room.area);
    }
    return size;
}

Rect panelInterior(const Node& panel) {
    const Rect box = panel.getBoundingBox();
    const float ix = kFrameInset * std::fabs(panel.getScaleX());
    const float iy = kFrameInset * std::fabs(panel.getScaleY());
    return Rect(box.minX() + ix, box.minY() + iy, std::max(0.f, box.size.width - 2 * ix),
                std::max(0.f, box.size.height - 2 * iy));
}
