#include "driver/node_query.h"

namespace node_query {

using namespace stage;

Vec2 centre(const Node& node) {
    Rect box = node.worldBoundingBox();
    return Vec2(box.midX(), box.midY());
}

bool isOnscreen(const Node& node, Size window) {
    if (!node.isEffectivelyVisible()) {
        return false;
    }
    Vec2 c = centre(node);
    if (!Rect(0, 0, window.width, window.height).containsPoint(c)) {
        return false;
    }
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
