#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/scroll_view.h"

namespace stage {

// A scroll view whose children are items laid out one after another
// (vertically from the top, or horizontally from the left) with a margin.
// Touching an item sends SelectedItemStart; lifting the finger on the same
// item without having dragged sends SelectedItemEnd. A swipe selects nothing.
// Items of a vertical list sit at its left edge; those of a horizontal list
// are centred on its height. The container grows to hold them all.
class ListView : public ScrollView {
  public:
    enum class EventType { SelectedItemStart, SelectedItemEnd };
    using SelectCallback = std::function<void(ListView* sender, EventType type)>;

    static std::shared_ptr<ListView> create();

    // Rows from a data source: `count` items of one size, each row made (or
    // refilled from `reuse`, a row that left the view; may be null) by `make`.
    // The list asks for a row only when its index is needed, so a list of any
    // length costs only the rows it shows. Replaces any items already held.
    using RowMaker =
        std::function<std::shared_ptr<Widget>(ssize_t index, std::shared_ptr<Widget> reuse)>;
    void setDataSource(ssize_t count, Size rowSize, RowMaker make);

    void pushBackCustomItem(std::shared_ptr<Widget> item);
    void insertCustomItem(std::shared_ptr<Widget> item, ssize_t index);
    void removeItem(ssize_t index);
    void removeAllItems();
    Widget* getItem(ssize_t index) const;
    const std::vector<Widget*>& getItems() const { return items_; }
    ssize_t getIndex(const Widget* item) const;
    size_t itemCount() const { return items_.size(); }

    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }
    // The item chosen by the last touch; -1 before any.
    ssize_t getCurSelectedIndex() const { return selected_; }

    // Moves the container, without animation, so that the item's point at
    // `itemAnchor` lies at `positionRatioInView` of the view, as far as the
    // scroll range allows. An index with no item leaves the list where it is.
    void jumpToItem(ssize_t index, Vec2 positionRatioInView, Vec2 itemAnchor);
    void doLayout();

    void addEventListener(SelectCallback callback) { selectCallback_ = std::move(callback); }
    // The scroll events of the underlying scroll view.
    void addScrollViewEventListener(EventCallback callback) {
        ScrollView::addEventListener(std::move(callback));
    }

    void setDirection(Direction d);
    void setContentSize(Size s) override;
    void inspect(NodeInfo& info) const override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

  private:
    ssize_t itemAt(Vec2 world) const;
    void selectionStart(Vec2 world);
    void selectionEnd(Vec2 world);
    void emitSelect(EventType type);

    std::vector<Widget*> items_;
    float margin_ = 0;
    ssize_t selected_ = -1;
    ssize_t pressedItem_ = -1;
    SelectCallback selectCallback_;
};

}  // namespace stage
