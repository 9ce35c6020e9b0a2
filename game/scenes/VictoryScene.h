// The end of the chain: a souvenir picture of the chosen vehicle, the
// rescued child and the firefighter in the chosen outfit, under fireworks.
// The camera button takes a photo of the picture (without the buttons and the
// fireworks) and saves it to the album. The player leaves by the home button.
#pragma once

#include "ui/ExtensionScene.h"

namespace engine::ui {
class Button;
}

class VictoryScene : public ExtensionScene {
  public:
    // Fireworks start every 0.3 s from here on.
    static VictoryScene* create();

    void loadNodes() override;
    void onCameraClick(engine::Ref* sender, engine::ui::TouchEventType type);
    // Draws the photo, saves it and hands it to the album.
    void screenshot();
    // The answer of saveImage: `success` non-null, or `error` the reason as
    // a C string.
    void sysfunCallback(void* success, void* error);
    // One firework at a random place of the design area.
    void playFire(float dt);
    // The next button stays hidden here.

    // Read by tests.
    bool isCameraEnabled() const { return cameraEnabled; }
    engine::ui::Button* getCameraButton() const { return cameraButton; }

  protected:
    VictoryScene() = default;

  private:
    bool cameraEnabled = false;
    engine::ui::Button* cameraButton = nullptr;
};
