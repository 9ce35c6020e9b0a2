/*
 * Builds the closing picture from the player's choices in gameData and turns it into a photo on
 * request. loadNodes lays out the layers and enables the camera, while playFire, scheduled by
 * create, keeps adding particle systems to the UI layer. A finished tap runs screenshot, which
 * disables the camera, renders the background and content layers off screen, writes the picture to
 * a file and starts the save. The answer arrives in sysfunCallback, which shows a dialog and
 * enables the camera again, so cameraEnabled lets one save run at a time.
 */
#include "scenes/VictoryScene.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/GameGlobals.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "jni/ZuAds.h"
#include "jni/utils/ZuSystemFunction.h"
#include "sound/MySoundUtil.h"
#include "utils/Pictures.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

using engine::Point;

namespace {

constexpr Point kCameraAt{250.0f, 706.0f};
constexpr int kCameraZ = 90;
constexpr Point kChildAt{200.0f, 298.0f};
constexpr Point kModelAt{843.0f, 339.0f};
// One unit away from the model's height, 338 against 339. The outfit has to line up with the
// figure, so the two points must be moved together.
constexpr Point kClothesAt{843.0f, 338.0f};
constexpr int kFireworkTag = 2;

constexpr const char* kSavedMessage = "Your image was saved to your Camera Roll!";
constexpr const char* kNoAccessMessage =
    "This app does not have access to your photos.You can enable access in Privacy Setting.";
constexpr const char* kNotSavedMessage =
    "Your image was unable to be saved. Please check your device storage and try again.";

}  // namespace

VictoryScene* VictoryScene::create() {
    VictoryScene* scene = createScene(new VictoryScene());
    scene->schedule(&VictoryScene::playFire, 0.3f);
    return scene;
}

void VictoryScene::loadNodes() {
    if (!closeAds)
        ads->requestInterstitialAds(1);
    cameraEnabled = true;
    showNextButton(false);

    cameraButton = engine::ui::Button::create(Utils::getUIFilePath("buttons/camera.png"), "", "",
                                              engine::ui::TextureResType::Local);
    cameraButton->setName("cameraButton");
    cameraButton->setPosition(ccpUI(kCameraAt.x, kCameraAt.y, PaddingLeft, PaddingTop));
    cameraButton->addTouchEventListener(this, &VictoryScene::onCameraClick);
    addChildToUILayer(cameraButton);
    cameraButton->setLocalZOrder(kCameraZ);

    addBackground("finish_page/share_bg_ipad.jpg");

    // In this order: the outfit is drawn over the model.
    auto addPart = [this](const std::string& picture, Point at) {
        engine::Sprite* part = uiSpriteOrEmpty(picture.c_str());
        part->setPosition(at);
        addChildToContentLayer(part);
    };
    engine::Size content = contentLayer->getContentSize();
    // car is one less than its picture's number, so car 0 shows share_car_1.png; child and clothes
    // go into their names unchanged, so child 2 shows share_child_2.png.
    addPart(numberedName("finish_page/share_car_%d.png", gameData.car + 1),
            Point(content.width / 2.0f, content.height / 2.0f));
    addPart(numberedName("finish_page/share_child_%d.png", gameData.child), scaled(kChildAt));
    addPart("finish_page/share_model.png", scaled(kModelAt));
    addPart(numberedName("finish_page/share_clothes_%d.png", gameData.clothes), scaled(kClothesAt));

    MySoundUtil::getInstance()->playSound("Sounds/20.Hurrah.mp3");
}

void VictoryScene::onCameraClick(engine::Ref* /*sender*/, engine::ui::TouchEventType type) {
    // Taps that end while a save is pending are dropped, not queued.
    if (type == engine::ui::TouchEventType::Ended && cameraEnabled)
        screenshot();
}

void VictoryScene::screenshot() {
    // Cleared before saveImage is called, so that an answer given from inside that call is not
    // overwritten.
    cameraEnabled = false;
    engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::RefPtr<engine::RenderTexture> photo = engine::RenderTexture::create(
        static_cast<int>(window.width), static_cast<int>(window.height));
    if (photo) {
        // The UI layer stays out: no buttons, no fireworks in the photo.
        photo->draw({bgLayer, contentLayer});
    }

    // The time may be negative once it wraps; 64 bits take its size safely.
    char fileName[32];
    // A 64-bit value has at most 19 digits; with ".jpg" and the terminator that makes 24
    // characters, within the 32 reserved.
    std::snprintf(fileName, sizeof fileName, "%lld.jpg",
                  std::llabs(static_cast<long long>(Utils::getCurrentTime())));
    std::string fullPath = engine::FileUtils::getInstance()->getWritablePath() + fileName;
    // Read back once: the album's copy is the same picture, encoded once for both.
    engine::Image* picture = photo ? photo->newImage() : nullptr;
    // Without a render texture picture is null and no file is written. saveImage below is still
    // called, since its answer is what enables the camera again.
    if (picture)
        picture->saveToFile(fullPath, false);
    if (engine::Renderer* renderer = engine::Director::getInstance()->getRenderer())
        renderer->flush();

    ZuSystemFunction().saveImage(
        fullPath, this, static_cast<SystemFunctionCallback>(&VictoryScene::sysfunCallback));
    ZuSystemFunction().saveToAlumn(picture);
}

void VictoryScene::sysfunCallback(void* success, void* error) {
    const char* message = kSavedMessage;
    if (!success) {
        const char* reason = static_cast<const char*>(error);
        // Both texts must match exactly, case included; a null reason or any other text gives the
        // storage message. The null test comes first because strcmp must not be given null.
        bool denied = reason && (std::strcmp(reason, "Data unavailable") == 0 ||
                                 std::strcmp(reason, "User denied access") == 0);
        message = denied ? kNoAccessMessage : kNotSavedMessage;
    }
    ZuSystemFunction().createDialog(message, "OK");
    // Done after success and failure alike, or one failed save would leave the button dead.
    cameraEnabled = true;
}

void VictoryScene::playFire(float /*dt*/) {
    engine::Size content = contentLayer->getContentSize();
    long width = static_cast<long>(content.width);
    long height = static_cast<long>(content.height);
    // Both serve as divisors of the % below, where zero is undefined; a width of 0.5 has already
    // been cut to 0 by the cast.
    if (width <= 0 || height <= 0)
        return;
    // The remainder stays below the content size, so at most 1023 for a width of 1024. The blank
    // area is added before scaling: an offset of 300 with a blank width of 40 gives 340.
    int x = static_cast<int>(static_cast<float>(Utils::lrand48() % width) + blankArea_width);
    int y = static_cast<int>(static_cast<float>(Utils::lrand48() % height) + blankArea_height);
    engine::ParticleSystem* firework =
        engine::ParticleSystem::create(Utils::getUIFilePath("fire.plist"));
    if (!firework)
        return;
    // Without this, finished systems would pile up on the UI layer at more than three a second.
    firework->setAutoRemoveOnFinish(true);
    firework->setPosition(scaled(Point(static_cast<float>(x), static_cast<float>(y))));
    firework->setTag(kFireworkTag);
    uiLayer->addChild(firework);
}
