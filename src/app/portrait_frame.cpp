#include "app/portrait_frame.h"

#include <cmath>

#include "app/screen.h"

namespace {

// How far a portrait window's shape may stray from the design's and still
// stretch: a phone near 3:5 looks as designed, a taller one draws ovals.
constexpr float kStretchTolerance = 0.1f;

}  // namespace

stage::Rect portraitFrame(stage::Size window) {
    const float design = Screen::kDesignWidth / Screen::kDesignHeight;
    if (window.width <= 0 || window.height <= 0) {
        return stage::Rect(0, 0, window.width, window.height);
    }
    const float shape = window.width / window.height;
    if (window.width <= window.height && std::fabs(shape / design - 1) <= kStretchTolerance) {
        return stage::Rect(0, 0, window.width, window.height);
    }
    if (shape > design) {
        float width = window.height * design;
        return stage::Rect((window.width - width) / 2, 0, width, window.height);
    }
    float height = window.width / design;
    return stage::Rect(0, (window.height - height) / 2, window.width, height);
}
