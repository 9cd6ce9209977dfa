#include "menu/menu_sence.h"

#include "platform/platform.h"

using namespace stage;

std::shared_ptr<Scene> MenuSence::createScene() { return buildScene<MenuSence>(); }

bool MenuSence::init() {
    if (!Screen::init()) {
        return false;
    }
    addBackground("menubg.png");
    registerListeners();
    schedulePeriodic(0.5f);
    return true;
}

void MenuSence::keyback() { Platform::get().director().end(); }
