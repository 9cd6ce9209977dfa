#pragma once

#include <map>
#include <memory>
#include <string>

#include "app/screen.h"
#include "quiz/quiz_grid.h"
#include "record/poem_ref.h"

// The fill-in quiz: the poem's four lines as empty cells, its characters
// shuffled below them; each is dragged onto its cell. A right drop locks it;
// a wrong one is marked and stays in the cell in a colour of its own until it
// is moved, and blinks again when the grid is full but wrong. A drop with no
// place to rest (a taken cell, another character, outside the two grids)
// goes back to where it was picked up. A grid of right characters shows the
// result panel.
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
    // The wrong character lying in cell k, null when none.
    stage::Label* wrongIn(int k) const;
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
    void fitPlateTexts(const stage::Sprite& plate, stage::Label& title, stage::Label& author);
    bool touchResultButtons();
    bool touchBottomButtons();
    void pickUp(stage::Vec2 p);
    int takeOutOfCell(stage::Label* l);
    int firstCellUnder(const stage::Label* dropped) const;
    bool isTaken(int k) const;
    bool hasRoom(const stage::Label* dropped) const;
    void dropBack(stage::Label* l);
    void putBack(stage::Label* l);
    void leaveWrong(stage::Label* l, int k);
    void blinkWrongWhenFull(int justMarked);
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
    // Where the dragged character was picked up, and the cell it lay in wrong (0: none).
    stage::Vec2 pickedFrom_;
    int pickedCell_ = 0;
    // Cell k -> the wrong character lying in it; owned by the scene graph.
    std::map<int, stage::Label*> wrongIn_;
    // Both grids, cells and loose characters: where a character may be left.
    stage::Rect playArea_;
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
