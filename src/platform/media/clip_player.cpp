/*
 * Plays sound clips by passing requests to the audio device and logging the play, stop, pause,
 * resume and seek requests. Two maps keyed by clip id hold the name and the finish callback while
 * a clip is live; stopping a clip or its natural end clears both. Finish callbacks reach the app
 * through the main queue, after advance() has learnt from the device which clips ended.
 */
#include "platform/media/clip_player.h"

#include "platform/base/main_queue.h"
#include "platform/system/file_utils.h"

namespace stage {

ClipPlayer::ClipPlayer(AudioDevice& device, const FileUtils& files, AudioLog& log, MainQueue& queue,
                       std::function<double()> clock)
    : device_(device), files_(files), log_(log), queue_(queue), clock_(std::move(clock)) {}

void ClipPlayer::record(const char* op, const std::string& file, bool loop, double value) {
    log_.add(AudioLogEntry{clock_(), "clip", op, file, loop, value});
}

namespace {

const std::string& nameOf(const std::map<int, std::string>& names, int id) {
    // Static, so the returned reference stays valid. find() is used because operator[] would add
    // an entry for an unknown id.
    static const std::string kNone;
    auto it = names.find(id);
    return it == names.end() ? kNone : it->second;
}

}  // namespace

int ClipPlayer::play2d(const std::string& name, bool loop, float volume) {
    // Logged before the lookup, so a play whose file is not found still shows, under the name the
    // app gave.
    record("play", name, loop, volume);
    std::string path = files_.fullPathForFilename(name);
    if (path.empty()) {
        return INVALID_AUDIO_ID;
    }
    int id = device_.playClip(path, loop, volume);
    if (id != INVALID_AUDIO_ID) {
        files_by_id_[id] = name;
    }
    return id;
}

void ClipPlayer::pause(int id) {
    record("pause", nameOf(files_by_id_, id), false, 0);
    device_.pauseClip(id);
}

void ClipPlayer::resume(int id) {
    record("resume", nameOf(files_by_id_, id), false, 0);
    device_.resumeClip(id);
}

void ClipPlayer::stop(int id) {
    // Must come before the erase below, which drops the name being logged.
    record("stop", nameOf(files_by_id_, id), false, 0);
    device_.stopClip(id);
    // A stopped clip did not end by itself: its callback must not run.
    files_by_id_.erase(id);
    callbacks_.erase(id);
}

void ClipPlayer::stopAll() {
    record("stop", "", false, 0);
    device_.stopAllClips();
    files_by_id_.clear();
    callbacks_.clear();
}

ClipState ClipPlayer::getState(int id) const {
    return device_.clipState(id);
}

float ClipPlayer::getDuration(int id) const {
    return device_.clipDuration(id);
}

float ClipPlayer::getCurrentTime(int id) const {
    return device_.clipCurrentTime(id);
}

bool ClipPlayer::setCurrentTime(int id, float seconds) {
    record("seek", nameOf(files_by_id_, id), false, seconds);
    return device_.seekClip(id, seconds);
}

void ClipPlayer::setFinishCallback(int id, FinishCallback callback) {
    // A callback for an unknown, stopped or finished clip is dropped, so callbacks_ holds no id
    // that files_by_id_ lacks.
    if (files_by_id_.count(id) != 0) {
        callbacks_[id] = std::move(callback);
    }
}

void ClipPlayer::advance(double dt) {
    for (int id : device_.advance(dt)) {
        auto name = files_by_id_.find(id);
        auto callback = callbacks_.find(id);
        if (callback != callbacks_.end() && callback->second && name != files_by_id_.end()) {
            // Posted rather than called, so a callback that plays or stops clips cannot disturb
            // the maps during this loop. The name is copied because its entry is erased below.
            queue_.post(
                [cb = std::move(callback->second), id, file = name->second] { cb(id, file); });
        }
        if (callback != callbacks_.end()) {
            callbacks_.erase(callback);
        }
        if (name != files_by_id_.end()) {
            files_by_id_.erase(name);
        }
    }
}

}  // namespace stage
