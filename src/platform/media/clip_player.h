#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/backend/audio_device.h"
#include "platform/media/audio_log.h"

namespace stage {

class FileUtils;
class MainQueue;

// Plays recitation clips with position, duration, seek and a finish callback.
class ClipPlayer {
  public:
    static constexpr int INVALID_AUDIO_ID = AudioDevice::kInvalidId;
    static constexpr float TIME_UNKNOWN = AudioDevice::kTimeUnknown;
    using FinishCallback = std::function<void(int id, const std::string& file)>;

    ClipPlayer(AudioDevice& device, const FileUtils& files, AudioLog& log, MainQueue& queue,
               std::function<double()> clock);

    // Returns INVALID_AUDIO_ID when the resource is missing or cannot be played.
    int play2d(const std::string& name, bool loop = false, float volume = 1.0f);
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void stopAll();
    ClipState getState(int id) const;
    float getDuration(int id) const;
    float getCurrentTime(int id) const;
    bool setCurrentTime(int id, float seconds);
    // Called on the main thread (through the main queue) when the clip ends by itself.
    void setFinishCallback(int id, FinishCallback callback);

    // Advances the device and posts the finish callbacks of clips that ended.
    void advance(double dt);

  private:
    void record(const char* op, const std::string& file, bool loop, double value);

    AudioDevice& device_;
    const FileUtils& files_;
    AudioLog& log_;
    MainQueue& queue_;
    std::function<double()> clock_;
    std::map<int, std::string> files_by_id_;
    std::map<int, FinishCallback> callbacks_;
};

}  // namespace stage
