#pragma once

#include <memory>

namespace stage {
class Scene;
}

// Every screen one screen can move to. Screens navigate through sceneFor()
// and never include each other; only the table in routes/, above the
// modules, knows them all, and the start-up installs it.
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
    Library,
    LibraryReader,
};

// Builds the screen of a route. `arg` is the factory's integer argument and
// `flag` its music flag, each ignored by factories without one.
class Navigator {
  public:
    virtual ~Navigator() = default;
    // Null while the route has no screen in the app yet.
    virtual std::shared_ptr<stage::Scene> sceneFor(Route route, int arg, bool flag) = 0;
};

// The navigator screens ask from now on; the caller keeps it alive until it
// installs another one or nullptr.
void installNavigator(Navigator* navigator);
Navigator* installedNavigator();

// The installed navigator's scene for the route; null when none is installed.
std::shared_ptr<stage::Scene> sceneFor(Route route, int arg = 1, bool flag = true);
