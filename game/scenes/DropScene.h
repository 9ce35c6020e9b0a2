// The rescue net: people jump from the windows into the net.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class DropScene : public ExtensionScene {
  public:
    static DropScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    DropScene() = default;
};
