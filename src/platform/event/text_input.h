#pragma once

#include <string>

namespace stage {

// A widget that takes typed text (an edit box). At most one has the focus.
class TextInputClient {
  public:
    virtual ~TextInputClient() = default;
    // Takes the focus (opens the keyboard on a phone).
    virtual void attachWithIME() = 0;
    virtual void detachWithIME() = 0;
    virtual void insertText(const std::string& utf8) = 0;
    virtual void deleteBackward() = 0;
    // Text being composed by an input method, shown but not yet committed.
    virtual void setCompositionText(const std::string& utf8) { (void)utf8; }
};

// Which client has the focus.
class TextInput {
  public:
    TextInputClient* focused() const { return focused_; }
    void setFocused(TextInputClient* c) { focused_ = c; }
    void release(TextInputClient* c) {
        if (focused_ == c) {
            focused_ = nullptr;
        }
    }

  private:
    TextInputClient* focused_ = nullptr;
};

}  // namespace stage
