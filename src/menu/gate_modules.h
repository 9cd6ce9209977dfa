#pragma once

#include <memory>

namespace stage {
class Scene;
}

// The modules the gate opens, by 1-based number (the list's index + 1).
enum GateModule {
    kModuleAnthology = 1,
    kModuleQuiz = 2,
    kModuleTimedGame = 3,
    kModuleRecitation = 4,
    kModuleAncient = 5,
    kModuleLibrary = 6,
};

// The timed game's level-map page for the highest level won: 35 levels a
// page, and with all 105 won the map stays on the last page. A count outside
// 0 … 105 gives the first or the last page.
int levelMapPageFor(int finishedLevel);

// The module's first screen, built with the values it needs from the stored
// settings; null while that screen is not part of the app yet.
std::shared_ptr<stage::Scene> createModuleScene(int module);
