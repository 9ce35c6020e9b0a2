/*
 * Builds one page of the demo out of nodes, actions and input listeners, and leads from each page
 * to the next. initWithPage stores the page number and then adds the parts, which place themselves
 * by the director's visible size, so the view has to be set up first. Child order decides what
 * covers what, from the backdrop at -10 to the finger marker at 20. Releasing a touch on the
 * button creates the page numbered one higher and replaces the running scene with it.
 */
#include "desktop/demo/DemoScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/EaseActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace demo {

namespace {

// The button in the middle of the screen, in design units.
constexpr Size kButtonSize(220, 120);
const Color4B kSky[] = {{110, 180, 235, 255}, {250, 190, 120, 255}};
const Color4B kGround(70, 150, 70, 255);
const Color4B kButtonUp(220, 40, 40, 255);
const Color4B kButtonDown(255, 140, 0, 255);
constexpr const char* kPicture = "UI/loadingbg.png";
constexpr const char* kButtonSound = "Sounds/next.mp3";
constexpr const char* kFire = "UI/fire.plist";
constexpr const char* kFont = "fonts/SWZ721KR.TTF";
constexpr const char* kSplash = "UI/waterEffect.plist";

// Tests in the node's own space, so its position, anchor and current scale count. The lower edges
// belong to the node and the upper ones do not: on the 220 wide button, local x = 0 hits and x =
// 220 misses.
bool contains(Node* node, Touch* touch) {
    Point local = node->convertToNodeSpace(touch->getLocation());
    Size size = node->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x < size.width && local.y < size.height;
}

}  // namespace

DemoScene* DemoScene::create(int page) {
    auto* scene = new DemoScene();
    return engine::autoreleased(scene, scene->initWithPage(page));
}

bool DemoScene::initWithPage(int page) {
    if (!Scene::init())
        return false;
    // Has to come before the add calls: the sky colour, the title and the number of the next page
    // are read from it.
    page_ = page;
    addBackdrop();
    addPicture();
    addMovers();
    addFire();
    addTitle();
    addButton();
    addFingerMarker();
    addBackKey();
    return true;
}

void DemoScene::addBackdrop() {
    Size visible = Director::getInstance()->getVisibleSize();
    // Pages count from 1, so page 1 takes colour 0, page 2 colour 1 and page 3 colour 0 again. A
    // page below 1 must not be passed: page 0 would index at -1.
    addChild(LayerColor::create(kSky[(page_ - 1) % 2]), -10);
    // The ground's top edge, a quarter of the height, is also where the truck and the fire stand;
    // change all three together.
    addChild(LayerColor::create(kGround, visible.width, visible.height * 0.25f), -9);
    // The design area inside the visible area, framed.
    auto* frame = LayerColor::create(Color4B(255, 255, 255, 60), 1027, 768);
    // Splits the spare space evenly: a visible width of 1365 leaves 338, so the frame starts at x
    // = 169.
    frame->setPosition((visible.width - 1027) / 2, (visible.height - 768) / 2);
    addChild(frame, -8);
}

void DemoScene::addPicture() {
    // Only shown where the package has the picture and the renderer draws pictures.
    if (!FileUtils::getInstance()->isFileExist(kPicture))
        return;
    Sprite* picture = Sprite::create(kPicture);
    if (!picture)
        return;
    Size visible = Director::getInstance()->getVisibleSize();
    picture->setScale(0.3f);
    picture->setPosition(visible.width * 0.8f, visible.height * 0.62f);
    addChild(picture, -5);
}

void DemoScene::addMovers() {
    Size visible = Director::getInstance()->getVisibleSize();
    // A "truck" driving to and fro on the ground.
    auto* truck = LayerColor::create(Color4B(200, 30, 30, 255), 160, 70);
    truck->setPosition(40, visible.height * 0.25f);
    // Keeps a margin of 40 on both sides of the 160 wide truck. With a visible width of 1027 it
    // moves 787, from x = 40 to 827, and its right edge stops at 987.
    auto* drive = MoveBy::create(3.0f, Point(visible.width - 240, 0));
    // The reversed move brings the truck back to its starting x, so each round of 6 seconds begins
    // where the last ended and the truck does not drift.
    truck->runAction(RepeatForever::create(
        Sequence::create(EaseOut::create(drive, 2.0f), EaseOut::create(drive->reverse(), 2.0f))));
    addChild(truck);

    // A turning sun; rotation pivots on the centre.
    auto* sun = LayerColor::create(Color4B(255, 220, 0, 255), 90, 90);
    sun->setIgnoreAnchorPointForPosition(false);
    sun->setAnchorPoint(Point(0.5f, 0.5f));
    sun->setPosition(visible.width * 0.15f, visible.height * 0.8f);
    // A whole turn ends at the angle it began with, so the repeat shows no jump.
    sun->runAction(RepeatForever::create(RotateBy::create(4.0f, 360.0f)));
    addChild(sun);
}

void DemoScene::addFire() {
    if (!FileUtils::getInstance()->isFileExist(kFire))
        return;
    if (ParticleSystem* fire = ParticleSystem::create(kFire)) {
        Size visible = Director::getInstance()->getVisibleSize();
        fire->setPosition(visible.width * 0.85f, visible.height * 0.25f);
        addChild(fire, 2);
    }
}

void DemoScene::addTitle() {
    Size visible = Director::getInstance()->getVisibleSize();
    std::string text = "Engine demo - page " + std::to_string(page_);
    Label* title = Label::create(text, kFont, 48);
    if (title) {
        title->setTextColor(Color3B(255, 255, 255));
        title->setPosition(visible.width / 2, visible.height * 0.9f);
        addChild(title, 10);
    }
    Label* hint = Label::create("tap the button - back key quits", kFont, 28);
    if (hint) {
        hint->setTextColor(Color3B(40, 40, 40));
        // The button reaches 60 below the middle, which leaves the hint 40 under its lower edge.
        hint->setPosition(visible.width / 2, visible.height / 2 - 100);
        addChild(hint, 10);
    }
}

void DemoScene::addButton() {
    Size visible = Director::getInstance()->getVisibleSize();
    auto* button = LayerColor::create(kButtonUp, kButtonSize.width, kButtonSize.height);
    // The "press" bot aims its touches at this name, so renaming the node here means renaming it
    // there.
    button->setName("button");
    // The position then names the button's centre; the press shrinks it around that point, and the
    // splash starts there.
    button->setIgnoreAnchorPointForPosition(false);
    button->setAnchorPoint(Point(0.5f, 0.5f));
    button->setPosition(visible.width / 2, visible.height / 2);
    addChild(button, 5);

    auto* listener = EventListenerTouchOneByOne::create();
    // A touch the button claims goes no further, so the finger marker stays hidden during a press.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [button](Touch* touch, Event*) {
        // Refusing the touch leaves it to the marker's listener, and this listener hears nothing
        // more of it.
        if (!contains(button, touch))
            return false;
        button->setFillColor(kButtonDown);
        button->setScale(0.95f);
        return true;
    };
    // A cancelled touch only restores the look; the page stays.
    listener->onTouchCancelled = [button](Touch*, Event*) {
        button->setFillColor(kButtonUp);
        button->setScale(1.0f);
    };
    // Copied to a local, so the call-back holds the number and needs no pointer to the scene.
    int next = page_ + 1;
    listener->onTouchEnded = [button, next](Touch* touch, Event*) {
        button->setFillColor(kButtonUp);
        // Back to full size before the test below, so the release is judged against 220 units and
        // not the pressed 209. A finger that slid off the button changes no page.
        button->setScale(1.0f);
        if (!contains(button, touch))
            return;
        log("demo: button pressed, page %d follows", next);
        AudioEngine::getInstance()->playEffect(kButtonSound);
        // A splash that removes itself when it has finished.
        if (FileUtils::getInstance()->isFileExist(kSplash)) {
            if (ParticleSystem* splash = ParticleSystem::create(kSplash)) {
                splash->setAutoRemoveOnFinish(true);
                splash->setPosition(button->getPosition());
                // The parent is this page, not the next one; 6 puts the splash just above the
                // button at 5.
                button->getParent()->addChild(splash, 6);
            }
        }
        // The next page is built in full here, before the slide of 0.2 seconds begins.
        Director::getInstance()->replaceScene(
            TransitionSlideInR::create(0.2f, DemoScene::create(next)));
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          button);
}

void DemoScene::addFingerMarker() {
    // Follows the finger wherever nothing above claims it.
    auto* marker = LayerColor::create(Color4B(255, 255, 255, 160), 24, 24);
    marker->setIgnoreAnchorPointForPosition(false);
    marker->setAnchorPoint(Point(0.5f, 0.5f));
    marker->setVisible(false);
    addChild(marker, 20);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [marker](Touch* touch, Event*) {
        // Moved before it is shown, so the marker does not flash where the last touch left it.
        marker->setPosition(touch->getLocation());
        marker->setVisible(true);
        // Claims the touch wherever it lands; without this the moves and the end would not arrive.
        return true;
    };
    listener->onTouchMoved = [marker](Touch* touch, Event*) {
        marker->setPosition(touch->getLocation());
    };
    listener->onTouchEnded = [marker](Touch*, Event*) { marker->setVisible(false); };
    // Copies the handler, so it has to follow the assignment above; a cancelled touch then hides
    // the marker too.
    listener->onTouchCancelled = listener->onTouchEnded;
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
}

void DemoScene::addBackKey() {
    auto* listener = EventListenerKeyboard::create();
    // Acts on the release of the key, and other keys pass without effect.
    listener->onKeyReleased = [](KeyCode key, Event*) {
        if (key != KeyCode::Back)
            return;
        log("demo: back key, goodbye");
        Director::getInstance()->end();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                          this);
}

}  // namespace demo
