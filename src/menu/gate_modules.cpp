#include "menu/gate_modules.h"

#include "app/screen_routes.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/system/settings_store.h"

using namespace stage;

int levelMapPageFor(int finishedLevel) {
    if (finishedLevel == 105) {
        return 3;
    }
    return finishedLevel / 35 + 1;
}

// Each module's first screen, with the stored values it opens on.
std::shared_ptr<Scene> createModuleScene(int module) {
    SettingsStore& settings = Platform::get().settings();
    switch (module) {
        case kModuleAnthology:
            return sceneFor(Route::Game120Search);
        case kModuleQuiz:
            return sceneFor(Route::Game401Gate, settings.getIntegerForKey("itemId_game401", 1));
        case kModuleTimedGame:
            return sceneFor(Route::Game590Gate,
                            levelMapPageFor(settings.getIntegerForKey("finishGateId_game590", 0)));
        case kModuleRecitation:
            return sceneFor(Route::Game51Gate, settings.getIntegerForKey("itemId_game51", 1));
        case kModuleAncient:
            return sceneFor(Route::Game630Search);
        default:
            return nullptr;
    }
}
