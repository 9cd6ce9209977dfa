#pragma once

#include <memory>

#include "platform/scene/node.h"

namespace stage {

// A full-window node with its origin at the window's bottom-left.
class Layer : public Node {
  public:
    static std::shared_ptr<Layer> create();
    Layer();
    // The base initialisation every screen runs first; false when it fails.
    virtual bool init();
};

// A solid colour over the whole window (dialog shades).
class LayerColor : public Layer {
  public:
    static std::shared_ptr<LayerColor> create(Color3B color, uint8_t opacity);
    void inspect(NodeInfo& info) const override;
};

class Scene : public Node {
  public:
    static std::shared_ptr<Scene> create();
    Scene();
};

}  // namespace stage
