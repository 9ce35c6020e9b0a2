/*
 * Builds the common frame of a game scene (background, content and UI layers, three buttons along
 * the top, a Back key listener) and moves the game from one scene to another. The home button and
 * the Back key open a dialog whose answer comes back as a code and leads home or ends the game;
 * the next button finds the following scene by the object's own class name. Both scene changes go
 * through one gate that lets a scene leave once. Loop sounds started through the scene are
 * remembered by name, so every way out can stop them.
 */
#include "ui/ExtensionScene.h"

#include <algorithm>
#include <typeinfo>
#include <utility>

#include "app/GameGlobals.h"
#include "engine/base/Log.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/director/Transition.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListener.h"
#include "engine/platform/RenderView.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "jni/ZuAds.h"
#include "jni/utils/ZuSystemFunction.h"
#include "scenes/HomeScene.h"
#include "scenes/SceneTable.h"
#include "sound/MySoundUtil.h"
#include "ui/Dialog.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

constexpr int kBgLayerZ = 10;
constexpr int kContentLayerZ = 20;
constexpr int kUILayerZ = 90;
constexpr int kButtonZ = 90;
constexpr float kSlideSeconds = 0.2f;

// Raised in the constructor and lowered in the destructor, so a scene held somewhere after its
// replacement still counts.
int liveScenes = 0;

engine::ui::Button* makeButton(const char* name, const char* picture, engine::Point position) {
    auto* button = engine::ui::Button::create(Utils::getUIFilePath(picture));
    button->setName(name);
    button->setPosition(position);
    return button;
}

}  // namespace

// The layers and buttons exist once this returns, so a derived constructor may add to them. A
// virtual call made from here reaches this class's version, not a derived one.
ExtensionScene::ExtensionScene() {
    ++liveScenes;
    initScene();
    ads = std::make_unique<ZuAds>();
}

ExtensionScene::~ExtensionScene() {
    // A scene freed while it still ran (the director ended, the game torn
    // down) never left by a change of scene.
    silenceLoops();
    --liveScenes;
}

int ExtensionScene::getLiveCount() {
    return liveScenes;
}

void ExtensionScene::showNextButton(bool shown) {
    nextButton->setVisible(shown);
    nextButton->setTouchEnabled(shown);
}

// Returns null, adding nothing, when the picture cannot be had. The layer is itself scaled, so its
// scale goes into the calculation; otherwise the picture would be enlarged twice.
engine::Sprite* ExtensionScene::addBackground(const char* picture) {
    engine::Sprite* background = Utils::getUISprite(picture);
    if (!background)
        return nullptr;
    background->setPosition(centreOf(bgLayer));
    background->setScale(coverScaleInLayer(background->getContentSize(), bgLayer->getScale()));
    addChildToBgLayer(background);
    return background;
}

engine::ui::Button* ExtensionScene::addBlocker(engine::Node* layer, const char* name) {
    auto* blocker = engine::ui::Button::create();
    blocker->setName(name);
    // With this off the button keeps the size set next; otherwise it would follow its picture, and
    // it has none.
    blocker->ignoreContentAdaptWithSize(false);
    blocker->setContentSize(layer->getContentSize());
    blocker->setPosition(centreOf(layer));
    layer->addChild(blocker);
    return blocker;
}

void ExtensionScene::hideBaseButtons() {
    for (engine::ui::Button* button : {homeButton, moregameButton, nextButton}) {
        button->setVisible(false);
        button->setEnabled(false);
    }
}

// Names that yield no texture are skipped, so the list holds no null entries.
void ExtensionScene::keepPictures(std::initializer_list<const char*> uiNames) {
    for (const char* name : uiNames) {
        if (engine::Texture* picture = Utils::getUITexture(name))
            keptPictures.emplace_back(picture);
    }
}

void ExtensionScene::initScene() {
    engine::Scene::init();
    engine::Director* director = engine::Director::getInstance();
    engine::Size visible = director->getVisibleSize();

    bgLayer = engine::Layer::create();
    // Design units to screen pixels is fit; this brings the background up to
    // the cover scale, so a centred design-sized picture fills the screen.
    engine::RenderView* view = director->getRenderView();
    // Falls back to 1 without a view or with a scale of zero, which keeps the division below
    // valid. With a content scale of 1.5 and a view scale of 1.2 the layer gets 1.25, and 1.2 x
    // 1.25 is 1.5 again on screen.
    float viewScale = view && view->getScaleX() > 0.0f ? view->getScaleX() : 1.0f;
    bgLayer->setScale(contentScale / viewScale);
    addChild(bgLayer, kBgLayerZ);

    uiLayer = engine::Layer::create();
    addChild(uiLayer, kUILayerZ);

    contentLayer = engine::Layer::create();
    float k = contentSizeScaleRate();
    contentLayer->setContentSize(engine::Size(design_size.width * k, design_size.height * k));
    contentLayer->setAnchorPoint(engine::Point(0.5f, 0.5f));
    // A layer ignores its anchor by default; without this its lower left corner, not its middle,
    // would land on the screen's centre.
    contentLayer->setIgnoreAnchorPointForPosition(false);
    contentLayer->setPosition(engine::Point(visible.width / 2.0f, visible.height / 2.0f));
    addChild(contentLayer, kContentLayerZ);

    // Last, because the buttons go into the UI layer made above.
    loadMenus();
}

void ExtensionScene::loadMenus() {
    homeButton =
        makeButton("homeButton", "buttons/homepage.png", ccpUI(58, 706, PaddingLeft, PaddingTop));
    homeButton->addTouchEventListener(this, &ExtensionScene::onHomeClick);
    uiLayer->addChild(homeButton);
    homeButton->setLocalZOrder(kButtonZ);

    moregameButton = makeButton("moregameButton", "buttons/moregames2.png",
                                ccpUI(154, 706, PaddingLeft, PaddingTop));
    moregameButton->addTouchEventListener(this, &ExtensionScene::onMoregameClick);
    uiLayer->addChild(moregameButton);
    moregameButton->setLocalZOrder(kButtonZ);

    nextButton =
        makeButton("nextButton", "buttons/right.png", ccpUI(959, 706, PaddingRight, PaddingTop));
    nextButton->addTouchEventListener(this, &ExtensionScene::onNextClick);
    uiLayer->addChild(nextButton);
    nextButton->setLocalZOrder(kButtonZ);

    heldButtons = {homeButton, moregameButton, nextButton};

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        keys, this);
}

void ExtensionScene::addChildToBgLayer(engine::Node* node) {
    if (!bgLayer || !node)
        return;
    bgLayer->addChild(node, node->getLocalZOrder());
}

void ExtensionScene::addChildToContentLayer(engine::Node* node) {
    if (node)
        contentLayer->addChild(node, node->getLocalZOrder());
}

void ExtensionScene::addChildToUILayer(engine::Node* node) {
    if (node)
        uiLayer->addChild(node, node->getLocalZOrder());
}

void ExtensionScene::loadBanner() {
    if (!closeAds)
        ads->requestAds();
}

// Nothing is asked when the dialog refuses to open. Both callers pass the same code as user data,
// and that code decides the answer; the function type only changes the number the dialog logs, 101
// from the button and 0 from the Back key.
void ExtensionScene::askToStartOver(bool fromHomeButton) {
    Dialog* dialog =
        Dialog::open(this, DialogHome, "Are you sure you want to start over?", "YES", "NO", this);
    if (dialog && fromHomeButton)
        dialog->setFuncType(DialogHome);
}

void ExtensionScene::onHomeClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended)
        return;
    askToStartOver(true);
}

void ExtensionScene::onMoregameClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended)
        return;
    MySoundUtil::getInstance()->playSound("Sounds/next.mp3");
    ZuSystemFunction().showMoreGame();
}

void ExtensionScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* /*event*/) {
    engine::log("onKeyReleased");
    engine::log("%d", static_cast<int>(keyCode));
    if (keyCode == engine::KeyCode::Back)
        askToStartOver(false);
}

// The name is recorded once however often the loop is started, so leaving asks for one stop per
// name.
void ExtensionScene::playLoopSound(const char* name) {
    if (std::find(loopSounds.begin(), loopSounds.end(), name) == loopSounds.end())
        loopSounds.emplace_back(name);
    MySoundUtil::getInstance()->playLoopSound(name);
}

void ExtensionScene::stopLoopSound(const char* name) {
    std::erase(loopSounds, name);
    MySoundUtil::getInstance()->stopLoopSound(name);
}

void ExtensionScene::silenceLoops() {
    // Emptied first: a stop never runs twice, whichever way out comes next.
    std::vector<std::string> playing = std::move(loopSounds);
    // A moved-from vector may still hold something; clearing makes it surely empty.
    loopSounds.clear();
    // At shut-down the sound manager may be gone before the scene.
    if (!mySoundUtil)
        return;
    for (const std::string& name : playing)
        mySoundUtil->stopLoopSound(name);
}

// After a change made through changeScene the list is already empty and this does nothing; it
// matters when the director replaces the scene by another route.
void ExtensionScene::onExitTransitionDidStart() {
    engine::Scene::onExitTransitionDidStart();
    silenceLoops();
}

// Returns false, changing nothing, without a maker or once a change has begun: of two quick
// presses on the next button, the second is dropped.
bool ExtensionScene::changeScene(SceneMaker next, SceneEntry entry, LeaveSound sound) {
    if (leaving || !next)
        return false;
    // Set before the maker runs, so a call back into this scene from there is refused too.
    leaving = true;
    // Before the next scene is made: it may start a loop of the same name.
    silenceLoops();
    engine::Scene* coming = next();
    if (coming && entry == SceneEntry::SlideFromRight)
        coming = engine::TransitionSlideInR::create(kSlideSeconds, coming);
    engine::Director::getInstance()->replaceScene(coming);
    if (sound == LeaveSound::Next)
        MySoundUtil::getInstance()->playSound("Sounds/next.mp3");
    return true;
}

bool ExtensionScene::goToNextScene() {
    // The typeid of the object gives the derived class, so each scene finds its own place in the
    // table.
    const SceneTableEntry* next = sceneAfter(engine::getClassName(typeid(*this)));
    if (!next)
        return false;
    // Relies on the returned entry lying directly after this scene's own in one array: if this
    // scene is entry 3, next is entry 4 and next[-1] is 3. The maker comes from the next entry,
    // the slide and sound from this one.
    const SceneTableEntry& here = next[-1];
    return changeScene(next->create, here.nextEntry, here.leaveSound);
}

void ExtensionScene::onNextClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type == engine::ui::TouchEventType::Ended)
        goToNextScene();
}

// The advertisement is requested only if this call really started the change, so repeated calls do
// not ask again.
void ExtensionScene::goHome() {
    if (!changeScene(makeReturnHome, SceneEntry::SlideFromRight, LeaveSound::None))
        return;
    if (!closeAds) {
        auto* interstitial = new ZuAds();
        interstitial->requestInterstitialAds(1);
        delete interstitial;
    }
}

// The pointer is a number in disguise and must not be dereferenced. 101 goes home and 103 quits;
// any other code, such as 104 for a saved image, needs nothing more than the closed dialog.
void ExtensionScene::onPositiveClick(void* userData) {
    int code = static_cast<int>(reinterpret_cast<intptr_t>(userData));
    engine::log("lType = %d", code);
    if (code == DialogHome) {
        goHome();
    } else if (code == DialogQuit) {
        silenceLoops();
        ZuSystemFunction().endSession();
        engine::Director::getInstance()->end();
    }
}

void ExtensionScene::onNegativeClick(void* /*userData*/) {
    // The dialog has closed itself; the game goes on.
}

// Goes home without asking; both arguments are ignored.
void ExtensionScene::dialogCallback(void*, void*) {
    goHome();
}
