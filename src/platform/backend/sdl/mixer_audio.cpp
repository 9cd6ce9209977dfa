/*
 * Plays music, effects and clips through SDL_mixer while the caller's clock keeps the clips'
 * positions. Clips use the reserved low channels and effects the rest. When a channel ends, the
 * mixer's callback just queues its number and serial; advance() later takes that queue, restarts
 * or removes the clips concerned, and moves the others on by dt. The clip table is therefore never
 * touched by the callback, and a clip's natural end is reported from advance() alone.
 */
#include "platform/backend/sdl/mixer_audio.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/backend/clip_lookup.h"

namespace stage::sdl {

namespace {

constexpr int kChannels = 32;
constexpr int kClipChannels = 8;  // channels 0..7 are kept for clips
// Up to this many decoded clip sounds stay cached even when no clip uses them.
constexpr size_t kSpareClipChunks = 4;
// Accumulated frame times land a hair short of a clip's end.
constexpr double kEndTolerance = 1e-6;

// The mixer reports finished channels on its own thread; each report
// carries the serial of the sound that was started there, so a report for a
// sound we have since stopped or restarted matches nothing.
std::array<std::atomic<unsigned>, kChannels> serials{};
// Starts at 1 because serial 0 marks a channel whose end concerns no clip.
std::atomic<unsigned> nextSerial{1};
// Guards doneChannels, which the callback fills and advance() empties. SDL_mixer also runs the
// callback inside Mix_HaltChannel, so no mixer call may be made with this lock held.
std::mutex doneMutex;
std::vector<std::pair<int, unsigned>> doneChannels;

int volumeOf(float v) {
    // MIX_MAX_VOLUME is 128, so 0.5 becomes 64.
    return int(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudio> MixerAudio::open(std::string& why) {
    // No MIDI is ever played; the MIDI synthesiser would only cost start-up
    // time and memory it never gives back.
    SDL_SetHint("SDL_MIXER_DISABLE_FLUIDSYNTH", "1");
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        why = Mix_GetError();
        return nullptr;
    }
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    Uint16 format = 0;
    // The device may run at another rate or channel count than asked for, and offsets and
    // durations depend on the real ones. 16-bit stereo gives 2 * 2 = 4 bytes per frame; the
    // minimum of 1 keeps seconds() from dividing by zero.
    Mix_QuerySpec(&audio->frequency_, &format, &audio->channels_);
    audio->frameBytes_ = std::max(1, int(SDL_AUDIO_BITSIZE(format) / 8) * audio->channels_);
    Mix_AllocateChannels(kChannels);
    // Reserved channels are skipped when Mix_PlayChannel picks one itself, so effects land on
    // channel 8 or above.
    Mix_ReserveChannels(kClipChannels);
    {
        // The queue outlives any one object, so reports left from an earlier one are dropped
        // before the callback is set.
        std::lock_guard<std::mutex> lock(doneMutex);
        doneChannels.clear();
    }
    Mix_ChannelFinished(&MixerAudio::channelDone);
    return audio;
}

MixerAudio::~MixerAudio() {
    // The callback goes first, so the halts below queue nothing. Sounds are halted before their
    // memory is freed, and the device closes last.
    Mix_ChannelFinished(nullptr);
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, clip] : clips_) {
        if (clip.tail) {
            Mix_FreeChunk(clip.tail);
        }
    }
    for (auto* cache : {&chunks_, &clipChunks_}) {
        for (auto& [path, c] : *cache) {
            Mix_FreeChunk(c);
        }
    }
    for (auto& [path, m] : music_) {
        Mix_FreeMusic(m);
    }
    Mix_CloseAudio();
}

void MixerAudio::channelDone(int channel) {
    if (channel < 0 || channel >= kChannels) {
        return;
    }
    std::lock_guard<std::mutex> lock(doneMutex);
    doneChannels.emplace_back(channel, serials[size_t(channel)].load());
}

// A failed load is not remembered, so the next call tries the file again. Effects and clips have
// separate caches because releaseUnused() empties just the clips' one.
Mix_Chunk* MixerAudio::chunk(std::map<std::string, Mix_Chunk*>& cache, const std::string& path) {
    auto it = cache.find(path);
    if (it != cache.end()) {
        return it->second;
    }
    Mix_Chunk* c = path.empty() ? nullptr : Mix_LoadWAV(path.c_str());
    if (c) {
        cache[path] = c;
    }
    return c;
}

double MixerAudio::seconds(const Mix_Chunk* c) const {
    // At 4 bytes per frame and 44100 Hz, 176400 bytes are 44100 frames, or one second.
    return c ? double(c->alen) / double(frameBytes_) / double(frequency_) : 0;
}

// ---- music

void MixerAudio::preloadMusic(const std::string& path) {
    if (!music_.count(path) && !path.empty()) {
        if (Mix_Music* m = Mix_LoadMUS(path.c_str())) {
            music_[path] = m;
        }
    }
}

void MixerAudio::playMusic(const std::string& path, bool loop) {
    preloadMusic(path);
    auto it = music_.find(path);
    // A file that cannot be loaded still silences the music that was playing.
    if (it == music_.end()) {
        Mix_HaltMusic();
        return;
    }
    musicPath_ = path;
    Mix_VolumeMusic(volumeOf(musicVolume_));
    Mix_PlayMusic(it->second, loop ? -1 : 0);
}

void MixerAudio::stopMusic(bool release) {
    Mix_HaltMusic();
    if (release) {
        // Frees the file last started, which need not still be sounding. Playing it again loads it
        // anew.
        auto it = music_.find(musicPath_);
        if (it != music_.end()) {
            Mix_FreeMusic(it->second);
            music_.erase(it);
        }
    }
}

bool MixerAudio::isMusicPlaying() const {
    return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0;
}

void MixerAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(volumeOf(musicVolume_));
}

// ---- effects

void MixerAudio::preloadEffect(const std::string& path) {
    chunk(chunks_, path);
}

int MixerAudio::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    (void)pitch;  // effects always play at their own pitch
    Mix_Chunk* c = chunk(chunks_, path);
    if (!c) {
        return kInvalidId;
    }
    // With every unreserved channel busy, the new effect is dropped and no running one is cut off.
    int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0) {
        return kInvalidId;
    }
    // An effect's end is queued like a clip's, but with serial 0 advance() ignores it.
    serials[size_t(ch)] = 0;
    Mix_Volume(ch, volumeOf(gain));
    pan = std::clamp(pan, -1.0f, 1.0f);
    // Panning lowers the far side and never raises the near one: a pan of 0.5 gives left 128 and
    // right 255.
    auto left = Uint8(std::lround(255 * std::min(1.0f, 1 - pan)));
    auto right = Uint8(std::lround(255 * std::min(1.0f, 1 + pan)));
    Mix_SetPanning(ch, left, right);  // 255/255 also clears an earlier effect's pan
    return nextEffect_++;
}

void MixerAudio::stopAllEffects() {
    for (int ch = kClipChannels; ch < kChannels; ++ch) {
        Mix_HaltChannel(ch);
    }
}

// ---- clips

int MixerAudio::freeClipChannel() const {
    for (int ch = 0; ch < kClipChannels; ++ch) {
        // A sound may have ended in the mixer while its clip still waits for advance() to handle
        // the report, so a channel held by a clip counts as taken even when silent.
        bool taken = Mix_Playing(ch) != 0;
        for (auto& [id, clip] : clips_) {
            taken = taken || clip.channel == ch;
        }
        if (!taken) {
            return ch;
        }
    }
    return -1;
}

// Expects a clip without a channel or tail, as halt() leaves it; a tail still set would be
// overwritten and lost.
bool MixerAudio::start(Clip& clip) {
    int ch = freeClipChannel();
    if (ch < 0) {
        return false;
    }
    unsigned serial = nextSerial++;
    // Stored before playback begins, so even a sound that ends at once reports the right serial.
    serials[size_t(ch)] = serial;
    Mix_Chunk* sound = clip.whole;
    int loops = clip.loop ? -1 : 0;
    // Rounded to whole frames before scaling to bytes, so the offset never splits a sample: 0.5
    // seconds at 44100 Hz and 4 bytes per frame is 22050 * 4 = 88200.
    auto offset = Uint32(std::llround(clip.position * frequency_)) * Uint32(frameBytes_);
    if (offset > 0 && offset < clip.whole->alen) {
        // The rest of the sound from the seek point; a loop goes on from the
        // start once it has played out.
        clip.tail = Mix_QuickLoad_RAW(clip.whole->abuf + offset, clip.whole->alen - offset);
        sound = clip.tail;
        loops = 0;
    }
    if (!sound) {
        return false;
    }
    Mix_Volume(ch, volumeOf(clip.volume));
    if (Mix_PlayChannel(ch, sound, loops) < 0) {
        serials[size_t(ch)] = 0;
        return false;
    }
    // A paused clip that is sought takes its channel but stays silent there, ready for
    // resumeClip().
    if (!clip.playing) {
        Mix_Pause(ch);
    }
    clip.channel = ch;
    clip.serial = serial;
    return true;
}

void MixerAudio::halt(Clip& clip) {
    if (clip.channel >= 0) {
        // Cleared before the halt, because the halt itself triggers a report, which must not look
        // like the clip's natural end.
        serials[size_t(clip.channel)] = 0;
        Mix_HaltChannel(clip.channel);
        clip.channel = -1;
    }
    if (clip.tail) {
        Mix_FreeChunk(clip.tail);
        clip.tail = nullptr;
    }
}

void MixerAudio::releaseUnused() {
    // Above the limit every unused sound goes, not just the surplus: with five cached and one in
    // use, one remains.
    if (clipChunks_.size() <= kSpareClipChunks) {
        return;
    }
    for (auto it = clipChunks_.begin(); it != clipChunks_.end();) {
        bool used = std::any_of(clips_.begin(), clips_.end(),
                                [&](auto& kv) { return kv.second.whole == it->second; });
        if (used) {
            ++it;
        } else {
            Mix_FreeChunk(it->second);
            it = clipChunks_.erase(it);
        }
    }
}

int MixerAudio::playClip(const std::string& path, bool loop, float volume) {
    Mix_Chunk* c = chunk(clipChunks_, path);
    if (!c) {
        return kInvalidId;
    }
    Clip clip;
    clip.path = path;
    clip.whole = c;
    clip.duration = seconds(c);
    clip.loop = loop;
    clip.playing = true;
    clip.volume = volume;
    // Fails when all clip channels are taken. The decoded sound stays cached for a later try.
    if (!start(clip)) {
        return kInvalidId;
    }
    int id = nextClip_++;
    clips_[id] = clip;
    return id;
}

void MixerAudio::pauseClip(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end() && it->second.playing) {
        it->second.playing = false;
        Mix_Pause(it->second.channel);
    }
}

void MixerAudio::resumeClip(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end() && !it->second.playing) {
        it->second.playing = true;
        Mix_Resume(it->second.channel);
    }
}

void MixerAudio::stopClip(int id) {
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        return;
    }
    // Copied out so the clip can leave the table first; releaseUnused() then no longer counts its
    // sound as used, and by that time the channel has been halted.
    Clip clip = it->second;
    clips_.erase(it);
    halt(clip);
    releaseUnused();
}

void MixerAudio::stopAllClips() {
    auto all = std::move(clips_);
    // A moved-from map has no guaranteed content, and releaseUnused() must find no clips here.
    clips_.clear();
    for (auto& [id, clip] : all) {
        halt(clip);
    }
    releaseUnused();
}

ClipState MixerAudio::clipState(int id) const {
    return clipStateIn(clips_, id);
}

float MixerAudio::clipDuration(int id) const {
    return clipDurationIn(clips_, id);
}

float MixerAudio::clipCurrentTime(int id) const {
    return clipPositionIn(clips_, id);
}

int MixerAudio::channelOf(int id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? -1 : it->second.channel;
}

bool MixerAudio::seekClip(int id, float to) {
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        return false;
    }
    Clip& clip = it->second;
    // Halting first gives back the clip's channel and tail, so start() can take a channel again.
    halt(clip);
    clip.position = std::clamp(double(to), 0.0, clip.duration);
    // A seek to the very end starts no sound. If the clip is playing, the next advance() ends it
    // or takes a loop round.
    if (clip.position < clip.duration - kEndTolerance) {
        start(clip);
    }
    return true;
}

std::vector<int> MixerAudio::advance(double dt) {
    std::vector<std::pair<int, unsigned>> done;
    {
        std::lock_guard<std::mutex> lock(doneMutex);
        // Taken in one swap, so the lock is free again before any clip is started below.
        done.swap(doneChannels);
    }
    std::vector<int> finished;
    for (auto [channel, serial] : done) {
        for (auto it = clips_.begin(); it != clips_.end(); ++it) {
            Clip& clip = it->second;
            // Channel and serial must both match. If a sound with serial 5 ended just before a
            // seek restarted its clip with serial 9, the old report finds nothing.
            if (clip.channel != channel || clip.serial != serial || serial == 0) {
                continue;
            }
            clip.channel = -1;
            if (clip.tail) {
                Mix_FreeChunk(clip.tail);
                clip.tail = nullptr;
            }
            if (clip.loop) {
                clip.position = 0;  // a seeked loop has played its rest: go round
                start(clip);
            } else {
                finished.push_back(it->first);
                // The erase invalidates both the iterator and the clip reference, so the loop has
                // to stop here. Serials differ between clips, so no second match is missed.
                clips_.erase(it);
            }
            break;
        }
    }
    for (auto it = clips_.begin(); it != clips_.end();) {
        Clip& clip = it->second;
        // Paused clips keep their position, whatever dt is.
        if (!clip.playing) {
            ++it;
            continue;
        }
        clip.position += dt;
        if (clip.position < clip.duration - kEndTolerance) {
            ++it;
            continue;
        }
        // A position of 2.05 in a 2 second loop becomes 0.05. The mixer repeats a running loop
        // itself, so a start is needed only without a channel, as after a seek to the end. A loop
        // of zero length is ended instead, as fmod has no result for it.
        if (clip.loop && clip.duration > 0) {
            clip.position = std::fmod(clip.position, clip.duration);
            if (clip.channel < 0) {
                start(clip);
            }
            ++it;
            continue;
        }
        finished.push_back(it->first);
        // The clock may reach the end before the mixer does, so the rest is cut off. The copy
        // keeps the channel and tail for halt() after the erase, and with the entry gone the id
        // cannot be reported twice.
        Clip gone = clip;
        it = clips_.erase(it);
        halt(gone);
    }
    if (!finished.empty()) {
        releaseUnused();
    }
    return finished;
}

}  // namespace stage::sdl
