#pragma once

#include <memory>
#include <set>
#include <vector>

#include "app/screen.h"

// The timed game's level map: 105 levels on three pages of 35 icons, open up
// to one past the highest level won, page buttons, twinkling stars; an open
// level starts the timed game.
class Game590GateSence : public Screen {
  public:
    static constexpr float kPeriod = 0.1f;

    // The page shown, 1 to 3.
    static int curentPageNo;
    // Stores the page, then builds.
    static std::shared_ptr<stage::Scene> createScene(int page);

    const char* screenName() const override { return "Game590GateSence"; }
    bool init() override;
    // Back to the module gate on its stored module.
    void keyback() override;

    void initCurrentPageObj();
    void addSpriteIcon(int index, int level, float k);

    int finishedCount() const { return finishedCount_; }
    // The screen's nodes, owned by the scene graph for the screen's life;
    // a page button is null where no page lies that way.
    const std::vector<stage::Sprite*>& levelIcons() const { return levelIcons_; }
    stage::Sprite* prevPageButton() const { return prevButton_; }
    stage::Sprite* nextPageButton() const { return nextButton_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    void turnPage(stage::Sprite* button, stage::TransitionKind slide);
    void chooseLevel(const stage::Sprite* icon);

    int finishedCount_ = 0;
    // The levels the learning record holds as won.
    std::set<int> wonLevels_;
    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* prevButton_ = nullptr;
    stage::Sprite* nextButton_ = nullptr;
    // The page's icons in level order, for hit-testing; the scene graph owns them.
    std::vector<stage::Sprite*> levelIcons_;
};
