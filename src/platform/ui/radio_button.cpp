/*
 * Links picture buttons so that selecting one clears the rest, with raw pointers running both ways
 * between a button and its group. A touch goes from the button to its group, which rewrites the
 * selected flag of its buttons, redraws them and then calls the listener. Selecting from code
 * takes the same path but stops short of the listener. Each destructor clears the pointers held by
 * the other side, so either may die first.
 */
#include "platform/ui/radio_button.h"

#include <algorithm>

namespace stage {

std::shared_ptr<RadioButton> RadioButton::create(const std::string& off, const std::string& on) {
    auto b = std::make_shared<RadioButton>();
    b->off_ = off;
    b->on_ = on;
    b->picture_ = b->add(Sprite::create(off), -1);
    // The box keeps the size of the off picture; show() centres whichever picture is current
    // inside it.
    b->setContentSize(b->picture_->getContentSize());
    b->setTouchEnabled(true);
    b->show();
    return b;
}

RadioButton::~RadioButton() {
    if (group_) {
        group_->removeRadioButton(this);
    }
}

void RadioButton::setSelected(bool selected) {
    // The group writes selected_ itself, so nothing is left to do here. Deselecting bypasses the
    // group and can leave it with no selected button.
    if (selected && group_) {
        group_->setSelectedButton(this);
        return;
    }
    selected_ = selected;
    show();
}

void RadioButton::show() {
    if (!picture_) {
        return;
    }
    const std::string& name = selected_ ? on_ : off_;
    if (picture_->getPictureName() != name) {
        picture_->setTexture(name);
    }
    const Size box = getContentSize();
    picture_->setPosition(Vec2(box.width / 2, box.height / 2));
}

void RadioButton::onTouchEnded(Touch* touch, Event* event) {
    const bool click = isHighlighted() && isEnabled() && hitTest(touch->getLocation());
    if (click) {
        if (group_) {
            group_->onButtonTouched(this);
        } else {
            setSelected(true);
        }
    }
    Widget::onTouchEnded(touch, event);
}

void RadioButton::inspect(NodeInfo& info) const {
    info.type = "RadioButton";
    info.picture = off_;
    info.hasSelected = true;
    info.selected = selected_;
    info.hasEnabled = true;
    info.enabled = isEnabled();
}

std::shared_ptr<RadioButtonGroup> RadioButtonGroup::create() {
    return std::make_shared<RadioButtonGroup>();
}

RadioButtonGroup::~RadioButtonGroup() {
    for (RadioButton* b : buttons_) {
        b->group_ = nullptr;
    }
}

void RadioButtonGroup::addRadioButton(RadioButton* button) {
    if (!button || std::find(buttons_.begin(), buttons_.end(), button) != buttons_.end()) {
        return;
    }
    if (button->group_) {
        button->group_->removeRadioButton(button);
    }
    button->group_ = this;
    buttons_.push_back(button);
    // A button that arrives already selected takes the selection over from the current one.
    if (button->isSelected()) {
        setSelectedButton(button);
    }
}

void RadioButtonGroup::removeRadioButton(RadioButton* button) {
    auto it = std::find(buttons_.begin(), buttons_.end(), button);
    if (it == buttons_.end()) {
        return;
    }
    buttons_.erase(it);
    // The button keeps its selected state, so the group may be left with none selected.
    button->group_ = nullptr;
}

RadioButton* RadioButtonGroup::getRadioButtonByIndex(int index) const {
    return index >= 0 && index < int(buttons_.size()) ? buttons_[size_t(index)] : nullptr;
}

int RadioButtonGroup::getSelectedButtonIndex() const {
    for (size_t i = 0; i < buttons_.size(); ++i) {
        if (buttons_[i]->isSelected()) {
            return int(i);
        }
    }
    return -1;
}

void RadioButtonGroup::setSelectedButton(int index) {
    setSelectedButton(getRadioButtonByIndex(index));
}

void RadioButtonGroup::setSelectedButton(RadioButton* button) {
    if (!button || button->group_ != this) {
        return;
    }
    for (RadioButton* b : buttons_) {
        // Written directly, because setSelected(true) on a grouped button would call back into
        // this method without end.
        b->selected_ = b == button;
        b->show();
    }
}

void RadioButtonGroup::onButtonTouched(RadioButton* button) {
    // Must be read before the selection changes; touching the button that is already selected
    // fires no event.
    bool changed = !button->isSelected();
    setSelectedButton(button);
    if (changed && callback_) {
        auto cb = callback_;
        cb(button, getSelectedButtonIndex());
    }
}

}  // namespace stage
