#pragma once

#include <cstdint>
#include <memory>

#include "app/screen.h"
#include "data/content_row.h"
#include "platform/ui/button.h"

// One library text: title (a 词 by its 词牌, the subtitle beneath), author
// and dynasty, the text, and a 繁 / 简 switch.
class LibraryReaderSence : public Screen {
  public:
    static std::shared_ptr<stage::Scene> createScene(int id);

    const char* screenName() const override { return "LibraryReaderSence"; }
    bool init() override;
    void keyback() override;

  private:
    void show();

    static int64_t id_;
    ContentRow row_;
    bool traditional_ = false;
    // The scene graph owns these; they live as long as the screen.
    stage::Label* title_ = nullptr;
    stage::Label* subtitle_ = nullptr;
    stage::Label* author_ = nullptr;
    stage::Label* body_ = nullptr;
    stage::Button* script_ = nullptr;
};
