// The engine demo the desktop host runs until the game library takes over
// as the registered application.
#pragma once

#include "engine/platform/Application.h"

namespace demo {

class DemoApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

}  // namespace demo
