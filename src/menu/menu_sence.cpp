/*
 * Builds the main menu with two consent dialogs over it and decides what a touch does. init()
 * creates the nodes of both dialogs hidden, and a stored start counter then decides whether the
 * first one opens. Touches go to the consent dispatch first and reach the menu buttons only while
 * neither dialog flag is set. Refusing in the first dialog leads to the second, and an answer that
 * settles the question is passed on to the host activity. The dialogs are built once and
 * afterwards only shown or hidden.
 */
#include "menu/menu_sence.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/game_util.h"
#include "app/gate_cards.h"
#include "app/navigator.h"
#include "app/text_fit.h"
#include "data/text_helpers.h"
#include "menu/privacy_pages.h"
#include "platform/action/basic_actions.h"
#include "platform/action/composite_actions.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"
#include "platform/system/url_opener.h"
#include "platform/ui/touch_area.h"

using namespace stage;

namespace {

// Counts how often the menu was built since the last reset; a stored 0 makes the next menu ask for
// consent.
const char* const kUseTimeKey = "appUseTime_new";
const int kTitleCount = 5;
const int kDialogZ = 5;
const float kTitleDropSeconds = 0.6f;
const Color3B kBlack = Color3B::black();
const Color3B kLinkBlue{0, 0, 255};
// A dialog's body gives way down to this size so that its last line stays
// this many design points above what lies below it.
constexpr float kBodyFloor = 26;
constexpr float kBodyGap = 6;

struct TitleStart {
    float x, y;
};
// Above the top edge; each falls one window height.
const TitleStart kTitleStarts[kTitleCount] = {
    {35, 180}, {65, 180}, {22, 163}, {50, 163}, {78, 163}};

bool hits(const Node* node, Vec2 p) {
    return node && claimsTouch(*node, p);
}

// Dialog nodes exist while hidden, so a position test alone is not enough for them.
bool shownAndHits(const Node* node, Vec2 p) {
    return node && node->isVisible() && hits(node, p);
}

SettingsStore& settings() {
    return Platform::get().settings();
}

}  // namespace

std::shared_ptr<Scene> MenuSence::createScene() {
    return buildScene<MenuSence>();
}

bool MenuSence::init() {
    if (!Screen::init()) {
        return false;
    }
    GameUtil::startBackgroundMusic("bgmusic_menu.mp3", true);
    createUserIdOnce();
    addMainButtons();

    firstYszcShown_ = false;
    secondYszcShown_ = false;
    addPrivacyButtons();
    addFirstDialog();
    addSecondDialog();

    // Runs after both dialogs are built, because it may show the first one at once.
    accordAppUseTimeShowYszc();

    markTouchTargets({exitButton_, yszcButton1_, yszcButton2_, feedbackButton_, delAccountButton_,
                      updateAccountButton_, reviewButton_, startButton_, firstAgreeButton_,
                      firstRefuseButton_, policyLink_, agreementLink_, secondAgreeButton_,
                      secondExitButton_});
    registerListeners();
    schedulePeriodic(kFireworkInterval);
    return true;
}

// A stored id is kept, so it stays the same over later starts; only an empty one is replaced, by
// the current time as decimal text.
void MenuSence::createUserIdOnce() {
    if (!settings().getStringForKey("user_id", "").empty()) {
        return;
    }
    auto seconds = static_cast<int64_t>(DateUtils::getMillSecond());
    settings().setStringForKey("user_id", std::to_string(seconds));
}

void MenuSence::addMainButtons() {
    addBackground("menubg.png");
    exitButton_ = addSprite("btn_exit.png", 10, 7, 1, 1);

    startButton_ = addSprite("btn_start1.png", 50, 15, 1, 1);
    applyUniformScale(startButton_, 0.7f);
    scaleBigToSmallRepeat(startButton_);

    addTitleSprite();

    // Not preloaded: the texture cache loads these on first use.
    feedbackButton_ = addSprite("comment_showbtn.png", 91, 52, 0.3f, 0);
    scaleBigToSmallRepeat(feedbackButton_);
    delAccountButton_ = addSprite("del_account.png", 91, 46, 0.3f, 0);
    scaleBigToSmallRepeat(delAccountButton_);
    updateAccountButton_ = addSprite("comment_update.png", 91, 40, 0.3f, 0);
    scaleBigToSmallRepeat(updateAccountButton_);
    // Below the two privacy seals, in the same column.
    reviewButton_ = addSprite("menu_review.png", 9, 40, 0.3f, 0);
    scaleBigToSmallRepeat(reviewButton_);
    shelfButton_ = addSprite("menu_shelf.png", 9, 34, 0.3f, 0);
    scaleBigToSmallRepeat(shelfButton_);
}

void MenuSence::addTitleSprite() {
    Sprite* sun = addSprite("sunshine.png", 50, 73, 0.6f, 0);
    rotate(sun, 2);
    // n names the picture, picks the start position at n - 1 and becomes the sprite's tag, from
    // which titleMoveCallback() learns which title has landed.
    for (int n = 1; n <= kTitleCount; ++n) {
        formatInto(nameBuffer_, "%s%d%s", "title_", n, ".png");
        const TitleStart& start = kTitleStarts[n - 1];
        titleSprites_[n] = addSprite(nameBuffer_, start.x, start.y, 0.65f, 0, n);
    }
    titleMove(1);
}

// The titles fall one after another, as the callback at the end of each move starts the next: five
// moves of 0.6 s take about 3 s. The goal is reckoned from the present position, so a second call
// for the same title would drop it by another window height.
void MenuSence::titleMove(int n) {
    Sprite* title = titleSprites_[n];
    Vec2 to(title->getPositionX(), title->getPositionY() - H);
    title->runAction(
        Sequence::create(EaseExponentialOut::create(MoveTo::create(kTitleDropSeconds, to)),
                         CallFuncN::create([this](Node* sprite) { titleMoveCallback(sprite); })));
}

void MenuSence::titleMoveCallback(Node* sprite) {
    int t = sprite->getTag();
    if (t + 1 <= kTitleCount) {
        titleMove(t + 1);
    }
}

void MenuSence::periodic(float) {
    // Gives x from 5 to 95 and y from 40 to 90, which keeps the bursts off the edges and out of
    // the lower part of the menu.
    int x = 5 + std::rand() % 91;
    int y = 40 + std::rand() % 51;
    runAnimOnce("firework", 6, float(x), float(y), 0.8f, 0.2f);
}

void MenuSence::keyback() {
    // The first-start question was never answered: ask again on the next
    // start. A dialog reopened from a privacy button asks nothing new.
    if (askingAtFirstStart_ && (firstYszcShown_ || secondYszcShown_)) {
        // init() has already raised the counter to 1, so it must go back to 0 for the next menu to
        // ask.
        settings().setIntegerForKey(kUseTimeKey, 0);
    }
    Platform::get().director().end();
}

bool MenuSence::onTouchBegan(Touch* touch, Event* event) {
    Screen::onTouchBegan(touch, event);
    if (!dispatchConsentTouch(touchPoint_)) {
        dispatchMenuTouch(touchPoint_);
    }
    return true;
}

// The first match wins, so the order of the tests decides where two buttons overlap.
void MenuSence::dispatchMenuTouch(Vec2 p) {
    if (hits(exitButton_, p)) {
        // Reached only with both dialogs closed, so the counter needs no reset here, unlike in
        // keyback().
        Platform::get().director().end();
    } else if (shownAndHits(yszcButton1_, p) || shownAndHits(yszcButton2_, p)) {
        GameUtil::playButtonEffect();
        // Leaves askingAtFirstStart_ alone: a dialog opened from here is for reading again, and
        // the back key then keeps the counter.
        showFirstStartYszcAndYhxy();
    } else if (shownAndHits(feedbackButton_, p)) {
        GameUtil::playButtonEffect();
        openFormScreen(FormScreen::Feedback);
    } else if (shownAndHits(delAccountButton_, p)) {
        GameUtil::playButtonEffectIfSoundOpen();
        openFormScreen(FormScreen::AccountDeletion);
    } else if (shownAndHits(updateAccountButton_, p)) {
        GameUtil::playButtonEffectIfSoundOpen();
        openFormScreen(FormScreen::AccountUpdate);
    } else if (shownAndHits(reviewButton_, p)) {
        GameUtil::playButtonEffect();
        Platform::get().director().replaceScene(sceneFor(Route::Review), TransitionKind::Fade,
                                                1.0f);
    } else if (shownAndHits(shelfButton_, p)) {
        GameUtil::playButtonEffect();
        Platform::get().director().replaceScene(sceneFor(Route::Shelf), TransitionKind::Fade, 1.0f);
    } else if (hits(startButton_, p)) {
        GameUtil::playButtonEffect();
        int itemNo = settings().getIntegerInRange("savedItemNo", 1, 1, kGateCards);
        Platform::get().director().replaceScene(sceneFor(Route::Gate, itemNo, true),
                                                TransitionKind::Fade, 1.0f);
    }
}

void MenuSence::openFormScreen(FormScreen which) {
    std::shared_ptr<Scene> scene;
    switch (which) {
        case FormScreen::Feedback:
            scene = sceneFor(Route::Comment);
            break;
        case FormScreen::AccountDeletion:
            scene = sceneFor(Route::DelAccount);
            break;
        case FormScreen::AccountUpdate:
            scene = sceneFor(Route::AccountUpdate);
            break;
    }
    if (scene) {
        Platform::get().director().replaceScene(std::move(scene), TransitionKind::Fade, 1.0f);
    }
}

// ---- consent flow ----

void MenuSence::addPrivacyButtons() {
    yszcButton1_ = addSprite("yszc_showbtn1.png", 9, 52, 0.3f, 0);
    scaleBigToSmallRepeat(yszcButton1_);
    yszcButton2_ = addSprite("yszc_showbtn2.png", 9, 46, 0.3f, 0);
    scaleBigToSmallRepeat(yszcButton2_);
}

// kx and ky stretch the two axes separately, on top of the ratio of window to design size: with a
// window twice the design width, a kx of 0.75 gives a scale of 1.5. This replaces the scale set by
// addSprite(). The node starts hidden and appears only if it is put in the list of its dialog.
Sprite* MenuSence::addDialogSprite(const char* picture, float x, float y, float kx, float ky) {
    Sprite* s = addSprite(picture, x, y, 1, kDialogZ);
    s->setScale(W / kDesignWidth * kx, H / kDesignHeight * ky);
    s->setVisible(false);
    return s;
}

Sprite* MenuSence::addDimmer() {
    Sprite* dimmer = addDialogSprite("yszc_blackbg.png", 50, 50, 1, 1);
    coverWindow(dimmer);
    return dimmer;
}

Label* MenuSence::addDialogLabel(const char* key, float fontSize, float x, float y, Color3B color,
                                 Size box) {
    auto label = Label::createWithSystemFont(text(key), "Arial", fontSize, box, TextHAlign::Left,
                                             TextVAlign::Top);
    label->setPosition(at(x, y));
    applyScale(label.get(), 0.5f);
    label->setColor(color);
    label->setVisible(false);
    return add(std::move(label), kDialogZ);
}

// The body's lines end above `below`, the highest of the nodes under it.
void MenuSence::fitDialogBody(Label& body, std::initializer_list<const Node*> below) {
    // The y axis points up, so the largest maxY() is the top edge of the highest node below the
    // body. The body keeps its own top edge and gives way from the bottom; in a window twice the
    // design height the gap of 6 becomes 12.
    float floor = 0;
    for (const Node* n : below) {
        floor = std::max(floor, n->getBoundingBox().maxY());
    }
    const float top = body.getBoundingBox().maxY();
    const float bottom = floor + kBodyGap * H / kDesignHeight;
    const Rect box = body.getBoundingBox();
    fitText(body, {Rect(box.minX(), bottom, box.size.width, top - bottom), kBodyFloor, true});
}

void MenuSence::addFirstDialog() {
    Label* body = nullptr;
    Label* leadIn = nullptr;
    // A braced list is evaluated from left to right, so the dimmer and the panel are added before
    // the texts and buttons that lie on them, all with the same z order. The assignments inside
    // keep the nodes that are needed later for touches or for fitting.
    firstDialog_ = {
        addDimmer(),
        addDialogSprite("yszc_bg.png", 50, 40, 0.75f, 0.4f),
        addDialogLabel("yszc_yyxy_title", 60, 50, 55, kBlack),
        body = addDialogLabel("yszc_yyxy_content", 38, 51, 33, kBlack, Size(690, 500)),
        leadIn = addDialogLabel("yszc_yyxy_dianjichakan", 38, 25, 31, kBlack),
        policyLink_ = addDialogLabel("yszc_title", 38, 44, 31, kLinkBlue),
        addDialogLabel("yszc_yyxy_ji", 38, 56, 31, kBlack),
        agreementLink_ = addDialogLabel("yhxy_title", 38, 68, 31, kLinkBlue),
        firstRefuseButton_ = addDialogSprite("yszc_btn_cancel.png", 32, 22, 0.5f, 0.5f),
        firstAgreeButton_ = addDialogSprite("yszc_btn_ok.png", 68, 22, 0.5f, 0.5f),
    };
    // Needs the finished nodes, since it measures their bounding boxes.
    fitDialogBody(*body, {leadIn, policyLink_, agreementLink_});
    // Hangs from just under the links, clear of the buttons for two lines.
    auto failure = Label::createWithSystemFont("", "Arial", 22, Size(860, 0), TextHAlign::Center,
                                               TextVAlign::Top);
    failure->setAnchorPoint(Vec2(0.5f, 1));
    failure->setPosition(at(50, 29.6f));
    applyScale(failure.get(), 0.5f);
    failure->setColor(kBlack);
    failure->setVisible(false);
    // Kept out of firstDialog_, so that opening the dialog does not bring up a failure message;
    // hiding the dialog therefore has to hide this label separately.
    linkFailure_ = add(std::move(failure), kDialogZ);
}

void MenuSence::addSecondDialog() {
    Label* body = nullptr;
    secondDialog_ = {
        addDimmer(),
        addDialogSprite("yszc_bg.png", 50, 40, 0.75f, 0.25f),
        addDialogLabel("second_yszc_yhxy_title", 60, 50, 48, kBlack),
        body = addDialogLabel("second_yszc_yyxy_content", 38, 51, 36, kBlack, Size(690, 200)),
        secondExitButton_ = addDialogSprite("yszc_btn_second_exit.png", 32, 31, 0.5f, 0.5f),
        secondAgreeButton_ = addDialogSprite("yszc_btn_second_ok.png", 68, 31, 0.5f, 0.5f),
    };
    // Here the buttons lie directly under the body, so they set its lower limit.
    fitDialogBody(*body, {secondExitButton_, secondAgreeButton_});
}

namespace {
void setAllVisible(const std::vector<Node*>& nodes, bool visible) {
    for (Node* n : nodes) {
        n->setVisible(visible);
    }
}
}  // namespace

void MenuSence::showFirstStartYszcAndYhxy() {
    firstYszcShown_ = true;
    setAllVisible(firstDialog_, true);
}

void MenuSence::hideFirstStartYszcAndYhxy() {
    firstYszcShown_ = false;
    setAllVisible(firstDialog_, false);
    linkFailure_->setVisible(false);
}

void MenuSence::showSecondStartYszcAndYhxy() {
    secondYszcShown_ = true;
    setAllVisible(secondDialog_, true);
}

void MenuSence::hideSecondStartYszcAndYhxy() {
    secondYszcShown_ = false;
    setAllVisible(secondDialog_, false);
}

void MenuSence::accordAppUseTimeShowYszc() {
    int n = settings().getIntegerInRange(kUseTimeKey, 0, 0, INT_MAX);
    // n keeps the old value: a stored 0 becomes 1 and the dialog opens, a stored 3 becomes 4 and
    // nothing is shown. INT_MAX stays as it is, because adding 1 would overflow.
    settings().setIntegerForKey(kUseTimeKey, n < INT_MAX ? n + 1 : n);
    if (n == 0) {
        showFirstStartYszcAndYhxy();
        askingAtFirstStart_ = true;
    }
}

// Gets the activity object from a static method and then calls isUserAgreeYszc on it with the
// answer. The signature (Z)V stands for one boolean argument and no result. If either lookup
// fails, the method returns without passing the answer on.
void MenuSence::callAndroid(bool agreed) {
    NativeBridge& bridge = Platform::get().bridge();
    NativeBridge::MethodInfo rtnActivity;
    if (!bridge.getStaticMethodInfo(rtnActivity, kActivityClass, "rtnActivity",
                                    "()Ljava/lang/Object;")) {
        return;
    }
    BridgeValue activity = bridge.callStaticMethod(rtnActivity, {});
    NativeBridge::MethodInfo isUserAgree;
    if (!bridge.getMethodInfo(isUserAgree, kActivityClass, "isUserAgreeYszc", "(Z)V")) {
        return;
    }
    // get_if gives null when the result holds no HostObject; an empty one is then passed instead.
    auto* self = std::get_if<HostObject>(&activity);
    bridge.callMethod(isUserAgree, self ? *self : HostObject(), {BridgeValue(agreed)});
}

// The button is already hidden when this runs, but its action still advances: the action manager
// checks whether a target is running, not whether it is visible.
void MenuSence::doDelayExit() {
    // On the button just touched: the wait lets its effect start and the dialog go.
    secondExitButton_->runAction(Sequence::create(
        DelayTime::create(0.2f), CallFunc::create([] { Platform::get().director().end(); })));
}

void MenuSence::openPage(const char* path) {
    std::string url = privacyPageUrl(privacyHostBase(), path);
    // Clears the message of an earlier attempt before the new one reports.
    linkFailure_->setVisible(false);
    // The opener may report after the menu is gone.
    stage::openURL(url, [self = weak_from_this(), url](bool opened) {
        // The lock gives null once the menu is destroyed. The cast is valid because the weak
        // pointer was taken from this same object, and the lambda holds its own copy of the URL
        // since the local one is gone by then.
        auto node = self.lock();
        if (!opened && node) {
            static_cast<MenuSence*>(node.get())->showLinkFailure(url);
        }
    });
}

void MenuSence::showLinkFailure(const std::string& url) {
    // The report may arrive after the dialog was closed, and the message has its place only inside
    // that dialog.
    if (!firstYszcShown_) {
        return;
    }
    linkFailure_->setString(text("link_open_failed") + "\n" + url);
    linkFailure_->setVisible(true);
}

bool MenuSence::dispatchConsentTouch(Vec2 p) {
    if (firstYszcShown_) {
        if (shownAndHits(firstAgreeButton_, p)) {
            GameUtil::playButtonEffect();
            hideFirstStartYszcAndYhxy();
            // The question is answered, so the back key no longer resets the counter.
            askingAtFirstStart_ = false;
            callAndroid(true);
        } else if (shownAndHits(firstRefuseButton_, p)) {
            GameUtil::playButtonEffect();
            // Nothing is reported to the host yet. askingAtFirstStart_ keeps its value, so leaving
            // with the back key from the second dialog still makes the next start ask again.
            hideFirstStartYszcAndYhxy();
            showSecondStartYszcAndYhxy();
        } else if (shownAndHits(policyLink_, p)) {
            GameUtil::playButtonEffect();
            openPage(kPrivacyPolicyPath);
        } else if (shownAndHits(agreementLink_, p)) {
            GameUtil::playButtonEffect();
            openPage(kUserAgreementPath);
        }
        // An open dialog takes every touch, even one that hits none of its buttons, so the menu
        // underneath does not react.
        return true;
    }
    if (secondYszcShown_) {
        if (shownAndHits(secondAgreeButton_, p)) {
            GameUtil::playButtonEffect();
            hideSecondStartYszcAndYhxy();
            askingAtFirstStart_ = false;
            callAndroid(true);
        } else if (shownAndHits(secondExitButton_, p)) {
            GameUtil::playButtonEffect();
            hideSecondStartYszcAndYhxy();
            callAndroid(false);
            // Done without looking at askingAtFirstStart_: refusing in a dialog reopened from a
            // privacy button also makes the next start ask again.
            settings().setIntegerForKey(kUseTimeKey, 0);
            doDelayExit();
        }
        return true;
    }
    return false;
}
