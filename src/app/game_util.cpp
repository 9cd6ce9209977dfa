/*
 * Sends effects and music to the platform's one sound player, under switches shared by the whole
 * process. Only playButtonEffectIfSoundOpen and startBackgroundMusic look at isSoundOpen; the
 * other calls act whatever it says.
 */
#include "app/game_util.h"

#include "platform/media/sound_player.h"
#include "platform/platform.h"

bool GameUtil::isSoundOpen = true;
bool GameUtil::isEffectOpen = true;

namespace {
const char* const kButtonEffect = "ef_btn.mp3";
}

void GameUtil::playEffect(const char* file) {
    stage::Platform::get().sound().playEffect(file, false, 1.0f, 0.0f, 1.0f);
}

void GameUtil::playButtonEffect() {
    playEffect(kButtonEffect);
}

void GameUtil::playButtonEffectIfSoundOpen() {
    if (isSoundOpen) {
        playButtonEffect();
    }
}

void GameUtil::stopBackgroundMusic() {
    auto& sound = stage::Platform::get().sound();
    if (sound.isBackgroundMusicPlaying()) {
        sound.stopBackgroundMusic(false);
    }
}

void GameUtil::startBackgroundMusic(const std::string& file, bool halfVolume) {
    // Leaves before the stop below, so with sound off this call does not silence music already
    // playing.
    if (!isSoundOpen) {
        return;
    }
    stopBackgroundMusic();
    auto& sound = stage::Platform::get().sound();
    if (halfVolume) {
        sound.setBackgroundMusicVolume(0.5f);
    }
    sound.playBackgroundMusic(file, true);
}
