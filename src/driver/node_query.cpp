/*
 * Answers where a node is and whether it can be seen, judging a node by the centre of its bounding
 * box alone.
 */
#include "driver/node_query.h"

#include "platform/scene/director.h"

namespace node_query {

using namespace stage;

Vec2 centre(const Node& node) {
    Rect box = node.worldBoundingBox();
    return Vec2(box.midX(), box.midY());
}

Rect windowInScene(const Director& director) {
    Size window = director.getWindowSize();
    // With the scene frame's origin at (0, 40) in the window, the window's corner is (0, -40) in
    // the scene.
    Vec2 corner = director.windowToScene(Vec2());
    return Rect(corner.x, corner.y, window.width, window.height);
}

bool isOnscreen(const Node& node, Size window) {
    return isOnscreen(node, Rect(0, 0, window.width, window.height));
}

bool isOnscreen(const Node& node, Rect window) {
    if (!node.isEffectivelyVisible()) {
        return false;
    }
    Vec2 c = centre(node);
    if (!window.containsPoint(c)) {
        return false;
    }
    // Starts at the parent, so a node's own clipping doesn't count against it.
    for (const Node* p = node.getParent(); p; p = p->getParent()) {
        if (p->clipsChildren() && !p->clippingRect().containsPoint(c)) {
            return false;
        }
    }
    return true;
}

void forEach(Node* root, const std::function<void(Node&)>& fn) {
    if (root) {
        root->visit(fn);
    }
}

}  // namespace node_query
