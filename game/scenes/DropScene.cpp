/*
 * Runs a rescue game in which people jump from a building and the player slides the firemen's net
 * under them. Touches move the firemen, first on the hint and then on the building, and the end of
 * the first touch starts the game. Each round goes from randomDrop, where a person climbs into a
 * window, to jump, where the fall begins; then either update sees the catch or the fall ends in
 * gameFailed. currentPerson links these steps: it is set only once someone has jumped, and update
 * does nothing without it. Places are given in layout coordinates and turned into the building's
 * by onBuilding, so fitBuilding must run before anything is placed.
 */
#include "scenes/DropScene.h"

#include <algorithm>
#include <initializer_list>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/events/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/ArtTables.h"
#include "sound/MySoundUtil.h"
#include "sprites/FlaringFire.h"
#include "sprites/RollCar.h"
#include "ui/SteerHint.h"
#include "utils/Pictures.h"
#include "utils/RandomDraw.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

// Where people appear, in layout coordinates. randomDrop draws an index below 5, and fitBuilding
// takes the highest entry, 585, to decide how far the building must come down.
const engine::Point dropPositions[5] = {
    {306, 500}, {440, 570}, {400, 570}, {635, 570}, {669, 585},
};

namespace {

constexpr const char* kAmbulanceLoop = "Sounds/17.Ambulance.mp3";
constexpr const char* kJumpSound = "Sounds/18.people fall.mp3";
constexpr const char* kCatchSound = "Sounds/19.people fall and up.mp3";

constexpr int kAmbulanceType = 7;
constexpr engine::Point kAmbulanceRoll(-300, 0);
// The roll is subtracted, so the start is 300 to the right of the stop and the roll of -300 ends
// exactly there.
constexpr engine::Point kAmbulanceStart = arrivalStop - kAmbulanceRoll;
constexpr float kRollTime = 1.0f;
constexpr int kAmbulanceZ = 20;
constexpr int kFiremenZ = 10;
constexpr int kFireZ = 10;
constexpr int kHintZ = 80;
constexpr int kFailZ = 90;

constexpr engine::Point kFiremenStart(500, 250);
constexpr float kFrameTime = 0.15f;
constexpr engine::Size kCatchSize(200, 30);
constexpr float kCatchY = 50.0f;

constexpr float kFirstDropDelay = 2.5f;
// The window opening a person climbs into, from the left of its window.
constexpr engine::Point kOpeningOffset(-50, 0);
// For the window at (306, 500) the opening's corner is at (256, 500). The person starts 50 in from
// it, at (306, 500), and climbs to (306, 550).
constexpr engine::Size kOpening(100, 200);
constexpr engine::Point kClimbStart(50, 0);
constexpr engine::Point kClimb(0, 50);
constexpr float kClimbTime = 1.0f;
constexpr float kClimbPause = 0.3f;
constexpr float kFallTime = 1.0f;
constexpr float kGroundY = 100.0f;
constexpr float kFallenFade = 1.0f;
// Caught people land beside the ambulance, where it stops.
constexpr float kAmbulanceX = arrivalStop.x;
constexpr float kFlyHeight = 150.0f;
constexpr float kFlyTime = 1.0f;
constexpr float kCaughtFade = 0.2f;

constexpr float kRetryTime = 3.0f;
constexpr engine::Point kYesAt(141.5f, 71);
constexpr engine::Point kNoAt(286, 71);
constexpr float kReplayRaise = 50.0f;

constexpr int kWindowFires = 6;

constexpr const char* kPeople[] = {"put_down_fire/firefighting_child_1.png",
                                   "put_down_fire/firefighting_child_2.png"};
constexpr const char* kFiremenStill = "put_down_fire/firemen_1.png";

// Half the height of the tallest of these pictures.
float halfHeightOf(std::initializer_list<const char*> pictures) {
    // Pictures that cannot be loaded are passed over; if none can, the result is 0.
    float half = 0.0f;
    for (const char* picture : pictures)
        if (engine::Texture* texture = Utils::getUITexture(picture))
            half = std::max(half, texture->getPixelSize().height / 2.0f);
    return half;
}

}  // namespace

DropScene* DropScene::create() {
    return createScene(new DropScene());
}

void DropScene::loadNodes() {
    nextButton->setVisible(false);
    nextButton->setTouchEnabled(false);

    background = uiSpriteOrEmpty("put_down_fire/firefighting_bg_ipad_1.jpg");
    background->setName("building");
    background->setPosition(centreOf(contentLayer));
    addChildToContentLayer(background);
    // fitBuilding reads this scale as its starting value, so it has to be set first. fitBuilding
    // in turn sets streetLift, groundY and firemenStart, which the ambulance, the hint and the
    // falls use.
    background->setScale(bgLayer->getScale());
    fitBuilding();

    crane = uiSpriteOrEmpty("put_down_fire/crane.png");
    crane->setName("crane");
    crane->setPosition(centreOf(background));
    background->addChild(crane, 0);

    RollCar* ambulance = RollCar::create(kAmbulanceType);
    ambulance->setName("ambulance");
    ambulance->setPosition(onBuilding(kAmbulanceStart * contentSizeScaleRate()) +
                           engine::Point(0, streetLift));
    ambulance->moveBy(kRollTime, kAmbulanceRoll);
    background->addChild(ambulance, kAmbulanceZ);
    playLoopSound(kAmbulanceLoop);
    // Waits as long as the roll lasts, so the siren stops when the ambulance does.
    ambulance->runAction(
        engine::Sequence::create(engine::DelayTime::create(kRollTime),
                                 engine::CallFunc::create(this, &DropScene::stopAmbulance)));

    // onTouchEnded is given twice, so a cancelled touch is handled like a lifted finger.
    engine::Director::getInstance()->getEventDispatcher()->addTouchHandlers(
        this, true, &DropScene::onTouchBegan, &DropScene::onTouchMoved, &DropScene::onTouchEnded,
        &DropScene::onTouchEnded);

    hint();
    loadBanner();
    fireAnim();
}

// Scales the building to cover the screen, then chooses its height so that the climbers show at
// the top, and works out what the lower edge of the screen leaves visible.
void DropScene::fitBuilding() {
    const float k = contentSizeScaleRate();
    const engine::Size design(design_size.width * k, design_size.height * k);
    const engine::Size picture = background->getContentSize();
    // An empty picture would lead to a division by zero further down.
    if (picture.width <= 0.0f || picture.height <= 0.0f)
        return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    background->setScale(coverScale(picture, background->getScale()));
    frameOffset = layoutOrigin(picture);

    // Where the picture is taller than the screen, it comes down until the
    // top of the highest climber shows.
    const float scale = background->getScale();
    const float bottom = contentLayer->convertToNodeSpace(engine::Point(0, 0)).y;
    const float top = contentLayer->convertToNodeSpace(engine::Point(0, visible.height)).y;
    const float climberHalf = halfHeightOf({kPeople[0], kPeople[1]});
    float highest = 0.0f;
    for (engine::Point window : dropPositions)
        highest = std::max(highest, window.y);
    const float climbTop = highest + kClimb.y + climberHalf;
    float middle = background->getPositionY();
    // A layout height y is drawn at middle + (y - design.height / 2) * scale. Say the design is
    // 600 high, the scale 1, the screen's top 350 and half a climber 65: climbTop is 585 + 50 + 65
    // = 700, so middle may be at most 350 - (700 - 300) = -50.
    middle = std::min(middle, top - (climbTop - design.height / 2.0f) * scale);
    // Comes second so that it wins: the picture's upper edge must not sink below the top of the
    // screen, even if a climber is then cut off.
    middle = std::max(middle, top - picture.height * scale / 2.0f);
    background->setPositionY(middle);

    // What shows of the layout's frame from the bottom of the screen: a fall
    // ends with the whole person in view, and the firemen stand on it.
    const float shownFrom = (bottom - middle) / scale + design.height / 2.0f;
    // Continuing that example with the screen's bottom at -250, shownFrom is (-250 + 50) / 1 + 300
    // = 100. A fall then ends at 100 + 65 = 165 instead of 100, before the frame's offset is
    // added.
    groundY = std::max(kGroundY, shownFrom + climberHalf) + frameOffset.y;
    const float firemenHalf = halfHeightOf({kFiremenStill});
    // With shownFrom at 100 and firemen 170 high from middle to foot, their feet at 250 - 170 = 80
    // would be hidden, so they are raised by 20. The ambulance gets the same lift. It is never
    // negative.
    streetLift = std::max(0.0f, shownFrom - (kFiremenStart.y - firemenHalf));
    firemenStart = onBuilding(kFiremenStart) + engine::Point(0, streetLift);
}

// The result is in the space of background, so it suits children of background directly; for
// another parent it has to go through world space.
engine::Point DropScene::onBuilding(engine::Point designPoint) const {
    return designPoint + frameOffset;
}

// Gives the lowest and highest x for the firemen in the space of parent, since they stand on the
// hint at first and on the building later. The narrower of the two limits counts on either side.
std::pair<float, float> DropScene::netRange(const engine::Node* parent) const {
    const float screenWidth = engine::Director::getInstance()->getVisibleSize().width;
    // Within the building and within the screen, in the building's space.
    float low = std::max(onBuilding(engine::Point(kNetMinX, 0)).x,
                         background->convertToNodeSpace(engine::Point(0, 0)).x);
    float high = std::min(onBuilding(engine::Point(kNetMaxX, 0)).x,
                          background->convertToNodeSpace(engine::Point(screenWidth, 0)).x);
    if (parent == background)
        return {low, high};
    auto into = [&](float x) {
        return parent->convertToNodeSpace(background->convertToWorldSpace(engine::Point(x, 0))).x;
    };
    return {into(low), into(high)};
}

// Called once for the hint and once for the building. Each call replaces firemen and catchArea, so
// touches and the catch test follow the latest pair. On an overlay of scale 1 over a building of
// scale 1.5, the firemen are scaled by 1.5.
void DropScene::addFiremen(engine::Node* parent) {
    engine::Animation* frames = numberedFrames("put_down_fire/firemen_%d.png", 2, kFrameTime);
    firemen = uiSpriteOrEmpty(kFiremenStill);
    firemen->setName("firemen");
    if (parent == background) {
        firemen->setPosition(firemenStart);
    } else {
        // Elsewhere (on the hint) as large and where they will stand on the
        // building, so that they do not jump when the hint ends.
        firemen->setPosition(
            parent->convertToNodeSpace(background->convertToWorldSpace(firemenStart)));
        firemen->setScale(background->getScale() / parent->getScale());
    }
    parent->addChild(firemen, kFiremenZ);
    firemen->runAction(engine::RepeatForever::create(engine::Animate::create(frames)));

    // Fully transparent: only its rectangle matters, which update tests against the falling
    // person. As a child of the firemen it moves with them.
    catchArea = engine::LayerColor::create(engine::Color4B{100, 200, 200, 0}, kCatchSize.width,
                                           kCatchSize.height);
    catchArea->setName("net");
    catchArea->setIgnoreAnchorPointForPosition(false);
    catchArea->setAnchorPoint(engine::Point(0.5f, 0.5f));
    catchArea->setPosition(engine::Point(firemen->getContentSize().width / 2.0f, kCatchY));
    firemen->addChild(catchArea);

    // The firemen stand still until a finger is down.
    firemen->pause();
}

void DropScene::hint() {
    hintShowing = true;
    auto* overlay = engine::LayerColor::create(engine::Color4B{0, 0, 0, 150});
    overlay->setName("hint");
    overlay->setTag(kOverlayTag);
    overlay->setLocalZOrder(kHintZ);
    // The overlay must be in place before addFiremen, which converts positions through it.
    addChildToUILayer(overlay);
    addFiremen(overlay);
    addSteerHint(overlay);
}

void DropScene::onEnter() {
    ExtensionScene::onEnter();
    // Entering resumes every node; the firemen wait for the finger.
    if (firemen)
        firemen->pause();
}

bool DropScene::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    firemen->resume();
    // Claims the touch, so that its moves and its end are reported as well.
    return true;
}

void DropScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    // The finger's step on the screen, so the net keeps under the finger
    // however large the building is drawn.
    float step = touch->getLocation().x - touch->getPreviousLocation().x;
    engine::Node* parent = firemen->getParent();
    engine::Point world = parent->convertToWorldSpace(firemen->getPosition());
    // The step is added in world space and converted back: 40 on the screen is 20 units on a
    // building drawn at scale 2.
    world.x += step;
    auto [low, high] = netRange(parent);
    firemen->setPositionX(std::clamp(parent->convertToNodeSpace(world).x, low, high));
}

void DropScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    firemen->pause();
    if (!hintShowing)
        return;
    // Only the first touch ends the hint; later ones just halt the firemen. They are built anew on
    // the building before the overlay goes, so firemen and catchArea point to live nodes when the
    // game starts.
    hintShowing = false;
    firemen->removeFromParent();
    addFiremen(background);
    uiLayer->removeChildByTag(kOverlayTag, true);
    start();
}

// Used after the hint and after a failure alike. It undoes the unscheduleUpdate of gameFailed and
// clears currentPerson, which still points to the fallen person until then.
void DropScene::start() {
    scheduleUpdate();
    caughtCount = 0;
    currentPerson = nullptr;
    runAction(engine::Sequence::create(engine::DelayTime::create(kFirstDropDelay),
                                       engine::CallFunc::create([this] { randomDrop(0); })));
}

void DropScene::randomDrop(float /*dt*/) {
    // The person just caught is still flying from the net. Cleared here, it cannot be caught again
    // in the next frame.
    currentPerson = nullptr;

    reseedRandom();
    int kind = randomBelow(2) + 1;
    int window = randomBelow(5);

    // The opening is the stencil, so the person shows only inside it. Starting with its middle on
    // the lower edge, the person seems to rise from behind the sill.
    auto* opening = engine::LayerColor::create(engine::Color4B{100, 200, 100, 150}, kOpening.width,
                                               kOpening.height);
    engine::ClippingNode* frame = engine::ClippingNode::create(opening);
    frame->setName("window");
    frame->setPosition(onBuilding(dropPositions[window] + kOpeningOffset));
    background->addChild(frame, 0);

    climbingPerson = uiSpriteOrEmpty(kPeople[kind - 1]);
    climbingPerson->setName("climbingPerson");
    // The kind, 1 or 2, travels as the tag: jump copies it to the falling sprite, and update
    // stores it in gameData.child.
    climbingPerson->setTag(kind);
    climbingPerson->setPosition(kClimbStart);
    frame->addChild(climbingPerson);
    climbingPerson->runAction(engine::Sequence::create(
        engine::MoveBy::create(kClimbTime, kClimb), engine::DelayTime::create(kClimbPause),
        engine::CallFuncN::create(this, &DropScene::jump)));

    MySoundUtil::getInstance()->playSound(kJumpSound);
}

// The climber is clipped to its window, so a new sprite with the same picture takes over on the
// building at the same spot. From here on update can see a catch. If the fall is not stopped
// within its 1 s, the sequence goes on to gameFailed.
void DropScene::jump(engine::Node* climber) {
    auto* from = static_cast<engine::Sprite*>(climber);
    engine::Sprite* person = from->getTexture()
                                 ? engine::Sprite::createWithTexture(from->getTexture())
                                 : engine::Sprite::create();
    person->setName("person");
    person->setPosition(background->convertToNodeSpace(
        from->getParent()->convertToWorldSpace(from->getPosition())));
    person->setTag(from->getTag());
    background->addChild(person, 0);
    currentPerson = person;
    person->runAction(engine::Sequence::create(
        engine::MoveTo::create(kFallTime, engine::Point(person->getPositionX(), groundY)),
        engine::CallFuncN::create(this, &DropScene::gameFailed),
        engine::FadeOut::create(kFallenFade)));

    // The empty window stays on the building.
    climbingPerson = nullptr;
    // Comes last, because from's texture, tag and place are needed above.
    from->removeFromParent();
}

void DropScene::update(float /*dt*/) {
    if (!currentPerson)
        return;
    // As drawn: the building may be drawn larger than its picture.
    const engine::Rect person = Utils::drawnWorldRect(currentPerson);
    const engine::Rect net = Utils::drawnWorldRect(catchArea);
    if (!person.intersectsRect(net))
        return;

    gameData.child = currentPerson->getTag();
    engine::log("=======:%d %d %p", gameData.child.value(), currentPerson->getTag(),
                static_cast<void*>(currentPerson));
    const float across =
        onBuilding(engine::Point(kAmbulanceX, 0)).x - currentPerson->getPositionX();
    // The path is relative to the person. With across = 260 the controls are (0, 150) and (260,
    // 150), so the arc peaks 0.75 * 150 = 112.5 above the net halfway through and ends at the
    // height of the catch.
    flyPath.endPosition = engine::Point(across, 0);
    flyPath.controlPoint1 = engine::Point(0, kFlyHeight);
    flyPath.controlPoint2 = engine::Point(across, kFlyHeight);
    // Its fall, and the failure at the end of it, are cancelled.
    currentPerson->stopAllActions();
    currentPerson->setName("caughtPerson");
    currentPerson->runAction(engine::Sequence::create(engine::BezierBy::create(kFlyTime, flyPath),
                                                      engine::FadeOut::create(kCaughtFade)));

    ++caughtCount;
    MySoundUtil::getInstance()->playSound(kCatchSound);
    // The next person starts to climb at once, while the caught one is still in the air. At the
    // last catch currentPerson is cleared here instead, which ends the testing.
    if (caughtCount < kCatchesToWin) {
        randomDrop(0);
    } else {
        currentPerson = nullptr;
        nextButton->setVisible(true);
        nextButton->setTouchEnabled(true);
    }
}

// Reached in the middle of the person's sequence, so the fade still follows. Update stops first,
// or the person on the ground could yet be caught.
void DropScene::gameFailed(engine::Node* sender) {
    unscheduleUpdate();
    sender->setName("fallenPerson");

    auto* overlay = engine::LayerColor::create(engine::Color4B{0, 0, 0, 200});
    overlay->setTag(kOverlayTag);
    overlay->setLocalZOrder(kFailZ);
    addChildToUILayer(overlay);
    engine::ui::Button* blocker = addBlocker(overlay, "blocker");

    const engine::Point middle = centreOf(overlay);
    // With nobody caught there is no choice: the game restarts after 3 s or on a tap. After at
    // least one catch the player may play again or go on to the next scene.
    if (caughtCount < 1) {
        overlay->setName("retry");
        engine::Sprite* retry = uiSpriteOrEmpty("put_down_fire/retry.png");
        retry->setPosition(middle);
        overlay->addChild(retry);
        overlay->runAction(
            engine::Sequence::create(engine::DelayTime::create(kRetryTime),
                                     engine::CallFunc::create(this, &DropScene::endRetry)));
        blocker->addTouchEventListener(this, &DropScene::removeDialog);
        return;
    }

    overlay->setName("replay");
    engine::Sprite* replay = uiSpriteOrEmpty("put_down_fire/replay.png");
    replay->setPosition(engine::Point(middle.x, middle.y + kReplayRaise));
    overlay->addChild(replay);
    auto* yes = engine::ui::Button::create(Utils::getUIFilePath("put_down_fire/yes.png"));
    yes->setName("yesButton");
    yes->setPosition(kYesAt);
    yes->addTouchEventListener(this, &DropScene::removeDialog);
    replay->addChild(yes);
    auto* no = engine::ui::Button::create(Utils::getUIFilePath("put_down_fire/no.png"));
    no->setName("noButton");
    no->setPosition(kNoAt);
    no->addTouchEventListener(static_cast<ExtensionScene*>(this), &ExtensionScene::onNextClick);
    replay->addChild(no);
}

void DropScene::endRetry() {
    // The hint and both failure overlays share this tag, which works because only one of them is
    // up at a time.
    uiLayer->removeChildByTag(kOverlayTag, true);
    start();
}

void DropScene::removeDialog(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    // One press must restart once: a second start() would set a second drop going alongside the
    // first.
    if (type != engine::ui::TouchEventType::Ended)
        return;
    // With clean-up: a retry overlay's own end cannot come as well.
    uiLayer->removeChildByTag(kOverlayTag, true);
    start();
}

void DropScene::fireAnim() {
    reseedRandom();
    for (int i = 0; i < kWindowFires; ++i) {
        // x falls in 250 to 799 and y in 250 to 499, in layout coordinates. The draws are
        // independent, so fires may overlap.
        float x = static_cast<float>(randomBelow(550) + 250);
        float y = static_cast<float>(randomBelow(250) + 250);
        int kind = randomBelow(kBuildingFireTypes) + 1;
        playFireInRoom(kind, onBuilding(engine::Point(x, y)), background);
    }
}

void DropScene::playFireInRoom(int kind, engine::Point position, engine::Node* parent) {
    engine::Sprite* fire = createFlaringFire(buildingFireFrames(kind), kind, engine::Size(93, 79));
    fire->setName("windowFire");
    fire->setPosition(position);
    // Above the people, crane and windows, which are at 0, and below the ambulance at 20.
    parent->addChild(fire, kFireZ);
}

void DropScene::stopAmbulance() {
    stopLoopSound(kAmbulanceLoop);
}
