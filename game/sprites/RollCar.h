// A vehicle seen from the side, with two tyres drawn apart so that they turn
// while it rolls. Types 1 to 6 are the six fire vehicles of the vehicle
// choice (the chosen index plus one); type 7 is the ambulance.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/scene/Sprite.h"

class RollCar : public engine::Sprite {
  public:
    static RollCar* create(int type);
    void initCar(int type);

    // Rolls by `delta` over `duration` seconds; the tyres make two full
    // turns backwards meanwhile, whatever the distance, so a leftward delta
    // looks right. Calls made while one roll runs add up.
    void moveBy(float duration, const engine::Point& delta);

    // Where each type's tyres sit on its body, by their centres, in the
    // body picture's own coordinates.
    struct TyrePlaces {
        engine::Point left;
        engine::Point right;
    };
    static constexpr int kTypeCount = 7;
    static const TyrePlaces tyrePositions[kTypeCount];

    static constexpr float kTyreTurn = -720.0f;

    engine::Sprite* getLeftTyre() const { return leftTyre; }
    engine::Sprite* getRightTyre() const { return rightTyre; }

  protected:
    RollCar() = default;
    ~RollCar() override;

  private:
    engine::Sprite* leftTyre = nullptr;
    engine::Sprite* rightTyre = nullptr;
};
