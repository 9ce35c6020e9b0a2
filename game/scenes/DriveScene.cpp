/*
 * Builds the road scene and runs its game on two kinds of travelling sprites: scenery, which is
 * only looked at, and props, which can hit the car. Trees and boards start with the scene, while
 * props wait until removeDialog has closed the hint and called startGame. Whatever travels goes
 * through launch, whose sequence ends in removeProps, so the lists and the road's layer are
 * cleared in one place. Meanwhile update tests the props against the car, and the tag given in
 * addProps decides between addWater and subWater. Both keep waterLevel and the tagged units in the
 * gauge in step.
 */
#include "scenes/DriveScene.h"

#include <algorithm>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "sound/MySoundUtil.h"
#include "sprites/Car.h"
#include "ui/SteerHint.h"
#include "utils/Pictures.h"
#include "utils/RandomDraw.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

constexpr const char* kEngineLoop = "Sounds/11.driving.mp3";
constexpr const char* kBarrierHit = "Sounds/12.driving1.mp3";
constexpr const char* kWaterCollected = "Sounds/13.scaleplate.mp3";

constexpr int kTreeZ = 9;
constexpr int kLampZ = 10;
constexpr int kPropZ = 30;
constexpr int kHintZ = 70;
constexpr int kCarZ = 80;

constexpr float kPropEvery = 1.5f;
constexpr float kTreeEvery = 1.0f;
constexpr float kBoardEvery = 3.2f;
constexpr float kLampFrameTime = 0.15f;

// Everything on the road starts this small at the vanishing point.
constexpr float kFarScale = 0.1f;
// With a new prop every 1.5 s and a journey of 2.5 s, one or two props are on their way at a time.
constexpr float kPropJourney = 2.5f;
constexpr float kPropNearScale = 1.5f;
// Trees come in pairs every second, so once the road has filled about eight pairs are travelling
// at once.
constexpr float kRoadsideJourney = 8.0f;
constexpr float kTreeNearScale = 5.0f;
constexpr float kBoardNearScale = 10.0f;

// The three lanes a prop can take, indexed by the random draw: each starts a
// little beside the vanishing point, at the middle of the width W, and
// leaves past the bottom edge at endShare * W + endOffset.
struct Lane {
    float startOffset;
    float endShare;
    float endOffset;
};
// With W = 1000, lane 0 runs from x = 513 to 1090, lane 1 from 485 to -90, and lane 2 stays at
// 500. addProps draws the index from 0 to 2, so a new lane needs a wider draw there.
constexpr Lane kLanes[] = {
    {13.0f, 1.0f, 90.0f},    // 0: right, fanning out to the right
    {-15.0f, 0.0f, -90.0f},  // 1: left, fanning out to the left
    {0.0f, 0.5f, 0.0f},      // 2: straight down the middle
};
constexpr float kLaneStartY = 530.0f;
constexpr float kLaneEndY = -150.0f;

// The roadside, just beside the road at the horizon, sweeping out past the
// sides of the screen.
constexpr float kRoadsideOffset = 90.0f;
constexpr float kRoadsideStartY = 540.0f;
constexpr float kTreeSweep = 3000.0f;
constexpr float kTreeEndY = 200.0f;
constexpr float kBoardSweep = 4500.0f;
constexpr float kBoardEndY = 150.0f;

// The gauge's units stack from its foot.
constexpr float kUnitX = 36.0f;
constexpr float kUnitFirstY = 50.0f;
constexpr float kUnitStep = 27.5f;

}  // namespace

DriveScene* DriveScene::create() {
    DriveScene* scene = createScene(new DriveScene());
    // Runs from the start, but finds no props to test until startGame has been called.
    scene->scheduleUpdate();
    return scene;
}

void DriveScene::loadNodes() {
    MySoundUtil* sound = MySoundUtil::getInstance();
    sound->preloadSounds({kEngineLoop, kBarrierHit});

    nextButton->setVisible(false);
    nextButton->setTouchEnabled(false);

    waterLevel = 0;
    keepPictures({"car_drive/add_water_1.png", "car_drive/add_water_2.png",
                  "car_drive/barrier_1.png", "car_drive/barrier_2.png", "car_drive/barrier_3.png",
                  "car_drive/tree_2.png", "car_drive/stop_board.png", "car_drive/oil_meter_2.png"});

    reseedRandom();
    // One draw, 0 or 1, picks both the road and the street lamps, so the two match.
    isDay = randomBelow(2);

    const engine::Point middle = centreOf(bgLayer);
    if (engine::Sprite* road = Utils::getUISprite(isDay ? "car_drive/ipad/bg_day_ipad.jpg"
                                                        : "car_drive/ipad/bg_night_ipad.jpg")) {
        road->setName("road");
        road->setPosition(middle);
        addChildToBgLayer(road);
    }

    playerCar = Car::create();
    playerCar->setName("playerCar");
    // Lets the anchor below count, so that the position given is the middle of the car's foot.
    playerCar->setIgnoreAnchorPointForPosition(false);
    playerCar->setAnchorPoint(engine::Point(0.5f, 0.0f));
    playerCar->setPosition(ccpUI(0, 0, PaddingCenterX, PaddingBottom));
    playerCar->setLocalZOrder(kCarZ);
    addChildToUILayer(playerCar);

    // The loop below waits before its first pair, so this call puts trees on the road at once.
    // Boards get no such call, and the first comes after 3.2 s.
    addTree();
    bgLayer->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kTreeEvery),
                                 engine::CallFunc::create(this, &DriveScene::addTree))));
    bgLayer->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kBoardEvery),
                                 engine::CallFunc::create(this, &DriveScene::addBoard))));

    hint();

    waterGauge = uiSpriteOrEmpty("car_drive/oil_meter_1.png");
    waterGauge->setName("waterGauge");
    waterGauge->setPosition(ccpUI(75, 0, PaddingLeft, PaddingCenterY));
    addChildToUILayer(waterGauge);

    engine::Animation* lamps = numberedFrames(
        isDay ? "car_drive/ipad/streetlamp_day_%d.png" : "car_drive/ipad/streetlamp_night_%d.png",
        3, kLampFrameTime);
    engine::Sprite* lamp = engine::Sprite::create();
    lamp->setName("streetLamps");
    lamp->setPosition(middle * contentSizeScaleRate());
    bgLayer->addChild(lamp, kLampZ);
    lamp->runAction(engine::RepeatForever::create(engine::Animate::create(lamps)));

    playLoopSound(kEngineLoop);

    loadBanner();
}

void DriveScene::hint() {
    auto* overlay = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150});
    overlay->setName("hint");
    // Below kCarZ, so the car stays bright above the shade.
    overlay->setLocalZOrder(kHintZ);
    overlay->setTag(kHintTag);
    addChildToUILayer(overlay);

    addSteerHint(overlay);

    // Any tap on the screen ends the hint.
    addBlocker(overlay, "hintButton")->addTouchEventListener(this, &DriveScene::removeDialog);
}

void DriveScene::removeDialog(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    // The listener hears the other phases of a touch too. Acting on the end alone keeps one tap
    // from calling startGame more than once, which would add a second loop and double the props.
    if (type != engine::ui::TouchEventType::Ended)
        return;
    uiLayer->removeChildByTag(kHintTag, true);
    startGame();
}

void DriveScene::startGame() {
    uiLayer->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::DelayTime::create(kPropEvery),
                                 engine::CallFunc::create(this, &DriveScene::addProps))));
}

// Position and size share one duration and one ease, so a sprite grows in step with its approach,
// slowly at first and fast at the end. The caller sets the starting scale; only the position is
// set here.
void DriveScene::launch(engine::Sprite* sprite, engine::Point from, engine::Point to, float scale,
                        float duration) {
    sprite->setPosition(from);
    // The ease's rate equals the journey's length in seconds.
    sprite->runAction(engine::Sequence::create(
        engine::Spawn::create(
            engine::EaseIn::create(engine::MoveTo::create(duration, to), duration),
            engine::EaseIn::create(engine::ScaleTo::create(duration, scale), duration)),
        engine::CallFuncN::create(this, &DriveScene::removeProps)));
}

void DriveScene::addProps() {
    engine::Sprite* prop = nullptr;
    // An even draw: 1 is a canister, 0 a barrier. The tag set below is what update goes by when
    // the prop is hit.
    if (randomBelow(2) == kCanister) {
        prop =
            uiSpriteOrEmpty(numberedName("car_drive/add_water_%d.png", randomBelow(2) + 1).c_str());
        prop->setName("canister");
        prop->setTag(kCanister);
    } else {
        prop =
            uiSpriteOrEmpty(numberedName("car_drive/barrier_%d.png", randomBelow(3) + 1).c_str());
        prop->setName("barrier");
        prop->setTag(kBarrier);
    }
    prop->setScale(kFarScale);
    bgLayer->addChild(prop, kPropZ);
    props.emplace_back(prop);

    const Lane& lane = kLanes[randomBelow(3)];
    const float w = bgLayer->getContentSize().width;
    const float k = contentSizeScaleRate();
    engine::Point from((w / 2.0f + lane.startOffset) * k, kLaneStartY * k);
    engine::Point to((lane.endShare * w + lane.endOffset) * k, kLaneEndY * k);
    launch(prop, from, to, kPropNearScale, kPropJourney);
}

// With a width of 1000, the left tree runs from x = 410 to -3000 and the right one from 590 to
// 4000. Both ends lie far outside the screen, so the trees are out of sight before they are
// removed.
void DriveScene::addTree() {
    const float w = bgLayer->getContentSize().width;
    const float k = contentSizeScaleRate();
    struct Side {
        float startX, endX;
    };
    for (Side side : {Side{w / 2.0f - kRoadsideOffset, -kTreeSweep},
                      Side{w / 2.0f + kRoadsideOffset, w + kTreeSweep}}) {
        engine::Sprite* tree = uiSpriteOrEmpty("car_drive/tree_2.png");
        tree->setName("tree");
        tree->setScale(kFarScale);
        bgLayer->addChild(tree, kTreeZ);
        launch(tree, engine::Point(side.startX * k, kRoadsideStartY * k),
               engine::Point(side.endX * k, kTreeEndY * k), kTreeNearScale, kRoadsideJourney);
        scenery.emplace_back(tree);
    }
}

void DriveScene::addBoard() {
    const float w = bgLayer->getContentSize().width;
    const float k = contentSizeScaleRate();
    engine::Sprite* board = uiSpriteOrEmpty("car_drive/stop_board.png");
    board->setName("stopBoard");
    board->setScale(kFarScale);
    bgLayer->addChild(board, kTreeZ);
    // Starts where the right-hand trees do and takes as long, but goes 1500 further out and grows
    // twice as large.
    launch(board, engine::Point((w / 2.0f + kRoadsideOffset) * k, kRoadsideStartY * k),
           engine::Point((w + kBoardSweep) * k, kBoardEndY * k), kBoardNearScale, kRoadsideJourney);
    scenery.emplace_back(board);
}

// Serves both lists: erasing from the one that does not hold the sprite changes nothing, and a
// prop that was hit has already left props.
void DriveScene::removeProps(engine::Node* node) {
    auto* sprite = static_cast<engine::Sprite*>(node);
    // The list may hold the last reference other than the layer's.
    engine::RefPtr<engine::Sprite> keep(sprite);
    std::erase(props, keep);
    // No clean-up is asked for, since the call comes from the last step of the sprite's own
    // running sequence.
    bgLayer->removeChild(sprite, false);
    std::erase(scenery, keep);
}

void DriveScene::update(float /*dt*/) {
    for (size_t i = 0; i < props.size();) {
        // A counted copy, not a reference into the list: std::erase below compares against it
        // while shifting the elements, and the sprite is still used afterwards.
        engine::RefPtr<engine::Sprite> prop = props[i];
        // The prop as drawn: the road's layer is scaled up on wide screens.
        if (!playerCar->isBump(Utils::drawnWorldRect(prop.get()))) {
            ++i;
            continue;
        }
        // After a hit the next prop moves into slot i, so i stays as it is on this path.
        if (prop->getTag() == kCanister)
            addWater();
        else
            subWater();
        // Counted once: it drives on hidden and goes at the end of its way.
        std::erase(props, prop);
        prop->setVisible(false);
    }
}

// The first unit gets tag 101 and y = 50, the eleventh tag 111 and y = 10 * 27.5 + 50 = 325. With
// a full gauge a canister adds no unit and makes no sound. Once shown, the button stays, even if a
// barrier then costs a unit.
void DriveScene::addWater() {
    if (waterLevel <= kFullGauge - 1) {
        MySoundUtil::getInstance()->playSound(kWaterCollected);
        ++waterLevel;
        engine::Sprite* unit = uiSpriteOrEmpty("car_drive/oil_meter_2.png");
        unit->setName("waterUnit");
        unit->setPosition(
            engine::Point(kUnitX, static_cast<float>(waterLevel - 1) * kUnitStep + kUnitFirstY));
        unit->setTag(waterLevel + kUnitTagBase);
        waterGauge->addChild(unit);
    }
    if (waterLevel > kFullGauge - 1) {
        nextButton->setVisible(true);
        nextButton->setTouchEnabled(true);
    }
}

// An empty gauge gives the sound alone, without a shake.
void DriveScene::subWater() {
    MySoundUtil::getInstance()->playSound(kBarrierHit);
    if (waterLevel <= 0)
        return;
    _shakeScreen();
    // The top unit is found by the level before it drops: at level 3, tag 103 goes and the level
    // becomes 2. Counting down first would take the wrong unit.
    waterGauge->removeChildByTag(waterLevel + kUnitTagBase, true);
    --waterLevel;
}

// Both shakes run together, for 0.24 s sideways and 0.32 s up and down. In each the offsets add up
// to zero, as in -10 + 20 - 10, so the scene ends where it was.
void DriveScene::_shakeScreen() {
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(0.03f, engine::Point(-10, 0)),
                                 engine::MoveBy::create(0.06f, engine::Point(20, 0)),
                                 engine::MoveBy::create(0.03f, engine::Point(-10, 0))),
        2));
    runAction(engine::Repeat::create(
        engine::Sequence::create(engine::MoveBy::create(0.04f, engine::Point(0, 10)),
                                 engine::MoveBy::create(0.08f, engine::Point(0, -20)),
                                 engine::MoveBy::create(0.04f, engine::Point(0, 10))),
        2));
}
