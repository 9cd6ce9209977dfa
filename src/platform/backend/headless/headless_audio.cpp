/*
 * Keeps the books of playback without making a sound. Starting a sound looks up its length with
 * libsndfile and stores a track; advance() then moves the music, the effects and the clips by the
 * elapsed time and retires what has ended. The lengths are cached by path and shared by all three
 * kinds. Tracks stand still unless advance() is called.
 */
#include "platform/backend/headless/headless_audio.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/backend/clip_lookup.h"

namespace stage {

namespace {

// Accumulated frame times land a hair short of a clip's end; without this a
// 1 s clip played in 0.025 s frames would end one frame late.
constexpr double kEndTolerance = 1e-6;

}  // namespace

float HeadlessAudio::fileDuration(const std::string& path) {
    // Zeroed because sf_open() reads the format field when opening for reading.
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        return kTimeUnknown;
    }
    sf_close(file);
    // Rejects a rate that cannot be divided by and frame counts that give no usable length.
    if (info.samplerate <= 0 || info.frames < 0 || info.frames == SF_COUNT_MAX) {
        return kTimeUnknown;
    }
    // Divided as doubles to keep precision for long files: 44100 frames at 22050 Hz give 2 s.
    return static_cast<float>(static_cast<double>(info.frames) / info.samplerate);
}

float HeadlessAudio::durationOf(const std::string& path) {
    auto it = durations_.find(path);
    if (it != durations_.end()) {
        return it->second;
    }
    float d = fileDuration(path);
    // Failures are not cached, so a file that appears later is found on the next try. The exact
    // comparison works because the constant is returned unchanged.
    if (d != kTimeUnknown) {
        durations_[path] = d;
    }
    return d;
}

// Returns false only when a track that does not loop has reached its end; a paused one counts as
// alive and keeps its position.
bool HeadlessAudio::move(Track& t, double dt) {
    if (!t.playing) {
        return true;
    }
    t.position += dt;
    if (t.position < t.duration - kEndTolerance) {
        return true;
    }
    if (!t.loop) {
        return false;
    }
    // Keeps the overshoot, even over several loops: 2.3 s in a 1 s track becomes 0.3. A zero
    // length would make fmod return NaN, so it goes to 0.
    t.position = t.duration > 0 ? std::fmod(t.position, t.duration) : 0;
    // A remainder just below the full length is a loop end missed by rounding, so it counts as the
    // start of the next pass.
    if (t.position > t.duration - kEndTolerance) {
        t.position = 0;
    }
    return true;
}

void HeadlessAudio::preloadMusic(const std::string& path) {
    durationOf(path);
}

void HeadlessAudio::playMusic(const std::string& path, bool loop) {
    float d = durationOf(path);
    if (d == kTimeUnknown) {
        music_ = Track{};  // a device would fail to open it and stay silent
        return;
    }
    // The volume comes from musicVolume_, which outlives the track, so a level set earlier applies
    // to new music.
    music_ = Track{path, d, 0, loop, true, musicVolume_};
}

void HeadlessAudio::stopMusic(bool release) {
    if (release) {
        // Only the cached length is dropped; the next use of the path reads the file again.
        durations_.erase(music_.path);
    }
    music_.playing = false;
    music_.position = 0;
}

void HeadlessAudio::setMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    music_.volume = musicVolume_;
}

void HeadlessAudio::preloadEffect(const std::string& path) {
    durationOf(path);
}

// Pitch and pan have no influence here, so an effect lasts as long as its file at any pitch.
int HeadlessAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                              float gain) {
    (void)pitch;
    (void)pan;
    float d = durationOf(path);
    if (d == kTimeUnknown) {
        return kInvalidId;
    }
    int id = nextEffectId_++;
    effects_[id] = Track{path, d, 0, loop, true, gain};
    return id;
}

int HeadlessAudio::playClip(const std::string& path, bool loop, float volume) {
    float d = durationOf(path);
    if (d == kTimeUnknown) {
        return kInvalidId;
    }
    int id = nextClipId_++;
    clips_[id] = Track{path, d, 0, loop, true, volume};
    return id;
}

void HeadlessAudio::pauseClip(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end()) {
        it->second.playing = false;
    }
}

void HeadlessAudio::resumeClip(int id) {
    auto it = clips_.find(id);
    if (it != clips_.end()) {
        it->second.playing = true;
    }
}

ClipState HeadlessAudio::clipState(int id) const {
    return clipStateIn(clips_, id);
}

float HeadlessAudio::clipDuration(int id) const {
    return clipDurationIn(clips_, id);
}

float HeadlessAudio::clipCurrentTime(int id) const {
    return clipPositionIn(clips_, id);
}

bool HeadlessAudio::seekClip(int id, float seconds) {
    auto it = clips_.find(id);
    if (it == clips_.end()) {
        return false;
    }
    // Positions outside the clip are moved to its nearest end. A playing clip placed at its end is
    // finished or wrapped by the next advance(), not here.
    it->second.position = std::clamp(static_cast<double>(seconds), 0.0, it->second.duration);
    return true;
}

std::vector<int> HeadlessAudio::advance(double dt) {
    if (music_.playing && !move(music_, dt)) {
        // Music that ends is rewound but keeps its record, so a later stopMusic(true) still knows
        // the path.
        music_.playing = false;
        music_.position = 0;
    }
    for (auto it = effects_.begin(); it != effects_.end();) {
        // erase() returns the next element, which keeps the iterator valid while entries are
        // removed. Ended effects are not reported.
        it = move(it->second, dt) ? std::next(it) : effects_.erase(it);
    }
    std::vector<int> finished;
    for (auto it = clips_.begin(); it != clips_.end();) {
        if (move(it->second, dt)) {
            ++it;
        } else {
            // The id is saved before the erase invalidates the iterator. From then on clipState()
            // answers Error for it, so this list is the only notice of a normal end.
            finished.push_back(it->first);
            it = clips_.erase(it);
        }
    }
    return finished;
}

}  // namespace stage
