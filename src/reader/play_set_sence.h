#pragma once

#include <memory>
#include <string>

#include "app/screen.h"
#include "platform/ui/radio_button.h"

// The play-mode settings screen both readers open: once, loop one, loop all.
// A collection supplies its picture and text prefix, its stored key, the
// poem to return to and the reader that shows it.
class PlaySetSence : public Screen {
  public:
    struct Names {
        const char* prefix;       // of pictures and text keys, e.g. "game120_"
        const char* playTypeKey;  // stored play mode
    };

    bool init() override;
    void keyback() override;
    void onButtonClicked(stage::Widget* sender, stage::Widget::TouchEventType type);

  protected:
    explicit PlaySetSence(const Names& names) : names_(names) {}
    virtual int poemId() const = 0;
    // The reader for a poem; null when there is none to return to.
    virtual std::shared_ptr<stage::Scene> readerScene(int poem) const = 0;

  private:
    enum Tag { kConfirm = 1, kCancel = 2 };

    std::string named(const char* suffix) const;
    void addButton(const char* suffix, float xPercent, int tag);
    void addRadio(int mode, const char* textSuffix, float yPercent);
    void goBack();

    const Names& names_;
    int playType_ = 0;
    float radioScale_ = 0.95f;
    stage::RadioButtonGroup* radioGroup_ = nullptr;
};
