#pragma once

#include "app/navigator.h"

// The app's own table: every route to the screen that serves it.
class ScreenRoutes : public Navigator {
  public:
    std::shared_ptr<stage::Scene> sceneFor(Route route, int arg, bool flag) override;

    // The table every start-up installs; it lives as long as the process.
    static ScreenRoutes& table();
};
