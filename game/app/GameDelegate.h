// The game's own application delegate: the 1027 x 768 design area, normal
// resources only, the first scene, and an interstitial on coming back.
#pragma once

#include "app/LaunchDelegate.h"

class GameDelegate : private LaunchDelegate {
  public:
    GameDelegate() = default;
    // The pause manager goes with the delegate that made it: a host that
    // starts the game again in the same process (SDL's activity calls
    // SDL_main again after a finish) must not inherit a pause the last run
    // left open, which would keep every later dialog's resume from
    // reaching zero.
    ~GameDelegate() override;

  private:
    engine::Size getDesignSize() override;
    bool isSupportHD() override;
    // The languages whose picture folders the game has a code for.
    bool isLanguageSupported(engine::LanguageType language) const override;
    // Pause manager, ads allowed, loading scene, random seed.
    void onStart() override;
    // "ResumeNotify", the frame loop, then one interstitial unless ads are off.
    void applicationWillEnterForeground() override;
};
