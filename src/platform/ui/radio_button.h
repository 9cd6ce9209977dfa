#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/sprite.h"
#include "platform/ui/widget.h"

namespace stage {

class RadioButtonGroup;

// A two-state picture button that belongs to a group: touching it selects
// it and deselects the others.
class RadioButton : public Widget {
  public:
    static std::shared_ptr<RadioButton> create(const std::string& off, const std::string& on);
    ~RadioButton() override;
    // In a group, selecting one button deselects the others.
    void setSelected(bool selected);
    bool isSelected() const { return selected_; }
    void inspect(NodeInfo& info) const override;

  protected:
    void onTouchEnded(Touch* touch, Event* event) override;

  private:
    friend class RadioButtonGroup;
    void show();

    std::string off_, on_;
    Sprite* picture_ = nullptr;
    bool selected_ = false;
    RadioButtonGroup* group_ = nullptr;
};

// Keeps exactly one of its buttons selected (once any is). The buttons stay
// children of whatever node the screen put them in; the group only links them.
// The event fires when a touch selects a button.
class RadioButtonGroup : public Widget {
  public:
    using EventCallback = std::function<void(RadioButton* button, int index)>;

    static std::shared_ptr<RadioButtonGroup> create();
    ~RadioButtonGroup() override;
    void addRadioButton(RadioButton* button);
    void removeRadioButton(RadioButton* button);
    size_t getNumberOfRadioButtons() const { return buttons_.size(); }
    RadioButton* getRadioButtonByIndex(int index) const;
    // -1 when none is selected.
    int getSelectedButtonIndex() const;
    void setSelectedButton(int index);
    void setSelectedButton(RadioButton* button);
    void addEventListener(EventCallback callback) { callback_ = std::move(callback); }

  private:
    friend class RadioButton;
    void onButtonTouched(RadioButton* button);

    std::vector<RadioButton*> buttons_;
    EventCallback callback_;
};

}  // namespace stage
