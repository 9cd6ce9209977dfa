#include "menu/gate_modules.h"

#include <algorithm>
#include <climits>

#include "app/navigator.h"
#include "platform/platform.h"
#include "platform/scene/layer.h"
#include "platform/system/settings_store.h"

using namespace stage;

namespace {
constexpr int kTimedLevels = 105;
constexpr int kLevelsPerPage = 35;
}  // namespace

int levelMapPageFor(int finishedLevel) {
    // With every level won the map stays on the last page.
    return std::clamp(finishedLevel, 0, kTimedLevels - 1) / kLevelsPerPage + 1;
}

// Each module's first screen, with the stored values it opens on.
std::shared_ptr<Scene> createModuleScene(int module) {
    SettingsStore& settings = Platform::get().settings();
    switch (module) {
        case kModuleAnthology:
            return sceneFor(Route::Game120Search);
        case kModuleQuiz:
            // The list itself keeps the poem within its cards.
            return sceneFor(Route::Game401Gate,
                            settings.getIntegerInRange("itemId_game401", 1, 1, INT_MAX));
        case kModuleTimedGame:
            return sceneFor(Route::Game590Gate, levelMapPageFor(settings.getIntegerInRange(
                                                    "finishGateId_game590", 0, 0, kTimedLevels)));
        case kModuleRecitation:
            return sceneFor(Route::Game51Gate,
                            settings.getIntegerInRange("itemId_game51", 1, 1, INT_MAX));
        case kModuleAncient:
            return sceneFor(Route::Game630Search);
        case kModuleLibrary:
            return sceneFor(Route::Library);
        default:
            return nullptr;
    }
}
