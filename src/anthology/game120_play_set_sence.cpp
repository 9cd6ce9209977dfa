/*
 * Supplies the play mode screen with this collection's names, the poem to return to and the reader
 * scene for it, leaving the rest to the base class.
 */
#include "anthology/game120_play_set_sence.h"

#include "app/navigator.h"

namespace {
const PlaySetSence::Names kNames{"game120_", "game120_user_selected_play_type"};
}

int Game120PlaySetSence::id = 1;

std::shared_ptr<stage::Scene> Game120PlaySetSence::createScene(int poem) {
    id = poem;
    return buildScene<Game120PlaySetSence>();
}

Game120PlaySetSence::Game120PlaySetSence() : PlaySetSence(kNames) {}

std::shared_ptr<stage::Scene> Game120PlaySetSence::readerScene(int poem) const {
    return sceneFor(Route::Game120Detail, poem);
}
