/*
 * Assembles a side-view vehicle from a body picture and two tyre pictures chosen by type, and
 * rolls it. The tyres are children of the body, so one move carries them and they only need to
 * spin.
 */
#include "sprites/RollCar.h"

#include <string>

#include "engine/actions/IntervalActions.h"
#include "utils/Pictures.h"
#include "utils/Utils.h"

const RollCar::TyrePlaces RollCar::tyrePositions[RollCar::kTypeCount] = {
    {{92, 38}, {285, 38}},   // 1
    {{92, 38}, {285, 38}},   // 2
    {{94, 38}, {285, 38}},   // 3
    {{82, 42}, {298, 42}},   // 4
    {{94, 38}, {285, 38}},   // 5
    {{86, 42}, {310, 42}},   // 6
    {{102, 36}, {283, 36}},  // 7, the ambulance
};

RollCar* RollCar::create(int type) {
    auto* car = new RollCar();
    car->initCar(type);
    car->autorelease();
    return car;
}

RollCar::~RollCar() = default;

void RollCar::initCar(int type) {
    std::string body =
        Utils::getUIFilePath(numberedName("put_down_fire/firefighting_car_%d.png", type).c_str());
    // Without its picture the body is an empty sprite that still rolls.
    if (!initWithFile(body))
        init();

    std::string tyre = numberedName("put_down_fire/firefighting_car_tyre_%d.png", type);
    for (engine::Sprite** slot : {&leftTyre, &rightTyre}) {
        *slot = uiSpriteOrEmpty(tyre.c_str());
        addChild(*slot);
    }
    // An unknown type leaves both tyres at the body's corner.
    if (type >= 1 && type <= kTypeCount) {
        // Types count from 1, the table from 0: type 7 reads entry 6, with tyres at 102 and 283.
        leftTyre->setPosition(tyrePositions[type - 1].left);
        rightTyre->setPosition(tyrePositions[type - 1].right);
    }
}

void RollCar::moveBy(float duration, const engine::Point& delta) {
    runAction(engine::MoveBy::create(duration, delta));
    // Each tyre gets its own action, since one action drives a single node; the shared duration
    // ends spin and roll together.
    leftTyre->runAction(engine::RotateBy::create(duration, kTyreTurn));
    rightTyre->runAction(engine::RotateBy::create(duration, kTyreTurn));
}
