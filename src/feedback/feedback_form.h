#pragma once

#include <string>

#include "app/screen.h"
#include "platform/system/http_request.h"
#include "platform/ui/button.h"
#include "platform/ui/edit_box.h"

// What tells the feedback, account-update and account-deletion forms apart.
struct FeedbackFormRules {
    const char* screenName;
    const char* background;
    const char* title;
    float titleY;
    bool showsIdLine;
    // Explanation label; none when the key is null.
    const char* explanationKey;
    float explanationFontSize;
    float explanationY;
    stage::Size explanationBox;
    // Input box; none when `hasInputBox` is false.
    bool hasInputBox;
    float boxY;
    float boxScale;
    bool boxStartsWithLastComment;
    const char* confirmPicture;
    const char* leavePicture;
    float buttonsY;
    // The line that says a post is under way or failed, clear of the box and the buttons.
    float statusY;
    bool confirmEnabledAtStart;
    const char* dialogPicture;
    bool effectOnlyWhileSoundOpen;
    // The request: its path on the feedback server, and whether it carries
    // the typed text (stored under "user_comment") or clears that setting.
    const char* path;
    bool sendsComment;
};

// The one implementation of the three forms: editing until the confirm button
// sends the request once; the confirmation dialog once the server accepted
// it, or, when the post failed, editing again with what was typed and a line
// that says so.
class FeedbackForm : public Screen, public stage::EditBoxDelegate {
  public:
    enum Tag { kConfirmTag = 1, kLeaveTag = 2, kDialogBackTag = 3 };
    static constexpr int kMaxCharacters = 500;

    const char* screenName() const override { return rules_.screenName; }
    bool init() override;
    void keyback() override;

    void initDialog();
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);
    void commitRequest();
    // Reached only while the screen lives (the request holds a weak handle).
    void onHttpRequestCompleted(stage::HttpClient* client, stage::HttpResponse* response);

    void editBoxEditingDidBegin(stage::EditBox* box) override;
    void editBoxTextChanged(stage::EditBox* box, const std::string& text) override;
    void editBoxReturn(stage::EditBox* box) override;

  protected:
    explicit FeedbackForm(const FeedbackFormRules& rules) : rules_(rules) {}

  private:
    void addInputBox();
    void addStatusLine();
    stage::Button* addButton(const char* picture, float xPercent, int tag);
    void showStatus(const std::string& message, stage::Color3B color);
    std::string failureMessage(const stage::HttpResponse& response) const;
    // Where the forms post now (the stored setting read each time).
    std::string serverBase() const;
    void playEffect();
    void openMenu();

    const FeedbackFormRules& rules_;
    char idLine_[256] = {};
    stage::EditBox* box_ = nullptr;
    stage::Button* confirm_ = nullptr;
    stage::Node* dialog_ = nullptr;
    stage::Label* status_ = nullptr;
    // A post is on its way: confirming again is not possible until it ends.
    bool sending_ = false;
    std::string userId_;
};
