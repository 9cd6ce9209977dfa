#pragma once

#include <functional>

#include "platform/scene/node.h"

namespace stage {
class Director;
}

// Node facts the driver and the tests share.
namespace node_query {

// Visible, its centre inside the window and inside every clipping ancestor.
// `window` in scene coordinates (it starts left of and below the scene's
// origin when the scene frame is smaller than the window).
bool isOnscreen(const stage::Node& node, stage::Rect window);
// A window as large as the scene, at its origin.
bool isOnscreen(const stage::Node& node, stage::Size window);
// The whole window, in scene coordinates.
stage::Rect windowInScene(const stage::Director& director);
// In scene coordinates.
stage::Vec2 centre(const stage::Node& node);
// Every node of the tree in draw order.
void forEach(stage::Node* root, const std::function<void(stage::Node&)>& fn);

}  // namespace node_query
