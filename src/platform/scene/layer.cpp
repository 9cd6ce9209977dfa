/*
 * Builds nodes that fill the window, with their origin at its bottom-left corner. The size is read
 * from the director at construction, and layers read it again in init(); nothing here follows a
 * later change of window size.
 */
#include "platform/scene/layer.h"

#include "platform/platform.h"

namespace stage {

namespace {
// Without a Platform the nodes can still be built, with a default Size.
Size windowSize() {
    return Platform::exists() ? Platform::get().director().getWinSize() : Size();
}
}  // namespace

std::shared_ptr<Layer> Layer::create() {
    auto l = std::make_shared<Layer>();
    l->init();
    return l;
}

Layer::Layer() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(windowSize());
}

bool Layer::init() {
    setContentSize(windowSize());
    return true;
}

std::shared_ptr<LayerColor> LayerColor::create(Color3B color, uint8_t opacity) {
    auto l = std::make_shared<LayerColor>();
    l->init();
    l->setColor(color);
    l->setOpacity(opacity);
    return l;
}

void LayerColor::inspect(NodeInfo& info) const {
    info.type = "Node";
}

std::shared_ptr<Scene> Scene::create() {
    return std::make_shared<Scene>();
}

Scene::Scene() {
    setAnchorPoint(Vec2(0, 0));
    setContentSize(windowSize());
}

}  // namespace stage
