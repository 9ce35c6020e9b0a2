#include "scenes/FireScene.h"

#include <algorithm>
#include <cstdint>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/NotificationCenter.h"
#include "engine/events/Touch.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/ArtTables.h"
#include "sound/MySoundUtil.h"
#include "sprites/FlaringFire.h"
#include "sprites/RollCar.h"
#include "utils/Pictures.h"
#include "utils/RandomDraw.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

constexpr const char* kFireLoop = "Sounds/5.Fire.mp3";
constexpr const char* kHoseLoop = "Sounds/15.water pipe.mp3";
constexpr const char* kExtinguisherLoop = "Sounds/16.foam extinguisher.mp3";

// Time per picture. A room fire has two pictures, so its flicker repeats every 2 x 0.15 = 0.3 s.
constexpr float kFrameTime = 0.15f;

// Where the five fires burn on the outside view, left to right as they
// start.
constexpr engine::Point kOutsideFires[] = {
    {100, 314}, {512, 400}, {291, 340}, {600, 350}, {719, 370},
};
constexpr engine::Point kVehicleRoll(-300, 0);
constexpr engine::Point kVehicleStart = arrivalStop - kVehicleRoll;
constexpr float kRollTime = 1.0f;
constexpr float kOutsideTime = 2.0f;
constexpr float kZoomTime = 0.5f;
constexpr float kZoomScale = 2.0f;

constexpr engine::Size kRoomFireSize(93, 79);
// A room fire is kept inside the room's walls and above its floor.
constexpr int kRoomFireMinX = 100;
constexpr int kRoomFireMaxX = 850;
constexpr int kRoomFireMinY = 140;
constexpr int kRoomFireMaxY = 600;
constexpr int kRoomFires = 3;

// The tools, in their own picture's coordinates: where the spray area sits
// and where the spray leaves the nozzle.
constexpr engine::Point kHoseSprayArea(680, 760);
constexpr engine::Point kHoseNozzle(635, 740);
constexpr engine::Point kExtinguisherSprayArea(-50, 80);
constexpr engine::Point kExtinguisherNozzle(0, 75);
// The spray area's box, kept when its picture is missing.
constexpr engine::Size kSprayAreaSize(100, 100);
// The hose is held by its end: it cannot be lifted above this.
constexpr float kHoseMaxY = 300.0f;

// The hint pictures, beside their tools at the lower corners of the screen.
constexpr engine::Point kHoseTipAt(100, 250);
constexpr engine::Point kExtinguisherTipAt(900, 250);
constexpr float kTipShown = 2.0f;
constexpr float kTipFade = 0.5f;
constexpr float kFireFade = 1.0f;
constexpr float kSprayTick = 0.1f;

}  // namespace

FireScene* FireScene::create() {
    return createScene(new FireScene());
}

FireScene::~FireScene() {
    if (engine::NotificationCenter* centre = engine::NotificationCenter::getInstanceIfExists())
        centre->removeAllObservers(this);
}

void FireScene::loadNodes() {
    playLoopSound(kFireLoop);

    targetFire = nullptr;
    hoseTipShown = false;
    extinguisherTipShown = false;
    extinguishedCount = 0;

    nextButton->setVisible(false);
    nextButton->setTouchEnabled(false);

    const float k = contentSizeScaleRate();
    outsideView = uiSpriteOrEmpty("put_down_fire/firefighting_bg_ipad_1.jpg");
    outsideView->setName("outsideView");
    outsideView->setPosition(centreOf(contentLayer));
    outsideView->setScale(coverScale(outsideView->getContentSize(), bgLayer->getScale()));
    addChildToContentLayer(outsideView);
    // Placed by the 4:3 art's layout, whatever the picture's size.
    const engine::Point layout = layoutOrigin(outsideView->getContentSize());

    crane = uiSpriteOrEmpty("put_down_fire/crane.png");
    crane->setName("crane");
    crane->setPosition(centreOf(outsideView));
    outsideView->addChild(crane);

    arrivingVehicle = RollCar::create(gameData.car + 1);
    arrivingVehicle->setName("arrivingVehicle");
    arrivingVehicle->setPosition(kVehicleStart * k + layout);
    outsideView->addChild(arrivingVehicle);
    arrivingVehicle->moveBy(kRollTime, kVehicleRoll);

    reseedRandom();
    for (engine::Point place : kOutsideFires)
        playFire(randomBelow(kBuildingFireTypes) + 1, place * k + layout, outsideView);

    outsideView->runAction(engine::Sequence::create(
        engine::DelayTime::create(kOutsideTime), engine::ScaleTo::create(kZoomTime, kZoomScale),
        engine::CallFunc::create(this, &FireScene::intoRoom)));

    // The room's pictures and sprays too, so that neither the zoom into the
    // room (a full-screen picture and the tools at once: a frame's budget
    // and more) nor the first spray stalls a frame decoding them.
    for (const char* picture :
         {"room/room_bg_ipad_1.png", "room/pipe_fire_1_1.png", "room/pipe_fire_1_2.png",
          "room/extinguisher_fire_1.png", "room/extinguisher_fire_2.png", "room/pipe.png",
          "room/extinguisher.png", "room/putdownrect.png", "room/tooltip_pipe.png",
          "room/tooltip_extinguisher.png"})
        Utils::getUITexture(picture);
    if (engine::Texture* room = Utils::getUITexture("room/room_bg_ipad_1.png"))
        roomScale = coverScaleInLayer(room->getPixelSize(), bgLayer->getScale());
    for (const char* effect : {"water.plist", "powder.plist"})
        engine::ParticleSystem::preload(Utils::getUIFilePath(effect));

    loadBanner();
}

// The fire is a child of the given parent and is also held by `fires`. The outside fires are never
// targets, since the touch listener is not added until intoRoom has cleared them from the list.
void FireScene::playFire(int type, engine::Point position, engine::Node* parent) {
    engine::Sprite* fire = createFlaringFire(buildingFireFrames(type), type, engine::Size());
    fire->setName("outsideFire");
    fire->setPosition(position);
    parent->addChild(fire);
    fires.emplace_back(fire);
}

// The kind decides both the pictures and which tool works: onTouchMoved compares the fire's tag
// with selectedTool, so kind must be kHose or kExtinguisher.
void FireScene::playFireInRoom(int kind, engine::Point position, engine::Node* parent) {
    engine::Animation* frames = numberedFrames(
        kind == kHose ? "room/pipe_fire_1_%d.png" : "room/extinguisher_fire_%d.png", 2, kFrameTime);
    // Sized before its first frame shows, so the spray finds it from the start.
    engine::Sprite* fire = createFlaringFire(frames, kind, kRoomFireSize);
    fire->setName(kind == kHose ? "fire_hose" : "fire_extinguisher");
    fire->setPosition(position);
    parent->addChild(fire);
    fires.emplace_back(fire);
}

namespace {

// A drawn value kept inside the room's walls and above its floor.
int keptWithin(int value, int low, int high) {
    if (value <= low - 1)
        return low;
    return value > high ? high : value;
}

}  // namespace

engine::Point FireScene::createFirePosition() {
    const engine::Size room = contentLayer->getContentSize();
    const long width = static_cast<long>(room.width);
    const long height = static_cast<long>(room.height);
    // x first, then y, each kept inside the room's walls and above its floor.
    int x = keptWithin(randomBelow(static_cast<int>(width)), kRoomFireMinX, kRoomFireMaxX);
    int y = keptWithin(randomBelow(static_cast<int>(height)), kRoomFireMinY, kRoomFireMaxY);
    // On the design screen the room shows as its layout is drawn, and a fire
    // burns where the draws put it, over another one or not.
    if (blankArea_width == 0.0f && blankArea_height == 0.0f)
        return engine::Point(static_cast<float>(x), static_cast<float>(y));

    // Elsewhere the draws are put where that part of the room shows, on the
    // same share of the wall on every screen. A place that would cover a
    // burning fire is drawn again from the stream aside, started from this
    // place: the game's own draws (the kinds and places of the fires to come)
    // stay those of every screen.
    engine::Point place = onRoomWall(engine::Point(static_cast<float>(x), static_cast<float>(y)));
    Utils::srand48Aside(static_cast<long>(x) * 1024 + y);
    for (int draw = 1; draw < kPlacementDraws && coversAFire(place); ++draw) {
        x = keptWithin(static_cast<int>(Utils::lrand48Aside() % width), kRoomFireMinX,
                       kRoomFireMaxX);
        y = keptWithin(static_cast<int>(Utils::lrand48Aside() % height), kRoomFireMinY,
                       kRoomFireMaxY);
        place = onRoomWall(engine::Point(static_cast<float>(x), static_cast<float>(y)));
    }
    return place;
}

engine::Point FireScene::onRoomWall(engine::Point layoutPoint) const {
    // The room picture lies centred in the background layer, covering the
    // screen once the zoom is over; the layout's frame is centred in it.
    const engine::Size& layer = bgLayer->getContentSize();
    const engine::Size& design = contentLayer->getContentSize();
    engine::Point inLayer(layer.width / 2.0f + (layoutPoint.x - design.width / 2.0f) * roomScale,
                          layer.height / 2.0f + (layoutPoint.y - design.height / 2.0f) * roomScale);
    engine::Point place = contentLayer->convertToNodeSpace(bgLayer->convertToWorldSpace(inLayer));

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Point low = contentLayer->convertToNodeSpace(engine::Point(0, 0));
    const engine::Point high =
        contentLayer->convertToNodeSpace(engine::Point(visible.width, visible.height));
    const engine::Size fire = kRoomFireSize * contentSizeScaleRate();
    place.x = std::clamp(place.x, low.x + fire.width / 2.0f, high.x - fire.width / 2.0f);
    place.y = std::clamp(place.y, low.y, high.y - fire.height);
    return place;
}

bool FireScene::coversAFire(engine::Point place) const {
    // Fires stand on their bottom centre and grow to their full size.
    const engine::Size size = kRoomFireSize * contentSizeScaleRate();
    auto box = [&size](engine::Point foot) {
        return engine::Rect(foot.x - size.width / 2.0f, foot.y, size.width, size.height);
    };
    for (const engine::RefPtr<engine::Sprite>& fire : fires)
        if (fire->getParent() == contentLayer &&
            box(place).intersectsRect(box(fire->getPosition())))
            return true;
    return false;
}

engine::Point FireScene::fromUILayer(engine::Point place) const {
    return contentLayer->convertToNodeSpace(uiLayer->convertToWorldSpace(place));
}

void FireScene::intoRoom() {
    fires.clear();
    reseedRandom();

    // This runs from the outside view's own action; the engine holds the
    // view until the call returns.
    outsideView->removeFromParentAndCleanup(true);
    outsideView = nullptr;
    crane = nullptr;
    arrivingVehicle = nullptr;

    engine::Sprite* room = uiSpriteOrEmpty("room/room_bg_ipad_1.png");
    room->setName("room");
    room->setPosition(centreOf(bgLayer));
    addChildToBgLayer(room);
    roomScale = coverScaleInLayer(room->getContentSize(), bgLayer->getScale());
    room->setScale(kZoomScale * roomScale);
    room->runAction(engine::ScaleTo::create(kZoomTime, roomScale));

    for (int i = 0; i < kRoomFires; ++i) {
        int kind = randomBelow(2);
        playFireInRoom(kind, createFirePosition(), contentLayer);
    }

    const float k = contentSizeScaleRate();
    hose = uiSpriteOrEmpty("room/pipe.png");
    hose->setName("hose");
    hoseHome = ccpUI(-70, -120, PaddingLeft, PaddingBottom);
    placeTool(hose, hoseHome, kHoseSprayArea * k);

    extinguisher = uiSpriteOrEmpty("room/extinguisher.png");
    extinguisher->setName("extinguisher");
    extinguisherHome = ccpUI(930, 120, PaddingRight, PaddingBottom);
    placeTool(extinguisher, extinguisherHome, kExtinguisherSprayArea * k);

    engine::Director::getInstance()->getEventDispatcher()->addTouchHandlers(
        this, true, &FireScene::onTouchBegan, &FireScene::onTouchMoved, &FireScene::onTouchEnd,
        &FireScene::onTouchEnd);

    engine::NotificationCenter::getInstance()->addObserver(this, &FireScene::onBannerClick,
                                                           "bannerClick");
}

void FireScene::placeTool(engine::Sprite* tool, engine::Point home, engine::Point sprayArea) {
    tool->setPosition(home);
    addChildToUILayer(tool);
    engine::Sprite* area = uiSpriteOrEmpty("room/putdownrect.png");
    // What the spray must cover of a fire: the hose cannot be lifted onto
    // every fire, and only the area's own size reaches the highest ones.
    keepTargetSize(area, kSprayAreaSize);
    area->setName("sprayArea");
    area->setTag(kSprayAreaTag);
    area->setPosition(sprayArea);
    tool->addChild(area);
}

bool FireScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    targetFire = nullptr;
    const engine::Point at = uiLayer->convertToNodeSpace(touch->getLocation());
    const float k = contentSizeScaleRate();
    if (hose->getBoundingBox().containsPoint(at)) {
        selectedTool = kHose;
        if (!hoseTipShown) {
            hoseTipShown = true;
            addTooltip("room/tooltip_pipe.png",
                       fromUILayer(ccpUI(kHoseTipAt.x, kHoseTipAt.y, PaddingLeft, PaddingBottom)));
        }
        startSpray(hose, "water.plist", kHoseNozzle * k, kHoseLoop);
        return true;
    }
    if (extinguisher->getBoundingBox().containsPoint(at)) {
        selectedTool = kExtinguisher;
        if (!extinguisherTipShown) {
            extinguisherTipShown = true;
            addTooltip("room/tooltip_extinguisher.png",
                       fromUILayer(ccpUI(kExtinguisherTipAt.x, kExtinguisherTipAt.y, PaddingRight,
                                         PaddingBottom)));
        }
        startSpray(extinguisher, "powder.plist", kExtinguisherNozzle * k, kExtinguisherLoop);
        return true;
    }
    return false;
}

void FireScene::startSpray(engine::Sprite* tool, const char* effect, engine::Point nozzle,
                           const char* loop) {
    if (engine::ParticleSystem* spray =
            engine::ParticleSystem::create(Utils::getUIFilePath(effect))) {
        spray->setName("spray");
        spray->setAutoRemoveOnFinish(true);
        spray->setPosition(nozzle);
        tool->addChild(spray, 0, kSprayTag);
    }
    playLoopSound(loop);
}

void FireScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Point step = touch->getLocation() - touch->getPreviousLocation();
    engine::Sprite* tool = selectedTool == kHose ? hose : extinguisher;
    engine::Point place = tool->getPosition() + step;
    if (selectedTool == kHose && place.y > kHoseMaxY)
        place.y = kHoseMaxY;
    tool->setPosition(place);

    // Both as drawn.
    const engine::Rect spray = Utils::drawnWorldRect(tool->getChildByTag(kSprayAreaTag));
    engine::Sprite* target = nullptr;
    for (const engine::RefPtr<engine::Sprite>& fire : fires) {
        if (fire->getTag() == selectedTool &&
            Utils::drawnWorldRect(fire.get()).intersectsRect(spray)) {
            target = fire.get();
            break;
        }
    }
    if (!target) {
        targetFire = nullptr;
        unschedule(&FireScene::putdown);
    } else if (target != targetFire) {
        unschedule(&FireScene::putdown);
        targetFire = target;
        sprayStart = Utils::getCurrentTime();
        schedule(&FireScene::putdown, kSprayTick);
    }
}

void FireScene::putdown(float /*dt*/) {
    if (!targetFire) {
        unschedule(&FireScene::putdown);
        return;
    }
    if (Utils::millisBetween(sprayStart, Utils::getCurrentTime()) < kSprayMillis)
        return;
    sprayStart = -1;
    engine::RefPtr<engine::Sprite> fire(targetFire);
    std::erase(fires, fire);
    // Out of the list before it fades, so it cannot be targeted again.
    fire->setName("fireOut");
    fire->runAction(
        engine::Sequence::create(engine::FadeOut::create(kFireFade),
                                 engine::CallFuncN::create(this, &FireScene::removeFire)));
    targetFire = nullptr;
    unschedule(&FireScene::putdown);
}

// Runs when the fade ends. The counter is raised before the test, so counts 1 and 2 bring a new
// fire and count 3 does not. The list then goes 3, 3, 2, 1, 0. The replacement is added before the
// empty check, so the button cannot appear while one is still due.
void FireScene::removeFire(engine::Node* node) {
    node->removeFromParent();
    ++extinguishedCount;
    if (extinguishedCount <= kRespawns) {
        int kind = randomBelow(2);
        playFireInRoom(kind, createFirePosition(), contentLayer);
    }
    if (fires.empty()) {
        nextButton->setVisible(true);
        nextButton->setTouchEnabled(true);
    }
}

void FireScene::onTouchEnd() {
    unschedule(&FireScene::putdown);
    sprayStart = -1;
    for (auto [tool, home] :
         {std::pair{hose, hoseHome}, std::pair{extinguisher, extinguisherHome}}) {
        tool->setPosition(home);
        tool->removeChildByTag(kSprayTag, true);
    }
    stopLoopSound(kHoseLoop);
    stopLoopSound(kExtinguisherLoop);
}

void FireScene::onBannerClick(engine::Ref* /*sender*/) {
    onTouchEnd();
}

bool FireScene::isSpraying() const {
    // The spray child itself is the sign of spraying. The null checks cover the time before
    // intoRoom.
    return (hose && hose->getChildByTag(kSprayTag)) ||
           (extinguisher && extinguisher->getChildByTag(kSprayTag));
}

// The tip hangs in the content layer, not on the tool, so it stays put while the tool is dragged.
// It is gone after 2.0 + 0.5 = 2.5 s.
void FireScene::addTooltip(const char* name, engine::Point position) {
    engine::Sprite* tip = uiSpriteOrEmpty(name);
    tip->setName("tooltip");
    tip->setPosition(position);
    addChildToContentLayer(tip);
    tip->runAction(engine::Sequence::create(
        engine::DelayTime::create(kTipShown), engine::FadeOut::create(kTipFade),
        engine::CallFuncN::create(this, &FireScene::removeNode)));
}

void FireScene::removeNode(engine::Node* node) {
    node->removeFromParent();
}
