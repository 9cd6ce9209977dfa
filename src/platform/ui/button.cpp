/*
 * Draws a button as a picture child with an optional title above it, both centred and zoomed
 * together. Setters and press changes store their state and then call showPicture(), which works
 * out picture, tint, position and zoom afresh from the current state. Loading textures creates the
 * picture child on first use, and switching nine-slice scaling off discards and rebuilds it.
 */
#include "platform/ui/button.h"

#include "platform/media/texture.h"
#include "platform/media/texture_cache.h"
#include "platform/platform.h"

namespace stage {

namespace {
constexpr Color3B kDisabledTint{128, 128, 128};
}

std::shared_ptr<Button> Button::create(const std::string& normal, const std::string& pressed,
                                       const std::string& disabled) {
    auto b = std::make_shared<Button>();
    b->loadTextures(normal, pressed, disabled);
    b->setTouchEnabled(true);
    return b;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed,
                          const std::string& disabled) {
    normal_ = normal;
    pressed_ = pressed;
    disabled_ = disabled;
    if (!picture_) {
        // The anchor in the middle makes the press zoom grow evenly around the button's centre.
        auto s = Sprite::create();
        s->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture_ = add(std::move(s), -1);
    }
    picture_->setTexture(normal_);
    // Decoded now, off the main thread, so the first touch does not wait for it.
    if (!pressed_.empty() && Platform::exists()) {
        Platform::get().textures().addImageAsync(pressed_, nullptr);
    }
    // A plain button takes the size of its picture; a nine-slice one keeps the size it was given.
    if (!scale9_) {
        setContentSize(picture_->getContentSize());
    }
    showPicture();
}

void Button::setScale9Enabled(bool enabled) {
    if (enabled == scale9_) {
        return;
    }
    scale9_ = enabled;
    if (enabled) {
        // The middle third stretches; the corners keep their size.
        Size pic = picture_->getTexture() ? picture_->getTexture()->size() : Size();
        // A 90 x 60 picture gives a stretching middle of 30 x 20 starting at (30, 20).
        Rect caps(pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3);
        picture_->setNineSlice(caps, getContentSize());
    } else {
        // A fresh sprite replaces the sliced one. scale9_ is already false here, so loadTextures()
        // also sets the button back to the picture's own size, dropping any size set before.
        removeChild(picture_);
        picture_ = nullptr;
        loadTextures(normal_, pressed_, disabled_);
    }
    showPicture();
}

// Without nine-slice scaling just the button's box changes: the picture is centred in it, not
// stretched.
void Button::setButtonSize(Size size) {
    setContentSize(size);
    if (scale9_) {
        picture_->setPreferredSize(size);
    }
    showPicture();
}

void Button::setTitleText(const std::string& text) {
    if (!title_) {
        title_ = add(Label::createWithSystemFont(text, "Arial", 20), 1);
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
    } else {
        title_->setString(text);
    }
    showPicture();
}

std::string Button::getTitleText() const {
    return title_ ? title_->getString() : std::string();
}

void Button::setTitleFontSize(float size) {
    // The size is kept by the label, so an empty title is created to hold it until a text is set.
    if (!title_) {
        setTitleText("");
    }
    title_->setSystemFontSize(size);
}

void Button::setEnabled(bool enabled) {
    Widget::setEnabled(enabled);
    showPicture();
}

void Button::onPressStateChanged() {
    showPicture();
}

void Button::showPicture() {
    // State may change before any textures were loaded; there is nothing to show yet.
    if (!picture_) {
        return;
    }
    const bool pressed = isHighlighted() && isEnabled();
    // Disabled goes before pressed, and a state without its own picture falls back to the normal
    // one. Disabled with no disabled picture therefore shows the normal picture, tinted below.
    const std::string& name = !isEnabled() && !disabled_.empty() ? disabled_
                              : pressed && !pressed_.empty()     ? pressed_
                                                                 : normal_;
    if (picture_->getPictureName() != name) {
        picture_->setTexture(name);
    }
    // Without a disabled picture a disabled button is shown greyed.
    picture_->setColor(!isEnabled() && disabled_.empty() ? kDisabledTint : Color3B::white());
    const Size box = getContentSize();
    const Vec2 centre(box.width / 2, box.height / 2);
    // A press without its own picture, or with the pressed action on, zooms slightly.
    float zoom = pressed && (pressedAction_ || pressed_.empty()) ? 1 + zoomScale_ : 1;
    picture_->setPosition(centre);
    picture_->setScale(zoom);
    if (title_) {
        title_->setPosition(centre);
        title_->setScale(zoom);
    }
}

// Reports the normal picture even while another is shown, so the description does not change with
// a press. An empty title counts as no text.
void Button::inspect(NodeInfo& info) const {
    info.type = "Button";
    info.picture = normal_;
    if (title_ && !title_->getString().empty()) {
        info.hasText = true;
        info.text = title_->getString();
        info.fontSize = title_->getFontSize();
        info.font = title_->getFontName();
    }
    info.hasEnabled = true;
    info.enabled = isEnabled();
}

}  // namespace stage
