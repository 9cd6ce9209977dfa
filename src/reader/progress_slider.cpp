/*
 * Converts a playback ratio into a whole slider percentage and loads the pictures shared by both
 * sliders.
 */
#include "reader/progress_slider.h"

void ProgressSlider::setRatio(float ratio) {
    if (!(ratio >= 0)) {  // also NaN, from a zero duration
        ratio = 0;
    } else if (ratio > 1) {
        ratio = 1;
    }
    // 45 seconds of 180 give 0.25, hence 25; 0.999 gives 99.
    setPercent(int(ratio * 100));
}

void ProgressSlider::loadPictures(const std::string& prefix) {
    loadBarTexture(prefix + "sliderTrack.png");
    const std::string thumb = prefix + "sliderThumb.png";
    loadSlidBallTextures(thumb, thumb, "");
    loadProgressBarTexture(prefix + "sliderProgress.png");
    setTouchEnabled(true);
}
