/*
 * Builds a form screen from its rules, posts the user's request and shows the outcome. init lays
 * out the parts; a press on confirm goes through onButtonClicked to commitRequest, and the answer
 * comes back to onHttpRequestCompleted. Two facts steer the buttons: sending_ is true while a
 * request is out, and a visible dialog_ means the server has accepted it. A failure brings the
 * form back to where the user can try again.
 */
#include "feedback/feedback_form.h"

#include "app/game_util.h"
#include "app/navigator.h"
#include "data/text_helpers.h"
#include "feedback/comment_sence.h"
#include "feedback/feedback_server.h"
#include "feedback/post_result.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/system/http_client.h"
#include "platform/system/http_form.h"
#include "platform/system/settings_store.h"

using namespace stage;

namespace {
constexpr Color3B kPlaceholderGrey{128, 128, 128};
constexpr Color3B kSendingGrey{70, 70, 70};
constexpr Color3B kFailureRed{170, 20, 20};
constexpr float kButtonScale = 0.75f;
// The buttons are added at 0, so the dialog lies above them.
constexpr int kDialogZ = 10;
}  // namespace

bool FeedbackForm::init() {
    if (!Screen::init()) {
        return false;
    }
    auto& platform = Platform::get();
    GameUtil::stopBackgroundMusic();
    // Read once here and used for both the id line and the request. A missing id gives an empty
    // string, and the line then shows just "ID:".
    userId_ = platform.settings().getStringForKey("user_id", "");

    addBackground(rules_.background);
    if (rules_.showsIdLine) {
        formatInto(idLine_, "%s%s", "ID:", userId_.c_str());
        Label* id = addLabel(idLine_, "Arial", 36, 1, 3, 0.5f);
        id->setAnchorPoint(Vec2(0, 0.5f));
        id->setColor(Color3B::black());
    }
    addSprite(rules_.title, 50, rules_.titleY, 0.5f);
    if (rules_.explanationKey) {
        auto label = Label::createWithSystemFont(text(rules_.explanationKey), "Arial",
                                                 rules_.explanationFontSize, rules_.explanationBox,
                                                 TextHAlign::Left, TextVAlign::Top);
        label->setPosition(at(50, rules_.explanationY));
        applyScale(label.get(), 0.5f);
        label->setColor(Color3B::black());
        add(std::move(label));
    }
    if (rules_.hasInputBox) {
        addInputBox();
    }
    // Confirm and leave share one height, at 30 and 70 percent of the width.
    confirm_ = addButton(rules_.confirmPicture, 30, kConfirmTag);
    confirm_->setEnabled(rules_.confirmEnabledAtStart);
    addButton(rules_.leavePicture, 70, kLeaveTag);
    addStatusLine();

    initDialog();
    registerListeners();
    schedulePeriodic(2.0f);
    return true;
}

void FeedbackForm::addInputBox() {
    auto box = EditBox::create(Size(528, 228), "comment_editbox_bg.png");
    box->setPosition(at(50, rules_.boxY));
    applyScale(box.get(), rules_.boxScale);
    box->setFont("Marker Felt", 30);
    box->setFontColor(Color3B::black());
    box->setPlaceHolder(text("please_input"));
    box->setPlaceholderFontColor(kPlaceholderGrey);
    box->setPlaceholderFontSize(30);
    box->setMaxLength(kMaxCharacters);
    box->setInputMode(EditBox::InputMode::Any);
    if (rules_.boxStartsWithLastComment) {
        box->setText(Platform::get().settings().getStringForKey("user_comment", ""));
    }
    // After the start text: only the user's changes move the confirm button.
    box->setDelegate(this);
    // add takes over the box, so box_ is the way to reach it from here on. Forms without a box are
    // recognised by testing box_.
    box_ = add(std::move(box));
}

void FeedbackForm::addStatusLine() {
    auto label = Label::createWithSystemFont("", "Arial", 30, Size(820, 0), TextHAlign::Center,
                                             TextVAlign::Top);
    label->setPosition(at(50, rules_.statusY));
    applyScale(label.get(), 0.5f);
    label->setVisible(false);
    status_ = add(std::move(label));
}

// One label serves both the sending notice and the failures, so each message replaces the one
// before.
void FeedbackForm::showStatus(const std::string& message, Color3B color) {
    status_->setString(message);
    status_->setColor(color);
    status_->setVisible(true);
}

Button* FeedbackForm::addButton(const char* picture, float xPercent, int tag) {
    auto button = Button::create(picture);
    button->setPosition(at(xPercent, rules_.buttonsY));
    applyScale(button.get(), kButtonScale);
    // Every button reports to the same handler and is told apart by its tag. The listener holds a
    // plain `this`, so a button must not outlive the form.
    button->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    return add(std::move(button), 0, tag);
}

void FeedbackForm::initDialog() {
    auto panel = Node::create();
    // The panel is as large as the design, so its children are placed in design units rather than
    // with at().
    panel->setContentSize(Size(kDesignWidth, kDesignHeight));
    panel->setAnchorPoint(Vec2(0.5f, 0.5f));
    panel->setPosition(at(50, 50));
    applyScale(panel.get(), 1);
    Vec2 centre(kDesignWidth / 2, kDesignHeight / 2);

    auto shade = Sprite::create("resultbg.png");
    shade->setPosition(centre);
    Node* shadeNode = panel->addChild(std::move(shade));

    auto picture = Sprite::create(rules_.dialogPicture);
    picture->setPosition(centre);
    picture->setScale(0.9f);
    panel->addChild(std::move(picture));

    auto back = Button::create("comment_btn_back.png");
    back->setPosition(Vec2(kDesignWidth * 0.5f, kDesignHeight * 0.4f));
    back->setScale(0.9f);
    back->addTouchEventListener(
        [this](Widget* sender, Widget::TouchEventType type) { onButtonClicked(sender, type); });
    panel->addChild(std::move(back), 0, kDialogBackTag);

    // Built in advance but hidden, because onButtonClicked asks for its visibility on every press.
    panel->setVisible(false);
    dialog_ = add(std::move(panel), kDialogZ);
    coverWindow(shadeNode);
}

void FeedbackForm::onButtonClicked(Widget* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) {
        return;
    }
    // Once the dialog shows, confirm and leave beneath it do nothing and its own back button takes
    // over; before that, the back button is the one ignored.
    bool sent = dialog_->isVisible();
    switch (sender->getTag()) {
        case kConfirmTag:
            // sending_ keeps a second press from posting the same form twice.
            if (!sent && !sending_) {
                playEffect();
                if (!feedbackServerSet(serverBase())) {
                    // Nowhere to send it: nothing leaves, the text stays for later.
                    showStatus(text("form_no_server"), kFailureRed);
                    break;
                }
                commitRequest();
                confirm_->setEnabled(false);
                if (box_) {
                    box_->setEnabled(false);
                }
                showStatus(text("form_sending"), kSendingGrey);
            }
            break;
        case kLeaveTag:
            // Leaving is allowed while a request is out; the answer then finds the form gone or
            // still fading.
            if (!sent) {
                playEffect();
                openMenu();
            }
            break;
        case kDialogBackTag:
            if (sent) {
                playEffect();
                openMenu();
            }
            break;
        default:
            break;
    }
}

void FeedbackForm::commitRequest() {
    // The deletion request clears what the other two store.
    std::string comment = rules_.sendsComment && box_ ? box_->getText() : std::string();
    // Stored before the answer is known, so a text the server refuses can still be the start text
    // of the update form.
    Platform::get().settings().setStringForKey("user_comment", comment);

    auto request = HttpRequest::create();
    request->setRequestType(HttpRequest::Type::Post);
    request->setUrl(serverBase() + rules_.path);
    // The screen may be gone when the answer comes.
    request->setResponseCallback(
        [self = weak_from_this()](HttpClient* client, HttpResponse* response) {
            if (auto node = self.lock()) {
                static_cast<FeedbackForm*>(node.get())->onHttpRequestCompleted(client, response);
            }
        });

    // The body reads packge=...&comment=...&userid=..., without the comment part for a deletion.
    // The spelling "packge" is part of what goes to the server, so renaming it changes the
    // request.
    std::string body = "packge=" + formEncode(CommentSence::packge);
    if (rules_.sendsComment) {
        body += "&comment=" + formEncode(comment);
    }
    body += "&userid=" + formEncode(userId_);
    request->setRequestData(body.data(), body.size());
    // Set before send: if the answer came during that call, setting it afterwards would leave the
    // form marked as sending.
    sending_ = true;
    Platform::get().http().send(std::move(request));
}

void FeedbackForm::onHttpRequestCompleted(HttpClient*, HttpResponse* response) {
    sending_ = false;
    if (postResultOf(*response) == PostResult::Accepted) {
        // Confirm and the box stay disabled here, since nothing more is to be sent from this
        // screen.
        status_->setVisible(false);
        dialog_->setVisible(true);
        return;
    }
    // The server did not take it: the text stays for another try.
    showStatus(failureMessage(*response), kFailureRed);
    if (box_) {
        box_->setEnabled(true);
    }
    confirm_->setEnabled(true);
}

std::string FeedbackForm::failureMessage(const HttpResponse& response) const {
    std::string reason;
    switch (postResultOf(response)) {
        case PostResult::NoAnswer:
            reason = text("form_failed_no_answer");
            break;
        case PostResult::Unusable:
            reason = text("form_failed_unusable");
            break;
        case PostResult::Declined:
            reason = text("form_failed_declined");
            // With status 503, "{status}" in the text becomes 503.
            string_replace(reason, "{status}", std::to_string(response.status));
            break;
        default:
            reason = text("form_failed_no_connection");
            break;
    }
    // The second line tells how to retry, in words that depend on whether the form has a text box.
    return reason + "\n" + text(box_ ? "form_retry_text" : "form_retry");
}

std::string FeedbackForm::serverBase() const {
    // Read from the settings on each call, so a changed server counts from the next press.
    return feedbackServerBase(Platform::get().settings().getStringForKey(kFeedbackServerKey, ""));
}

// Unlike the leave button, this works in every state, with the dialog showing too.
void FeedbackForm::keyback() {
    playEffect();
    openMenu();
}

void FeedbackForm::editBoxEditingDidBegin(EditBox* box) {
    box->setFontSize(30);
}

void FeedbackForm::editBoxTextChanged(EditBox*, const std::string& text) {
    // Deleting all the text disables confirm again; blanks count as text.
    confirm_->setEnabled(!text.empty());
}

void FeedbackForm::editBoxReturn(EditBox*) {}

void FeedbackForm::playEffect() {
    if (rules_.effectOnlyWhileSoundOpen) {
        GameUtil::playButtonEffectIfSoundOpen();
    } else {
        GameUtil::playButtonEffect();
    }
}

void FeedbackForm::openMenu() {
    Platform::get().director().replaceScene(sceneFor(Route::Menu), TransitionKind::Fade, 1.0f);
}
