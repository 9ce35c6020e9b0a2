// The truck puzzle: the chosen vehicle is built from five pieces.
// For now the bare frame, with no way on; the scene is built later.
#pragma once

#include "ui/ExtensionScene.h"

class PuzzleScene : public ExtensionScene {
  public:
    static PuzzleScene* create();

    void loadNodes() override;

    void onNextClick(engine::Ref* sender, engine::ui::TouchEventType type) override;

  protected:
    PuzzleScene() = default;
};
