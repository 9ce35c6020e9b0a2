/*
 * Sets up the title screen and, once play is pressed, runs the cut-scene as two independent timed
 * sequences. loadNodes puts the buttons in the UI layer and loads the cut-scene's pictures ahead
 * of time; onPlayClick empties that layer and calls fireAnim. There one sequence drives the truck
 * and then calls breakBarrier and crash, while the other, on the background, leaves for the next
 * scene. The callbacks share the barrier and crane fields, which fireAnim fills and which stay
 * null when a picture can't be loaded.
 */
#include "scenes/HomeScene.h"

#include <string>

#include "app/GameGlobals.h"
#include "engine/actions/CompositeActions.h"
#include "engine/actions/FrameAnimation.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "jni/ZuAds.h"
#include "scenes/ArtTables.h"
#include "sound/MySoundUtil.h"
#include "ui/Dialog.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace {

constexpr int kButtonZ = 90;
// Shared by the barrier's and the truck's three-picture animations, so both last 3 x 0.15 = 0.45 s
// and run in step.
constexpr float kFrameTime = 0.15f;

constexpr const char* kAlarm = "Sounds/6.alarm-1.mp3";
// The loop is started in fireAnim and stopped in crash by this same path, so both calls must go on
// using the one constant.
constexpr const char* kTruckEngine = "Sounds/TruckDriving1.mp3";
constexpr const char* kSmoke = "UI/home/smoke.plist";

}  // namespace

// Takes no arguments, so that a row of the scene table can hold it as its maker; the mode is fixed
// here.
ExtensionScene* makeLaunchHome() {
    return HomeScene::create(NewsBlastModeLaunch);
}

ExtensionScene* makeReturnHome() {
    return HomeScene::create(NewsBlastModeReturnHome);
}

// The constructor is protected, so the two makers above have to come through here.
HomeScene* HomeScene::create(NewsBlastMode mode) {
    return createScene(new HomeScene(mode));
}

void HomeScene::loadNodes() {
    engine::AudioEngine::getInstance()->stopAllEffects();
    MySoundUtil::getInstance()->playBackgroundMusic("Sounds/backgroundmusic.mp3");

    hideBaseButtons();

    if (engine::Sprite* picture = addBackground("home/bg.jpg"))
        picture->setName("homePicture");

    auto* play = engine::ui::Button::create(Utils::getUIFilePath("home/play.png"));
    play->setName("playButton");
    play->setPosition(ccpUI(513, 413, PaddingCenterX, PaddingTop));
    play->addTouchEventListener(this, &HomeScene::onPlayClick);
    uiLayer->addChild(play, kButtonZ);

    // Both switch buttons stand on the same spot, so swapping them looks like one button changing
    // its picture.
    const engine::Point switchPlace = ccpUI(263, 115, PaddingLeft, PaddingBottom);
    soundOnButton = engine::ui::Button::create(Utils::getUIFilePath("home/sound_on.png"));
    soundOnButton->setName("soundOnButton");
    soundOnButton->setPosition(switchPlace);
    soundOnButton->addTouchEventListener(this, &HomeScene::onSoundClick);
    uiLayer->addChild(soundOnButton, kButtonZ);

    soundOffButton = engine::ui::Button::create(Utils::getUIFilePath("home/sound_off.png"));
    soundOffButton->setName("soundOffButton");
    soundOffButton->setPosition(switchPlace);
    soundOffButton->addTouchEventListener(this, &HomeScene::onSoundClick);
    uiLayer->addChild(soundOffButton, kButtonZ);

    // Must follow the creation of both buttons, since showSwitch uses the two pointers without
    // checking them.
    showSwitch(MySoundUtil::getInstance()->isSoundEnabled());

    auto* moregames = engine::ui::Button::create(Utils::getUIFilePath("home/moregames.png"));
    moregames->setName("moregamesButton");
    // The handler is a member of the base class, so the scene is passed as that class to match it.
    moregames->addTouchEventListener(static_cast<ExtensionScene*>(this),
                                     &ExtensionScene::onMoregameClick);
    uiLayer->addChild(moregames, kButtonZ);
    moregames->setPosition(ccpUI(762, 115, PaddingRight, PaddingBottom));

    ads->removeAds();

    // The cut-scene's truck frames, by their literal paths.
    for (int n = 1; n <= 3; ++n)
        engine::TextureCache::getInstance().getTextureForFile(
            numberedName("put_down_fire/crane_%d.png", n));
    // And everything else the cut-scene shows, so that neither the press of
    // play nor the crash stalls a frame decoding pictures or reading smoke.
    for (const char* picture :
         {"put_down_fire/firefighting_bg_ipad_1.jpg", "put_down_fire/crane_1.png",
          "put_down_fire/crane_2.png", "put_down_fire/crane_3.png", "put_down_fire/crane_wheel.png",
          "put_down_fire/barrier_1.png", "put_down_fire/barrier_2.png",
          "put_down_fire/barrier_3.png"})
        Utils::getUITexture(picture);
    engine::ParticleSystem::preload(kSmoke);
}

// Exactly one switch is visible and touchable.
void HomeScene::showSwitch(bool soundOn) {
    engine::ui::Button* shown = soundOn ? soundOnButton : soundOffButton;
    engine::ui::Button* hidden = soundOn ? soundOffButton : soundOnButton;
    // Touch goes off together with visibility because the buttons overlap exactly, and a tap is
    // meant for the shown one alone.
    hidden->setVisible(false);
    hidden->setTouchEnabled(false);
    shown->setVisible(true);
    shown->setTouchEnabled(true);
}

// Serves both switch buttons and doesn't look at which was tapped: the result of changeMusic
// decides which one shows next.
void HomeScene::onSoundClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended)
        return;
    MySoundUtil* sound = MySoundUtil::getInstance();
    // Played with the switch as it was: turning sound on makes no click.
    sound->playSound("Sounds/next.mp3");
    showSwitch(sound->changeMusic());
}

void HomeScene::onPlayClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    if (type != engine::ui::TouchEventType::Ended)
        return;
    if (!closeAds)
        ads->requestInterstitialAds(1);
    MySoundUtil* sound = MySoundUtil::getInstance();
    sound->playSound("Sounds/play.mp3");
    playLoopSound(kAlarm);
    // This takes the play button away too, so it can't be pressed again to start a second
    // cut-scene over the first.
    uiLayer->removeAllChildren();
    // These pointers don't own the buttons. Cleared, they make the getters return null instead of
    // the address of a removed button; showSwitch must not be called from here on.
    soundOnButton = nullptr;
    soundOffButton = nullptr;
    fireAnim();
}

// Barrier and truck are children of the background, so their places are in its coordinates and
// scale along with it. Counted from the start, the truck stops at 1 s, the barrier and truck
// animations end at about 1.45 s, and the scene is left at 3 s.
void HomeScene::fireAnim() {
    engine::Sprite* background = Utils::getUISprite("put_down_fire/firefighting_bg_ipad_1.jpg");
    if (!background) {
        // Without the cut-scene's picture the story still goes on.
        background = engine::Sprite::create();
    }
    background->setName("cutScene");
    background->setPosition(centreOf(bgLayer));
    // The layer's own scale is passed in because the picture is drawn through both scales.
    background->setScale(coverScaleInLayer(background->getContentSize(), bgLayer->getScale()));
    addChildToBgLayer(background);
    // Placed by the 4:3 art's layout, whatever the picture's size.
    const engine::Point layout = layoutOrigin(background->getContentSize());
    const engine::Size frame = design_size * contentSizeScaleRate();

    barrier = Utils::getUISprite("put_down_fire/barrier_1.png");
    if (barrier) {
        barrier->setName("roadBarrier");
        barrier->setPosition(layout + engine::Point(frame.width * 0.3f, frame.height * 0.4f));
        // Order 1 keeps the barrier in front of the truck, which is added later at the default
        // order.
        background->addChild(barrier, 1);
    }

    // The truck starts centred on the screen's right edge and stops 380 in
    // from the layout's: on a screen wider than the layout it drives in from
    // farther, in the same second.
    const engine::Point stop = layout + engine::Point(frame.width - 380.0f, frame.height * 0.5f);
    crane = Utils::getUISprite("put_down_fire/crane_1.png");
    if (crane) {
        // The screen's edge is converted into the background's coordinates, which is right only
        // once the background has its position and scale and is in the layer, as it is by now.
        const float screenRight =
            background
                ->convertToNodeSpace(
                    engine::Point(engine::Director::getInstance()->getVisibleSize().width, 0.0f))
                .x;
        crane->setName("craneTruck");
        crane->setPosition(engine::Point(screenRight, stop.y));
        background->addChild(crane);
        // The wheels are children of the truck and placed in its coordinates, so they travel with
        // it and need no movement of their own.
        for (engine::Point place : craneWheelPositions) {
            engine::Sprite* wheel = Utils::getUISprite("put_down_fire/crane_wheel.png");
            if (!wheel)
                continue;
            wheel->setName("craneWheel");
            wheel->setPosition(place);
            crane->addChild(wheel);
            // The turn lasts the same second as the drive, so the wheels stop when the truck does;
            // change the two durations together.
            wheel->runAction(engine::RotateBy::create(1.0f, -200.0f));
        }
    }

    playLoopSound(kTruckEngine);
    // The crash is timed on the background when the truck is missing.
    engine::Node* truck = crane ? static_cast<engine::Node*>(crane) : background;
    // The cast gives both branches one type. The delay lasts as long as the drive, so the crash
    // comes at 1 s with or without a truck.
    engine::FiniteTimeAction* drive =
        crane ? static_cast<engine::FiniteTimeAction*>(engine::MoveTo::create(1.0f, stop))
              : engine::DelayTime::create(1.0f);
    // Both calls are instant, so the barrier starts to break and the crash is heard as soon as the
    // drive ends.
    truck->runAction(
        engine::Sequence::create(drive, engine::CallFunc::create(this, &HomeScene::breakBarrier),
                                 engine::CallFunc::create(this, &HomeScene::crash)));

    // This runs on the background, which exists even when the truck doesn't, so the story can't
    // get stuck here. The 3 s include the drive, leaving about 2 s after the crash.
    background->runAction(
        engine::Sequence::create(engine::DelayTime::create(3.0f),
                                 engine::CallFunc::create(this, &HomeScene::leaveForOutfits)));
}

void HomeScene::breakBarrier() {
    if (barrier) {
        // The barrier stays broken: its last frame is kept.
        engine::Animation* frames = numberedFrames("put_down_fire/barrier_%d.png", 3, kFrameTime);
        frames->setRestoreOriginalFrame(false);
        barrier->runAction(engine::Animate::create(frames));
    }
}

// The sound changes stand outside the truck check: the engine loop was started regardless, so it
// has to be stopped even when no truck is shown.
void HomeScene::crash() {
    if (crane) {
        // The truck shows its picture from before the crash again.
        crane->runAction(
            engine::Animate::create(numberedFrames("put_down_fire/crane_%d.png", 3, kFrameTime)));
        if (engine::ParticleSystem* smoke = engine::ParticleSystem::create(kSmoke)) {
            // No pointer to the smoke is kept, so it has to remove itself from the truck when it
            // has finished.
            smoke->setAutoRemoveOnFinish(true);
            smoke->setPosition(craneSmokePosition);
            crane->addChild(smoke);
        }
    }
    stopLoopSound(kTruckEngine);
    MySoundUtil::getInstance()->playSound("Sounds/TruckDriving1_crash.mp3");
}

// Ignores the result of goToNextScene, which LoadingScene tests, because nothing more is to be
// done here either way.
void HomeScene::leaveForOutfits() {
    // The alarm stops with the scene.
    goToNextScene();
}

// Each released key is logged with its numeric code, but only Back goes on to open the quit
// question.
void HomeScene::onKeyReleased(engine::KeyCode keyCode, engine::Event* /*event*/) {
    engine::log("onKeyReleased");
    engine::log("%d", static_cast<int>(keyCode));
    if (keyCode != engine::KeyCode::Back)
        return;
    Dialog::open(this, DialogQuit, "Are you sure you want to quit the game?", "YES", "CANCEL",
                 this);
}
