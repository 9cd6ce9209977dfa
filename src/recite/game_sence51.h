#pragma once

#include <array>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/row_playback.h"
#include "app/screen.h"
#include "record/poem_ref.h"

namespace stage {
class Texture;
}

// One trainer poem as six rows (title, author, four lines), the pinyin over
// every character, each row recited when touched or all in turn by the start
// button, the poem's description and full text below, and next / previous
// through the trainer's poems (its 45, then the shelf's of its form).
class GameSence51 : public Screen {
  public:
    // The poem shown, 1 to the trainer's count.
    static int id;
    static constexpr float kPeriod = 1.0f;

    static std::shared_ptr<stage::Scene> createScene(int poem);
    const char* screenName() const override { return "GameSence51"; }
    bool init() override;
    // Back to the poem list at this poem.
    void keyback() override;

    // Row 1 to 6 of the poem shown, 1-based pieces.
    std::map<int, std::string> getRowCnMap(int row);
    std::map<int, std::string> getRowPyMap(int row);
    static float getWidthPercent(int row, int count, int index);
    static void split(std::string& text, const std::string& separators,
                      std::vector<std::string>& out);
    // The poem after and before `id` among `count`, wrapping at both ends.
    static int getNextId(int count);
    static int getPrevId(int count);

    void setColorLight(stage::Sprite* rowBackground);
    void resetColor();
    void cancelAutoPlay() { playback_.cancelAutoPlay(); }
    // Scale factor k and a short press pulse.
    void scaleOnce(stage::Sprite* sprite, float k);

    const RowPlayback& playback() const { return playback_; }

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    void loadTextures();
    void buildBoard();
    void fitNumber(const stage::Sprite& board, stage::Label& number);
    void buildRow(int row);
    void buildButtons();
    void connectPlayback();
    void addFavouriteButton();
    void notePlayedRow(int row);
    void buildDescription();
    std::string descriptionText();
    std::string rowKey(int row, const char* suffix);
    std::string recordingOf(int row);
    void changeToPoem(int poem, stage::TransitionKind kind);

    // From the texture cache, which outlives every screen.
    stage::Texture* rowTexture_ = nullptr;
    stage::Texture* rowLightTexture_ = nullptr;
    stage::Texture* startTexture_ = nullptr;
    stage::Texture* pauseTexture_ = nullptr;

    std::array<stage::Sprite*, RowPlayback::kRows> rowBackgrounds_{};
    stage::Sprite* backButton_ = nullptr;
    stage::Sprite* startButton_ = nullptr;
    stage::Sprite* nextButton_ = nullptr;
    stage::Sprite* prevButton_ = nullptr;
    RowPlayback playback_;
    // The poem in the learning record, and the rows played since the screen opened.
    PoemRef recordPoem_;
    std::set<int> playedRows_;
    bool recited_ = false;
    // Set once the screen has asked to be replaced; later touches do nothing.
    bool leaving_ = false;
};
