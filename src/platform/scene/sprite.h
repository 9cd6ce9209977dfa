#pragma once

#include <memory>
#include <string>

#include "platform/scene/node.h"

namespace stage {

class Texture;

// A picture from the texture cache. A missing picture gives an empty sprite
// that draws nothing but still takes part in layout.
class Sprite : public Node {
  public:
    static std::shared_ptr<Sprite> create();
    // Takes the picture through the texture cache (loading it if needed).
    static std::shared_ptr<Sprite> create(const std::string& name);
    static std::shared_ptr<Sprite> createWithTexture(Texture* texture);

    void setTexture(Texture* texture);
    void setTexture(const std::string& name);
    Texture* getTexture() const { return texture_; }
    // The file name the picture came from (empty for none).
    const std::string& getPictureName() const { return picture_; }

    void setFlippedX(bool f) { change(flipX_, f); }
    void setFlippedY(bool f) { change(flipY_, f); }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    // Nine-slice drawing: the picture's corners stay, its middle stretches to
    // `size`. `capInsets` is the stretchable centre in picture pixels.
    void setNineSlice(Rect capInsets, Size size);
    bool isNineSlice() const { return nineSlice_; }
    Rect getCapInsets() const { return capInsets_; }
    void setPreferredSize(Size size);

    void inspect(NodeInfo& info) const override;

  private:
    Texture* texture_ = nullptr;
    std::string picture_;
    bool flipX_ = false, flipY_ = false;
    bool nineSlice_ = false;
    Rect capInsets_;
};

}  // namespace stage
