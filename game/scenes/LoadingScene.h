// The first scene of the game. For now it shows nothing; the loading picture
// and the hand-over to the home scene come with it later.
#pragma once

#include "engine/scene/Scene.h"

class LoadingScene : public engine::Scene {
  public:
    static LoadingScene* create();

  protected:
    LoadingScene() = default;
};
