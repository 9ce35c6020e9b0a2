// The outfit choice, reached from the home scene's cut-scene. For now the
// scene is the bare frame; the outfits arrive with it later.
#pragma once

#include "ui/ExtensionScene.h"

class PersonChooseScene : public ExtensionScene {
  public:
    static PersonChooseScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    PersonChooseScene() = default;
};
