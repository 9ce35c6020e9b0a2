#include "sprites/Car.h"

#include <algorithm>

#include "app/GameGlobals.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/scene/Sprite.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

// The wheel's angle is measured from here, so it reads 0 with the car at the
// centre of the screen when the car picture is 820 wide.
constexpr engine::Point kSteerPivot(410.0f, 0.0f);
constexpr engine::Size kBumpBoxSize(360.0f, 60.0f);
// Alpha 0 keeps the box unseen; it serves as geometry only.
constexpr engine::Color4B kBumpBoxColor{100, 200, 200, 0};

}  // namespace

Car* Car::create() {
    auto* car = new Car();
    engine::Size window = engine::Director::getInstance()->getVisibleSize();
    car->initWithColor(engine::Color4B{0, 0, 0, 0}, window.width, window.height);
    car->autorelease();
    car->initCar();
    return car;
}

Car::~Car() = default;

void Car::initCar() {
    steerPivot = kSteerPivot;

    carBody = uiSpriteOrEmpty("car_drive/car.png");
    carBody->setAnchorPoint(engine::Point(0.5f, 0.0f));
    carBody->setPosition(engine::Point(getContentSize().width / 2.0f, 0.0f));
    addChild(carBody);

    steeringWheel = uiSpriteOrEmpty("car_drive/steering_wheel.png");
    steeringWheel->setPosition(centreOf(carBody));
    carBody->addChild(steeringWheel);

    engine::Director::getInstance()->getEventDispatcher()->addTouchHandlers(
        this, false, &Car::onTouchBegan, &Car::onTouchMoved, nullptr, nullptr);

    bumpBox = engine::LayerColor::create(kBumpBoxColor, kBumpBoxSize.width, kBumpBoxSize.height);
    bumpBox->setIgnoreAnchorPointForPosition(false);
    bumpBox->setAnchorPoint(engine::Point(0.5f, 0.5f));
    bumpBox->setPosition(centreOf(carBody));
    carBody->addChild(bumpBox);
}

bool Car::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    // Steering works from anywhere on the screen.
    return true;
}

void Car::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // Aimed from where the car was before this step, so the wheel trails the
    // car by one event.
    engine::Point wheel = convertToWorldSpace(steeringWheel->getPosition());
    float angle = Utils::getAngle(steerPivot, wheel);
    steeringWheel->setRotation(std::clamp(angle, -kMaxWheelAngle, kMaxWheelAngle));

    // Only the finger's travel since the last event counts, not where it rests: from 500 to 512
    // gives a step of 12.
    float step = touch->getLocation().x - touch->getPreviousLocation().x;
    float x = getPositionX() + step;
    if (x < kSideMargin)
        x = kSideMargin;
    else if (x > screenSize.width - kSideMargin)
        x = screenSize.width - kSideMargin;
    setPosition(engine::Point(x, getPositionY()));
}

bool Car::isBump(const engine::Rect& rect) const {
    return Utils::drawnWorldRect(bumpBox).intersectsRect(rect);
}
