#pragma once

#include <memory>
#include <string>

#include "platform/scene/label.h"
#include "platform/scene/sprite.h"
#include "platform/ui/widget.h"

namespace stage {

// A picture button with normal, pressed and disabled pictures (empty names
// fall back to the normal picture), optional nine-slice scaling and a title.
class Button : public Widget {
  public:
    static std::shared_ptr<Button> create(const std::string& normal,
                                          const std::string& pressed = "",
                                          const std::string& disabled = "");
    void loadTextures(const std::string& normal, const std::string& pressed,
                      const std::string& disabled);
    const std::string& normalPicture() const { return normal_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9_; }
    // Size of the button when nine-slice scaling is on.
    void setButtonSize(Size size);

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontSize(float size);
    Label* getTitleLabel() const { return title_; }

    void setEnabled(bool enabled) override;
    void inspect(NodeInfo& info) const override;

  protected:
    void onPressStateChanged() override;

  private:
    void showPicture();

    std::string normal_, pressed_, disabled_;
    Sprite* picture_ = nullptr;
    Label* title_ = nullptr;
    bool scale9_ = false;
    bool pressedAction_ = false;
    float zoomScale_ = 0.1f;
};

}  // namespace stage
