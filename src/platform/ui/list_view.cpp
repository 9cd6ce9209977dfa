/*
 * Lays items out along one axis of a scroll container, either from nodes held in items_ or from a
 * data source that fills rows_ on demand. doLayout sizes the container and places what exists;
 * with a source it then calls refreshRows, which also runs whenever the container moves. Rows
 * leaving the range go to spares_ and are offered to the row maker again. Touches are turned into
 * item indices, so changes to the list must also adjust the selection and the pending press.
 */
#include "platform/ui/list_view.h"

#include <algorithm>
#include <cmath>

namespace stage {

std::shared_ptr<ListView> ListView::create() {
    return std::make_shared<ListView>();
}

void ListView::setDataSource(ssize_t count, Size rowSize, RowMaker make) {
    removeAllItems();
    spares_.clear();
    source_ = Source{std::max<ssize_t>(count, 0), rowSize, std::move(make)};
    doLayout();
}

void ListView::reloadData(ssize_t count) {
    if (!source_) {
        return;
    }
    source_->count = std::max<ssize_t>(count, 0);
    // The selection is an index, not a piece of data: index 7 survives a reload to 8 items but is
    // cleared by one to 7.
    if (selected_ >= source_->count) {
        selected_ = -1;
    }
    pressedItem_ = -1;
    recycleAllRows();
    doLayout();
}

void ListView::insertDataItem(ssize_t index) {
    if (!source_) {
        return;
    }
    // An index equal to the count appends.
    index = std::clamp<ssize_t>(index, 0, source_->count);
    ++source_->count;
    shiftSelection(index, 1);
    recycleAllRows();
    doLayout();
}

// With item 5 selected, removing item 3 makes it 4 and removing item 5 clears it; inserting at 5
// makes it 6. The pending press is dropped, since its index may now mean another item.
void ListView::shiftSelection(ssize_t index, int by) {
    if (by < 0 && selected_ == index) {
        selected_ = -1;
    } else if (selected_ >= index && selected_ >= 0) {
        selected_ += by;
    }
    pressedItem_ = -1;
}

size_t ListView::itemCount() const {
    return source_ ? size_t(source_->count) : items_.size();
}

float ListView::rowStride() const {
    const Size row = source_->rowSize;
    const float length = getDirection() == Direction::Horizontal ? row.width : row.height;
    // Needs a data source. The lower bound of 1 keeps the divisions in refreshRows finite when the
    // row length and margin add up to zero or less.
    return std::max(1.f, length + margin_);
}

Rect ListView::slotBox(ssize_t index) const {
    const Size row = source_->rowSize;
    const Size in = getInnerContainerSize();
    const float along = rowStride() * float(index);
    if (getDirection() == Direction::Horizontal) {
        return Rect(along, (in.height - row.height) / 2, row.width, row.height);
    }
    // The y axis points up while indices run down. In a container 1000 high with rows of 40 and a
    // margin of 10, row 2 starts at 1000 - 100 - 40 = 860.
    return Rect(0, in.height - along - row.height, row.width, row.height);
}

namespace {

// Moves the item so that its box starts at `origin`, whatever its anchor and scale.
void moveBoxTo(Widget* item, const Rect& box, Vec2 origin) {
    // Keeps the distance between position and box corner: a position of (30, 20) with its box at
    // (10, 0) becomes (20, 20) for origin (0, 0).
    item->setPosition(origin + (item->getPosition() - box.origin));
}

}  // namespace

void ListView::placeRow(Widget* row, ssize_t index) const {
    moveBoxTo(row, row->getBoundingBox(), slotBox(index).origin);
}

void ListView::recycleRow(Widget* row) {
    // Takes a share of the row before the container gives it up, or the row could be destroyed.
    // The caller must drop the entry in rows_.
    auto keep = std::static_pointer_cast<Widget>(row->shared_from_this());
    getInnerContainer()->removeChild(row, false);
    spares_.push_back(std::move(keep));
}

void ListView::recycleAllRows() {
    for (auto& [index, row] : rows_) {
        recycleRow(row);
    }
    rows_.clear();
}

void ListView::refreshRows() {
    // Adding or removing rows can move the container and lead back here through onInnerMoved; the
    // flag stops a second pass while rows_ is being changed.
    if (!source_ || refreshing_) {
        return;
    }
    refreshing_ = true;
    // The stretch of the container the view shows, measured along the list
    // from the container's start (its top, or its left edge).
    const bool horizontal = getDirection() == Direction::Horizontal;
    const Size view = getContentSize();
    const Vec2 p = getInnerContainerPosition();
    const float inLength =
        horizontal ? getInnerContainerSize().width : getInnerContainerSize().height;
    // For a container 1000 high in a view of 200 with p.y at -500, the view shows 300 to 500 from
    // the top. With a stride of 50 that is rows 6 to 10, widened by the spare rows to 2 to 14.
    const float from = horizontal ? -p.x : inLength - (view.height - p.y);
    const float to = from + (horizontal ? view.width : view.height);
    const float stride = rowStride();
    const ssize_t first = std::max<ssize_t>(0, ssize_t(std::floor(from / stride)) - kSpareRows);
    const ssize_t last =
        std::min<ssize_t>(source_->count - 1, ssize_t(std::floor(to / stride)) + kSpareRows);
    // Rows out of range are recycled first, so their nodes are ready for the loop below.
    for (auto it = rows_.begin(); it != rows_.end();) {
        if (it->first < first || it->first > last) {
            recycleRow(it->second);
            it = rows_.erase(it);
        } else {
            ++it;
        }
    }
    for (ssize_t i = first; i <= last; ++i) {
        if (rows_.count(i)) {
            continue;
        }
        std::shared_ptr<Widget> reuse;
        if (!spares_.empty()) {
            reuse = std::move(spares_.back());
            spares_.pop_back();
        }
        std::shared_ptr<Widget> row = source_->make(i, std::move(reuse));
        // Without a usable row the index stays unmade, and the next refresh asks for it again.
        if (!row || row->getParent()) {
            continue;
        }
        // The size must be set before placing, because placeRow works from the bounding box.
        row->setContentSize(source_->rowSize);
        placeRow(row.get(), i);
        rows_[i] = row.get();
        addToContainer(std::move(row));
    }
    // Spares beyond what a screenful needs are let go.
    const size_t keepSpares = size_t(2 * kSpareRows);
    // Trimmed only after the loop: following recycleAllRows the spares hold every former row, and
    // most can be taken up again.
    if (spares_.size() > keepSpares) {
        spares_.resize(keepSpares);
    }
    refreshing_ = false;
}

void ListView::onInnerMoved() {
    refreshRows();
}

// Removing every child of the view takes the container with its rows: the
// list forgets them (a data source makes its rows anew).
void ListView::onChildrenChanged() {
    Node* before = getInnerContainer();
    const bool wasRefreshing = refreshing_;
    refreshing_ = true;  // the rows may be gone with the old container
    ScrollView::onChildrenChanged();
    // Restores the earlier value, not false, since this may run inside a refresh that is still
    // under way.
    refreshing_ = wasRefreshing;
    if (getInnerContainer() != before) {
        // These pointers belonged to the old container, so they are forgotten without being
        // recycled. source_ stays, and doLayout fills the new container from it.
        rows_.clear();
        items_.clear();
        selected_ = pressedItem_ = -1;
        doLayout();
    }
}

void ListView::pushBackCustomItem(std::shared_ptr<Widget> item) {
    insertCustomItem(std::move(item), ssize_t(items_.size()));
}

void ListView::insertCustomItem(std::shared_ptr<Widget> item, ssize_t index) {
    if (!item || item->getParent()) {
        return;
    }
    if (source_) {
        // Done before the clamp, which then works on an empty list.
        removeAllItems();
    }
    index = std::clamp<ssize_t>(index, 0, ssize_t(items_.size()));
    Widget* raw = item.get();
    addToContainer(std::move(item));
    items_.insert(items_.begin() + index, raw);
    // After the clamp the index is at least 0, so a selection of -1 stays as it is.
    if (selected_ >= index) {
        ++selected_;
    }
    doLayout();
}

void ListView::removeItem(ssize_t index) {
    if (index < 0 || size_t(index) >= itemCount()) {
        return;
    }
    shiftSelection(index, -1);
    if (source_) {
        --source_->count;
        // The indices after the removed one have shifted, so the rows are filled anew.
        recycleAllRows();
    } else {
        Widget* item = items_[size_t(index)];
        // Leaves items_ before the node is removed, so that code run by the removal does not meet
        // a pointer to it.
        items_.erase(items_.begin() + index);
        getInnerContainer()->removeChild(item);
    }
    doLayout();
}

void ListView::removeAllItems() {
    if (source_) {
        recycleAllRows();
        spares_.clear();
        source_.reset();
    }
    // Works on a copy, so items_ is already empty if removing a child leads back into the list.
    auto items = items_;
    items_.clear();
    selected_ = pressedItem_ = -1;
    for (Widget* item : items) {
        getInnerContainer()->removeChild(item);
    }
    doLayout();
}

Widget* ListView::getItem(ssize_t index) const {
    if (source_) {
        auto row = rows_.find(index);
        return row == rows_.end() ? nullptr : row->second;
    }
    return index >= 0 && index < ssize_t(items_.size()) ? items_[size_t(index)] : nullptr;
}

ssize_t ListView::getIndex(const Widget* item) const {
    return findItem([item](const Widget* node) { return node == item; });
}

// With a data source only made rows are tested, in ascending index order.
ssize_t ListView::findItem(const std::function<bool(const Widget*)>& matches) const {
    if (source_) {
        for (const auto& [index, row] : rows_) {
            if (matches(row)) {
                return index;
            }
        }
        return -1;
    }
    for (size_t i = 0; i < items_.size(); ++i) {
        if (matches(items_[i])) {
            return ssize_t(i);
        }
    }
    return -1;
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
    // The container takes its cross size from the view, so a new view size calls for a new layout.
    ScrollView::setContentSize(s);
    doLayout();
}

void ListView::doLayout() {
    const bool horizontal = getDirection() == Direction::Horizontal;
    const Size view = getContentSize();
    if (source_) {
        // The last row has no margin after it: 20 rows of 40 with a margin of 10 take 50 * 20 - 10
        // = 990.
        const float total = source_->count > 0 ? rowStride() * float(source_->count) - margin_ : 0;
        setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));
        // Made rows are placed again because a vertical slot is measured from the container's top,
        // which moves with its height.
        for (auto& [index, row] : rows_) {
            placeRow(row, index);
        }
        refreshRows();
        return;
    }
    float total = 0;
    for (Widget* item : items_) {
        // The bounding box is used so that an item's scale counts.
        Size s = item->getBoundingBox().size;
        total += horizontal ? s.width : s.height;
    }
    if (!items_.empty()) {
        total += margin_ * float(items_.size() - 1);
    }
    setInnerContainerSize(horizontal ? Size(total, view.height) : Size(view.width, total));
    // Read back because the scroll view may settle on another size than the one asked for.
    const Size in = getInnerContainerSize();
    float cursor = horizontal ? 0 : in.height;
    for (Widget* item : items_) {
        const Rect box = item->getBoundingBox();
        if (horizontal) {
            moveBoxTo(item, box, Vec2(cursor, (in.height - box.size.height) / 2));
            cursor += box.size.width + margin_;
        } else {
            // In a container 90 high, items of 30 and 50 with a margin of 10 start at 60 and 0.
            moveBoxTo(item, box, Vec2(0, cursor - box.size.height));
            cursor -= box.size.height + margin_;
        }
    }
}

void ListView::jumpToItem(ssize_t index, Vec2 positionRatioInView, Vec2 itemAnchor) {
    Rect box;
    if (source_) {
        if (index < 0 || index >= source_->count) {
            return;
        }
        // Comes from the index alone, so a row that is not made yet can be a target too.
        box = slotBox(index);
    } else if (Widget* item = getItem(index)) {
        box = item->getBoundingBox();
    } else {
        return;
    }
    const Size view = getContentSize();
    const Vec2 point(box.minX() + box.size.width * itemAnchor.x,
                     box.minY() + box.size.height * itemAnchor.y);
    Vec2 offset = getInnerContainerPosition();
    if (getDirection() == Direction::Horizontal) {
        offset.x = view.width * positionRatioInView.x - point.x;
    } else {
        // To bring a point at 700 in the container to the top of a view 200 high, the container
        // goes to 200 - 700 = -500. The other axis keeps its offset.
        offset.y = view.height * positionRatioInView.y - point.y;
    }
    scrollToOffset(offset, 0, false);
}

ssize_t ListView::itemAt(Vec2 world) const {
    // Items continue beyond the view's edges, so a point outside the clipped area must be turned
    // away before boxes are compared.
    if (!clippingRect().containsPoint(world)) {
        return -1;
    }
    return findItem([world](const Widget* node) {
        return node->isVisible() && node->worldBoundingBox().containsPoint(world);
    });
}

void ListView::emitSelect(EventType type) {
    if (selectCallback_) {
        // Calls a copy, since the callback may install another one and so replace the function
        // while it runs.
        auto cb = selectCallback_;
        cb(this, type);
    }
}

void ListView::selectionStart(Vec2 world) {
    pressedItem_ = itemAt(world);
    if (pressedItem_ >= 0) {
        // The selection changes on the press itself; a drag afterwards withholds the end event but
        // does not restore the former index.
        selected_ = pressedItem_;
        emitSelect(EventType::SelectedItemStart);
    }
}

void ListView::selectionEnd(Vec2 world) {
    ssize_t pressed = pressedItem_;
    // Cleared before the callback runs, so the press is finished whatever the callback does to the
    // list.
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
    // Runs after the base handler and still relies on hasDragged describing this touch.
    selectionEnd(touch->getLocation());
}

void ListView::onTouchCancelled(Touch* touch, Event* event) {
    ScrollView::onTouchCancelled(touch, event);
    pressedItem_ = -1;
}

// Touches on another widget, `sender`, are reported here and go through the same start and end
// steps as the list's own.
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
