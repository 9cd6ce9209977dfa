#pragma once

#include <memory>

#include "app/screen.h"

// The main menu.
class MenuSence : public Screen {
public:
    static std::shared_ptr<stage::Scene> createScene();
    const char* screenName() const override { return "MenuSence"; }
    // Ends the application at once.
    void keyback() override;
    bool init() override;
};
