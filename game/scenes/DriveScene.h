// The driving game: steer to catch water and dodge barriers.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class DriveScene : public ExtensionScene {
  public:
    static DriveScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    DriveScene() = default;
};
