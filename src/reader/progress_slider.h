#pragma once

#include <memory>
#include <string>

#include "platform/ui/slider.h"

// The recitation progress slider of the two readers. The collections differ
// only in the prefix of the three pictures.
class ProgressSlider : public stage::Slider {
  public:
    // Sets the percentage to ratio x 100, truncated, with the ratio held to 0..1.
    void setRatio(float ratio);

  protected:
    // A slider on "<prefix>sliderTrack.png", "<prefix>sliderThumb.png" (normal
    // and pressed) and "<prefix>sliderProgress.png"; null when it cannot be built.
    template <class T>
    static std::shared_ptr<T> build(const std::string& prefix) {
        auto slider = std::make_shared<T>();
        if (!slider->init()) {
            return nullptr;
        }
        slider->loadPictures(prefix);
        return slider;
    }

  private:
    void loadPictures(const std::string& prefix);
};

class Game120SliderEx : public ProgressSlider {
  public:
    static std::shared_ptr<Game120SliderEx> create() { return build<Game120SliderEx>("game120_"); }
};

class Game630SliderEx : public ProgressSlider {
  public:
    static std::shared_ptr<Game630SliderEx> create() { return build<Game630SliderEx>("game630_"); }
};
