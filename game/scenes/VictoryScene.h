// The souvenir picture under fireworks, and its photo.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class VictoryScene : public ExtensionScene {
  public:
    static VictoryScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    VictoryScene() = default;
};
