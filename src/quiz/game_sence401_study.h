#pragma once

#include <array>
#include <memory>

#include "app/row_playback.h"
#include "app/screen.h"

// Study mode of a quiz poem: title, author and four lines as six rows; a
// touched row is recited and lit, the play button recites them in turn until
// paused; next and previous change the poem, back returns to its quiz.
class GameSence401Study : public Screen {
  public:
    static int id;
    static constexpr float kPeriod = 1.0f;

    // Stores the poem into id, then builds.
    static std::shared_ptr<stage::Scene> createScene(int poem);
    const char* screenName() const override { return "GameSence401Study"; }
    bool init() override;
    // Back to the quiz of this poem, its music restarted.
    void keyback() override;

    void initData();
    void playOneRow(int row) { playback_.playOneRow(row); }
    void setColorBlue(stage::Label* label);
    void resetColor();
    void cancelAutoPlay() { playback_.cancelAutoPlay(); }
    int getNextId() const;
    int getPrevId() const;

    const RowPlayback& playback() const { return playback_; }
    stage::Label* row(int r) const { return rows_[size_t(r - 1)]; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    void addRows();
    void addButtons();
    // Each row clear of the window's edge and of the buttons.
    void fitRows();
    void openStudy(int poem, stage::TransitionKind kind);

    std::array<stage::Label*, RowPlayback::kRows> rows_{};
    stage::Color3B defaultColor_;
    stage::Vec2 titlePosition_;
    stage::Texture* playFace_ = nullptr;
    stage::Texture* pauseFace_ = nullptr;
    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* playButton_ = nullptr;
    stage::Sprite* nextButton_ = nullptr;
    stage::Sprite* prevButton_ = nullptr;
    RowPlayback playback_;
};
