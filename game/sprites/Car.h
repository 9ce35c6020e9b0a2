// The fire vehicle the player steers in the driving game, seen from behind.
// A finger moving anywhere on the screen slides it sideways, within fixed
// margins, and turns the steering wheel drawn on it; an invisible box on the
// car answers whether something on the road touches it.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Scene.h"

namespace engine {
class Event;
class Sprite;
class Touch;
}  // namespace engine

class Car : public engine::LayerColor {
  public:
    // A transparent layer of the window's size with the car at its bottom
    // centre. Without the pictures the car still steers and collides.
    static Car* create();
    void initCar();

    // Whether the collision box touches `rect` (world coordinates); edges
    // that only meet count.
    bool isBump(const engine::Rect& rect) const;

    // The car keeps this far from either edge of the window.
    static constexpr float kSideMargin = 180.0f;
    static constexpr float kMaxWheelAngle = 90.0f;

    engine::Sprite* getCarBody() const { return carBody; }
    engine::Sprite* getSteeringWheel() const { return steeringWheel; }
    engine::LayerColor* getBumpBox() const { return bumpBox; }

  protected:
    Car() = default;
    ~Car() override;

  private:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);

    engine::Sprite* steeringWheel = nullptr;
    engine::Point steerPivot;
    engine::LayerColor* bumpBox = nullptr;
    engine::Sprite* carBody = nullptr;
};
