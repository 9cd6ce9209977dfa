#pragma once

#include <map>

#include "platform/backend/audio_device.h"

namespace stage {

// What both audio backends answer of a clip they keep by id: whether it
// plays, its length and where it stands. `Clip` has `playing`, `duration`
// and `position`; an id not kept is an error, of unknown length, at 0.
template <class Clip>
ClipState clipStateIn(const std::map<int, Clip>& clips, int id) {
    auto it = clips.find(id);
    if (it == clips.end()) {
        return ClipState::Error;
    }
    return it->second.playing ? ClipState::Playing : ClipState::Paused;
}

template <class Clip>
float clipDurationIn(const std::map<int, Clip>& clips, int id) {
    auto it = clips.find(id);
    return it == clips.end() ? AudioDevice::kTimeUnknown : float(it->second.duration);
}

template <class Clip>
float clipPositionIn(const std::map<int, Clip>& clips, int id) {
    auto it = clips.find(id);
    return it == clips.end() ? 0.0f : float(it->second.position);
}

}  // namespace stage
