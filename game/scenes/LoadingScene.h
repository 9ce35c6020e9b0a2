// The first scene: the loading picture grows from nothing, and three seconds
// after the scene has fully entered the home scene takes over. No buttons.
#pragma once

#include "ui/ExtensionScene.h"

namespace engine {
class Sprite;
}

class LoadingScene : public ExtensionScene {
  public:
    static LoadingScene* create();

    void loadNodes() override;
    void loadingCallBack(float elapsed);
    void onEnterTransitionDidFinish() override;

  protected:
    LoadingScene() = default;

  private:
    engine::Sprite* background = nullptr;
    float fullScale = 1.0f;
};
