#include "app/portrait_frame.h"

#include "app/screen.h"

stage::Rect portraitFrame(stage::Size window) {
    if (window.width <= window.height) {
        return stage::Rect(0, 0, window.width, window.height);
    }
    float width = window.height * Screen::kDesignWidth / Screen::kDesignHeight;
    return stage::Rect((window.width - width) / 2, 0, width, window.height);
}
