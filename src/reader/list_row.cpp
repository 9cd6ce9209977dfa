/*
 * Builds list rows from a plain widget that holds a button, with labels laid over it and found
 * again by tag. Every position is worked out from the item's size at the time of the call, so a
 * row's height has to be set before its labels are added: setRowHeight centres the buttons again
 * but leaves labels where they are.
 */
#include "reader/list_row.h"

using namespace stage;

std::shared_ptr<Widget> itemWithButton(const std::string& normal, const std::string& pressed) {
    auto button = Button::create(normal, pressed);
    button->setScale9Enabled(true);
    button->setTouchEnabled(true);
    Size size = button->getContentSize();
    auto item = Widget::create();
    item->setContentSize(size);
    button->setPosition(Vec2(size.width / 2, size.height / 2));
    item->add(std::move(button));
    return item;
}

void setRowHeight(Widget* item, float height) {
    Size size(item->getContentSize().width, height);
    item->setContentSize(size);
    for (const auto& child : item->getChildren()) {
        if (auto* button = dynamic_cast<Button*>(child.get())) {
            button->setButtonSize(size);
            button->setPosition(Vec2(size.width / 2, size.height / 2));
        }
    }
}

Label* addItemLabel(Widget* item, const std::string& value, float fontSize, float xRatio,
                    Color3B color, int tag) {
    auto label = Label::createWithSystemFont(value, "Arial", fontSize);
    label->setTextColor(color);
    // Drawn at half scale, a label of font size 40 shows as 20.
    label->setScale(0.5f);
    label->setAnchorPoint(Vec2(0, 0.5f));
    Size size = item->getContentSize();
    label->setPosition(Vec2(size.width * xRatio, size.height / 2));
    return item->add(std::move(label), 0, tag);
}

bool setItemLabel(Widget* item, int tag, const std::string& value) {
    // The cast also gives null for a child of another type, so a button under this tag counts as
    // no label.
    auto* label = dynamic_cast<Label*>(item->getChildByTag(tag));
    if (!label) {
        return false;
    }
    label->setString(value);
    return true;
}
