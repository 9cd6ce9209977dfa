#pragma once

#include <memory>
#include <string>

#include "platform/scene/label.h"
#include "platform/ui/button.h"

// The search lists' rows: a panel of its background button's size with the
// button in its middle, and texts at fractions of its width.

std::shared_ptr<stage::Widget> itemWithButton(const std::string& normal,
                                              const std::string& pressed);

// An item of itemWithButton made `height` tall, its button stretched (nine
// slices) to the item; labels added after it sit in the new middle.
void setRowHeight(stage::Widget* item, float height);

// A label at `xRatio` of the item's width and half its height, anchored at
// its left middle, scale 0.5, in system font "Arial"; found again by `tag`.
// The item owns the label, which lives as long as the item.
stage::Label* addItemLabel(stage::Widget* item, const std::string& value, float fontSize,
                           float xRatio, stage::Color3B color, int tag = -1);

// The item's label with `tag` shows `value`; false when it has none.
bool setItemLabel(stage::Widget* item, int tag, const std::string& value);
