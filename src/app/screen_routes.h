#pragma once

#include <memory>

namespace stage {
class Scene;
}

// Every screen one screen can move to. Screens navigate through sceneFor()
// and never include each other; only the table in routes/, above the
// modules, knows them all.
enum class Route {
    Loading,
    Menu,
    Gate,
    Comment,
    AccountUpdate,
    DelAccount,
    Game120Search,
    Game120Detail,
    Game120PlaySet,
    Game630Search,
    Game630Detail,
    Game630PlaySet,
    Game401Gate,
    GameSence401,
    GameSence401Study,
    Game590Gate,
    Game590Game,
    Game51Gate,
    GameSence51,
    Review,
    Shelf,
};

// The scene the route's factory builds. `arg` is the factory's integer
// argument and `flag` its music flag, each ignored by factories without one.
// Null while the route has no screen in the app yet.
std::shared_ptr<stage::Scene> sceneFor(Route route, int arg = 1, bool flag = true);
