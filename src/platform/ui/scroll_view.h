#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/widget.h"

namespace stage {

// A clipped view over a larger inner container that the finger drags, with
// inertia and bounce. The content size is the view's size; the inner
// container holds the children. Content offset is the inner container's
// position (0, 0: its bottom-left at the view's bottom-left; the top of a
// taller container is shown at offset (0, view height - container height)).
// The container is never smaller than the view; resizing either keeps the
// container's top where it was, so a new view starts at the top.
// Children added to the view itself move into the container.
class ScrollView : public Widget {
  public:
    enum class Direction { None, Vertical, Horizontal, Both };
    enum class EventType {
        ScrollToTop,
        ScrollToBottom,
        ScrollToLeft,
        ScrollToRight,
        Scrolling,
        BounceTop,
        BounceBottom,
        BounceLeft,
        BounceRight,
        ContainerMoved,
        ScrollingBegan,
        ScrollingEnded,
        AutoscrollEnded,
    };
    using EventCallback = std::function<void(Widget* sender, EventType type)>;

    static std::shared_ptr<ScrollView> create();
    ScrollView();

    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }
    void setBounceEnabled(bool on) { bounce_ = on; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool on) { inertia_ = on; }
    void setScrollBarPositionFromCorner(Vec2 p) { scrollBarCorner_ = p; }
    // The scroll bar's thumb in the view's own coordinates, along the right edge
    // (vertical) or the bottom edge (horizontal), its middle line the corner
    // distance from that edge and its track the corner distance short of the
    // ends; empty when everything fits. Shown while the content moves, then it
    // fades: 1 while moving, 0 when faded out.
    Rect scrollBarThumb() const;
    float scrollBarOpacity() const;
    static constexpr float kScrollBarWidth = 4, kScrollBarMinLength = 24;
    static constexpr double kScrollBarHold = 0.6, kScrollBarFade = 0.3;

    Node* getInnerContainer() const { return inner_; }
    void setInnerContainerSize(Size size);
    Size getInnerContainerSize() const;
    void setInnerContainerPosition(Vec2 p);
    Vec2 getInnerContainerPosition() const;
    // Children added to a scroll view go into the inner container.
    void addToContainer(std::shared_ptr<Node> child, int z = 0, int tag = -1);

    void jumpToTop();
    void jumpToBottom();
    // 0: top, 100: bottom.
    void jumpToPercentVertical(float percent);
    // Animated in virtual time; 0 seconds jumps.
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToOffset(Vec2 offset, float seconds, bool attenuated);
    // Ends coasting after a flick, a bounce-back and an animated scroll where
    // the content is; a finger on the view keeps dragging it.
    void stopScrolling();

    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    void setContentSize(Size s) override;
    bool clipsChildren() const override { return true; }
    Rect clippingRect() const override { return worldBoundingBox(); }
    void inspect(NodeInfo& info) const override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    void onEnter() override;

    // Frame step for inertia, bounce-back and animated scrolls.
    void update(float dt);
    // A finger is on the view.
    bool isDragging() const { return dragging_; }
    // The finger has moved past the drag threshold during the current or last touch.
    bool hasDragged() const { return dragStarted_; }
    // Window pixels a finger must move before a touch becomes a drag.
    static constexpr float kDragThreshold = 10;

  protected:
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void onChildrenChanged() override;
    // The container moved or changed size.
    virtual void onInnerMoved() {}
    void emit(EventType type);
    // Where the container may rest: its lowest and highest offsets.
    Vec2 minOffset() const;
    Vec2 maxOffset() const;
    Vec2 clampOffset(Vec2 p) const;
    // Resizes the container keeping its top edge and left edge in place.
    void applyInnerSize();

    // Touch phases, from the view's own listener or forwarded by a child.
    void beginDrag(Touch* touch, Widget* child);
    void moveDrag(Touch* touch);
    void endDrag(Touch* touch, bool cancelled);

    Node* inner_ = nullptr;
    Size requestedInner_;
    bool adopting_ = false;
    const Touch* touch_ = nullptr;  // the touch being followed
    std::weak_ptr<Node> pressedChild_;
    struct Sample {
        double t;
        Vec2 p;
    };
    std::vector<Sample> samples_;
    bool bouncing_ = false;
    bool autoAttenuated_ = false;
    Direction direction_ = Direction::Vertical;
    bool bounce_ = false;
    bool inertia_ = true;
    bool scrollBar_ = true;
    Vec2 scrollBarCorner_;
    double lastMoved_ = -1e9;  // platform time the container last moved
    bool dragging_ = false;
    bool dragStarted_ = false;
    Vec2 velocity_;
    Vec2 lastTouch_;
    EventCallback eventCallback_;
    // animated scroll
    bool autoScrolling_ = false;
    Vec2 autoFrom_, autoTo_;
    float autoTime_ = 0, autoDuration_ = 0;

  private:
    Vec2 axisMask(Vec2 d) const;
    void moveInner(Vec2 p);
    void startBounceIfNeeded();
    // Counts a drawn change whenever the bar's opacity moved since the last frame.
    void followScrollBarFade();

    float drawnBarOpacity_ = 0;
};

}  // namespace stage
