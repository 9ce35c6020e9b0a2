// The game's own application delegate: the 1027 x 768 design area, normal
// resources only, the first scene, and an interstitial on coming back.
#pragma once

#include "app/LaunchDelegate.h"

class GameDelegate : private LaunchDelegate {
  public:
    GameDelegate() = default;
    ~GameDelegate() override = default;

  private:
    engine::Size getDesignSize() override;
    bool isSupportHD() override;
    // Pause manager, ads allowed, loading scene, random seed.
    void onStart() override;
    // "ResumeNotify", the frame loop, then one interstitial unless ads are off.
    void applicationWillEnterForeground() override;
};
