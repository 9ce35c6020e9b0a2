// The vehicle choice: six fire vehicles on two swipeable pages.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class CarChooseScene : public ExtensionScene {
  public:
    static CarChooseScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    CarChooseScene() = default;
};
