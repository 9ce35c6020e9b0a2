// What the engine can do, on one screen: colour layers, a picture from the
// package, a node that moves and one that turns, a fire of particles, a
// label, a finger marker, and a button in the middle that plays a sound,
// splashes and slides in the next page. The back key ends the demo.
#pragma once

#include "engine/scene/Scene.h"

namespace demo {

class DemoScene : public engine::Scene {
  public:
    // Pages alternate their colours, so a slide shows.
    static DemoScene* create(int page);
    bool initWithPage(int page);

  private:
    void addBackdrop();
    void addMovers();
    void addFire();
    void addTitle();
    void addPicture();
    void addButton();
    void addFingerMarker();
    void addBackKey();

    int page_ = 1;
};

}  // namespace demo
