// The reusable half of the application delegate: fits the design area to
// whatever screen the device has, publishes the result in the screen globals,
// and turns going to the background into a pause notification.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/platform/Application.h"

class LaunchDelegate : public engine::Application {
  public:
    ~LaunchDelegate() override;

    // The screen adaptation, then onStart(); always true.
    bool applicationDidFinishLaunching() override;
    // Posts "PauseNotify", then stops the frame loop.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop.
    void applicationWillEnterForeground() override;

    virtual engine::Size getDesignSize() = 0;
    virtual bool isSupportHD();
    // Called once, last, when launching has finished.
    virtual void onStart() = 0;

  protected:
    LaunchDelegate() = default;
};
