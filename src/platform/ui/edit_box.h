#pragma once

#include <memory>
#include <string>

#include "platform/event/text_input.h"
#include "platform/scene/label.h"
#include "platform/scene/sprite.h"
#include "platform/ui/widget.h"

namespace stage {

class EditBox;

// What an edit box tells its owner.
class EditBoxDelegate {
  public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) = 0;
};

// A text box on a nine-slice background. Touching it takes the focus (and
// opens the keyboard on a phone); typed text arrives through TextInput.
// The maximum length counts characters, not bytes. Control characters and
// malformed UTF-8 are dropped; a single-line box ends editing at a newline.
// Delegate order: editBoxEditingDidBegin on focus, editBoxTextChanged after
// each change by the user (not after setText), editBoxEditingDidEnd when the
// focus goes, then editBoxReturn if a Return ended single-line editing.
class EditBox : public Widget, public TextInputClient {
  public:
    enum class InputMode { SingleLine, Any };  // Any: free input over several lines

    static std::shared_ptr<EditBox> create(Size size, const std::string& background);
    ~EditBox() override;

    void setText(const std::string& text);
    const std::string& getText() const { return text_; }
    void setFont(const std::string& font, float size);
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontColor(Color3B color);
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setPlaceholderFontColor(Color3B color);
    void setPlaceholderFontSize(float size);
    // <= 0: no limit.
    void setMaxLength(int characters);
    int getMaxLength() const { return maxLength_; }
    void setInputMode(InputMode mode);
    InputMode getInputMode() const { return mode_; }
    void setDelegate(EditBoxDelegate* delegate) { delegate_ = delegate; }

    bool hasFocus() const;
    // Blinking caret shown while focused.
    bool isCaretVisible() const { return caretVisible_; }
    Label* textLabel() const { return label_; }
    Label* placeholderLabel() const { return placeholderLabel_; }
    Label* caret() const { return caret_; }
    // Seconds the caret stays on, then off.
    static constexpr float kBlinkHalfPeriod = 0.5f;

    // TextInputClient
    void attachWithIME() override;
    void detachWithIME() override;
    void insertText(const std::string& utf8) override;
    void deleteBackward() override;
    void setCompositionText(const std::string& utf8) override;

    void setEnabled(bool enabled) override;
    void onExit() override;
    void inspect(NodeInfo& info) const override;

  protected:
    void onTouchEnded(Touch* touch, Event* event) override;

  private:
    void refresh();
    void rebuildLabels();
    void placeCaret();
    void endEditing(bool byReturn);
    // Gives up the text input, the caret and the outside-touch watch; tells no one.
    void dropFocus();
    void watchOutsideTouches(bool on);
    // Printable code points of `utf8` (newlines kept), malformed bytes dropped.
    std::u32string clean(const std::string& utf8) const;

    std::string text_, placeholder_, composition_;
    std::string font_ = "Arial";
    float fontSize_ = 20;
    float placeholderFontSize_ = 20;
    std::string placeholderFont_;  // empty: the text font
    Color3B fontColor_ = Color3B::white();
    Color3B placeholderColor_{128, 128, 128};
    int maxLength_ = 0;
    InputMode mode_ = InputMode::SingleLine;
    EditBoxDelegate* delegate_ = nullptr;
    Sprite* background_ = nullptr;
    Label* label_ = nullptr;
    Label* placeholderLabel_ = nullptr;
    Label* caret_ = nullptr;
    bool caretVisible_ = false;
    float blinkTime_ = 0;
    std::shared_ptr<TouchListener> outsideWatch_;
};

}  // namespace stage
