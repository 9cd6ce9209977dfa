#pragma once

#include <string>
#include <vector>

namespace stage {

enum class ClipState { Error = -1, Initializing = 0, Playing = 1, Paused = 2 };

// What a backend must do to make sound. Paths are full paths. Main thread only.
class AudioDevice {
  public:
    static constexpr int kInvalidId = -1;
    static constexpr float kTimeUnknown = -1.0f;

    virtual ~AudioDevice() = default;

    virtual void preloadMusic(const std::string& path) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    // Stopping keeps the decoded data unless `release` is set.
    virtual void stopMusic(bool release) = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
    virtual float musicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    virtual int playEffect(const std::string& path, bool loop, float pitch, float pan,
                           float gain) = 0;
    virtual void stopAllEffects() = 0;

    // Returns kInvalidId when the file cannot be played.
    virtual int playClip(const std::string& path, bool loop, float volume) = 0;
    virtual void pauseClip(int id) = 0;
    virtual void resumeClip(int id) = 0;
    virtual void stopClip(int id) = 0;
    virtual void stopAllClips() = 0;
    virtual ClipState clipState(int id) const = 0;
    virtual float clipDuration(int id) const = 0;     // kTimeUnknown when not known
    virtual float clipCurrentTime(int id) const = 0;  // 0 for an unknown id
    virtual bool seekClip(int id, float seconds) = 0;

    // Called once per tick of the clock, whether or not frames run (sound goes
    // on in the background). Returns the clips that reached their end without
    // looping since the last call; they are gone afterwards.
    virtual std::vector<int> advance(double dt) = 0;
};

}  // namespace stage
