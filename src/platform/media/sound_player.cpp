/*
 * Logs each request that changes playback, then passes it to the audio device. Names are turned
 * into full paths first, and an empty path means the device is not called at all. The two getters
 * only read the device and leave no log entry.
 */
#include "platform/media/sound_player.h"

#include "platform/system/file_utils.h"

namespace stage {

SoundPlayer::SoundPlayer(AudioDevice& device, const FileUtils& files, AudioLog& log,
                         std::function<double()> clock)
    : device_(device), files_(files), log_(log), clock_(std::move(clock)) {}

void SoundPlayer::record(const char* channel, const char* op, const std::string& file, bool loop,
                         double value) {
    // The time comes from the injected clock at the moment of the call, so entries follow whatever
    // time the owner counts in.
    log_.add(AudioLogEntry{clock_(), channel, op, file, loop, value});
}

void SoundPlayer::preloadBackgroundMusic(const std::string& name) {
    record("music", "preload", name, false, 0);
    std::string path = files_.fullPathForFilename(name);
    if (!path.empty()) {
        device_.preloadMusic(path);
    }
}

void SoundPlayer::playBackgroundMusic(const std::string& name, bool loop) {
    // Logged before the lookup, so a request for a missing file still shows in the log. The value
    // is the music volume in force, as this call has none of its own.
    record("music", "play", name, loop, device_.musicVolume());
    std::string path = files_.fullPathForFilename(name);
    // With no path the device is left alone, so music already playing goes on.
    if (!path.empty()) {
        device_.playMusic(path, loop);
    }
}

void SoundPlayer::stopBackgroundMusic(bool releaseData) {
    record("music", "stop", "", false, 0);
    device_.stopMusic(releaseData);
}

bool SoundPlayer::isBackgroundMusicPlaying() const {
    return device_.isMusicPlaying();
}

void SoundPlayer::setBackgroundMusicVolume(float volume) {
    record("music", "volume", "", false, volume);
    device_.setMusicVolume(volume);
}

float SoundPlayer::getBackgroundMusicVolume() const {
    return device_.musicVolume();
}

void SoundPlayer::preloadEffect(const std::string& name) {
    record("effect", "preload", name, false, 0);
    std::string path = files_.fullPathForFilename(name);
    if (!path.empty()) {
        device_.preloadEffect(path);
    }
}

int SoundPlayer::playEffect(const std::string& name, bool loop, float pitch, float pan,
                            float gain) {
    // Only the gain is logged as the value; pitch and pan go to the device alone.
    record("effect", "play", name, loop, gain);
    std::string path = files_.fullPathForFilename(name);
    if (path.empty()) {
        return AudioDevice::kInvalidId;
    }
    return device_.playEffect(path, loop, pitch, pan, gain);
}

void SoundPlayer::stopAllEffects() {
    record("effect", "stop", "", false, 0);
    device_.stopAllEffects();
}

}  // namespace stage
