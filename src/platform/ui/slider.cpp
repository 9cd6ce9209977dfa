/*
 * Turns a finger position along a track into a whole number from 0 to maxPercent_ and draws it
 * with up to three sprites. The load methods, setPercent(), setEnabled() and the touch handlers
 * all end in layoutParts(), which derives positions, scale and thumb picture from the current
 * state. Only touches send events; setting the value from code is silent.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace stage {

std::shared_ptr<Slider> Slider::create() {
    auto s = std::make_shared<Slider>();
    if (!s->init()) {
        return nullptr;
    }
    return s;
}

bool Slider::init() {
    // The slider owns its drag: a view around it must not take it over.
    setPropagateTouchEvents(false);
    setTouchEnabled(true);
    return true;
}

namespace {
// An existing sprite only gets a new texture and keeps its order and anchor; z and anchor matter
// on first creation. The returned pointer does not own the sprite.
Sprite* replacePicture(Node* parent, Sprite* old, const std::string& name, int z, Vec2 anchor) {
    if (old) {
        old->setTexture(name);
        return old;
    }
    auto s = Sprite::create(name);
    s->setAnchorPoint(anchor);
    return parent->add(std::move(s), z);
}
}  // namespace

void Slider::loadBarTexture(const std::string& track) {
    track_ = replacePicture(this, track_, track, -2, Vec2(0.5f, 0.5f));
    setContentSize(track_->getContentSize());
    layoutParts();
}

void Slider::loadProgressBarTexture(const std::string& progress) {
    // Anchored at its left end, so that scaling in layoutParts() grows it to the right.
    progress_ = replacePicture(this, progress_, progress, -1, Vec2(0, 0.5f));
    layoutParts();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled) {
    thumbNormal_ = normal;
    thumbPressed_ = pressed.empty() ? normal : pressed;
    thumbDisabled_ = disabled.empty() ? normal : disabled;
    thumb_ = replacePicture(this, thumb_, normal, 1, Vec2(0.5f, 0.5f));
    layoutParts();
}

void Slider::setPercent(int percent) {
    // Both the clamp and the division in layoutParts() rely on maxPercent_ being above zero.
    percent_ = std::clamp(percent, 0, maxPercent_);
    layoutParts();
}

void Slider::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    // Ends a drag in progress without an event: later moves and the release find pressed_ false
    // and return.
    pressed_ = false;
    layoutParts();
}

void Slider::layoutParts() {
    const Size box = getContentSize();
    const float ratio = float(percent_) / float(maxPercent_);
    if (track_) {
        track_->setPosition(Vec2(box.width / 2, box.height / 2));
    }
    if (progress_) {
        // The bar's picture is as long as the track; it is squeezed to the part done.
        Size pic = progress_->getContentSize();
        progress_->setPosition(Vec2(0, box.height / 2));
        // At 25 of 100 on a box 200 wide, a picture 100 wide gets scale 0.25 * 200 / 100 = 0.5 and
        // covers 50, where the thumb's centre also lies.
        progress_->setScaleX(pic.width > 0 ? ratio * box.width / pic.width : 0);
    }
    if (thumb_) {
        const std::string& name = !isEnabled() ? thumbDisabled_
                                  : pressed_   ? thumbPressed_
                                               : thumbNormal_;
        if (thumb_->getPictureName() != name) {
            thumb_->setTexture(name);
        }
        thumb_->setPosition(Vec2(ratio * box.width, box.height / 2));
    }
}

int Slider::percentAt(Vec2 world) const {
    const float width = getContentSize().width;
    if (width <= 0) {
        return 0;
    }
    float x = convertToNodeSpace(world).x;
    // At x = 52 on a width of 150 this is 34.67, rounded to 35. Fingers beyond the ends give 0 or
    // the maximum.
    return std::clamp(int(std::lround(x / width * float(maxPercent_))), 0, maxPercent_);
}

bool Slider::hitTest(Vec2 world) const {
    if (Widget::hitTest(world)) {
        return true;
    }
    // The thumb may stand out of the track; it is touchable where it is drawn.
    if (!thumb_ || !thumb_->worldBoundingBox().containsPoint(world)) {
        return false;
    }
    // The thumb's box ignores clipping, so a part scrolled out of a clipping ancestor has to be
    // refused here.
    for (const Node* p = getParent(); p; p = p->getParent()) {
        if (p->clipsChildren() && !p->clippingRect().containsPoint(world)) {
            return false;
        }
    }
    return true;
}

void Slider::emit(EventType type) {
    if (callback_) {
        auto cb = callback_;
        cb(this, type);
    }
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    (void)event;
    // Set before setPercent(), whose layout then shows the pressed picture. The value jumps to the
    // finger at once, and PercentChanged is sent even if it stays the same.
    pressed_ = true;
    setPercent(percentAt(touch->getLocation()));
    emit(EventType::SlideBallDown);
    emit(EventType::PercentChanged);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    (void)event;
    if (!pressed_) {
        return;
    }
    setPercent(percentAt(touch->getLocation()));
    emit(EventType::PercentChanged);
}

void Slider::onTouchEnded(Touch*, Event*) {
    release(EventType::SlideBallUp);
}

void Slider::onTouchCancelled(Touch*, Event*) {
    release(EventType::SlideBallCancel);
}

void Slider::release(EventType how) {
    if (!pressed_) {
        return;
    }
    // The state is settled before the listener runs. A cancelled touch keeps the last dragged
    // value.
    pressed_ = false;
    layoutParts();
    emit(how);
}

void Slider::inspect(NodeInfo& info) const {
    info.type = "Slider";
    info.picture = track_ ? track_->getPictureName() : std::string();
    info.hasPercent = true;
    // The raw value on the scale of maxPercent_, not converted to hundredths.
    info.percent = float(percent_);
}

}  // namespace stage
