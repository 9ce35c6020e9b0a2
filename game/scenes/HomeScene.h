// The title screen: background music, play, the sound switch and more games
// over the home picture. Play runs the fire-truck cut-scene, after which the
// outfit choice slides in; the back key asks whether to quit.
#pragma once

#include "jni/utils/ZuSystemFunction.h"
#include "ui/ExtensionScene.h"

namespace engine {
class Sprite;
}

// The home scene as the loading scene hands over to it, and as the
// start-over question brings the player back to it.
ExtensionScene* makeLaunchHome();
ExtensionScene* makeReturnHome();

class HomeScene : public ExtensionScene {
  public:
    static HomeScene* create(NewsBlastMode mode);

    void loadNodes() override;
    void onPlayClick(engine::Ref* sender, engine::ui::TouchEventType type);
    void onSoundClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // The cut-scene: the truck drives in, breaks the barrier, and 3 s later
    // the outfit choice arrives.
    void fireAnim();
    void onKeyReleased(engine::KeyCode keyCode, engine::Event* event) override;

    engine::ui::Button* getSoundOnButton() const { return soundOnButton; }
    engine::ui::Button* getSoundOffButton() const { return soundOffButton; }
    NewsBlastMode getMode() const { return mode; }

  protected:
    explicit HomeScene(NewsBlastMode mode) : mode(mode) {}

  private:
    void breakBarrier();
    void crash();
    void leaveForOutfits();
    void showSwitch(bool soundOn);

    engine::ui::Button* soundOnButton = nullptr;
    engine::ui::Button* soundOffButton = nullptr;
    NewsBlastMode mode;
    engine::Sprite* barrier = nullptr;
    engine::Sprite* crane = nullptr;
};
