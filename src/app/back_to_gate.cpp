/*
 * Plays the button effect, reads the stored card number bounded by the gate's card count, and
 * swaps in the scene the navigator builds for it.
 */
#include "app/back_to_gate.h"

#include "app/game_util.h"
#include "app/gate_cards.h"
#include "app/navigator.h"
#include "platform/platform.h"
#include "platform/system/settings_store.h"

void backToGate(stage::TransitionKind transition) {
    GameUtil::playButtonEffect();
    auto& platform = stage::Platform::get();
    int module = platform.settings().getIntegerInRange("savedItemNo", 1, 1, kGateCards);
    platform.director().replaceScene(sceneFor(Route::Gate, module, true), transition, 1.0f);
}
