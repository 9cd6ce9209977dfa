/*
 * Holds a text with its style and keeps the content size in step with them. Creation and every
 * effective change end in one layout pass, which resolves the font, measures the text if needed
 * and marks the drawing as changed. The style keeps the font as it was given, while a resolved
 * copy carries the file path.
 */
#include "platform/scene/label.h"

#include <atomic>

#include "platform/platform.h"
#include "platform/system/file_utils.h"

namespace stage {

namespace {
uint64_t nextTextSerial() {
    static std::atomic<uint64_t> last{0};
    // The counter is shared by all labels and is atomic, so no two texts get the same number. The
    // first is 1, which leaves 0 unused.
    return ++last;
}
}  // namespace

std::shared_ptr<Label> Label::make(const std::string& text, const std::string& font, bool file,
                                   float size, Size dimensions, TextHAlign h, TextVAlign v) {
    auto l = std::make_shared<Label>();
    l->fontName_ = font;
    l->fontFile_ = file;
    l->style_ = TextStyle{font, size, dimensions, h, v};
    l->text_ = text;
    l->textSerial_ = nextTextSerial();
    l->relayout();
    return l;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& font,
                                                   float size, Size dimensions, TextHAlign h,
                                                   TextVAlign v) {
    return make(text, font, false, size, dimensions, h, v);
}

std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile,
                                            float size, Size dimensions, TextHAlign h,
                                            TextVAlign v) {
    return make(text, fontFile, true, size, dimensions, h, v);
}

void Label::setString(const std::string& text) {
    // An equal text is skipped only if the label has a width. A label laid out without a platform
    // may have none, so setting the same text again gives it another try.
    if (text == text_ && getContentSize().width > 0) {
        return;
    }
    text_ = text;
    textSerial_ = nextTextSerial();
    relayout();
}

void Label::setSystemFontSize(float size) {
    if (size == style_.fontSize && getContentSize().width > 0) {
        return;
    }
    style_.fontSize = size;
    // The text serial stays as it is: it follows the text, not the style.
    relayout();
}

void Label::setDimensions(float width, float height) {
    if (Size(width, height) == style_.dimensions && getContentSize().width > 0) {
        return;
    }
    style_.dimensions = Size(width, height);
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    if (h == style_.hAlign && v == style_.vAlign && getContentSize().width > 0) {
        return;
    }
    style_.hAlign = h;
    style_.vAlign = v;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlign h) {
    // Goes through the full setter to share its check for unchanged values.
    setAlignment(h, style_.vAlign);
}
void Label::relayout() {
    // The text or its style changed, whether or not the box did.
    markDrawingChanged();
    // Copied afresh on each pass, so the font path is always looked up from the original name.
    resolved_ = style_;
    if (fontFile_ && Platform::exists()) {
        resolved_.font = Platform::get().files().fullPathForFilename(fontName_);
    }
    Size box = style_.dimensions;
    Size measured;
    // A box of fixed size is the label's size whatever the text measures.
    if (Platform::exists() && (box.width <= 0 || box.height <= 0)) {
        // Skipped when both sides are fixed, as the result would be overwritten anyway.
        measured = Platform::get().backend().measureText(resolved_, text_);
    }
    // Each side is fixed on its own: a box of 200 by 0 around text measured at 150 by 40 gives 200
    // by 40.
    if (box.width > 0) {
        measured.width = box.width;
    }
    if (box.height > 0) {
        measured.height = box.height;
    }
    setContentSize(measured);
}

void Label::inspect(NodeInfo& info) const {
    info.type = "Label";
    info.hasText = true;
    info.text = text_;
    info.fontSize = style_.fontSize;
    // Reports the font as the caller named it, not the resolved path.
    info.font = fontName_;
}

}  // namespace stage
