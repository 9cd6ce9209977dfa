#include "platform/ui/list_view.h"

#include <algorithm>

namespace stage {

std::shared_ptr<ListView> ListView::create() {
    return std::make_shared<ListView>();
}

// Until rows are recycled, every row is made at once.
void ListView::setDataSource(ssize_t count, Size rowSize, RowMaker make) {
    removeAllItems();
    for (ssize_t i = 0; i < count; ++i) {
        auto row = make(i, nullptr);
        if (row) {
            row->setContentSize(rowSize);
            pushBackCustomItem(std::move(row));
        }
    }
}

void ListView::pushBackCustomItem(std::shared_ptr<Widget> item) {
    insertCustomItem(std::move(item), ssize_t(items_.size()));
}

void ListView::insertCustomItem(std::shared_ptr<Widget> item, ssize_t index) {
    if (!item || item->getParent()) {
        return;
    }
    index = std::clamp<ssize_t>(index, 0, ssize_t(items_.size()));
    Widget* raw = item.get();
    addToContainer(std::move(item));
    items_.insert(items_.begin() + index, raw);
    if (selected_ >= index) {
        ++selected_;
    }
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || index >= ssize_t(items_.size())) {
        return;
    }
    Widget* item = items_[size_t(index)];
    items_.erase(items_.begin() + index);
    if (selected_ == index) {
        selected_ = -1;
    } else if (selected_ > index) {
        --selected_;
    }
    pressedItem_ = -1;
    getInnerContainer()->removeChild(item);
    doLayout();
}

void ListView::removeAllItems() {
    auto items = items_;
    items_.clear();
    selected_ = pressedItem_ = -1;
    for (Widget* item : items) {
        getInnerContainer()->removeChild(item);
    }
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    return index >= 0 && index < ssize_t(items_.size()) ? items_[size_t(index)] : nullptr;
}

ssize_t ListView::getIndex(const Widget* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : ssize_t(it - items_.begin());
}

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    doLayout();
}

void ListView::setDirection(Direction d) {
    ScrollView::setDirection(d);
    doLayout();
}

void ListView::setContentSize(Size s) {
    ScrollView::setContentSize(s);
    doLayout();
}

void ListView::doLayout() {
    const bool horizontal = getDirection() == Direction::Horizontal;
    const Size view = getContentSize();
    float total = 0;
    for (Widget* item : items_) {
        Size s = item->getBoundingBox().size;
        total += horizontal ? s.width : s.height;
    }
    if (!items_.empty()) {
        total += margin_ * float(items_.size() - 1);
    }
    setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));
    const Size in = getInnerContainerSize();
    float cursor = horizontal ? 0 : in.height;
    for (Widget* item : items_) {
        const Rect box = item->getBoundingBox();
        // The item's position relative to its box, whatever its anchor and scale.
        const Vec2 fromBox = item->getPosition() - box.origin;
        Vec2 origin;
        if (horizontal) {
            origin = Vec2(cursor, (in.height - box.size.height) / 2);
            cursor += box.size.width + margin_;
        } else {
            origin = Vec2(0, cursor - box.size.height);
            cursor -= box.size.height + margin_;
        }
        item->setPosition(origin + fromBox);
    }
}

void ListView::jumpToItem(ssize_t index, Vec2 positionRatioInView, Vec2 itemAnchor) {
    Widget* item = getItem(index);
    if (!item) {
        return;
    }
    const Rect box = item->getBoundingBox();
    const Size view = getContentSize();
    const Vec2 point(box.minX() + box.size.width * itemAnchor.x,
                     box.minY() + box.size.height * itemAnchor.y);
    Vec2 offset = getInnerContainerPosition();
    if (getDirection() == Direction::Horizontal) {
        offset.x = view.width * positionRatioInView.x - point.x;
    } else {
        offset.y = view.height * positionRatioInView.y - point.y;
    }
    scrollToOffset(offset, 0, false);
}

ssize_t ListView::itemAt(Vec2 world) const {
    if (!clippingRect().containsPoint(world)) {
        return -1;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i]->isVisible() && items_[i]->worldBoundingBox().containsPoint(world)) {
            return ssize_t(i);
        }
    }
    return -1;
}

void ListView::emitSelect(EventType type) {
    if (selectCallback_) {
        auto cb = selectCallback_;
        cb(this, type);
    }
}

void ListView::selectionStart(Vec2 world) {
    pressedItem_ = itemAt(world);
    if (pressedItem_ >= 0) {
        selected_ = pressedItem_;
        emitSelect(EventType::SelectedItemStart);
    }
}

void ListView::selectionEnd(Vec2 world) {
    ssize_t pressed = pressedItem_;
    pressedItem_ = -1;
    if (pressed >= 0 && !hasDragged() && itemAt(world) == pressed) {
        selected_ = pressed;
        emitSelect(EventType::SelectedItemEnd);
    }
}

bool ListView::onTouchBegan(Touch* touch, Event* event) {
    if (!ScrollView::onTouchBegan(touch, event)) {
        return false;
    }
    selectionStart(touch->getLocation());
    return true;
}

void ListView::onTouchEnded(Touch* touch, Event* event) {
    ScrollView::onTouchEnded(touch, event);
    selectionEnd(touch->getLocation());
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    pressedItem_ = -1;
}

void ListView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    ScrollView::interceptTouchEvent(type, sender, touch);
    switch (type) {
        case TouchEventType::Began:
            selectionStart(touch->getLocation());
            break;
        case TouchEventType::Ended:
            selectionEnd(touch->getLocation());
            break;
        case TouchEventType::Canceled:
            pressedItem_ = -1;
            break;
        case TouchEventType::Moved:
            break;
    }
}

void ListView::inspect(NodeInfo& info) const {
    info.type = "ListView";
}

}  // namespace stage
