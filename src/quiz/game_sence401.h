#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "quiz/quiz_grid.h"
#include "record/poem_ref.h"

// The fill-in quiz: the poem's four lines as empty cells, its characters
// shuffled below them; each is dragged onto its cell. A right drop locks it,
// a wrong one is marked and left where it fell; a full grid shows the result
// panel.
class GameSence401 : public Screen {
  public:
    static int id;
    static bool changeBgMusic;
    static constexpr float kPeriod = 2.0f;

    // Stores both arguments into the class variables, then builds.
    static std::shared_ptr<stage::Scene> createScene(int poem, bool changeBgMusic);
    const char* screenName() const override { return "GameSence401"; }
    bool init() override;
    // Back to the quiz list, centred on this poem.
    void keyback() override;

    int getNextId() const;
    int getPrevId() const;
    void randomArrayOrder(int n);
    void addTargetFontBg();
    void addSelectFontLabel();
    // Judges a drop on the first cell it touches in cell order; true when right.
    bool changeAnswerState(stage::Label* dropped);
    bool isAnswerFinish() const;
    void showIsRightAnim(bool right, float x, float y);
    void showResult();

    const QuizGrid& grid() const { return grid_; }
    const std::map<int, std::string>& answers() const { return answers_; }
    const std::map<int, std::string>& choices() const { return choices_; }
    const std::map<int, bool>& filled() const { return filled_; }
    stage::Sprite* cellPicture(int k) const;
    stage::Label* looseCharacter(int k) const;
    bool isResultShown() const { return resultShown_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void onTouchMoved(stage::Touch* touch, stage::Event* event) override;
    void onTouchEnded(stage::Touch* touch, stage::Event* event) override;
    void onTouchCancelled(stage::Touch* touch, stage::Event* event) override;

  private:
    // Loose characters still movable carry this tag; locked ones 0.
    static constexpr int kMovable = 1;

    void readPoem();
    void addBottomButtons();
    void addTitlePlate();
    bool touchResultButtons();
    bool touchBottomButtons();
    void pickUp(stage::Vec2 p);
    void openQuiz(int poem, bool music, stage::TransitionKind kind);
    void openStudy();

    QuizGrid grid_{0};
    int cellCount_ = 0;
    std::map<int, std::string> answers_;
    std::map<int, std::string> choices_;
    std::map<int, bool> filled_;
    std::map<int, stage::Sprite*> cellPictures_;
    std::map<int, stage::Label*> looseCharacters_;
    stage::Label* dragged_ = nullptr;
    bool resultShown_ = false;
    // Characters dropped on a cell they do not belong to, for the learning record.
    int wrongDrops_ = 0;
    // The poem in the learning record.
    PoemRef recordPoem_;

    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* prevButton_ = nullptr;
    stage::Sprite* studyButton_ = nullptr;
    stage::Sprite* nextButton_ = nullptr;

    stage::Sprite* resultBack_ = nullptr;
    stage::Sprite* resultRetry_ = nullptr;
    stage::Sprite* resultNext_ = nullptr;
    stage::Sprite* resultStudy_ = nullptr;
};
