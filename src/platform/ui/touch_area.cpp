#include "platform/ui/touch_area.h"

#include <algorithm>
#include <cmath>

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

namespace {

float distanceTo(const Rect& box, Vec2 p) {
    float dx = std::max({box.minX() - p.x, 0.0f, p.x - box.maxX()});
    float dy = std::max({box.minY() - p.y, 0.0f, p.y - box.maxY()});
    return std::hypot(dx, dy);
}

// Whether a target other than `self` is nearer to `p` than `distance`.
bool nearerTarget(const Node& n, const Node& self, Vec2 p, float distance) {
    if (!n.isVisible()) {
        return false;
    }
    // Scroll and list views take drags over all they hold, not taps.
    if (&n != &self && n.takesTouches() && !n.clipsChildren() && touchArea(n).containsPoint(p) &&
        distanceTo(n.worldBoundingBox(), p) < distance) {
        return true;
    }
    for (const auto& child : n.getChildren()) {
        if (nearerTarget(*child, self, p, distance)) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool claimsTouch(const Node& node, Vec2 world) {
    if (!touchArea(node).containsPoint(world)) {
        return false;
    }
    float mine = distanceTo(node.worldBoundingBox(), world);
    if (mine <= 0) {
        return true;
    }
    const Node* root = &node;
    while (root->getParent()) {
        root = root->getParent();
    }
    return !nearerTarget(*root, node, world, mine);
}

}  // namespace stage
