#pragma once

#include "platform/application.h"

// The application object: answers the host's life-cycle calls.
class AppDelegate : public stage::Application {
  public:
    void initGLContextAttrs() override;
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
