#pragma once

#include <functional>

#include "platform/scene/node.h"

// Node facts the driver and the tests share.
namespace node_query {

// Visible, its centre inside the window and inside every clipping ancestor.
bool isOnscreen(const stage::Node& node, stage::Size window);
stage::Vec2 centre(const stage::Node& node);
// Every node of the tree in draw order.
void forEach(stage::Node* root, const std::function<void(stage::Node&)>& fn);

}  // namespace node_query
