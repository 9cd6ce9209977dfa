/*
 * Ties the shared play mode screen to the ancient-poem reader: it supplies the names, the poem's
 * id and the reader scene to return to.
 */
#include "ancient/game630_play_set_sence.h"

#include "app/navigator.h"

namespace {
const PlaySetSence::Names kNames{"game630_", "game630_user_selected_play_type"};
}

int Game630PlaySetSence::id = 1;

std::shared_ptr<stage::Scene> Game630PlaySetSence::createScene(int poem) {
    id = poem;
    return buildScene<Game630PlaySetSence>();
}

Game630PlaySetSence::Game630PlaySetSence() : PlaySetSence(kNames) {}

std::shared_ptr<stage::Scene> Game630PlaySetSence::readerScene(int poem) const {
    return sceneFor(Route::Game630Detail, poem);
}
