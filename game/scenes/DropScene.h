// The rescue net. People climb into the windows of the burning building one
// at a time and jump; the player slides the firemen holding the net along
// the ground to catch them, and each caught person flies over to the
// ambulance. Ten catches show the next button. A miss before any catch
// restarts the game by itself; a later miss asks whether to play again or
// go on. The kind of the last person caught decides whom the doctor treats.
#pragma once

#include <utility>

#include "engine/actions/IntervalActions.h"
#include "engine/base/Geometry.h"
#include "ui/ExtensionScene.h"

namespace engine {
class Event;
class LayerColor;
class Sprite;
class Touch;
}  // namespace engine

// The five windows people climb into, in the building picture's space.
// Windows 1 and 2 overlap.
extern const engine::Point dropPositions[5];

class DropScene : public ExtensionScene {
  public:
    static DropScene* create();

    void loadNodes() override;
    void addFiremen(engine::Node* parent);
    void hint();
    void start();
    void randomDrop(float dt);
    void gameFailed(engine::Node* sender);
    void removeDialog(engine::Ref* sender, engine::ui::TouchEventType type);
    void fireAnim();
    void playFireInRoom(int kind, engine::Point position, engine::Node* parent);
    // The catch test.
    void update(float dt) override;
    void onEnter() override;

    static constexpr int kOverlayTag = 90;
    static constexpr int kCatchesToWin = 10;
    // The net is held within this range of the building's width.
    static constexpr float kNetMinX = 0.0f;
    static constexpr float kNetMaxX = 1024.0f;

    engine::LayerColor* getCatchArea() const { return catchArea; }
    engine::Sprite* getBackground() const { return background; }
    engine::Sprite* getFiremen() const { return firemen; }
    engine::Sprite* getCurrentPerson() const { return currentPerson; }
    int getCaughtCount() const { return caughtCount; }
    const engine::BezierConfig& getFlyPath() const { return flyPath; }
    bool isHintShowing() const { return hintShowing; }
    // Where a fall ends, in the building's space: a miss counts there.
    float getGroundY() const { return groundY; }
    // The firemen's start in the building's space.
    engine::Point getFiremenStart() const { return firemenStart; }

  protected:
    DropScene() = default;

  private:
    // The climbing person leaves the window and falls.
    void jump(engine::Node* climber);
    // The retry overlay's own end, 3 s after it came.
    void endRetry();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void stopAmbulance();
    // Scales and places the building for the screen, and derives from what
    // shows of it where the street and the ground are.
    void fitBuilding();
    // A point of the 1027 x 768 art's layout in the building picture's space.
    engine::Point onBuilding(engine::Point designPoint) const;
    // Where the firemen may stand, in `parent`'s space.
    std::pair<float, float> netRange(const engine::Node* parent) const;

    engine::LayerColor* catchArea = nullptr;
    engine::Sprite* background = nullptr;
    engine::Sprite* firemen = nullptr;
    engine::Sprite* currentPerson = nullptr;
    int caughtCount = 0;
    engine::BezierConfig flyPath;
    bool hintShowing = false;
    engine::Sprite* crane = nullptr;
    engine::Sprite* climbingPerson = nullptr;
    // The layout's 1027 x 768 frame in the building picture (a wider or
    // taller picture holds it centred).
    engine::Point frameOffset;
    engine::Point firemenStart;
    float groundY = 0.0f;
    // How far the firemen and the ambulance stand above their places in the
    // layout, where the screen shows too little of the street.
    float streetLift = 0.0f;
};
