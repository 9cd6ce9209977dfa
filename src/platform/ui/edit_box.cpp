/*
 * Keeps committed text and an unfinished composition apart and shows both through one label, with
 * a placeholder and a caret as further labels over a stretched background. Setters and input calls
 * change the stored strings, then refresh brings labels, tint and caret into line. Set, typed and
 * composed text passes through clean first, so lengths are counted in code points. A click takes
 * the focus from whichever client holds it; an outside touch, a Return, disabling the box or
 * leaving the scene gives it up.
 */
#include "platform/ui/edit_box.h"

#include <cmath>

#include "platform/base/utf8.h"
#include "platform/platform.h"

namespace stage {

namespace {
constexpr float kPadding = 6;
constexpr Color3B kDisabledTint{160, 160, 160};

std::shared_ptr<Label> makeLabel(const std::string& text, const std::string& font, float size,
                                 Size box) {
    // A name with an extension is a font file; anything else a system font.
    bool file = font.find('.') != std::string::npos;
    return file ? Label::createWithTTF(text, font, size, box)
                : Label::createWithSystemFont(text, font, size, box);
}
}  // namespace

std::shared_ptr<EditBox> EditBox::create(Size size, const std::string& background) {
    auto box = std::make_shared<EditBox>();
    box->setContentSize(size);
    auto bg = Sprite::create(background);
    Size pic = bg->getContentSize();
    // The stretching centre is the middle third of the picture: for one of 90 by 60 it starts at
    // (30, 20) and measures 30 by 20, which keeps the corners undistorted.
    bg->setNineSlice(Rect(pic.width / 3, pic.height / 3, pic.width / 3, pic.height / 3), size);
    bg->setAnchorPoint(Vec2(0.5f, 0.5f));
    bg->setPosition(Vec2(size.width / 2, size.height / 2));
    box->background_ = box->add(std::move(bg), -1);
    // Needs the content size and background_ set above: positions come from the size, and the
    // refresh at its end tints the background.
    box->rebuildLabels();
    box->setTouchEnabled(true);
    return box;
}

EditBox::~EditBox() {
    // The platform may be gone before the box is. While it exists, the listener must be removed
    // here, because its callback holds this box's bare address.
    if (Platform::exists()) {
        Platform::get().textInput().release(this);
        if (outsideWatch_) {
            Platform::get().events().removeTouchListener(outsideWatch_.get());
        }
    }
}

// Builds new labels because the font kind and wrap width are fixed when makeLabel runs. The text
// label starts empty and refresh fills it from the stored strings.
void EditBox::rebuildLabels() {
    const Size box = getContentSize();
    const bool multi = mode_ == InputMode::Any;
    // Multi-line text wraps within the box; a single line runs on.
    const Size wrap = multi ? Size(std::max(0.f, box.width - 2 * kPadding), 0) : Size();
    // Multi-line text hangs from the top left corner and grows downwards; a single line is centred
    // on the height. In a box of 200 by 100 the points are (6, 94) and (6, 50), and the wrap width
    // is 188.
    const Vec2 anchor = multi ? Vec2(0, 1) : Vec2(0, 0.5f);
    const Vec2 at = multi ? Vec2(kPadding, box.height - kPadding) : Vec2(kPadding, box.height / 2);
    for (Label** l : {&label_, &placeholderLabel_, &caret_}) {
        if (*l) {
            removeChild(*l);
            *l = nullptr;
        }
    }
    label_ = add(makeLabel("", font_, fontSize_, wrap), 1);
    label_->setAnchorPoint(anchor);
    label_->setPosition(at);
    label_->setColor(fontColor_);
    const std::string& phFont = placeholderFont_.empty() ? font_ : placeholderFont_;
    placeholderLabel_ = add(makeLabel(placeholder_, phFont, placeholderFontSize_, wrap), 1);
    placeholderLabel_->setAnchorPoint(anchor);
    placeholderLabel_->setPosition(at);
    placeholderLabel_->setColor(placeholderColor_);
    caret_ = add(makeLabel("|", font_, fontSize_, Size()), 2);
    caret_->setColor(fontColor_);
    refresh();
}

void EditBox::refresh() {
    if (!label_) {
        return;
    }
    std::string shown = text_ + composition_;
    label_->setString(shown);
    label_->setVisible(!shown.empty());
    placeholderLabel_->setString(placeholder_);
    placeholderLabel_->setVisible(shown.empty());
    const Color3B tint = isEnabled() ? Color3B::white() : kDisabledTint;
    background_->setColor(tint);
    // fontColor_ itself is left alone while the box is disabled, so enabling it brings the colour
    // back.
    label_->setColor(isEnabled() ? fontColor_ : kDisabledTint);
    placeCaret();
}

// Reads the label's measured size, so the label must already hold the shown text; refresh calls
// this last for that reason.
void EditBox::placeCaret() {
    const bool multi = mode_ == InputMode::Any;
    const std::string shown = text_ + composition_;
    caret_->setVisible(caretVisible_);
    if (!multi) {
        caret_->setAnchorPoint(Vec2(0, 0.5f));
        float w = shown.empty() ? 0 : label_->getContentSize().width;
        caret_->setPosition(Vec2(label_->getPositionX() + w, label_->getPositionY()));
        return;
    }
    // After the last line: its width without wrapping, folded into the wrap width.
    size_t nl = shown.rfind('\n');
    std::string last = nl == std::string::npos ? shown : shown.substr(nl + 1);
    TextStyle style = label_->resolvedStyle();
    style.dimensions = Size();
    float lastWidth = last.empty() || !Platform::exists()
                          ? 0
                          : Platform::get().backend().measureText(style, last).width;
    float wrap = label_->getDimensions().width;
    // With a wrap width of 188, a last line of 250 puts the caret at 62. A width of exactly 188 is
    // not folded, which leaves the caret at the line's end instead of its start.
    if (wrap > 0 && lastWidth > wrap) {
        lastWidth = std::fmod(lastWidth, wrap);
    }
    // The multi-line anchor is the label's top, so its height leads down to the last line's
    // bottom. Empty text counts as one line of 1.25 font sizes, 25 for size 20.
    float bottom = label_->getPositionY() -
                   (shown.empty() ? fontSize_ * 1.25f : label_->getContentSize().height);
    caret_->setAnchorPoint(Vec2(0, 0));
    caret_->setPosition(Vec2(label_->getPositionX() + lastWidth, bottom));
}

void EditBox::setText(const std::string& text) {
    std::u32string cps = clean(text);
    if (mode_ == InputMode::SingleLine) {
        // Newlines are removed and the parts joined, so "ab\ncd" becomes "abcd"; insertText
        // instead stops at the newline and ends editing.
        std::erase(cps, U'\n');
    }
    if (maxLength_ > 0 && cps.size() > size_t(maxLength_)) {
        cps.resize(size_t(maxLength_));
    }
    text_ = utf8::encode(cps);
    composition_.clear();
    refresh();
}

void EditBox::setFont(const std::string& font, float size) {
    font_ = font;
    fontSize_ = size;
    rebuildLabels();
}

void EditBox::setFontSize(float size) {
    fontSize_ = size;
    label_->setSystemFontSize(size);
    caret_->setSystemFontSize(size);
    refresh();
}

void EditBox::setFontColor(Color3B color) {
    fontColor_ = color;
    // The caret is coloured here because refresh colours the text label but not the caret.
    caret_->setColor(color);
    refresh();
}

void EditBox::setPlaceHolder(const std::string& text) {
    placeholder_ = text;
    refresh();
}

void EditBox::setPlaceholderFontColor(Color3B color) {
    placeholderColor_ = color;
    placeholderLabel_->setColor(color);
}

void EditBox::setPlaceholderFontSize(float size) {
    placeholderFontSize_ = size;
    placeholderLabel_->setSystemFontSize(size);
}

void EditBox::setMaxLength(int characters) {
    maxLength_ = characters;
    // Setting the text again trims it to the new limit; it also discards a composition in
    // progress.
    setText(text_);
}

void EditBox::setInputMode(InputMode mode) {
    mode_ = mode;
    // The wrap width and anchor depend on the mode, so the labels are rebuilt first; setText then
    // strips newlines that a single line may not hold.
    rebuildLabels();
    setText(text_);
}

bool EditBox::hasFocus() const {
    // The shared TextInput holds the focus, and the box keeps no flag of its own that could
    // disagree with it.
    return Platform::exists() && Platform::get().textInput().focused() == this;
}

// Line ends become single newlines: "a\r\nb\rc" gives "a\nb\nc". Tabs count as control characters
// and are dropped, and so is U+FFFD even when it was typed as such.
std::u32string EditBox::clean(const std::string& utf8) const {
    std::u32string out;
    const std::u32string in = utf8::decode(utf8);
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char32_t c = in[i];
        if (c == U'\r') {
            if (i + 1 < in.size() && in[i + 1] == U'\n') {
                continue;  // the newline that follows stands for both
            }
            c = U'\n';
        }
        bool control = (c < 0x20 && c != U'\n') || (c >= 0x7F && c < 0xA0);
        bool malformed = c == 0xFFFD || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF;
        if (!control && !malformed) {
            out.push_back(c);
        }
    }
    return out;
}

void EditBox::attachWithIME() {
    if (!isEnabled() || !Platform::exists() || hasFocus()) {
        return;
    }
    TextInput& input = Platform::get().textInput();
    // The former client is detached before the focus moves, so an edit box there reports its end
    // before this one reports its beginning.
    if (TextInputClient* other = input.focused()) {
        other->detachWithIME();
    }
    input.setFocused(this);
    caretVisible_ = true;
    blinkTime_ = 0;
    scheduleEveryFrame("stage.caret", [this](float dt) {
        blinkTime_ += dt;
        // One cycle lasts two half periods: at 1.2 seconds the remainder is 0.2, below 0.5, so the
        // caret is on.
        bool on = std::fmod(blinkTime_, 2 * kBlinkHalfPeriod) < kBlinkHalfPeriod;
        if (on != caretVisible_) {
            caretVisible_ = on;
            caret_->setVisible(on);
        }
    });
    watchOutsideTouches(true);
    refresh();
    if (delegate_) {
        delegate_->editBoxEditingDidBegin(this);
    }
}

void EditBox::detachWithIME() {
    endEditing(false);
}

void EditBox::endEditing(bool byReturn) {
    if (!hasFocus()) {
        return;
    }
    // The focus goes before the delegate hears of it, so hasFocus is false in both callbacks and a
    // nested detachWithIME returns at once.
    dropFocus();
    if (delegate_) {
        delegate_->editBoxEditingDidEnd(this);
        if (byReturn) {
            delegate_->editBoxReturn(this);
        }
    }
}

void EditBox::watchOutsideTouches(bool on) {
    if (!Platform::exists()) {
        return;
    }
    EventDispatcher& events = Platform::get().events();
    // Any earlier listener is removed first, so repeated calls leave at most one.
    if (outsideWatch_) {
        events.removeTouchListener(outsideWatch_.get());
        outsideWatch_.reset();
    }
    if (!on) {
        return;
    }
    // Sees every touch that reaches this box's level and claims none.
    TouchListener l;
    l.onTouchBegan = [this](Touch* t, Event*) {
        if (!hitTest(t->getLocation()) || !isEffectivelyVisible()) {
            // The delegate may let go of the box when editing ends; this reference holds it until
            // the callback is through.
            auto keep = weak_from_this().lock();
            detachWithIME();
        }
        return false;
    };
    outsideWatch_ = events.addTouchListener(std::move(l), this);
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEnabled()) {
        return;
    }
    std::u32string add = clean(utf8);
    bool returned = false;
    if (mode_ == InputMode::SingleLine) {
        size_t nl = add.find(U'\n');
        if (nl != std::u32string::npos) {
            add.resize(nl);
            returned = true;
        }
    }
    if (maxLength_ > 0) {
        size_t have = utf8::length(text_);
        // With a limit of 5 and 3 characters present, 2 more fit. The comparison comes first
        // because the unsigned subtraction would wrap round if the text were over the limit.
        size_t room = have >= size_t(maxLength_) ? 0 : size_t(maxLength_) - have;
        if (add.size() > room) {
            add.resize(room);
        }
    }
    // Arriving text replaces the composition, even when nothing of it fits; in that case the box
    // is redrawn but no change is reported.
    composition_.clear();
    if (!add.empty()) {
        text_ += utf8::encode(add);
        blinkTime_ = 0;
        caretVisible_ = hasFocus();
        refresh();
        if (delegate_) {
            delegate_->editBoxTextChanged(this, text_);
        }
    } else {
        refresh();
    }
    // Handled last, so that the delegate hears of the changed text before the end of editing.
    if (returned) {
        endEditing(true);
    }
}

void EditBox::deleteBackward() {
    if (!isEnabled() || text_.empty()) {
        return;
    }
    utf8::popBack(text_);
    blinkTime_ = 0;
    caretVisible_ = hasFocus();
    refresh();
    if (delegate_) {
        delegate_->editBoxTextChanged(this, text_);
    }
}

void EditBox::setCompositionText(const std::string& utf8) {
    if (!isEnabled()) {
        return;
    }
    std::u32string cps = clean(utf8);
    // A composition stays on one line in both modes. It is not counted against maxLength_ and is
    // not reported to the delegate.
    std::erase(cps, U'\n');
    composition_ = utf8::encode(cps);
    refresh();
}

void EditBox::setEnabled(bool enabled) {
    if (!enabled) {
        // Editing ends first; the refresh below must follow the base call, since it reads
        // isEnabled for the tint.
        endEditing(false);
    }
    Widget::setEnabled(enabled);
    refresh();
}

void EditBox::onExit() {
    // Leaving the scene drops the focus quietly: the screen is going away.
    if (hasFocus()) {
        dropFocus();
    }
    Widget::onExit();
}

void EditBox::dropFocus() {
    // Callers check hasFocus first, which also establishes that the platform exists. An unfinished
    // composition is discarded, not committed.
    Platform::get().textInput().release(this);
    unschedule("stage.caret");
    watchOutsideTouches(false);
    caretVisible_ = false;
    composition_.clear();
    refresh();
}

void EditBox::onTouchEnded(Touch* touch, Event* event) {
    // Worked out before the base handler runs, as that may end the highlight.
    const bool click = isHighlighted() && isEnabled() && hitTest(touch->getLocation());
    Widget::onTouchEnded(touch, event);
    if (click) {
        attachWithIME();
    }
}

void EditBox::inspect(NodeInfo& info) const {
    info.type = "EditBox";
    info.picture = background_ ? background_->getPictureName() : std::string();
    info.hasText = true;
    info.text = text_;
    info.fontSize = fontSize_;
    info.font = font_;
    info.hasEnabled = true;
    info.enabled = isEnabled();
    info.hasPlaceholder = true;
    info.placeholder = placeholder_;
}

}  // namespace stage
