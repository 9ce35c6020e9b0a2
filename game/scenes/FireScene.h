// Firefighting: the vehicle arrives, then the fires in the room go out.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class FireScene : public ExtensionScene {
  public:
    static FireScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    FireScene() = default;
};
