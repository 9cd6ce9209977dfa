#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/event/event_dispatcher.h"
#include "platform/scene/node.h"

namespace stage {

class ScrollView;

// Base of the touchable widgets. A touch-enabled widget claims touches that
// begin inside it (visible, enabled, and inside every clipping ancestor) and
// swallows them unless told otherwise. A widget inside a scroll or list view
// hands its touches to that view as well, so dragging over an item still
// scrolls the view and a drag never counts as a click.
// Touch events: Began on the claim, Moved while held, Ended when the finger
// lifts inside a press that was not cancelled, Canceled otherwise.
// A plain Widget (create()) is a container and takes no touches.
class Widget : public Node {
  public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchCallback = std::function<void(Widget* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Widget* sender)>;

    static std::shared_ptr<Widget> create();
    Widget();
    ~Widget() override;

    void setTouchEnabled(bool enabled);
    // A disabled widget takes no touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallow_; }
    void setPropagateTouchEvents(bool propagate) { propagate_ = propagate; }
    bool isHighlighted() const { return highlighted_; }

    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }
    // Fires when a touch that began inside ends inside (and was not a drag of a parent view).
    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }

    // World point inside the widget, and inside every clipping ancestor.
    virtual bool hitTest(Vec2 world) const;

    void onEnter() override;
    void onExit() override;

    // Called by a child widget's touch handling (see class comment).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // A parent view that has started dragging cancels the child's press.
    void cancelPress();

  protected:
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);
    virtual void onPressStateChanged() {}
    // Runs `fn` every frame while the widget is running, with the virtual
    // time since its previous run.
    void scheduleEveryFrame(const std::string& key, std::function<void(float)> fn);
    void setHighlighted(bool h);
    void dispatchTouchEvent(TouchEventType type);
    Widget* parentWidget() const;

  private:
    void registerListener();
    void unregisterListener();
    void forwardToParent(TouchEventType type, Widget* sender, Touch* touch);

    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool swallow_ = true;
    bool propagate_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    Vec2 began_, moved_, ended_;
    TouchCallback touchCallback_;
    ClickCallback clickCallback_;
    std::shared_ptr<TouchListener> listener_;
};

}  // namespace stage
