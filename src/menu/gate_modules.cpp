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

// Each case returns its module's factory once that screen lands; until then
// the gate stays where it is.
std::shared_ptr<Scene> createModuleScene(int module) {
    SettingsStore& settings = Platform::get().settings();
    switch (module) {
        case kModuleAnthology:
            return sceneFor(Route::Game120Search);
        case kModuleQuiz: {
            int itemId = settings.getIntegerForKey("itemId_game401", 1);
            (void)itemId;  // Game401GateSence::createScene(itemId)
            return nullptr;
        }
        case kModuleTimedGame:
            return sceneFor(Route::Game590Gate,
                            levelMapPageFor(settings.getIntegerForKey("finishGateId_game590", 0)));
        case kModuleRecitation: {
            int itemNo = settings.getIntegerForKey("itemId_game51", 1);
            (void)itemNo;  // Game51GateSence::createScene(itemNo)
            return nullptr;
        }
        case kModuleAncient:
            // Game630SearchSence::createScene()
            return nullptr;
        default:
            return nullptr;
    }
}
