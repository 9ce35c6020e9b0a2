// The victory scene of a launched game: the souvenir picture composed from
// the record, the fireworks, the camera's busy state and the answer to the
// save. The photo itself, drawn and written for real, is photo_test.cpp's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "EmitterFile.h"
#include "SceneTest.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/VictoryScene.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

using engine::Point;

// Gives the path of the texture a sprite shows. A null node, a node that is no sprite and a sprite
// without a texture all give an empty string, so a missing picture fails the comparison instead of
// crashing the test.
std::string pictureOf(engine::Node* node) {
    auto* sprite = dynamic_cast<engine::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

class VictorySceneTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        writeWav(package / "Sounds/20.Hurrah.wav", 2205);
        writeEmitter(package / "UI/fire.plist");
    }

    // Brings the scene up for one set of choices. The record is filled before the scene is
    // created, because the souvenir is composed from it. All the arguments after the child are
    // optional and default to the design size, 1027 x 768.
    void enter(int clothes, int car, int child, float width = 1027, float height = 768) {
        launch(width, height);
        gameData.clothes = clothes;
        gameData.car = car;
        gameData.child = child;
        // Emptied after the launch and before the scene is created, so that the tests count only
        // what the scene itself asks for and plays.
        hostCalls.clear();
        audioEvents.clear();
        scene = VictoryScene::create();
        show(scene);
    }
    // Picks the fireworks out of the UI layer, which also holds the camera button, by their tag 2.
    // A burst that ends removes itself, so the pointers hold only until the next frame runs.
    std::vector<engine::Node*> fireworks() const {
        std::vector<engine::Node*> found;
        for (engine::Node* child : scene->getUILayer()->getChildren())
            if (child->getTag() == 2)
                found.push_back(child);
        return found;
    }
    // Counts the host calls that begin with the given text: rfind from position 0 can match
    // nowhere else. With "saveImage(" the call "saveImage(/x/5.jpg)" counts, and the bracket keeps
    // longer names out.
    int calls(const std::string& call) const {
        int n = 0;
        for (const std::string& c : hostCalls)
            n += c.rfind(call, 0) == 0;
        return n;
    }

    // Set by enter and null until then; a test that shows its scene without enter must not use it
    // or fireworks().
    VictoryScene* scene = nullptr;
};

TEST_F(VictorySceneTest, TheSouvenirShowsTheChosenVehicleChildAndOutfit) {
    // Outfit 10, vehicle 0, child 2. The vehicle is counted from 0 while its pictures count from
    // 1, so 0 shows share_car_1; child and outfit numbers go into the file names as they are.
    enter(10, 0, 2, 1920, 1080);
    const std::vector<engine::Node*>& content = scene->getContentLayer()->getChildren();
    // Fatal, because the lines below index the four children.
    ASSERT_EQ(content.size(), 4u);
    // In drawing order: the outfit comes last, over the model.
    EXPECT_EQ(pictureOf(content[0]), "UI/finish_page/share_car_1.png");
    EXPECT_EQ(pictureOf(content[1]), "UI/finish_page/share_child_2.png");
    EXPECT_EQ(pictureOf(content[2]), "UI/finish_page/share_model.png");
    EXPECT_EQ(pictureOf(content[3]), "UI/finish_page/share_clothes_10.png");
    EXPECT_EQ(content[0]->getPosition(), Point(513.5f, 384));
    EXPECT_EQ(content[1]->getPosition(), Point(200, 298));
    EXPECT_EQ(content[2]->getPosition(), Point(843, 339));
    EXPECT_EQ(content[3]->getPosition(), Point(843, 338));
    ASSERT_EQ(scene->getBgLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(pictureOf(scene->getBgLayer()->getChildren()[0]), "UI/finish_page/share_bg_ipad.jpg");

    engine::ui::Button* camera = scene->getCameraButton();
    // 62 below the top of the 768-high visible area, 250 from its left edge.
    EXPECT_EQ(camera->getPosition(), Point(250, 706));
    EXPECT_EQ(camera->getParent(), scene->getUILayer());
    EXPECT_EQ(camera->getLocalZOrder(), 90);
    EXPECT_FALSE(scene->getNextButton()->isVisible() || scene->getNextButton()->isTouchEnabled());
    EXPECT_TRUE(scene->getHomeButton()->isVisible());
    EXPECT_TRUE(scene->isCameraEnabled());
    EXPECT_EQ(effectsStarted("Sounds/20.Hurrah.mp3"), 1);
    // The whole list is compared, so a further host call on entering would fail here too.
    EXPECT_EQ(hostCalls, std::vector<std::string>{"requestInterstitialAds(1)"});
}

TEST_F(VictorySceneTest, WithAdvertisingOffNoInterstitialIsAskedFor) {
    launch();
    // Set between the launch and the creation of the scene, a moment that enter does not offer,
    // hence the separate steps here.
    closeAds = true;
    hostCalls.clear();
    show(VictoryScene::create());
    EXPECT_EQ(calls("requestInterstitialAds"), 0);
}

TEST_F(VictorySceneTest, AFireworkGoesUpEveryThirdOfASecondWithinTheDesignArea) {
    enter(1, 1, 1, 1920, 1080);
    // A fixed seed gives the same firework positions on each run.
    Utils::srand48(7);
    wait(0.28f);
    EXPECT_TRUE(fireworks().empty());
    wait(0.04f);
    EXPECT_EQ(fireworks().size(), 1u) << "the first after 0.3 s, not 0.5 s";
    // 3.02 s have now passed, enough for ten launches at 0.3 s apart; fewer than ten alive means
    // that some have gone.
    wait(2.7f);
    size_t alive = fireworks().size();
    EXPECT_GE(alive, 1u);
    EXPECT_LT(alive, 10u) << "ten went up; the bursts that ended removed themselves";
    for (int i = 0; i < 50; ++i) {
        scene->playFire(0.3f);
        // No frame runs inside this loop, so none of the bursts can end and the last one is the
        // one just sent up.
        engine::Node* firework = fireworks().back();
        Point at = firework->getPosition();
        EXPECT_EQ(firework->getParent(), scene->getUILayer());
        EXPECT_EQ(firework->getLocalZOrder(), 0);
        // The range is half open: the left and bottom edges may be hit, the right and top ones may
        // not.
        EXPECT_GE(at.x, blankArea_width);
        EXPECT_LT(at.x, blankArea_width + 1027);
        EXPECT_GE(at.y, blankArea_height);
        EXPECT_LT(at.y, blankArea_height + 768);
        EXPECT_EQ(at.x, static_cast<int>(at.x)) << "whole units";
    }
}

TEST_F(VictorySceneTest, TheSaveAnswerPicksTheMessageAndReadiesTheCamera) {
    struct Case {
        bool success;
        const char* error;
        const char* message;
    };
    const Case cases[] = {
        {true, nullptr, "Your image was saved to your Camera Roll!"},
        {false, "User denied access",
         "This app does not have access to your photos.You can enable access in Privacy "
         "Setting."},
        {false, "Data unavailable",
         "This app does not have access to your photos.You can enable access in Privacy "
         "Setting."},
        {false, "Disk full",
         "Your image was unable to be saved. Please check your device storage and try again."},
        {false, nullptr,
         "Your image was unable to be saved. Please check your device storage and try again."},
    };
    enter(1, 1, 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error ? c.error : "no reason");
        hostCalls.clear();
        // The callback takes writable text, so neither a literal nor c_str() will do. A path
        // stands for success and null for failure; a missing reason is passed as null, not as an
        // empty string.
        static char done[] = "/pictures/1.jpg";
        std::string reason = c.error ? c.error : "";
        scene->sysfunCallback(c.success ? done : nullptr, c.error ? reason.data() : nullptr);
        EXPECT_EQ(hostCalls,
                  std::vector<std::string>{"createDialog(" + std::string(c.message) + ", OK)"});
        EXPECT_TRUE(scene->isCameraEnabled());
        EXPECT_TRUE(dialogsOnScreen().empty()) << "only the album save shows a dialog";
    }
}

TEST_F(VictorySceneTest, OnAndroidTheCameraStaysBusyAfterTheFirstPhoto) {
    enter(1, 1, 1);
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    tap(scene->getCameraButton());
    EXPECT_FALSE(scene->isCameraEnabled()) << "Android's saveImage never answers";
    EXPECT_EQ(calls("saveImage("), 1);
    EXPECT_EQ(calls("refreshDCIM("), 1);
    // Fatal, since the next line takes the first dialog. It is closed and waited out so that the
    // second tap reaches the camera, and only the busy state can stop it.
    ASSERT_EQ(dialogsOnScreen().size(), 1u);
    tap(buttonsOf(dialogsOnScreen()[0])[0]);
    wait(0.3f);
    ASSERT_TRUE(dialogsOnScreen().empty());
    tap(scene->getCameraButton());
    EXPECT_EQ(calls("saveImage("), 1) << "a second tap before the answer does nothing";
}

TEST_F(VictorySceneTest, ThePhotoFilesAreNamedByTheTime) {
    enter(1, 1, 1);
    engine::Application::setTargetPlatformOverride(engine::Platform::Android);
    // Read before the photo, so the names agree only while the clock stands still between the two.
    // For a time of -5 the files would be 5.jpg in the writable path and -5.jpg in the album.
    int now = Utils::getCurrentTime();
    hostCalls.clear();
    scene->screenshot();
    // The render target's file takes the time's size, the album's the time
    // itself; an unregistered host has no storage path.
    std::string writable = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(hostCalls, (std::vector<std::string>{
                             "saveImage(" + writable + std::to_string(std::llabs(now)) + ".jpg)",
                             "getSdCardPath()",
                             "refreshDCIM(/Brasslo/" + std::to_string(now) + ".jpg)",
                         }));
}

TEST_F(VictorySceneTest, TheNextButtonLeadsNowhere) {
    enter(1, 1, 1);
    // The button is hidden and takes no touches, so its handler is called directly. The frame
    // after it gives a scene change the chance to show.
    scene->onNextClick(scene->getNextButton(), engine::ui::TouchEventType::Ended);
    frame();
    EXPECT_EQ(running(), scene);
}

}  // namespace
}  // namespace game::testing
