#pragma once

#include <sys/types.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/scroll_view.h"

namespace stage {

// A scroll view whose children are items laid out one after another
// (vertically from the top, or horizontally from the left) with a margin.
// Touching an item sends SelectedItemStart; lifting the finger on the same
// item without having dragged sends SelectedItemEnd. A swipe selects nothing.
// Items of a vertical list sit at its left edge; those of a horizontal list
// are centred on its height. The container grows to hold them all.
//
// Items come either one by one (pushBackCustomItem and friends: every item is
// a node) or from a data source (setDataSource: only the rows in view and a
// few beyond are nodes; a row that scrolls out is kept and handed back to the
// data source for the next index that scrolls in).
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
    // The data behind the source changed: `count` items now. Every row is
    // refilled; the list keeps its top where it was, as far as the range allows.
    void reloadData(ssize_t count);
    // The data source gained an item at `index` / lost the item at `index`:
    // the items after it move by one, and so does the selection.
    void insertDataItem(ssize_t index);
    bool hasDataSource() const { return source_.has_value(); }
    // Rows beyond each end of the view kept as nodes, for a smooth scroll.
    static constexpr ssize_t kSpareRows = 4;

    // Adding an item one by one to a list with a data source drops the source.
    void pushBackCustomItem(std::shared_ptr<Widget> item);
    void insertCustomItem(std::shared_ptr<Widget> item, ssize_t index);
    // With a data source: the source lost the item at `index`.
    void removeItem(ssize_t index);
    // Also drops a data source.
    void removeAllItems();
    // The item's node; for a data source only while its row is made, else null.
    Widget* getItem(ssize_t index) const;
    // The items added one by one (empty for a data source).
    const std::vector<Widget*>& getItems() const { return items_; }
    // The index of an item's or a made row's node; -1 for any other node.
    ssize_t getIndex(const Widget* item) const;
    // How many items the list holds, made or not.
    size_t itemCount() const;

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

    void onInnerMoved() override;
    void onChildrenChanged() override;

  private:
    struct Source {
        ssize_t count = 0;
        Size rowSize;
        RowMaker make;
    };
    float rowStride() const;
    // The row's box in the container, from its index alone.
    Rect slotBox(ssize_t index) const;
    void placeRow(Widget* row, ssize_t index) const;
    // Makes the rows that came into range and recycles those that left it.
    void refreshRows();
    // Every made row goes back to the spares, to be refilled.
    void recycleAllRows();
    void recycleRow(Widget* row);
    void shiftSelection(ssize_t index, int by);
    // The index of the first item or made row whose node `matches`; -1 for none.
    ssize_t findItem(const std::function<bool(const Widget*)>& matches) const;
    ssize_t itemAt(Vec2 world) const;
    void selectionStart(Vec2 world);
    void selectionEnd(Vec2 world);
    void emitSelect(EventType type);

    std::vector<Widget*> items_;
    std::optional<Source> source_;
    std::map<ssize_t, Widget*> rows_;              // made rows by index; the container owns them
    std::vector<std::shared_ptr<Widget>> spares_;  // rows out of range, kept for reuse
    bool refreshing_ = false;
    float margin_ = 0;
    ssize_t selected_ = -1;
    ssize_t pressedItem_ = -1;
    SelectCallback selectCallback_;
};

}  // namespace stage
