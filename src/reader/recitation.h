#pragma once

#include <functional>
#include <string>

#include "platform/media/clip_player.h"
#include "platform/scene/label.h"
#include "platform/scene/sprite.h"
#include "reader/progress_slider.h"

// A reader's recitation: one clip at a time through the clip player, the
// play/pause picture with its two textures, the progress slider and the time
// line, moved by a tick every 0.1 s.
//
// States: playing (valid id, not finished), paused (valid id, the player
// says paused), ended or stopped (no id, finished), not started (no id, not
// finished: the clip could not be played; play/pause then does nothing).
class Recitation {
  public:
    Recitation(std::string playPicture, std::string pausePicture)
        : playPicture_(std::move(playPicture)), pausePicture_(std::move(pausePicture)) {}

    // The widgets it drives. They belong to the scene graph as children of
    // `owner`, the reader screen, and live as long as it does; a finish
    // callback that arrives after `owner` is gone is dropped.
    void attach(stage::Node* owner, stage::Sprite* playPause, ProgressSlider* slider,
                stage::Label* timeLabel);
    // Run on the main thread after the end of a clip has been shown.
    void setEndHandler(std::function<void()> handler) { onEnd_ = std::move(handler); }

    // Starts `file` unless a clip plays already, and listens for its end.
    void play(const std::string& file);
    void pause();
    void resume();
    void stop();
    // The play/pause picture touched: after the button effect, starts `file`
    // anew when finished, else toggles playing and paused.
    void togglePlayPause(const std::string& file);
    // The 0.1 s tick: the slider and the time line follow the clip unless the
    // thumb is held.
    void tick();
    void onSliderEvent(stage::Slider* sender, stage::Slider::EventType type);
    // "mm:ss / mm:ss" into the time label.
    void updateTimeLabel(float current, float total);

    // Where the clip is, in seconds, also while paused; negative when no clip is on.
    float position() const;

    int clipId() const { return clipId_; }
    bool finished() const { return finished_; }
    float duration() const { return duration_; }
    bool follows() const { return follow_; }

  private:
    void onFinished(int clipId);

    std::string playPicture_, pausePicture_;
    stage::Node* owner_ = nullptr;
    stage::Sprite* playPause_ = nullptr;
    ProgressSlider* slider_ = nullptr;
    stage::Label* timeLabel_ = nullptr;
    std::function<void()> onEnd_;

    int clipId_ = stage::ClipPlayer::INVALID_AUDIO_ID;
    bool loop_ = false;
    float volume_ = 1.0f;
    float duration_ = stage::ClipPlayer::TIME_UNKNOWN;
    bool follow_ = true;
    bool finished_ = false;
};
