#pragma once

#include <functional>
#include <memory>

#include "platform/ui/widget.h"

namespace stage {

// A clipped view over a larger inner container that the finger drags, with
// inertia and bounce. The content size is the view's size; the inner
// container holds the children. Content offset is the inner container's
// position (0, 0: its bottom-left at the view's bottom-left; the top of a
// taller container is shown at offset (0, view height - container height)).
class ScrollView : public Widget {
public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType {
        ScrollToTop, ScrollToBottom, ScrollToLeft, ScrollToRight, Scrolling,
        BounceTop, BounceBottom, BounceLeft, BounceRight, ContainerMoved,
        ScrollingBegan, ScrollingEnded, AutoscrollEnded,
    };
    using EventCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    void setScrollBarEnabled(bool on) { scrollBar_ = on; }
    void setScrollBarPositionFromCorner(Vec2 p) { scrollBarCorner_ = p; }

    Node* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;
    // Children added to a scroll view go into the inner container.
    void addToContainer(std::shared_ptr<Node> child, int z = 0, int tag = -1);

    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void setContentSize(Size s) override;
    bool clipsChildren() const override { return true; }
    Rect clippingRect() const override { return worldBoundingBox(); }
    void inspect(NodeInfo& info) const override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // Frame step for inertia, bounce-back and animated scrolls.
    void update(float dt);
    bool isDragging() const { return dragging_; }

protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void emit(EventType type);
    // Where the container may rest: its lowest and highest offsets.
    Vec2 minOffset() const;
    Vec2 maxOffset() const;

    Node* inner_ = nullptr;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    Vec2 scrollBarCorner_;
    bool dragging_ = false;
    bool dragStarted_ = false;
    Vec2 velocity_;
    Vec2 lastTouch_;
    EventCallback eventCallback_;
    // animated scroll
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoDuration_ = 0;
};

}  // namespace stage
