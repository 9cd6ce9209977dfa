#pragma once

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>

#include "platform/backend/audio_device.h"

namespace stage::sdl {

// Sound through SDL_mixer. A clip's position is the platform time it has
// been playing, so it agrees with the frame clock in real time and in the
// script driver's virtual time alike; it ends when that time reaches the
// clip's length or when the mixer reports its channel done, whichever comes
// first.
class MixerAudio : public AudioDevice {
  public:
    // Null, with the reason, when no audio device opens.
    static std::unique_ptr<MixerAudio> open(std::string& why);
    ~MixerAudio() override;

    void preloadMusic(const std::string& path) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic(bool release) override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;
    float musicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopAllEffects() override;

    int playClip(const std::string& path, bool loop, float volume) override;
    void pauseClip(int id) override;
    void resumeClip(int id) override;
    void stopClip(int id) override;
    void stopAllClips() override;
    ClipState clipState(int id) const override;
    float clipDuration(int id) const override;
    float clipCurrentTime(int id) const override;
    bool seekClip(int id, float seconds) override;

    std::vector<int> advance(double dt) override;

    // The mixer channel a clip plays on, -1 when none (for tests).
    int channelOf(int id) const;

  private:
    MixerAudio() = default;

    struct Clip {
        std::string path;
        Mix_Chunk* whole = nullptr;  // shared, from chunks_
        Mix_Chunk* tail = nullptr;   // after a seek: the rest of `whole`, owned
        int channel = -1;
        unsigned serial = 0;
        double duration = 0;
        double position = 0;
        bool loop = false;
        bool playing = false;
        float volume = 1;
    };

    Mix_Chunk* chunk(std::map<std::string, Mix_Chunk*>& cache, const std::string& path);
    double seconds(const Mix_Chunk* c) const;
    int freeClipChannel() const;
    // Starts the clip's sound at its position; false when the mixer refuses.
    bool start(Clip& clip);
    void halt(Clip& clip);
    void releaseUnused();
    static void channelDone(int channel);

    std::map<std::string, Mix_Chunk*> chunks_;      // effects, kept
    std::map<std::string, Mix_Chunk*> clipChunks_;  // clips, freed when unused
    std::map<std::string, Mix_Music*> music_;
    std::string musicPath_;
    float musicVolume_ = 1;
    std::map<int, Clip> clips_;
    int nextClip_ = 1;
    int nextEffect_ = 1;
    int frequency_ = 44100;
    int channels_ = 2;
    int frameBytes_ = 4;
};

}  // namespace stage::sdl
