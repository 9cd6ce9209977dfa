#include "platform/ui/touch_area.h"

#include <algorithm>

#include "platform/platform.h"

namespace stage {

Rect grownToSide(Rect box, float side) {
    float width = std::max(box.size.width, side);
    float height = std::max(box.size.height, side);
    return Rect(box.midX() - width / 2, box.midY() - height / 2, width, height);
}

float minimumTouchSide() {
    return Platform::exists() ? Platform::get().director().minimumTouchSide() : 0;
}

Rect touchArea(const Node& node) {
    Rect box = node.worldBoundingBox();
    float side = minimumTouchSide();
    if (side <= 0) {
        return box;
    }
    // Rows of a list or scroll view lie edge to edge: grown, each would take
    // its neighbours' touches. The view picks them by their own boxes.
    for (const Node* p = node.getParent(); p; p = p->getParent()) {
        if (p->clipsChildren()) {
            return box;
        }
    }
    return grownToSide(box, side);
}

}  // namespace stage
