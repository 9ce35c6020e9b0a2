// The doctor: the rescued child is treated with nine tools.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class DoctorScene : public ExtensionScene {
  public:
    static DoctorScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    DoctorScene() = default;
};
