/*
 * Runs single-row and automatic recitation over one music channel. Touches set the state
 * (nextRow_, autoPlaying_, paused_), and autoPlayStep, called repeatedly by the screen, reads it
 * and starts a row whenever the channel has fallen quiet. Starting or resuming therefore plays
 * nothing itself.
 */
#include "app/row_playback.h"

#include "app/game_util.h"
#include "platform/media/sound_player.h"
#include "platform/platform.h"
#include "platform/scene/sprite.h"

using namespace stage;

namespace {
SoundPlayer& sound() {
    return Platform::get().sound();
}
}  // namespace

void RowPlayback::playOneRow(int row) {
    if (row < 1 || row > kRows) {
        return;
    }
    GameUtil::stopBackgroundMusic();
    sound().playBackgroundMusic(rows_.recordings[size_t(row - 1)], false);
    if (rows_.light) {
        rows_.light(row);
    }
}

void RowPlayback::autoPlayStep() {
    if (!autoPlaying_ || sound().isBackgroundMusicPlaying()) {
        return;
    }
    // Row 1 is due and auto-play last started row 6, so the quiet channel means the round has been
    // heard out. Starting row 1 below clears the flag, so the handler runs once a round.
    if (nextRow_ == 1 && autoPlayedLast_ && onRoundEnd_) {
        onRoundEnd_();
    }
    if (nextRow_ >= 1 && nextRow_ <= kRows) {
        playOneRow(nextRow_);
        autoPlayedLast_ = nextRow_ == kRows;
    }
    // Moves on as soon as the row starts: 3 becomes 4, and 6 wraps to 1.
    nextRow_ = (nextRow_ >= kRows || nextRow_ < -1) ? 1 : nextRow_ + 1;
}

int RowPlayback::rowAt(Vec2 point) const {
    for (int r = 1; r <= kRows; ++r) {
        const Node* node = rows_.nodes[size_t(r - 1)];
        if (node && node->getBoundingBox().containsPoint(point)) {
            return r;
        }
    }
    return 0;
}

void RowPlayback::touch(Vec2 point, const PageButtons& buttons,
                        const std::function<bool(const Node*)>& hit) {
    if (hit(buttons.back)) {
        buttons.onBack();
        return;
    }
    if (touchRow(point)) {
        return;
    }
    if (hit(buttons.next)) {
        buttons.onNext();
        return;
    }
    if (hit(buttons.previous)) {
        buttons.onPrevious();
        return;
    }
    touchStartPause(point);
}

bool RowPlayback::touchRow(Vec2 point) {
    int row = rowAt(point);
    if (row == 0) {
        return false;
    }
    // The touched row itself, not the one after: touch row 3, press start, and auto-play begins
    // with row 3. Clearing paused_ keeps startOrResume from stepping back to 2.
    nextRow_ = row;
    paused_ = false;
    autoPlayedLast_ = false;
    GameUtil::stopBackgroundMusic();
    autoPlaying_ = false;
    showFace(button_.startFace);
    playOneRow(row);
    return true;
}

bool RowPlayback::touchStartPause(Vec2 point) {
    if (!button_.sprite || !button_.sprite->getBoundingBox().containsPoint(point)) {
        return false;
    }
    GameUtil::playButtonEffect();
    if (autoPlaying_) {
        pause();
    } else {
        startOrResume();
    }
    return true;
}

void RowPlayback::pause() {
    GameUtil::stopBackgroundMusic();
    autoPlaying_ = false;
    showFace(button_.startFace);
    paused_ = true;
}

// The hook moved next row on when it started the row now cut off, so a
// resume steps back one to replay it. Paused stays set: every resume steps back.
void RowPlayback::startOrResume() {
    if (paused_) {
        // Paused in row 4, nextRow_ is 5 and goes back to 4; paused in row 6 it is 1, and the 0
        // that would follow becomes 6.
        nextRow_ = nextRow_ - 1 == 0 ? kRows : nextRow_ - 1;
    }
    autoPlaying_ = true;
    // A touched row may still be sounding; silencing it lets the next autoPlayStep start nextRow_
    // without waiting for its end.
    GameUtil::stopBackgroundMusic();
    showFace(button_.pauseFace);
}

void RowPlayback::cancelAutoPlay() {
    GameUtil::stopBackgroundMusic();
    autoPlaying_ = false;
    showFace(button_.startFace);
}

void RowPlayback::showFace(Texture* face) {
    if (button_.sprite && face) {
        button_.sprite->setTexture(face);
    }
}
