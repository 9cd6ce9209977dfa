#pragma once

#include <functional>
#include <string>

#include "platform/backend/audio_device.h"
#include "platform/media/audio_log.h"

namespace stage {

class FileUtils;

// Background music and one-shot effects. Names are resource names; a missing
// file plays nothing and stops nothing.
class SoundPlayer {
  public:
    SoundPlayer(AudioDevice& device, const FileUtils& files, AudioLog& log,
                std::function<double()> clock);

    void preloadBackgroundMusic(const std::string& name);
    void playBackgroundMusic(const std::string& name, bool loop = true);
    // Keeps the decoded data so the next play starts at once.
    void stopBackgroundMusic(bool releaseData = false);
    bool isBackgroundMusicPlaying() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void preloadEffect(const std::string& name);
    int playEffect(const std::string& name, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void stopAllEffects();

  private:
    void record(const char* channel, const char* op, const std::string& file, bool loop,
                double value);

    AudioDevice& device_;
    const FileUtils& files_;
    AudioLog& log_;
    std::function<double()> clock_;
};

}  // namespace stage
