// What the game's bots share: reading the running scene by node name, as a
// player reads the screen, and a finger that gives touches as a hand would.
// Bots see the scene graph only (names, boxes, visibility); they reach the
// game through touches alone.
#pragma once

#include <string>
#include <vector>

#include "engine/base/Geometry.h"
#include "engine/host/session/Script.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace bots {

// The running scene, or null while a transition runs: nothing can be
// touched then.
engine::Scene* currentScene();
// The visible area in design units.
engine::Size screenSize();

// Every node of that name in the running scene, shown or not.
std::vector<engine::Node*> nodesNamed(const std::string& name);
// Those a player can see: they and their ancestors shown, not fully
// transparent, partly inside the window.
std::vector<engine::Node*> visibleNodesNamed(const std::string& name);
// The first visible one, or null.
engine::Node* visibleNode(const std::string& name);
bool isShowing(const std::string& name);

// The node's box in world (design) coordinates, and its centre.
engine::Rect worldBox(const engine::Node* node);
engine::Point worldCentre(const engine::Node* node);
// The centre of the part of the node a player can see (a picture partly off
// the screen is touched where it shows).
engine::Point visibleCentre(const engine::Node* node);

// One finger, in design units. Every call adds the touches it makes.
class Finger {
  public:
    using Touches = std::vector<engine::ScriptCommand>;

    bool isDown() const { return down_; }
    engine::Point at() const { return at_; }

    void press(engine::Point at, Touches& touches);
    void moveTo(engine::Point at, Touches& touches);
    void lift(Touches& touches);
    // Slides the finger by `step`. At the screen's edge the hand lets go and
    // takes hold again at `regrip`, as a player does; that frame gives no
    // step.
    void slideBy(engine::Point step, engine::Point regrip, Touches& touches);

  private:
    void add(engine::ScriptCommand::Kind kind, Touches& touches);

    bool down_ = false;
    engine::Point at_;
};

// `value` held within [-limit, limit].
float clampStep(float value, float limit);

// A player's moment to take in what has just appeared before touching it:
// `ready` says whether it is there; true once it has been for a while.
class Glance {
  public:
    bool seen(bool ready);

  private:
    int frames_ = 0;
};

}  // namespace bots
