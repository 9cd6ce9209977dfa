/*
 * Moves an inner container beneath a fixed view by finger, by coasting, by spring-back or by a
 * timed scroll. Touches arrive from the view's own handlers or from a child through
 * interceptTouchEvent(), and both feed beginDrag(), moveDrag() and endDrag(). endDrag() may leave
 * a velocity or a bounce behind, which update() plays out frame by frame; a timed scroll takes
 * precedence there. These movements go through moveInner(), which stamps the time for the scroll
 * bar and sends events, while a resize places the container directly and sends none.
 */
#include "platform/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "platform/platform.h"

namespace stage {

namespace {
constexpr float kDamping = 3;       // inertia decay per second inside the bounds
constexpr float kEdgeDamping = 30;  // past an edge the content stops quickly
constexpr float kSpring = 12;       // bounce-back speed
constexpr float kStopSpeed = 10;    // px/s below which inertia ends
constexpr float kMaxSpeed = 5000;
constexpr double kSampleWindow = 0.1;  // seconds of finger movement that give the fling speed
}  // namespace

std::shared_ptr<ScrollView> ScrollView::create() {
    return std::make_shared<ScrollView>();
}

ScrollView::ScrollView() {
    auto inner = Node::create();
    inner->setAnchorPoint(Vec2(0, 0));
    inner_ = Node::addChild(std::move(inner));
    setTouchEnabled(true);
}

void ScrollView::onEnter() {
    Widget::onEnter();
    // A scroll with a duration that starts before this point only stores its target; this step is
    // what moves the content.
    scheduleEveryFrame("stage.scroll", [this](float dt) { update(dt); });
}

void ScrollView::onChildrenChanged() {
    // Moving children below changes the child list again, and adopting_ keeps such a nested call
    // from starting over. inner_ is still null while the constructor attaches the container, which
    // must stay a direct child.
    if (adopting_ || !inner_) {
        return;
    }
    adopting_ = true;
    auto kids = getChildren();
    bool innerFound = false;
    for (auto& c : kids) {
        if (c.get() == inner_) {
            innerFound = true;
        }
    }
    if (!innerFound) {
        // Someone removed every child: give the view a fresh, empty container.
        auto inner = Node::create();
        inner->setAnchorPoint(Vec2(0, 0));
        inner_ = Node::addChild(std::move(inner));
        applyInnerSize();
        jumpToTop();
    }
    for (auto& c : kids) {
        if (c.get() == inner_) {
            continue;
        }
        // Order and tag are read before the child is detached and passed on, so it keeps its place
        // among its siblings. The copied list holds a reference that keeps the child alive between
        // the two calls.
        int z = c->getLocalZOrder(), tag = c->getTag();
        removeChild(c.get(), false);
        inner_->addChild(c, z, tag);
    }
    adopting_ = false;
}

void ScrollView::addToContainer(std::shared_ptr<Node> child, int z, int tag) {
    inner_->addChild(std::move(child), z, tag);
}

void ScrollView::setContentSize(Size s) {
    Widget::setContentSize(s);
    applyInnerSize();
}

void ScrollView::setInnerContainerSize(Size size) {
    // The request is stored unclamped, so it survives a view that is temporarily larger. With 300
    // requested, a view of 400 gives a container of 400, and shrinking the view to 200 brings back
    // 300.
    requestedInner_ = size;
    applyInnerSize();
}

Size ScrollView::getInnerContainerSize() const {
    return inner_->getContentSize();
}

void ScrollView::applyInnerSize() {
    if (!inner_) {
        return;
    }
    const Size view = getContentSize();
    const Size old = inner_->getContentSize();
    const Vec2 p = inner_->getPosition();
    // How far the container's top stands above the view's top.
    const float aboveTop = p.y + old.height - view.height;
    Size next(std::max(requestedInner_.width, view.width),
              std::max(requestedInner_.height, view.height));
    inner_->setContentSize(next);
    inner_->setPosition(clampOffset(Vec2(p.x, view.height - next.height + aboveTop)));
    onInnerMoved();
}

void ScrollView::setInnerContainerPosition(Vec2 p) {
    // The position is not clamped, and no bounce starts here, so a point past an edge stays there.
    // A timed scroll or coasting in progress is not stopped either.
    moveInner(p);
}

Vec2 ScrollView::getInnerContainerPosition() const {
    return inner_->getPosition();
}

Vec2 ScrollView::minOffset() const {
    const Size view = getContentSize(), in = inner_->getContentSize();
    // A view 100 high over a container 300 high gives -200, the offset that shows the top. The cap
    // at 0 keeps the minimum from exceeding maxOffset(), which std::clamp in clampOffset()
    // requires.
    return Vec2(std::min(0.f, view.width - in.width), std::min(0.f, view.height - in.height));
}

Vec2 ScrollView::maxOffset() const {
    return Vec2(0, 0);
}

Vec2 ScrollView::clampOffset(Vec2 p) const {
    Vec2 lo = minOffset(), hi = maxOffset();
    return Vec2(std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y));
}

Vec2 ScrollView::axisMask(Vec2 d) const {
    switch (direction_) {
        case Direction::Vertical:
            return Vec2(0, d.y);
        case Direction::Horizontal:
            return Vec2(d.x, 0);
        case Direction::Both:
            return d;
        case Direction::None:
            break;
    }
    return Vec2();
}

void ScrollView::moveInner(Vec2 p) {
    const Vec2 before = inner_->getPosition();
    // A move to the same place sends no events and does not keep the scroll bar visible.
    if (p == before) {
        return;
    }
    inner_->setPosition(p);
    if (Platform::exists()) {
        lastMoved_ = Platform::get().now();
    }
    onInnerMoved();
    // The limits are read after onInnerMoved(), so a size changed by an override counts.
    const Vec2 lo = minOffset(), hi = maxOffset();
    emit(EventType::ContainerMoved);
    emit(EventType::Scrolling);
    // Comparing the old and new positions reports an edge once on reaching it, not again for
    // further movement beyond it. Offsets are negative or zero, so the lowest y is the top and the
    // highest x is the left edge.
    if (before.y > lo.y && p.y <= lo.y) {
        emit(EventType::ScrollToTop);
    }
    if (before.y < hi.y && p.y >= hi.y) {
        emit(EventType::ScrollToBottom);
    }
    if (before.x < hi.x && p.x >= hi.x) {
        emit(EventType::ScrollToLeft);
    }
    if (before.x > lo.x && p.x <= lo.x) {
        emit(EventType::ScrollToRight);
    }
}

void ScrollView::emit(EventType type) {
    if (eventCallback_) {
        // The copy keeps the running function alive if the listener replaces itself during the
        // call.
        auto cb = eventCallback_;
        cb(this, type);
    }
}

void ScrollView::jumpToTop() {
    scrollToOffset(Vec2(inner_->getPositionX(), minOffset().y), 0, false);
}

void ScrollView::jumpToBottom() {
    scrollToOffset(Vec2(inner_->getPositionX(), maxOffset().y), 0, false);
}

void ScrollView::jumpToPercentVertical(float percent) {
    float r = std::clamp(percent, 0.f, 100.f) / 100;
    // At 25 percent with a lowest offset of -200 this gives -200 * 0.75 = -150, a quarter of the
    // way down.
    scrollToOffset(Vec2(inner_->getPositionX(), minOffset().y * (1 - r)), 0, false);
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToOffset(Vec2(inner_->getPositionX(), minOffset().y), seconds, attenuated);
}

void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToOffset(Vec2(inner_->getPositionX(), maxOffset().y), seconds, attenuated);
}

void ScrollView::scrollToOffset(Vec2 offset, float seconds, bool attenuated) {
    velocity_ = Vec2();
    bouncing_ = false;
    Vec2 target = clampOffset(offset);
    // This also guarantees a positive duration for the division in update(). A jump sends movement
    // events but no AutoscrollEnded.
    if (seconds <= 0) {
        autoScrolling_ = false;
        moveInner(target);
        return;
    }
    autoScrolling_ = true;
    autoAttenuated_ = attenuated;
    autoFrom_ = inner_->getPosition();
    autoTo_ = target;
    autoTime_ = 0;
    autoDuration_ = seconds;
}

void ScrollView::stopScrolling() {
    // Stopping during a bounce leaves the content beyond the edge, since nothing pulls it back
    // afterwards.
    velocity_ = Vec2();
    bouncing_ = false;
    autoScrolling_ = false;
}

void ScrollView::startBounceIfNeeded() {
    const Vec2 p = inner_->getPosition(), c = clampOffset(p);
    if (p == c || !bounce_) {
        bouncing_ = false;
        return;
    }
    bouncing_ = true;
    // A y below the allowed range means the content was pulled down past its top, and an x above
    // it means it was pulled right past its left edge. The events mark the start of the bounce,
    // not its frames.
    if (p.y < c.y) {
        emit(EventType::BounceTop);
    } else if (p.y > c.y) {
        emit(EventType::BounceBottom);
    }
    if (p.x > c.x) {
        emit(EventType::BounceLeft);
    } else if (p.x < c.x) {
        emit(EventType::BounceRight);
    }
}

void ScrollView::update(float dt) {
    // Runs before the checks below, so the bar also fades while the content rests or a finger
    // holds it.
    followScrollBarFade();
    if (dt <= 0) {
        return;
    }
    if (autoScrolling_) {
        autoTime_ += dt;
        float r = std::min(1.f, autoTime_ / autoDuration_);
        // Attenuation is a cubic ease-out: half of the time covers 1 - 0.5^3 = 0.875 of the
        // distance.
        float e = autoAttenuated_ ? 1 - std::pow(1 - r, 3.f) : r;
        moveInner(autoFrom_ + (autoTo_ - autoFrom_) * e);
        if (r >= 1) {
            // Cleared before the event, so a listener can start another timed scroll without it
            // being cancelled here.
            autoScrolling_ = false;
            emit(EventType::AutoscrollEnded);
        }
        return;
    }
    if (dragging_) {
        return;
    }
    Vec2 p = inner_->getPosition();
    if (velocity_.x != 0 || velocity_.y != 0) {
        bool outside = clampOffset(p) != p;
        p = p + velocity_ * dt;
        // The exponential makes the decay of speed independent of the frame rate: after one second
        // inside the bounds about 5 percent is left. Past an edge, 1500 px/s drops below the stop
        // speed in about a sixth of a second, roughly 50 px further on.
        velocity_ = velocity_ * std::exp(-(outside ? kEdgeDamping : kDamping) * dt);
        if (!bounce_) {
            Vec2 c = clampOffset(p);
            // Without bounce the content stops dead at an edge, axis by axis, so a diagonal fling
            // can go on sliding along the other axis.
            if (c.x != p.x) {
                velocity_.x = 0;
            }
            if (c.y != p.y) {
                velocity_.y = 0;
            }
            p = c;
        }
        if (std::hypot(velocity_.x, velocity_.y) < kStopSpeed) {
            velocity_ = Vec2();
        }
        moveInner(p);
        // The spring starts only when coasting has died out, so the two never pull on the content
        // in the same frame.
        if (velocity_.x == 0 && velocity_.y == 0) {
            startBounceIfNeeded();
        }
        return;
    }
    if (bouncing_) {
        Vec2 target = clampOffset(p);
        // Covers a fixed share of the remaining distance per unit of time, about 18 percent in a
        // 1/60 s frame. That alone would never arrive, hence the snap within half a pixel.
        Vec2 next = p + (target - p) * (1 - std::exp(-kSpring * dt));
        if (std::abs(target.x - next.x) < 0.5f && std::abs(target.y - next.y) < 0.5f) {
            next = target;
            bouncing_ = false;
        }
        moveInner(next);
    }
}

void ScrollView::beginDrag(Touch* touch, Widget* child) {
    autoScrolling_ = false;
    bouncing_ = false;
    velocity_ = Vec2();
    dragging_ = true;
    dragStarted_ = false;
    touch_ = touch;
    // Held weakly because the child may be destroyed while the finger is still down.
    pressedChild_ = child ? child->weak_from_this() : std::weak_ptr<Node>();
    lastTouch_ = touch->getLocation();
    samples_.clear();
    // Samples use the view's own coordinates, which do not shift as the container moves.
    samples_.push_back({Platform::get().now(), convertToNodeSpace(lastTouch_)});
}

void ScrollView::moveDrag(Touch* touch) {
    if (touch != touch_ || !dragging_) {
        return;
    }
    const Vec2 loc = touch->getLocation();
    if (!dragStarted_) {
        Vec2 d = loc - touch->getStartLocation();
        // The distance counts in any direction, even across the scroll axis. lastTouch_ is left
        // alone until the threshold is passed, so the first real step includes the distance held
        // back: a finger 12 px along the axis moves unscaled content 12 px, not 2.
        if (direction_ == Direction::None || std::hypot(d.x, d.y) <= kDragThreshold) {
            return;
        }
        dragStarted_ = true;
        emit(EventType::ScrollingBegan);
        if (auto child = pressedChild_.lock()) {
            if (auto* w = dynamic_cast<Widget*>(child.get())) {
                w->cancelPress();
            }
        }
    }
    Vec2 d = axisMask(convertToNodeSpace(loc) - convertToNodeSpace(lastTouch_));
    lastTouch_ = loc;
    Vec2 p = inner_->getPosition();
    Vec2 next = p + d;
    if (bounce_) {
        // Past an edge the content follows the finger at half speed, at most half a view.
        const Vec2 c = clampOffset(next);
        const Size view = getContentSize();
        // The whole step is halved once it would end outside. In a view 100 high resting at y = 0,
        // a pull of 20 gives 10, and further pulling stops at 50.
        if (c.x != next.x) {
            next.x = p.x + d.x * 0.5f;
            next.x = std::clamp(next.x, minOffset().x - view.width / 2, view.width / 2);
        }
        if (c.y != next.y) {
            next.y = p.y + d.y * 0.5f;
            next.y = std::clamp(next.y, minOffset().y - view.height / 2, view.height / 2);
        }
    } else {
        next = clampOffset(next);
    }
    moveInner(next);
    const double now = Platform::get().now();
    samples_.push_back({now, convertToNodeSpace(loc)});
    std::erase_if(samples_, [now](const Sample& s) { return s.t < now - kSampleWindow; });
}

void ScrollView::endDrag(Touch* touch, bool cancelled) {
    if (touch != touch_) {
        return;
    }
    dragging_ = false;
    touch_ = nullptr;
    pressedChild_.reset();
    velocity_ = Vec2();
    const double now = Platform::get().now();
    // Samples are added only on movement, so a finger that rested for the length of the window
    // before lifting gives no fling.
    if (!cancelled && inertia_ && dragStarted_ && samples_.size() >= 2 &&
        now - samples_.back().t < kSampleWindow) {
        double span = samples_.back().t - samples_.front().t;
        if (span > 0) {
            // A move of 80 px within 0.08 s gives 1000 px/s. The cap scales both axes together and
            // so keeps the direction.
            Vec2 v = axisMask((samples_.back().p - samples_.front().p) * float(1 / span));
            float speed = std::hypot(v.x, v.y);
            velocity_ = speed > kMaxSpeed ? v * (kMaxSpeed / speed) : v;
        }
    }
    const Vec2 p = inner_->getPosition();
    // Content released outside the bounds springs back at once instead of coasting further out.
    if (clampOffset(p) != p) {
        velocity_ = Vec2();
        startBounceIfNeeded();
    }
    // dragStarted_ stays set until the next touch begins, which hasDragged() relies on.
    if (dragStarted_) {
        emit(EventType::ScrollingEnded);
    }
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    if (touch == touch_) {
        return false;  // already followed through a child
    }
    beginDrag(touch, nullptr);
    dispatchTouchEvent(TouchEventType::Began);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    moveDrag(touch);
    dispatchTouchEvent(TouchEventType::Moved);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    (void)event;
    endDrag(touch, false);
    dispatchTouchEvent(TouchEventType::Ended);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    (void)event;
    endDrag(touch, true);
    dispatchTouchEvent(TouchEventType::Canceled);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            // The sender is remembered so that moveDrag() can cancel its press once the touch
            // turns into a drag.
            beginDrag(touch, sender);
            break;
        case TouchEventType::Moved:
            moveDrag(touch);
            break;
        case TouchEventType::Ended:
            endDrag(touch, false);
            break;
        case TouchEventType::Canceled:
            endDrag(touch, true);
            break;
    }
}

Rect ScrollView::scrollBarThumb() const {
    const Size view = getContentSize(), in = inner_->getContentSize();
    const Vec2 p = inner_->getPosition();
    // With both directions enabled there is a single bar, and the vertical one wins if the content
    // is taller than the view.
    const bool vertical = direction_ == Direction::Vertical ||
                          (direction_ == Direction::Both && in.height > view.height);
    const float viewLength = vertical ? view.height : view.width;
    const float inLength = vertical ? in.height : in.width;
    const float corner = vertical ? scrollBarCorner_.y : scrollBarCorner_.x;
    const float track = viewLength - 2 * corner;
    if (!scrollBar_ || direction_ == Direction::None || inLength <= viewLength || track <= 0) {
        return Rect();
    }
    // How far the content has scrolled from its start, 0..1 (beyond while bouncing).
    const float range = inLength - viewLength;
    const float done = vertical ? (p.y + range) / range : -p.x / range;
    // A view of 100 over content of 400 with no corner distance gives a thumb of 25. The minimum
    // length applies before the cap, so a very short track still contains its thumb.
    const float length =
        std::min(track, std::max(kScrollBarMinLength, track * viewLength / inLength));
    const float along = std::clamp(done, 0.f, 1.f);
    if (vertical) {
        // y grows upwards: at the start the thumb touches the track's top.
        const float start = corner + (track - length) * (1 - along);
        const float x = view.width - scrollBarCorner_.x - kScrollBarWidth / 2;
        return Rect(x, start, kScrollBarWidth, length);
    }
    const float y = scrollBarCorner_.y - kScrollBarWidth / 2;
    return Rect(corner + (track - length) * along, y, length, kScrollBarWidth);
}

float ScrollView::scrollBarOpacity() const {
    if (!Platform::exists() || scrollBarThumb().size.width <= 0) {
        return 0;
    }
    // A finger holding dragged content still keeps the bar fully visible, although lastMoved_
    // grows old.
    if (dragging_ && dragStarted_) {
        return 1;
    }
    const double since = Platform::get().now() - lastMoved_;
    if (since <= kScrollBarHold) {
        return 1;
    }
    // At 0.75 s after the last move this is 1 - 0.15 / 0.3 = 0.5.
    return float(std::max(0.0, 1 - (since - kScrollBarHold) / kScrollBarFade));
}

void ScrollView::followScrollBarFade() {
    // The bar's looks follow the clock, not a setter: every frame of its fade,
    // and the one it vanishes in, must be drawn.
    const float shown = scrollBarOpacity();
    if (shown != drawnBarOpacity_) {
        drawnBarOpacity_ = shown;
        markDrawingChanged();
    }
}

void ScrollView::inspect(NodeInfo& info) const {
    info.type = "ScrollView";
}

}  // namespace stage
