#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "app/screen.h"

// The main menu: music, the falling title under the sun, fireworks, the
// buttons to the gate, the forms and the exit, and the privacy consent
// dialogs drawn over it.
class MenuSence : public Screen {
  public:
    // The host activity the consent decision goes to.
    static constexpr const char* kActivityClass = "org/velmora/app/AppActivity";
    static constexpr float kFireworkInterval = 0.5f;

    // The three form screens the side buttons lead to.
    enum class FormScreen { Feedback, AccountDeletion, AccountUpdate };

    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "MenuSence"; }
    bool init() override;
    // Ends the application at once.
    void keyback() override;

    void addTitleSprite();
    void titleMove(int n);
    void titleMoveCallback(stage::Node* sprite);

    // Consent flow.
    void accordAppUseTimeShowYszc();
    void callAndroid(bool agreed);
    void doDelayExit();
    void showFirstStartYszcAndYhxy();
    void hideFirstStartYszcAndYhxy();
    void showSecondStartYszcAndYhxy();
    void hideSecondStartYszcAndYhxy();
    bool isFirstDialogShown() const { return firstYszcShown_; }
    bool isSecondDialogShown() const { return secondYszcShown_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    void createUserIdOnce();
    void addMainButtons();
    void addPrivacyButtons();
    void addFirstDialog();
    void addSecondDialog();
    stage::Sprite* addDialogSprite(const char* picture, float x, float y, float kx, float ky);
    // Over the whole window, sides included.
    stage::Sprite* addDimmer();
    stage::Label* addDialogLabel(const char* key, float fontSize, float x, float y,
                                 stage::Color3B color, stage::Size box = stage::Size());
    void fitDialogBody(stage::Label& body, std::initializer_list<const stage::Node*> below);
    // Consent part of the touch dispatch; true when a dialog took the touch.
    bool dispatchConsentTouch(stage::Vec2 p);
    void dispatchMenuTouch(stage::Vec2 p);
    void openFormScreen(FormScreen which);
    // Opens a consent page; says so, with its address, when no browser could show it.
    void openPage(const char* path);
    void showLinkFailure(const std::string& url);

    stage::Sprite* exitButton_ = nullptr;
    stage::Sprite* startButton_ = nullptr;
    stage::Sprite* feedbackButton_ = nullptr;
    stage::Sprite* delAccountButton_ = nullptr;
    stage::Sprite* updateAccountButton_ = nullptr;
    stage::Sprite* reviewButton_ = nullptr;
    stage::Sprite* shelfButton_ = nullptr;
    stage::Sprite* yszcButton1_ = nullptr;
    stage::Sprite* yszcButton2_ = nullptr;
    std::map<int, stage::Sprite*> titleSprites_;

    bool firstYszcShown_ = false;
    bool secondYszcShown_ = false;
    // The dialogs were opened by this build's first-start check and not yet agreed to.
    bool askingAtFirstStart_ = false;
    // First dialog: dimmer, panel, title, body, lead-in, policy link,
    // conjunction, agreement link, refuse, agree.
    std::vector<stage::Node*> firstDialog_;
    stage::Label* policyLink_ = nullptr;
    stage::Label* agreementLink_ = nullptr;
    // Under the links, shown only after a page could not be opened.
    stage::Label* linkFailure_ = nullptr;
    stage::Sprite* firstRefuseButton_ = nullptr;
    stage::Sprite* firstAgreeButton_ = nullptr;
    // Second dialog: dimmer, panel, title, body, exit, agree.
    std::vector<stage::Node*> secondDialog_;
    stage::Sprite* secondExitButton_ = nullptr;
    stage::Sprite* secondAgreeButton_ = nullptr;
};
