#include "platform/ui/touch_area.h"

#include <algorithm>

#include "platform/platform.h"

namespace stage {

Rect grownTo(Rect box, Size least) {
    float width = std::max(box.size.width, least.width);
    float height = std::max(box.size.height, least.height);
    return Rect(box.midX() - width / 2, box.midY() - height / 2, width, height);
}

float minimumTouchSide() {
    return Platform::exists() ? Platform::get().director().minimumTouchSide() : 0;
}

Rect touchArea(const Node& node) {
    Rect box = node.worldBoundingBox();
    box = grownTo(box, node.getTouchSize());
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
    return grownTo(box, Size(side, side));
}

}  // namespace stage
