#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/scene/node.h"

namespace stage {

// A text in a system font or a font file, with an optional text box.
class Label : public Node {
  public:
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text,
                                                       const std::string& font, float size,
                                                       Size dimensions = Size(),
                                                       TextHAlign h = TextHAlign::Left,
                                                       TextVAlign v = TextVAlign::Top);
    static std::shared_ptr<Label> createWithTTF(const std::string& text,
                                                const std::string& fontFile, float size,
                                                Size dimensions = Size(),
                                                TextHAlign h = TextHAlign::Left,
                                                TextVAlign v = TextVAlign::Top);
    Label() = default;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // New each time the text changes, and no two labels share one: a renderer
    // may key what it made of a long text by it.
    uint64_t textSerial() const { return textSerial_; }
    void setTextColor(Color3B c) { setColor(c); }
    void setSystemFontSize(float size);
    float getFontSize() const { return style_.fontSize; }
    // The font as the screen named it.
    const std::string& getFontName() const { return fontName_; }
    bool isFontFile() const { return fontFile_; }
    void setDimensions(float width, float height);
    Size getDimensions() const { return style_.dimensions; }
    void setAlignment(TextHAlign h, TextVAlign v);
    void setHorizontalAlignment(TextHAlign h);
    // The style with the font resolved: a full path for a font file (empty
    // when the file is missing), else the system font name.
    const TextStyle& resolvedStyle() const { return resolved_; }

    void inspect(NodeInfo& info) const override;

  private:
    static std::shared_ptr<Label> make(const std::string& text, const std::string& font, bool file,
                                       float size, Size dimensions, TextHAlign h, TextVAlign v);
    void relayout();

    std::string text_;
    uint64_t textSerial_ = 0;
    std::string fontName_;
    bool fontFile_ = false;
    TextStyle style_;
    TextStyle resolved_;
};

}  // namespace stage
