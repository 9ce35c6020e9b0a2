// The steerable car and the rolling vehicle: steering within the margins, the
// wheel, the collision box, the tyres and the roll, with and without their
// pictures.
#include <gtest/gtest.h>

#include <memory>

#include "SceneTest.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "sprites/Car.h"
#include "sprites/RollCar.h"

namespace game::testing {
namespace {

// No picture loads.
class NoPictures : public engine::TextureLoader {
  public:
    bool load(const std::string&, engine::Size&, void*&) override { return false; }
    void unload(void*) override {}
};

class SpritesTest : public SceneTest {
  protected:
    // A launched game on a `width` x `height` screen running a bare scene
    // that holds a car at the bottom centre, as the driving game places it.
    Car* driveCar(float width = 1027, float height = 768) {
        launch(width, height);
        engine::Scene* scene = engine::Scene::create();
        Car* car = Car::create();
        car->setIgnoreAnchorPointForPosition(false);
        car->setAnchorPoint(engine::Point(0.5f, 0.0f));
        car->setPosition(ccpUI(0, 0, PaddingCenterX, PaddingBottom));
        scene->addChild(car);
        show(scene);
        return car;
    }
    // One finger step from `from` by `by`, lifted afterwards.
    static void stroke(engine::Point from, engine::Point by) {
        down(from);
        move(from + by);
        up(from + by);
    }
};

TEST_F(SpritesTest, TheFingerStepMovesTheCarSidewaysWithinTheMargins) {
    struct Case {
        const char* what;
        float startX;
        engine::Point step;
        float endX;
    };
    // A 1027 wide window: the car stays in [180, 847].
    const Case cases[] = {
        {"right", 513.5f, {50, 0}, 563.5f},
        {"left", 513.5f, {-50, 0}, 463.5f},
        {"vertical only", 513.5f, {0, 120}, 513.5f},
        {"diagonal keeps the horizontal part", 513.5f, {30, -200}, 543.5f},
        {"past the right margin", 800.0f, {100, 0}, 847.0f},
        {"past the left margin", 200.0f, {-100, 0}, 180.0f},
        {"onto the margin", 797.0f, {50, 0}, 847.0f},
    };
    Car* car = driveCar();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        car->setPositionX(c.startX);
        // The finger may be anywhere, the car's own picture included or not.
        stroke(engine::Point(100, 700), c.step);
        EXPECT_FLOAT_EQ(car->getPositionX(), c.endX);
        EXPECT_FLOAT_EQ(car->getPositionY(), 0.0f);
    }
}

TEST_F(SpritesTest, TheMarginsFollowTheWindowWidth) {
    Car* car = driveCar(1920, 1080);
    const float right = screenSize.width - 180.0f;  // 1185.333
    stroke(engine::Point(10, 10), engine::Point(2000, 0));
    EXPECT_FLOAT_EQ(car->getPositionX(), right);
    stroke(engine::Point(10, 10), engine::Point(-3000, 0));
    EXPECT_FLOAT_EQ(car->getPositionX(), 180.0f);
}

TEST_F(SpritesTest, TheWheelAimsFromWhereTheCarWasOneEventBefore) {
    Car* car = driveCar();
    engine::Sprite* wheel = car->getSteeringWheel();
    down(engine::Point(500, 400));
    // From the centre the wheel stands straight, whatever the step.
    move(engine::Point(550, 400));
    EXPECT_FLOAT_EQ(wheel->getRotation(), 0.0f);
    // Now it sees the car 50 to the right: atan(50 / 150).
    move(engine::Point(550, 300));
    EXPECT_NEAR(wheel->getRotation(), 18.435f, 0.01f);
    EXPECT_FLOAT_EQ(car->getPositionX(), 563.5f);
    // Back left of the centre, then aimed left.
    move(engine::Point(400, 300));
    move(engine::Point(400, 300));
    EXPECT_NEAR(wheel->getRotation(), -33.69f, 0.01f);
    up(engine::Point(400, 300));
}

TEST_F(SpritesTest, TheWheelNeverTurnsMoreThanNinetyDegrees) {
    // Far below the pivot the raw bearing goes past the side: clamped.
    Car* car = driveCar();
    car->setPositionY(-600);
    engine::Sprite* wheel = car->getSteeringWheel();
    for (float step : {300.0f, 10.0f, -600.0f, -10.0f}) {
        SCOPED_TRACE(step);
        stroke(engine::Point(500, 400), engine::Point(step, 0));
        EXPECT_LE(wheel->getRotation(), 90.0f);
        EXPECT_GE(wheel->getRotation(), -90.0f);
    }
    stroke(engine::Point(500, 400), engine::Point(0, 0));
    EXPECT_FLOAT_EQ(wheel->getRotation(), -90.0f) << "left of the pivot and below it";
}

TEST_F(SpritesTest, IsBumpCountsEdgesThatOnlyTouch) {
    Car* car = driveCar();
    // The box: 360 x 60 around the car picture's centre, (513.5, 150).
    const engine::Rect box(333.5f, 120.0f, 360.0f, 60.0f);
    struct Case {
        const char* what;
        engine::Rect rect;
        bool bump;
    };
    const Case cases[] = {
        {"inside", {500, 140, 10, 10}, true},
        {"covering it", {0, 0, 1027, 768}, true},
        {"touching the left edge", {box.getMinX() - 40, 140, 40, 10}, true},
        {"touching the right edge", {box.getMaxX(), 140, 40, 10}, true},
        {"touching the top edge", {500, box.getMaxY(), 10, 40}, true},
        {"touching the bottom edge", {500, box.getMinY() - 40, 10, 40}, true},
        {"touching a corner", {box.getMaxX(), box.getMaxY(), 5, 5}, true},
        {"just left of it", {box.getMinX() - 40.5f, 140, 40, 10}, false},
        {"just above it", {500, box.getMaxY() + 0.5f, 10, 40}, false},
        {"on the car picture, above the box", {500, 250, 10, 10}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(car->isBump(c.rect), c.bump);
    }
    // The box rides with the car.
    stroke(engine::Point(10, 10), engine::Point(100, 0));
    EXPECT_FALSE(car->isBump({box.getMinX() - 40, 140, 40, 10}));
    EXPECT_TRUE(car->isBump({box.getMaxX() + 90, 140, 20, 10}));
}

TEST_F(SpritesTest, ACarWithoutPicturesStillSteersAndCollides) {
    engine::TextureCache::getInstance().setLoader(std::make_shared<NoPictures>());
    Car* car = driveCar();
    stroke(engine::Point(500, 400), engine::Point(50, 0));
    EXPECT_FLOAT_EQ(car->getPositionX(), 563.5f);
    EXPECT_TRUE(car->isBump({563.5f, 0, 1, 1})) << "the box sits on the bottom centre";
}

TEST_F(SpritesTest, TheTyresSitWhereTheTableSaysForEachType) {
    launch();
    struct Case {
        int type;
        engine::Point left, right;
    };
    const Case cases[] = {
        {1, {92, 38}, {285, 38}}, {3, {94, 38}, {285, 38}},  {4, {82, 42}, {298, 42}},
        {6, {86, 42}, {310, 42}}, {7, {102, 36}, {283, 36}}, {0, {0, 0}, {0, 0}},
        {9, {0, 0}, {0, 0}},      {-1, {0, 0}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        RollCar* car = RollCar::create(c.type);
        ASSERT_NE(car->getLeftTyre(), nullptr);
        ASSERT_NE(car->getRightTyre(), nullptr);
        EXPECT_EQ(car->getLeftTyre()->getParent(), car);
        EXPECT_EQ(car->getLeftTyre()->getPosition(), c.left);
        EXPECT_EQ(car->getRightTyre()->getPosition(), c.right);
        // Placed by their centres.
        EXPECT_EQ(car->getLeftTyre()->getAnchorPoint(), engine::Point(0.5f, 0.5f));
    }
}

TEST_F(SpritesTest, MoveByRollsTheBodyAndTurnsEachTyreTwiceBackwards) {
    launch();
    engine::Scene* scene = engine::Scene::create();
    RollCar* car = RollCar::create(7);
    car->setPosition(engine::Point(1200, 257));
    scene->addChild(car);
    show(scene);

    car->moveBy(1.0f, engine::Point(-300, 0));
    wait(0.5f);
    EXPECT_GT(car->getPositionX(), 900.0f);
    EXPECT_LT(car->getPositionX(), 1200.0f);
    wait(0.55f);
    EXPECT_FLOAT_EQ(car->getPositionX(), 900.0f);
    EXPECT_FLOAT_EQ(car->getPositionY(), 257.0f);
    EXPECT_FLOAT_EQ(car->getLeftTyre()->getRotation(), -720.0f);
    EXPECT_FLOAT_EQ(car->getRightTyre()->getRotation(), -720.0f);

    // Two rolls at once add up; the tyres turn the same for any distance.
    car->moveBy(1.0f, engine::Point(-100, 0));
    car->moveBy(1.0f, engine::Point(-100, 0));
    wait(1.05f);
    EXPECT_FLOAT_EQ(car->getPositionX(), 700.0f);
    EXPECT_FLOAT_EQ(car->getLeftTyre()->getRotation(), -2160.0f);
}

TEST_F(SpritesTest, ARollCarWithoutPicturesStillRolls) {
    engine::TextureCache::getInstance().setLoader(std::make_shared<NoPictures>());
    launch();
    engine::Scene* scene = engine::Scene::create();
    RollCar* car = RollCar::create(2);
    scene->addChild(car);
    show(scene);
    EXPECT_EQ(car->getLeftTyre()->getPosition(), engine::Point(92, 38));
    car->moveBy(1.0f, engine::Point(-300, 0));
    wait(1.05f);
    EXPECT_FLOAT_EQ(car->getPositionX(), -300.0f);
    EXPECT_FLOAT_EQ(car->getRightTyre()->getRotation(), -720.0f);
}

}  // namespace
}  // namespace game::testing
