/*
 * Keeps one process-wide pointer, not owned, which installNavigator sets and sceneFor consults for
 * each scene it is asked for.
 */
#include "app/navigator.h"

namespace {
Navigator* current = nullptr;
}  // namespace

void installNavigator(Navigator* navigator) {
    current = navigator;
}

Navigator* installedNavigator() {
    return current;
}

std::shared_ptr<stage::Scene> sceneFor(Route route, int arg, bool flag) {
    return current ? current->sceneFor(route, arg, flag) : nullptr;
}
