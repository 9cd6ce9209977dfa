#pragma once

#include <memory>

#include "app/navigator.h"
#include "reader/progress_slider.h"

// Where the two poem readers differ, as names, keys and places. Everything
// else of their recitation bar, play modes and stepping is one code.
struct ReaderCollection {
    // A bar element: position in percent of the window, scale factors.
    struct Place {
        float x, y, scaleX, scaleY;
    };

    const char* prefix;       // of the bar pictures: "<prefix>detail_btn_play.png" ...
    const char* playTypeKey;  // stored play mode
    const char* positionKey;  // stored 1-based position in the search result
    Route reader, search, playSet;
    // Next and previous sound the button effect only while sound is on.
    bool stepEffectNeedsSound;
    // The play/pause picture is added before the back picture, not after previous.
    bool playPauseFirst;
    std::shared_ptr<ProgressSlider> (*createSlider)();

    Place slider, timeLabel, back, previous, playPause, next, settings;
    float timeFontSize;
};

extern const ReaderCollection kAnthologyReader;
extern const ReaderCollection kAncientReader;
