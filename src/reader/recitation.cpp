/*
 * Plays one clip at a time and keeps the play/pause picture, slider and time line in step with it.
 * attach() comes first, then play(); regular tick() calls move the display until the clip finishes
 * or stop() ends it. clipId_ tells whether a clip is held, finished_ whether the next toggle
 * starts anew, and follow_ whether the slider and time line track the clip or are left to the
 * learner's drag.
 */
#include "reader/recitation.h"

#include "app/game_util.h"
#include "platform/platform.h"
#include "reader/poem_text.h"

using namespace stage;

namespace {

ClipPlayer& clips() {
    return Platform::get().clips();
}

constexpr int kNoClip = ClipPlayer::INVALID_AUDIO_ID;

}  // namespace

void Recitation::attach(Node* owner, Sprite* playPause, ProgressSlider* slider, Label* timeLabel) {
    owner_ = owner;
    playPause_ = playPause;
    slider_ = slider;
    timeLabel_ = timeLabel;
}

void Recitation::play(const std::string& file) {
    // A clip already held is not started twice. If starting fails, the id stays kNoClip and
    // finished_ keeps its value.
    if (clipId_ == kNoClip) {
        clipId_ = clips().play2d(file, loop_, volume_);
    }
    if (clipId_ != kNoClip) {
        finished_ = false;
        // The callback is queued for the next frame; by then the reader may be gone.
        std::weak_ptr<Node> alive = owner_->shared_from_this();
        clips().setFinishCallback(clipId_, [this, alive](int finished, const std::string&) {
            if (alive.lock()) {
                onFinished(finished);
            }
        });
    }
}

void Recitation::pause() {
    if (clipId_ != kNoClip) {
        clips().pause(clipId_);
    }
}

void Recitation::resume() {
    if (clipId_ != kNoClip) {
        clips().resume(clipId_);
    }
}

void Recitation::stop() {
    if (clipId_ != kNoClip) {
        finished_ = true;
        clips().stop(clipId_);
        clipId_ = kNoClip;
    }
}

void Recitation::togglePlayPause(const std::string& file) {
    GameUtil::playButtonEffect();
    // After an end or a stop there is no clip to resume, so the file is played from its start.
    if (finished_) {
        play(file);
        playPause_->setTexture(pausePicture_);
    } else if (clipId_ != kNoClip) {
        switch (clips().getState(clipId_)) {
            case ClipState::Playing:
                pause();
                playPause_->setTexture(playPicture_);
                break;
            case ClipState::Paused:
                resume();
                playPause_->setTexture(pausePicture_);
                break;
            default:
                break;
        }
    }
}

void Recitation::tick() {
    if (clipId_ == kNoClip) {
        return;
    }
    // The length may not be known at first; it is asked for on each tick until it is, then kept.
    if (duration_ == ClipPlayer::TIME_UNKNOWN) {
        duration_ = clips().getDuration(clipId_);
        if (duration_ == ClipPlayer::TIME_UNKNOWN) {
            return;
        }
    }
    float current = clips().getCurrentTime(clipId_);
    if (follow_) {
        if (slider_) {
            slider_->setRatio(current / duration_);
        }
        updateTimeLabel(current, duration_);
    }
}

float Recitation::position() const {
    return clipId_ == kNoClip ? -1.0f : clips().getCurrentTime(clipId_);
}

void Recitation::updateTimeLabel(float current, float total) {
    timeLabel_->setString(timeLine(current, total));
}

void Recitation::onSliderEvent(Slider* sender, Slider::EventType type) {
    switch (type) {
        case Slider::EventType::SlideBallDown:
        case Slider::EventType::PercentChanged:
            // While the ball is held, tick() must not move it back to the clip's position.
            follow_ = false;
            break;
        case Slider::EventType::SlideBallUp:
            if (clipId_ != kNoClip && duration_ != ClipPlayer::TIME_UNKNOWN) {
                float p = float(sender->getPercent()) / 100;
                // The percentage is held to 0..1 before seeking: released at 25 in a 200-second
                // clip, it seeks to 50 seconds.
                p = p < 0 ? 0 : p > 1 ? 1 : p;
                clips().setCurrentTime(clipId_, duration_ * p);
            }
            follow_ = true;
            break;
        case Slider::EventType::SlideBallCancel:
            follow_ = true;
            break;
    }
}

void Recitation::onFinished(int clipId) {
    // Only the clip this reader still plays; a stopped one never counts.
    if (clipId != clipId_) {
        return;
    }
    finished_ = true;
    // The id is cleared and the display reset before onEnd_ runs, because the handler may start
    // the clip again, and play() starts one only when none is held.
    clipId_ = kNoClip;
    playPause_->setTexture(playPicture_);
    if (slider_) {
        slider_->setRatio(0);
    }
    updateTimeLabel(0, duration_);
    if (onEnd_) {
        onEnd_();
    }
}
