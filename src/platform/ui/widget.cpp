/*
 * Turns raw touches into presses, highlights and clicks, and lets ancestor widgets watch or take
 * over a press. A listener exists while the widget is both touch-enabled and running, given a
 * platform; its lambdas filter the first phase, then call the virtual onTouch handlers. Each
 * handler reports to the nearest ancestor widget first and acts itself afterwards, because that
 * ancestor may answer by calling cancelPress. From then on pressCancelled_ keeps the widget's own
 * callbacks quiet until the next touch begins, while the ancestor still hears the remaining
 * phases.
 */
#include "platform/ui/widget.h"

#include "platform/platform.h"
#include "platform/ui/touch_area.h"

namespace stage {

std::shared_ptr<Widget> Widget::create() {
    return std::make_shared<Widget>();
}

Widget::Widget() = default;

Widget::~Widget() {
    // The listener's lambdas hold a bare this, so it must be given up before the widget is gone.
    unregisterListener();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) {
        return;
    }
    touchEnabled_ = enabled;
    // Before the widget is running just the flag is kept; onEnter registers later.
    if (enabled && isRunning()) {
        registerListener();
    } else if (!enabled) {
        unregisterListener();
    }
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // A press under way is not ended here: onTouchEnded checks enabled_ again and reports Canceled
    // instead of a click.
    if (!enabled && highlighted_) {
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) {
        listener_->swallowTouches = swallow;
    }
}

bool Widget::hitTest(Vec2 world) const {
    Vec2 local = convertToNodeSpace(world);
    const Size& s = getContentSize();
    // The widget's own box is tested first, so claimsTouch matters just for the margin around it.
    // With a 40 by 40 box, unscaled, and a least touch side of 60, a point 5 left of the box
    // counts unless another target is nearer.
    if ((local.x < 0 || local.y < 0 || local.x > s.width || local.y > s.height) &&
        !claimsTouch(*this, world)) {
        return false;
    }
    // touchArea leaves clipping out, so a point outside an ancestor's clipped view is refused
    // here.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (p->clipsChildren() && !p->clippingRect().containsPoint(world)) {
            return false;
        }
    }
    return true;
}

void Widget::onEnter() {
    Node::onEnter();
    if (touchEnabled_) {
        registerListener();
    }
}

void Widget::onExit() {
    unregisterListener();
    if (highlighted_) {
        setHighlighted(false);
    }
    Node::onExit();
}

void Widget::registerListener() {
    if (listener_ || !Platform::exists()) {
        return;
    }
    // Each phase keeps the widget alive: a callback may remove it from the scene.
    TouchListener l;
    l.swallowTouches = swallow_;
    l.onTouchBegan = [this](Touch* t, Event* e) {
        auto keep = weak_from_this().lock();
        // These checks guard the start alone; once claimed, a press gets its later phases even if
        // the widget is disabled or hidden meanwhile.
        if (!enabled_ || !isEffectivelyVisible() || !hitTest(t->getLocation())) {
            return false;
        }
        return onTouchBegan(t, e);
    };
    l.onTouchMoved = [this](Touch* t, Event* e) {
        auto keep = weak_from_this().lock();
        onTouchMoved(t, e);
    };
    l.onTouchEnded = [this](Touch* t, Event* e) {
        auto keep = weak_from_this().lock();
        onTouchEnded(t, e);
    };
    l.onTouchCancelled = [this](Touch* t, Event* e) {
        auto keep = weak_from_this().lock();
        onTouchCancelled(t, e);
    };
    listener_ = Platform::get().events().addTouchListener(std::move(l), this);
}

void Widget::unregisterListener() {
    if (!listener_) {
        return;
    }
    if (Platform::exists()) {
        Platform::get().events().removeTouchListener(listener_.get());
    }
    listener_.reset();
}

Widget* Widget::parentWidget() const {
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            return w;
        }
    }
    return nullptr;
}

void Widget::forwardToParent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagate_) {
        return;
    }
    if (Widget* p = parentWidget()) {
        auto keep = p->weak_from_this().lock();
        p->interceptTouchEvent(type, sender, touch);
    }
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Plain containers pass the touch on, still naming the widget that has it.
    forwardToParent(type, sender, touch);
}

void Widget::cancelPress() {
    if (pressCancelled_) {
        return;
    }
    // Set before the dispatch, so a callback that calls cancelPress again returns at once.
    pressCancelled_ = true;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::Canceled);
}

bool Widget::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Must come before the forwarding, in which the ancestor may already cancel this new press.
    pressCancelled_ = false;
    began_ = moved_ = touch->getLocation();
    forwardToParent(TouchEventType::Began, this, touch);
    if (pressCancelled_) {
        // Still claimed, so that the ancestor goes on receiving the moves and the end of this
        // touch.
        return true;
    }
    setHighlighted(true);
    dispatchTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    moved_ = touch->getLocation();
    forwardToParent(TouchEventType::Moved, this, touch);
    if (pressCancelled_) {
        return;
    }
    setHighlighted(hitTest(moved_));
    dispatchTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    ended_ = touch->getLocation();
    forwardToParent(TouchEventType::Ended, this, touch);
    if (pressCancelled_) {
        return;
    }
    bool inside = hitTest(ended_) && enabled_;
    setHighlighted(false);
    if (inside) {
        dispatchTouchEvent(TouchEventType::Ended);
        if (clickCallback_) {
            clickCallback_(this);
        }
    } else {
        dispatchTouchEvent(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    forwardToParent(TouchEventType::Canceled, this, touch);
    if (pressCancelled_) {
        return;
    }
    pressCancelled_ = true;
    setHighlighted(false);
    dispatchTouchEvent(TouchEventType::Canceled);
}

void Widget::scheduleEveryFrame(const std::string& key, std::function<void(float)> fn) {
    if (!Platform::exists()) {
        return;
    }
    // The frame time is taken from the platform's clock rather than from the
    // scheduler's argument, which must not be trusted to be per frame.
    auto last = std::make_shared<double>(Platform::get().now());
    // `last` is shared so that its value survives between runs. The first run measures from the
    // scheduling: scheduled at 10.0 and run at 10.25, it passes 0.25.
    schedule(
        [fn = std::move(fn), last](float) {
            double now = Platform::get().now();
            float dt = float(now - *last);
            *last = now;
            fn(dt);
        },
        0, key);
}

void Widget::setHighlighted(bool h) {
    if (h == highlighted_) {
        return;
    }
    highlighted_ = h;
    onPressStateChanged();
}

void Widget::dispatchTouchEvent(TouchEventType type) {
    if (touchCallback_) {
        // The callback may replace itself; keep the one being run alive.
        auto cb = touchCallback_;
        cb(this, type);
    }
}

}  // namespace stage
