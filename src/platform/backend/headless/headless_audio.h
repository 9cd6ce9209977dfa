#pragma once

#include <map>
#include <string>

#include "platform/backend/audio_device.h"

namespace stage {

// Sound on the virtual clock: nothing is heard, but every clip knows its real
// duration from the file itself (MP3 and WAV), so positions, seeks and ends
// behave as on a device.
class HeadlessAudio : public AudioDevice {
  public:
    // Duration in seconds of an audio file, or kTimeUnknown when it cannot be read.
    static float fileDuration(const std::string& path);

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    bool isMusicPlaying() const override { return music_.playing; }
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override { effects_.clear(); }

    int playClip(const std::string& path, bool loop, float volume) override;
    void pauseClip(int id) override;
    void resumeClip(int id) override;
    void stopClip(int id) override { clips_.erase(id); }
    void stopAllClips() override { clips_.clear(); }
    ClipState clipState(int id) const override;
    float clipDuration(int id) const override;
    float clipCurrentTime(int id) const override;
    bool seekClip(int id, float seconds) override;

    std::vector<int> advance(double dt) override;

    // Seen from tests and the driver: what is still sounding.
    size_t activeEffects() const { return effects_.size(); }
    size_t activeClips() const { return clips_.size(); }
    double musicPosition() const { return music_.playing ? music_.position : 0; }
    const std::string& musicPath() const { return music_.path; }

  private:
    struct Track {
        std::string path;
        double duration = 0;
        double position = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1.0f;
    };

    // Measured once per file; released music forgets its measure.
    float durationOf(const std::string& path);
    // Moves a track on; false when a track that does not loop has ended.
    static bool move(Track& t, double dt);

    std::map<std::string, float> durations_;
    Track music_;
    float musicVolume_ = 1.0f;
    std::map<int, Track> effects_;
    std::map<int, Track> clips_;
    int nextEffectId_ = 1;
    int nextClipId_ = 1;
};

}  // namespace stage
