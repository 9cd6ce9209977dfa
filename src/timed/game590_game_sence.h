#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "platform/scene/progress_timer.h"
#include "record/poem_ref.h"
#include "timed/game590_board.h"

// One level of the timed game: complete a line of verse from a grid of 25
// candidate characters within 300 seconds. Two characters are given as
// hints; a complete line is judged about two seconds after the last
// placement; for 50 points the whole line can be shown once per level.
// The board's state is a Game590Board; the screen draws it.
class Game590GameSence : public Screen {
  public:
    static constexpr int kCellCount = Game590Board::kCellCount;
    static constexpr int kTimeLimit = 300;
    static constexpr int kHelpPrice = Game590Board::kHelpPrice;
    static constexpr int kWinReward = Game590Board::kWinReward;
    // Random characters drawn for one grid cell before any character is
    // taken, so that data where every level's first character is in the line
    // cannot hang the level.
    static constexpr int kRedrawLimit = 105;
    static constexpr float kPeriod = 1.0f;

    // The level played, 1 to 105.
    static int id;
    static std::shared_ptr<stage::Scene> createScene(int level);

    const char* screenName() const override { return "Game590GameSence"; }
    bool init() override;
    // Back to the level map at this level's page, in every state.
    void keyback() override;

    void initData();
    void initTiShiPos();
    void initFonts();
    void randomSelectAnswerMapOrder(int n);
    bool isFontInAnswer(const std::string& text) const;
    void addTargetFontBgAndLabel();
    void addSelectFontBgAndLabel();
    int getCanUseTargetLabelTag() const;
    bool isAnswerFinish() const;
    bool isAnswerRight() const;
    // Node arguments and results are the screen's own nodes: the scene graph
    // owns them and they live as long as the screen (help panel: while shown).
    void addOneFontFormSelectToTarget(stage::Sprite* cell);
    void fontBackToSelectFromTarget(stage::Sprite* slot);
    // Draws the board's move of a cell's character into a slot.
    void changeSelectToTargetState(stage::Label* cellLabel, stage::Label* slotLabel);
    void changeTargetFontLabelColor(int r, int g, int b);
    void resumeTargetFontColor();
    void runProgess();
    void runProgessCallback(stage::Node* node);
    void showIsRight(bool right);
    void showIsRightCallback(stage::Node* picture);
    void showResult(bool won);
    void playPointAnimam(float x0, float y0, float x1, float y1, bool add, int amount);
    void playPointAnimamFinishCallback(stage::Node* picture);
    void updatePointLabel(int points);
    void showHelp();
    void stopBlink(stage::Node* node);

    // What the level shows and where it stands.
    const Game590Board& board() const { return board_; }
    const std::string& line() const { return board_.line(); }
    int characterCount() const { return board_.count(); }
    int firstHint() const { return board_.firstHint(); }
    int secondHint() const { return board_.secondHint(); }
    const std::map<int, std::string>& pool() const { return board_.pool(); }
    stage::Sprite* cellPicture(int c) const { return find(cellPictures_, c); }
    stage::Label* cellLabel(int c) const { return find(cellLabels_, c); }
    stage::Sprite* slotPicture(int k) const { return find(slotPictures_, k); }
    stage::Label* slotLabel(int k) const { return find(slotLabels_, k); }
    stage::Sprite* backButton() const { return backButton_; }
    stage::Sprite* helpButton() const { return helpButton_; }
    stage::Label* pointsLabel() const { return pointsLabel_; }
    stage::ProgressTimer* progressTimer() const { return progressTimer_; }
    stage::Sprite* helpPanel() const { return helpPanel_; }
    int points() const { return board_.points(); }
    int secondsLeft() const { return secondsLeft_; }
    bool isChecking() const { return checking_; }
    bool isEnded() const { return ended_; }
    bool isWon() const { return won_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    template <class T>
    static T* find(const std::map<int, T*>& nodes, int key) {
        auto it = nodes.find(key);
        return it == nodes.end() ? nullptr : it->second;
    }
    static std::string firstCharacter(const std::string& text);
    void readLine();
    std::string lineOfLevel(int level);
    void buildLayout();
    void judge();
    void loseLevel();
    void askForHelp();
    void closeHelp();
    void openLevelMap(int page, stage::TransitionKind kind);

    Game590Board board_;
    std::map<int, stage::Sprite*> cellPictures_;
    std::map<int, stage::Label*> cellLabels_;
    std::map<int, stage::Sprite*> slotPictures_;
    std::map<int, stage::Label*> slotLabels_;
    int finishedCount_ = 0;
    int timeLimit_ = kTimeLimit;
    int secondsLeft_ = kTimeLimit;
    int tickCounter_ = 0;
    bool won_ = false;
    // The level's poem in the learning record.
    PoemRef recordPoem_;
    bool ended_ = false;
    bool checking_ = false;
    // The time ran out while a complete line awaited its verdict: the verdict
    // decides, and a wrong one then loses the level.
    bool timeUp_ = false;
    bool helpShown_ = false;
    bool helpUsed_ = false;

    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* helpButton_ = nullptr;
    stage::Label* pointsLabel_ = nullptr;
    stage::Sprite* progressBackground_ = nullptr;
    stage::Sprite* progressSprite_ = nullptr;
    stage::ProgressTimer* progressTimer_ = nullptr;
    stage::Sprite* helpPanel_ = nullptr;
    stage::Label* helpText_ = nullptr;
};
