#pragma once

#include <memory>
#include <string>

#include "anthology/progress_slider.h"
#include "app/screen.h"
#include "data/resources_db_sqlite_manager.h"
#include "platform/media/clip_player.h"

// One poem of the anthology with its introduction, recited at once, with
// play / pause, a progress slider, a time line, previous / next through the
// last search and the stored play mode applied when the recitation ends.
class Game120DetailSence : public Screen {
  public:
    // "D_ID" of the poem shown.
    static int id;
    static std::shared_ptr<stage::Scene> createScene(int poem);
    // "game120_shi/shi_007.mp3" for poem 7: three digits at least.
    static std::string getShiMp3File(int poem);

    Game120DetailSence() = default;
    ~Game120DetailSence() override;

    const char* screenName() const override { return "Game120DetailSence"; }
    bool init() override;
    void keyback() override;

    void playShi();
    void pauseShi();
    void resumeShi();
    void stopShi();
    QueryResult searchFromDb(int kindId, const std::string& author, const std::string& title,
                             const std::string& verse);
    void changeToNextSence();
    void changeToPrevSence();
    void updateTimeLabel(float current, float total);

  protected:
    bool onTouchBegan(stage::Touch* touch, stage::Event* event) override;
    void periodic(float dt) override;

  private:
    void loadPoem();
    void buildTexts();
    void buildPoemPanel();
    void buildIntroPanel();
    void buildControls();
    void onSliderEvent(stage::Slider* sender, stage::Slider::EventType type);
    void onClipFinished(int clipId);
    // Moves `step` positions through the stored search, wrapping at both ends.
    void changeToSence(int step);
    void togglePlay();
    bool hit(const stage::Node* node) const;

    stage::Color3B textColor_ = stage::Color3B::black();
    ResourcesDbSqliteManager* db_ = nullptr;
    std::string title_, kind_, author_, poem_, intro_;
    int playType_ = 0;
    int clipId_ = stage::ClipPlayer::INVALID_AUDIO_ID;
    bool loop_ = false;
    float volume_ = 1.0f;
    float duration_ = stage::ClipPlayer::TIME_UNKNOWN;
    bool follow_ = true;
    bool stopped_ = false;
    bool navigationLock_ = true;
    char kindBuffer_[256] = {};

    stage::Sprite* backPicture_ = nullptr;
    stage::Sprite* prevPicture_ = nullptr;
    stage::Sprite* playPicture_ = nullptr;
    stage::Sprite* nextPicture_ = nullptr;
    stage::Sprite* setPicture_ = nullptr;
    std::string playTexture_ = "game120_detail_btn_play.png";
    std::string pauseTexture_ = "game120_detail_btn_pause.png";
    Game120SliderEx* slider_ = nullptr;
    stage::Label* timeLabel_ = nullptr;
};
