// The loading and home scenes of a launched game: the hand-over in time, the
// sound switch across runs, the quit question and the cut-scene.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "SceneTest.h"
#include "engine/director/Transition.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Button.h"
#include "scenes/HomeScene.h"
#include "scenes/LoadingScene.h"
#include "scenes/PersonChooseScene.h"
#include "utils/ScreenPlacement.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

// Fixture for tests that launch the game, move time forward with `wait` and then read the running
// scene. Its helpers go through the loading scene's own hand-over, so a home scene got here has
// the state the game gives it.
class ScenesTest : public SceneTest {
  protected:
    // The home scene as the loading scene hands over to it.
    HomeScene* goHome() {
        launch();
        // The hand-over is due 3 s after the loading scene has entered. The extra 0.1 s puts the
        // wait past it without relying on the exact frame.
        wait(3.1f);
        auto* home = dynamic_cast<HomeScene*>(running());
        // A fatal assertion cannot stand in a function that returns a value, so this one only
        // records the failure and null is still returned. Callers therefore need their own
        // `ASSERT_NE` before using the pointer.
        EXPECT_NE(home, nullptr);
        return home;
    }
    // True only with both flags set, so a false result says that at least one is off, not which. A
    // test that needs both off has to check them separately.
    static bool shownAndTouchable(engine::ui::Button* button) {
        return button->isVisible() && button->isTouchEnabled();
    }
    bool loopRegistered(const std::string& name) const {
        // The id beside the name is ignored, so a loop registered silent, with id -1, counts as
        // well. This tells whether a loop is in the register, not whether it is heard.
        for (const auto& [loop, id] : MySoundUtil::getInstance()->getLoopSounds())
            if (loop == name)
                return true;
        return false;
    }
    // Half the content size is the middle in the node's own coordinates whatever its anchor point.
    // The conversion to world space then accounts for the parents' positions and scales, giving a
    // point that can be passed to `tap`.
    static engine::Point centre(engine::Node* node) {
        return node->convertToWorldSpace(
            engine::Point(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
};

TEST_F(ScenesTest, LoadingHandsOverThreeSecondsAfterItsEntryFinished) {
    launch();
    auto* loading = dynamic_cast<LoadingScene*>(running());
    ASSERT_NE(loading, nullptr);
    // The negated "or" demands that each button is both hidden and disabled; one flag left on
    // fails the test.
    for (engine::ui::Button* button :
         {loading->getHomeButton(), loading->getMoregameButton(), loading->getNextButton()})
        EXPECT_FALSE(button->isVisible() || button->isEnabled());
    // Taps anywhere do nothing.
    tap(engine::Point(58, 706));
    tap(engine::Point(959, 706));
    EXPECT_TRUE(dialogsOnScreen().empty());

    // The waits of 2.9 s and 0.2 s bracket the 3 s mark: at 2.9 s the very same scene object must
    // still run, and at 3.1 s the home scene must have replaced it. No host call may come before
    // that.
    wait(2.9f);
    EXPECT_EQ(running(), loading);
    EXPECT_TRUE(hostCalls.empty());
    wait(0.2f);
    auto* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getMode(), NewsBlastModeLaunch);
    // The whole list is compared, so an extra call, a missing one or a swapped order fails.
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"removeAds()", "showNewsBlast()"}));
}

TEST_F(ScenesTest, TheWaitStartsWhenTheEntryTransitionEnds) {
    launch();
    // With a 1 s transition the hand-over is due at 1 + 3 = 4 s. The check at 3.5 s would fail if
    // the clock ran from creation, and the one at 3.5 + 0.6 = 4.1 s fails if it starts later than
    // the end of the transition.
    engine::Director::getInstance()->replaceScene(
        engine::TransitionSlideInR::create(1.0f, LoadingScene::create()));
    frame();
    wait(3.5f);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr)
        << "handed over 3 s after creation, not after the entry";
    wait(0.6f);
    EXPECT_NE(dynamic_cast<HomeScene*>(running()), nullptr);
}

TEST_F(ScenesTest, YesToStartingOverDuringLoadingGoesHomeOnce) {
    launch();
    // 0.25 s of the hand-over left: it falls due while the slide home runs.
    wait(2.75f);
    backKey();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].code, 101);
    // The question holds the clock: the hand-over does not come meanwhile.
    wait(5.0f);
    EXPECT_NE(dynamic_cast<LoadingScene*>(running()), nullptr);
    // Drops the calls made so far, so the list below holds just what the answer YES and the way
    // home cause.
    hostCalls.clear();
    tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
    // Long enough for the 0.25 s left on the clock to run out as well. If the hand-over still
    // fired, it would show as a home scene in launch mode or as extra host calls.
    wait(1.0f);
    auto* home = dynamic_cast<HomeScene*>(running());
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->getMode(), NewsBlastModeReturnHome);
    EXPECT_EQ(hostCalls, (std::vector<std::string>{"removeAds()", "requestInterstitialAds(1)"}));
    // A second transition to the same home scene would keep its own reference, so the count
    // reveals a leftover that the running scene alone does not.
    EXPECT_EQ(home->getReferenceCount(), 1u) << "another scene holds the home scene";
}

TEST_F(ScenesTest, TheHomeSceneShowsTheSwitchOfTheStoredSetting) {
    struct Case {
        const char* stored;  // null: never stored
        bool musicPlays;
    };
    // The unset case has to come first: the later cases write the "sound" key, after which it no
    // longer counts as never stored.
    for (Case c : {Case{nullptr, true}, Case{"on", true}, Case{"off", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "unset");
        if (c.stored)
            engine::UserDefault::getInstance()->setBoolForKey("sound",
                                                              std::string(c.stored) == "on");
        audioEvents.clear();
        HomeScene* home = goHome();
        ASSERT_NE(home, nullptr);
        EXPECT_EQ(shownAndTouchable(home->getSoundOnButton()), c.musicPlays);
        EXPECT_EQ(shownAndTouchable(home->getSoundOffButton()), !c.musicPlays);
        EXPECT_EQ(home->getSoundOnButton()->getPosition(),
                  home->getSoundOffButton()->getPosition());
        int musicStarts = 0;
        // Each comparison adds 0 or 1, so this counts the starts. Music started twice fails just
        // as music that never starts.
        for (const std::string& e : audioEvents)
            musicStarts += e == "started music Sounds/backgroundmusic.mp3";
        EXPECT_EQ(musicStarts, c.musicPlays ? 1 : 0);
        for (engine::ui::Button* button :
             {home->getHomeButton(), home->getMoregameButton(), home->getNextButton()})
            EXPECT_FALSE(button->isVisible());
        // The next run of the game starts in silence.
        MySoundUtil::getInstance()->stopBackgroundMusic();
        // Each turn launches the game anew, so the application and the director of this run must
        // go first. The stored setting is not reset here; the next case overwrites it.
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

TEST_F(ScenesTest, TheSwitchTogglesTheStoredSettingAndClicksOnlyWhenTurningOff) {
    HomeScene* home = goHome();
    ASSERT_NE(home, nullptr);
    tap(centre(home->getSoundOnButton()));
    // Effects start only while the switch is on, so the click must be asked for before the setting
    // changes. In the same order the tap that turns sound on stays silent, which is why the count
    // is still 1 after it.
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1);
    // The default passed is the opposite of the expected value, here and after the second tap, so
    // a key that was never written cannot pass.
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey("sound", true));
    EXPECT_TRUE(shownAndTouchable(home->getSoundOffButton()));
    EXPECT_FALSE(home->getSoundOnButton()->isVisible() ||
                 home->getSoundOnButton()->isTouchEnabled());
    EXPECT_EQ(engine::AudioEngine::getInstance()->getMusicStatus().state,
              engine::AudioState::Stopped);

    tap(centre(home->getSoundOffButton()));
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1) << "the click sounded while sound was off";
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("sound", false));
    EXPECT_TRUE(shownAndTouchable(home->getSoundOnButton()));
    EXPECT_EQ(engine::AudioEngine::getInstance()->getMusicStatus().state,
              engine::AudioState::Playing);
}

TEST_F(ScenesTest, TheBackKeyOnTheHomeSceneAsksToQuit) {
    HomeScene* home = goHome();
    ASSERT_NE(home, nullptr);
    backKey();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].code, 103);
    EXPECT_EQ(dialogs[0].content, "Are you sure you want to quit the game?");
    EXPECT_EQ(dialogs[0].buttons, (std::vector<std::string>{"YES", "CANCEL"}));
    // A second press while the question is up must not stack another one on top.
    backKey();
    EXPECT_EQ(dialogsOnScreen().size(), 1u);

    // CANCEL: the home scene goes on.
    tap(centre(buttonsOf(dialogsOnScreen()[0])[1]));
    // Time for the answered dialog to go before the scene is checked and the back key is used
    // again.
    wait(0.3f);
    EXPECT_EQ(running(), home);
    EXPECT_FALSE(engine::Director::getInstance()->isEnding());

    // YES: the session ends and the game closes.
    backKey();
    hostCalls.clear();
    tap(centre(buttonsOf(dialogsOnScreen()[0])[0]));
    wait(0.3f);
    EXPECT_EQ(hostCalls, std::vector<std::string>{"endSession()"});
    EXPECT_TRUE(engine::Director::getInstance()->isEnding());
}

TEST_F(ScenesTest, PlayRunsTheCutSceneAndTheOutfitChoiceArrivesThreeSecondsLater) {
    HomeScene* home = goHome();
    ASSERT_NE(home, nullptr);
    engine::Point play = ccpUI(513, 413, PaddingCenterX, PaddingTop);
    // A press dragged off play does nothing, nor one the system takes over.
    down(play);
    frame();
    move(engine::Point(10, 10));
    up(engine::Point(10, 10));
    down(play);
    frame();
    cancel(play);
    wait(0.1f);
    // The UI layer still holds its seven children. A play that is accepted empties the layer at
    // once, so an unchanged count shows that neither press got through.
    EXPECT_EQ(home->getUILayer()->getChildrenCount(), 7u);

    hostCalls.clear();
    tap(play);
    // No time passes between the tap and these checks: the ad request, the emptied layer, the play
    // effect and both loops must all come from the release itself.
    EXPECT_EQ(hostCalls, std::vector<std::string>{"requestInterstitialAds(1)"});
    EXPECT_EQ(home->getUILayer()->getChildrenCount(), 0u);
    EXPECT_EQ(effectsStarted("Sounds/play.mp3"), 1);
    EXPECT_TRUE(loopRegistered("Sounds/6.alarm-1.mp3"));
    EXPECT_TRUE(loopRegistered("Sounds/TruckDriving1.mp3"));

    // The crash comes 1 s into the cut-scene. At that point the driving loop leaves the register
    // and the crash effect starts, while the alarm goes on.
    wait(1.05f);
    EXPECT_FALSE(loopRegistered("Sounds/TruckDriving1.mp3"));
    EXPECT_EQ(effectsStarted("Sounds/TruckDriving1_crash.mp3"), 1);
    // Now 1.05 + 1.9 = 2.95 s after the tap, just short of the 3 s change. The next 0.3 s carries
    // the time to 3.25 s, past it.
    wait(1.9f);
    EXPECT_EQ(running(), home);
    wait(0.3f);
    EXPECT_NE(dynamic_cast<PersonChooseScene*>(running()), nullptr);
    EXPECT_FALSE(loopRegistered("Sounds/6.alarm-1.mp3"));
}

// Whatever the screen and the pictures' shape, the loading and home
// pictures grow to cover the screen and no more, and the cut-scene's truck
// starts centred on the screen's right edge and stops 380 in from the
// layout's right edge at the crash, the barrier 0.3 of the layout in: on
// the design screen with the 4:3 art, as the 4:3 art was laid out.
TEST_F(ScenesTest, ThePicturesCoverEveryScreenAndTheTruckStopsWhereTheLayoutSays) {
    struct Case {
        engine::Size screen;
        bool wideArt;
    } cases[] = {
        {{1027, 768}, false}, {{1027, 768}, true},  {{2400, 1080}, false},
        {{2400, 1080}, true}, {{3200, 1440}, true}, {{2048, 1536}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screen.width << "x" << c.screen.height
                                          << (c.wideArt ? " wide art" : " 4:3 art"));
        // The loader has to be in place before the launch, because the loading picture is read as
        // soon as the game starts.
        if (c.wideArt)
            engine::TextureCache::getInstance().setLoader(std::make_shared<ResizedPicturesLoader>(
                std::vector<std::string>{"loadingbg.png", "bg.jpg", "firefighting_bg_ipad_1.jpg"},
                engine::Size(1709, 768)));
        launch(c.screen.width, c.screen.height);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        // The first four conditions say that no side leaves a gap; the last says that at least one
        // dimension is no larger than the screen, so the scale is the smallest that covers. A 1709
        // x 768 picture on a 1027 x 768 screen passes: it is wider, but its height fits.
        auto covers = [&visible](engine::Node* picture) {
            const engine::Rect box = Utils::drawnWorldRect(picture);
            // Just: a 768-high picture on a screen 768 high is drawn at its size.
            return box.getMinX() <= 0.01f && box.getMinY() <= 0.01f &&
                   box.getMaxX() >= visible.width - 0.01f &&
                   box.getMaxY() >= visible.height - 0.01f &&
                   (box.size.width <= visible.width + 0.01f ||
                    box.size.height <= visible.height + 0.01f);
        };
        // Together with the 2.5 s below this makes 3.1 s, so the loading picture is measured well
        // before the hand-over and the home picture just after it.
        wait(0.6f);
        engine::Node* loading = running()->findByName("loadingPicture");
        ASSERT_NE(loading, nullptr);
        EXPECT_TRUE(covers(loading));
        wait(2.5f);
        auto* home = dynamic_cast<HomeScene*>(running());
        ASSERT_NE(home, nullptr);
        EXPECT_TRUE(covers(home->findByName("homePicture")));

        tap(ccpUI(513, 413, PaddingCenterX, PaddingTop));
        engine::Node* cutScene = home->findByName("cutScene");
        engine::Node* truck = home->findByName("craneTruck");
        engine::Node* barrier = home->findByName("roadBarrier");
        ASSERT_TRUE(cutScene && truck && barrier);
        EXPECT_TRUE(covers(cutScene));
        const engine::Size picture = cutScene->getContentSize();
        // The 1027 x 768 layout sits in the middle of the picture. For a picture 1709 wide the
        // offset is (1709 - 1027) / 2 = 341, so layout x 647 lies at 988 in the picture.
        const engine::Point layout((picture.width - 1027) / 2, (picture.height - 768) / 2);
        auto onLayout = [&](engine::Point p) { return cutScene->convertToWorldSpace(layout + p); };
        auto near = [](engine::Point a, engine::Point b) {
            return std::abs(a.x - b.x) < 0.05f && std::abs(a.y - b.y) < 0.05f;
        };
        // Positions are relative to the parent, so they go through the parent's conversion before
        // being compared with world points. The start is tied to the screen's edge in x, but to
        // the layout's middle height in y.
        EXPECT_TRUE(near(truck->getParent()->convertToWorldSpace(truck->getPosition()),
                         engine::Point(visible.width, onLayout(engine::Point(0, 384)).y)));
        EXPECT_TRUE(near(barrier->getParent()->convertToWorldSpace(barrier->getPosition()),
                         onLayout(engine::Point(1027 * 0.3f, 768 * 0.4f))));
        wait(1.0f);
        // One second in, the truck is at its crash position: 1027 - 380 = 647 across in the
        // layout.
        EXPECT_TRUE(near(truck->getParent()->convertToWorldSpace(truck->getPosition()),
                         onLayout(engine::Point(647, 384))));
        // With this screen and art the layout coordinates are the node's own, so the numbers must
        // match exactly, without the tolerance of `near`.
        if (c.screen.width == 1027 && !c.wideArt) {
            EXPECT_EQ(truck->getPosition(), engine::Point(647, 384));
            EXPECT_EQ(barrier->getPosition(), engine::Point(1027 * 0.3f, 768 * 0.4f));
        }
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        // Cached pictures would keep the sizes of this case's loader. Emptying the cache and
        // restoring the usual loader lets a 4:3 case follow a wide one, as the third follows the
        // second.
        engine::TextureCache::getInstance().removeAllTextures();
        engine::TextureCache::getInstance().setLoader(std::make_shared<PictureSizeLoader>());
    }
}

}  // namespace
}  // namespace game::testing
