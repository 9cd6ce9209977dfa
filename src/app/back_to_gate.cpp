#include "app/back_to_gate.h"

#include "app/game_util.h"
#include "app/screen_routes.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"

void backToGate(stage::TransitionKind transition) {
    GameUtil::playButtonEffect();
    auto& platform = stage::Platform::get();
    int module = platform.settings().getIntegerForKey("savedItemNo", 1);
    platform.director().replaceScene(sceneFor(Route::Gate, module, true), transition, 1.0f);
}
