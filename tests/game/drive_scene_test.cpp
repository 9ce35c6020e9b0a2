// The driving game: what it builds, the hint that holds the props back, the
// props on their lanes and the car catching them, the gauge's edge cases,
// the shake, and the way on.
#include <gtest/gtest.h>

#include <string>

#include "ActionSceneTest.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/DriveScene.h"
#include "sprites/Car.h"

namespace game::testing {
namespace {

// The recorded sound events are looked up by these paths, so each must match the string the scene
// plays, letter for letter.
constexpr const char* kEngineLoop = "Sounds/11.driving.mp3";
constexpr const char* kHitSound = "Sounds/12.driving1.mp3";
constexpr const char* kWaterSound = "Sounds/13.scaleplate.mp3";

class DriveSceneTest : public ActionSceneTest {
  protected:
    // The default is the design size, at which the screen's middle is x 513.5. Several expected
    // positions below rest on that.
    DriveScene* startDrive(float width = 1027, float height = 768) {
        return start<DriveScene>(width, height);
    }
    // A seed after which addProps makes a prop of `kind` on `lane`.
    static long seedFor(int kind, int lane) {
        // The first draw picks the kind by its parity and the third the lane by its remainder
        // modulo 3; the second has no say here. The kind must be 0 or 1 and the lane 0 to 2,
        // because the search has no upper limit and would never end for other values.
        for (long seed = 1;; ++seed) {
            std::vector<long> d = drawsAfter(seed, 3);
            if (d[0] % 2 == kind && d[2] % 3 == lane) {
                // Seeding again puts the generator at the start of the matching sequence. The call
                // to addProps must follow directly, since a draw in between would shift the kind
                // and the lane.
                Utils::srand48(seed);
                return seed;
            }
        }
    }
    // Counts calls, not the level reached: once the gauge holds 11, further calls add nothing.
    static void fill(DriveScene* scene, int units) {
        for (int i = 0; i < units; ++i)
            scene->addWater();
    }
    // Both flags count, because a button can be hidden and still take touches, or be seen and
    // ignore them.
    static bool nextShown(DriveScene* scene) {
        return scene->getNextButton()->isVisible() && scene->getNextButton()->isTouchEnabled();
    }
};

TEST_F(DriveSceneTest, BuildsTheRoadTheCarTheGaugeAndTheHint) {
    for (engine::Size screen : {engine::Size(1027, 768), engine::Size(1920, 1080)}) {
        SCOPED_TRACE(screen.width);
        DriveScene* scene = startDrive(screen.width, screen.height);
        EXPECT_FALSE(scene->getNextButton()->isVisible());
        EXPECT_FALSE(scene->getNextButton()->isTouchEnabled());
        EXPECT_EQ(scene->getWaterLevel(), 0);

        Car* car = scene->getPlayerCar();
        EXPECT_EQ(car->getParent(), scene->getUILayer());
        EXPECT_EQ(car->getLocalZOrder(), 80);
        EXPECT_EQ(car->getAnchorPoint(), engine::Point(0.5f, 0.0f));
        EXPECT_FALSE(car->isIgnoreAnchorPointForPosition());
        // Half the width in design units: 513.5 on the first screen and about 682.67 on the
        // second, which is 1365.333 wide.
        EXPECT_EQ(car->getPosition(), engine::Point(screenSize.width / 2, 0));

        engine::Sprite* gauge = scene->getWaterGauge();
        EXPECT_EQ(gauge->getParent(), scene->getUILayer());
        EXPECT_EQ(gauge->getPosition(), engine::Point(75, 384));
        EXPECT_EQ(gauge->getChildrenCount(), 0u);

        engine::Node* hint = scene->getUILayer()->getChildByTag(DriveScene::kHintTag);
        ASSERT_NE(hint, nullptr);
        EXPECT_EQ(hint->getLocalZOrder(), 70);
        EXPECT_LT(hint->getLocalZOrder(), car->getLocalZOrder()) << "the car stays above it";
        auto* catcher = dynamic_cast<engine::ui::Button*>(find(hint, "hintButton"));
        ASSERT_NE(catcher, nullptr);
        EXPECT_EQ(catcher->getContentSize(), hint->getContentSize());
        EXPECT_EQ(find(hint, "hintArrow")->getPosition(), engine::Point(screenSize.width / 2, 380));
        EXPECT_EQ(find(hint, "hintHand")->getPosition(), engine::Point(screenSize.width / 2, 300));

        auto* road = dynamic_cast<engine::Sprite*>(find(scene->getBgLayer(), "road"));
        ASSERT_NE(road, nullptr);
        // The scene may come up by day or by night, so the expected picture follows its own flag.
        EXPECT_EQ(road->getTexture()->getPath(), scene->getIsDay()
                                                     ? "UI/car_drive/ipad/bg_day_ipad.jpg"
                                                     : "UI/car_drive/ipad/bg_night_ipad.jpg");
        engine::Node* lamps = find(scene->getBgLayer(), "streetLamps");
        ASSERT_NE(lamps, nullptr);
        EXPECT_EQ(lamps->getLocalZOrder(), 10);
        EXPECT_EQ(lamps->getNumberOfRunningActions(), 1u);

        EXPECT_TRUE(loopRegistered(kEngineLoop));
        EXPECT_EQ(eventsFor(kEngineLoop), std::vector<std::string>{"started loop"});
        // The loop and the recorded events outlast a round. Without these two lines the second
        // screen could pass on the first one's loop, or find two starts where exactly one is
        // expected.
        MySoundUtil::getInstance()->stopLoopSound(kEngineLoop);
        audioEvents.clear();
        // Ends this round's game so that the next startDrive launches a fresh one. The pointers
        // taken from the scene must not be used after this.
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

TEST_F(DriveSceneTest, NoPropComesUntilTheHintIsTappedAway) {
    DriveScene* scene = startDrive();
    // Meanwhile the roadside moves and the car steers.
    wait(10.0f);
    EXPECT_TRUE(scene->getProps().empty());
    EXPECT_FALSE(scene->getScenery().empty());
    down(engine::Point(500, 300));
    move(engine::Point(560, 300));
    // The car moves by the finger's step and doesn't jump to the finger: 513.5 + (560 - 500) =
    // 573.5.
    EXPECT_FLOAT_EQ(scene->getPlayerCar()->getPositionX(), 573.5f);
    // Lifting the finger over the overlay is the tap that ends it.
    up(engine::Point(560, 300));
    EXPECT_EQ(scene->getUILayer()->getChildByTag(DriveScene::kHintTag), nullptr);

    // Props come every 1.5 s, counted from the tap. The readings fall at 1.45, 1.55, 3.05 and 4.55
    // s, just to either side of a spawn or shortly after one. At the last, the prop from 1.5 s has
    // ended at 4.0 s and the one from 4.5 s has arrived, so the count is still 2.
    wait(1.45f);
    EXPECT_TRUE(scene->getProps().empty());
    wait(0.1f);
    EXPECT_EQ(scene->getProps().size(), 1u);
    wait(1.5f);
    EXPECT_EQ(scene->getProps().size(), 2u);
    // The first has gone at the end of its 2.5 s.
    wait(1.5f);
    EXPECT_EQ(scene->getProps().size(), 2u);
}

TEST_F(DriveSceneTest, ThePropsPicturesAreHeldFromTheStartSoNoSpawnLoadsOne) {
    DriveScene* scene = startDrive();
    engine::TextureCache& cache = engine::TextureCache::getInstance();
    // What nothing on screen holds goes, as after a scene change.
    cache.removeUnusedTextures();
    // The baseline is taken after the purge, so a picture held by nothing would have to be loaded
    // again and raise the count.
    const size_t loaded = cache.getLoadCount();
    down(engine::Point(500, 300));
    up(engine::Point(500, 300));
    wait(12.0f);
    // Makes sure that props did come; otherwise an unchanged load count would prove nothing.
    EXPECT_GE(scene->getProps().size(), 1u);
    EXPECT_EQ(cache.getLoadCount(), loaded) << "a spawn asked for a picture not held";
}

TEST_F(DriveSceneTest, PropsGrowAlongTheirLanes) {
    struct Case {
        float screenWidth, screenHeight;
        int lane;
        engine::Point from, to;  // in the background layer
    };
    // Lanes 0 and 1 start 13 right and 15 left of the middle and end 90 beyond the screen's edges,
    // while lane 2 runs straight down. At 1027 wide lane 0 goes from 513.5 + 13 = 526.5 to 1027 +
    // 90 = 1117.
    const Case cases[] = {
        {1027, 768, 0, {526.5f, 530}, {1117, -150}},
        {1027, 768, 1, {498.5f, 530}, {-90, -150}},
        {1027, 768, 2, {513.5f, 530}, {513.5f, -150}},
        // 1365.333 design units wide.
        {1920, 1080, 0, {695.667f, 530}, {1455.333f, -150}},
        {1920, 1080, 1, {667.667f, 530}, {-90, -150}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.screenWidth << " lane " << c.lane);
        DriveScene* scene = startDrive(c.screenWidth, c.screenHeight);
        for (int kind : {DriveScene::kCanister, DriveScene::kBarrier}) {
            seedFor(kind, c.lane);
            // The hint is still up, so no timed prop mixes in and the last in the list is the one
            // just made.
            scene->addProps();
            // The reference keeps the sprite alive after the scene lets go of it, so that its
            // missing parent can still be read at the end.
            engine::RefPtr<engine::Sprite> prop = scene->getProps().back();
            EXPECT_EQ(prop->getTag(), kind);
            EXPECT_EQ(prop->getName(), kind == DriveScene::kCanister ? "canister" : "barrier");
            EXPECT_EQ(prop->getParent(), scene->getBgLayer());
            EXPECT_EQ(prop->getLocalZOrder(), 30);
            EXPECT_NEAR(prop->getPositionX(), c.from.x, 0.01f);
            EXPECT_NEAR(prop->getPositionY(), c.from.y, 0.01f);
            EXPECT_FLOAT_EQ(prop->getScale(), 0.1f);
            // Position and scale share one eased progress: the prop is as far
            // along its lane as it has grown from 0.1 to 1.5.
            for (int step = 0; step < 4; ++step) {
                wait(0.5f);
                // Turns the scale back into progress from 0 to 1. A scale of 0.8 gives 0.5, which
                // on lane 0 of the first screen means x 821.75 and y 190. The easing curve itself
                // needn't be known.
                float f = (prop->getScale() - 0.1f) / 1.4f;
                EXPECT_GT(f, 0.0f);
                EXPECT_NEAR(prop->getPositionX(), c.from.x + (c.to.x - c.from.x) * f, 0.05f);
                EXPECT_NEAR(prop->getPositionY(), c.from.y + (c.to.y - c.from.y) * f, 0.05f);
            }
            // Four steps of 0.5 s have passed, so this reaches 2.55 s, just past the 2.5 s
            // journey.
            wait(0.55f);
            EXPECT_EQ(prop->getParent(), nullptr) << "gone at the end of its journey";
        }
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

TEST_F(DriveSceneTest, ACanisterCountsOnceAndAMissedOneNotAtAll) {
    DriveScene* scene = startDrive();
    // Down the middle, onto the centred car.
    seedFor(DriveScene::kCanister, 2);
    scene->addProps();
    engine::RefPtr<engine::Sprite> caught = scene->getProps().back();
    wait(2.4f);
    EXPECT_EQ(scene->getWaterLevel(), 1);
    EXPECT_EQ(effectsStarted(kWaterSound), 1);
    // A caught prop leaves this list at once, though its sprite moves on. That is how it counts
    // once, however many frames it still overlaps the car.
    EXPECT_TRUE(scene->getProps().empty());
    EXPECT_FALSE(caught->isVisible());
    EXPECT_EQ(caught->getParent(), scene->getBgLayer()) << "it drives on, hidden";
    wait(0.2f);
    EXPECT_EQ(caught->getParent(), nullptr);
    EXPECT_EQ(scene->getWaterLevel(), 1);

    // The car at the left margin lets the next one pass.
    scene->getPlayerCar()->setPositionX(180);
    seedFor(DriveScene::kCanister, 2);
    scene->addProps();
    engine::RefPtr<engine::Sprite> missed = scene->getProps().back();
    wait(2.6f);
    EXPECT_EQ(scene->getWaterLevel(), 1);
    // Only a catch hides a prop; a missed one stays visible until it is removed at the end of its
    // journey.
    EXPECT_TRUE(missed->isVisible());
    EXPECT_EQ(missed->getParent(), nullptr);
    EXPECT_TRUE(scene->getProps().empty());
}

TEST_F(DriveSceneTest, ABarrierCountsWhenItsDrawnBoxMeetsTheCarsOnEveryScreen) {
    // The car's box is 360 x 60 about the middle of its 820 x 300 picture; a
    // barrier counts while the two overlap as drawn, by half a unit, and not
    // half a unit apart, on either side.
    for (engine::Size screen : {engine::Size(1027, 768), engine::Size(1280, 800),
                                engine::Size(1920, 1080), engine::Size(2400, 1080)}) {
        for (float side : {-1.0f, 1.0f}) {
            for (float gap : {-0.5f, 0.5f}) {
                SCOPED_TRACE(::testing::Message() << screen.width << "x" << screen.height
                                                  << " side " << side << " gap " << gap);
                DriveScene* scene = startDrive(screen.width, screen.height);
                seedFor(DriveScene::kBarrier, 2);
                scene->addProps();
                engine::RefPtr<engine::Sprite> barrier = scene->getProps().back();
                // Without its actions the barrier stays at the place and scale set below, so the
                // single frame tests exactly that gap.
                barrier->stopAllActions();
                barrier->setScale(1.2f);
                engine::Node* layer = scene->getBgLayer();
                // The layer's own scale is part of the drawn size, and leaving it out would put
                // the edge in the wrong place wherever the layer is enlarged.
                const float drawnWidth = barrier->getContentSize().width * 1.2f * layer->getScale();
                const float carX = scene->getPlayerCar()->getPositionX();
                // The boxes touch when the centres are 180, half the car's box, plus half the
                // barrier's drawn width apart. For a barrier drawn 200 wide that is 280, so a gap
                // of -0.5 gives 279.5 and a hit, and 0.5 gives 280.5 and a miss.
                const float x = carX + side * (180.0f + drawnWidth / 2.0f + gap);
                // The point is meant on the screen, but a position is read in the parent's space,
                // hence the conversion. The height of 150 is the middle of the car's 300 tall
                // picture, which stands on y 0.
                barrier->setPosition(layer->convertToNodeSpace(engine::Point(x, 150)));
                // Only the difference is compared, so sounds counted in earlier rounds don't
                // matter.
                const int hits = effectsStarted(kHitSound);
                frame();
                EXPECT_EQ(barrier->isVisible(), gap > 0);
                EXPECT_EQ(effectsStarted(kHitSound) - hits, gap < 0 ? 1 : 0);
                delete engine::Application::getInstance();
                engine::Director::destroyInstance();
            }
        }
    }
}

TEST_F(DriveSceneTest, TheGaugeFillsToElevenAndKeepsTheNextButton) {
    DriveScene* scene = startDrive();
    engine::Sprite* gauge = scene->getWaterGauge();

    // A barrier with an empty gauge only sounds.
    scene->subWater();
    EXPECT_EQ(effectsStarted(kHitSound), 1);
    EXPECT_EQ(scene->getWaterLevel(), 0);
    // The shake runs as an action on the scene itself, so a count of 0 shows that none began.
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u) << "no shake";

    // One short of full, to pin the button's appearance to the eleventh unit.
    fill(scene, 10);
    EXPECT_FALSE(nextShown(scene));
    fill(scene, 1);
    EXPECT_TRUE(nextShown(scene));
    EXPECT_EQ(effectsStarted(kWaterSound), 11);
    ASSERT_EQ(gauge->getChildrenCount(), 11u);
    for (int level = 1; level <= 11; ++level) {
        // Each unit carries the tag 100 + its level, so 101 is the lowest and 111 the top one.
        // They are stacked 27.5 apart, from y 50 up to 50 + 27.5 * 10 = 325.
        engine::Node* unit = gauge->getChildByTag(100 + level);
        ASSERT_NE(unit, nullptr) << level;
        EXPECT_EQ(unit->getPosition(), engine::Point(36, 50 + 27.5f * (level - 1)));
    }

    // Full: a canister changes nothing.
    fill(scene, 1);
    EXPECT_EQ(scene->getWaterLevel(), 11);
    EXPECT_EQ(effectsStarted(kWaterSound), 11);
    EXPECT_EQ(gauge->getChildrenCount(), 11u);

    // A barrier takes the top unit; the way on stays open.
    scene->subWater();
    EXPECT_EQ(scene->getWaterLevel(), 10);
    EXPECT_EQ(gauge->getChildByTag(111), nullptr);
    EXPECT_NE(gauge->getChildByTag(110), nullptr);
    EXPECT_TRUE(nextShown(scene));
    // Refilling must build the top unit anew under the same tag, since the barrier removed it.
    fill(scene, 1);
    EXPECT_EQ(scene->getWaterLevel(), 11);
    EXPECT_NE(gauge->getChildByTag(111), nullptr);
}

TEST_F(DriveSceneTest, ABarrierHitShakesTheScreenBackToWhereItWas) {
    DriveScene* scene = startDrive();
    // Two units, one for each hit below, because a hit on an empty gauge doesn't shake.
    fill(scene, 2);
    scene->subWater();
    EXPECT_EQ(scene->getWaterLevel(), 1);
    frame();
    EXPECT_NE(scene->getPosition(), engine::Point());
    wait(0.2f);
    // The scene may be off its place at this moment. A shake that took its current position as the
    // one to return to would leave the screen shifted for good.
    scene->subWater();  // a second hit while shaking
    wait(0.4f);
    EXPECT_NEAR(scene->getPositionX(), 0.0f, 1e-3f);
    EXPECT_NEAR(scene->getPositionY(), 0.0f, 1e-3f);
    EXPECT_EQ(scene->getNumberOfRunningActions(), 0u);
}

TEST_F(DriveSceneTest, NextSlidesToTheFireAndSilencesTheEngineAtOnce) {
    DriveScene* scene = startDrive();
    tap(centre(scene->getNextButton()));
    frame();
    EXPECT_EQ(running(), scene) << "the hidden button took a tap";

    fill(scene, 11);
    // Drops what was recorded so far, the loop's start included, so the lists below hold only what
    // this tap causes.
    audioEvents.clear();
    tap(centre(scene->getNextButton()));
    EXPECT_EQ(eventsFor("Sounds/next.mp3"), std::vector<std::string>{"started effect"});
    // Checked before the next frame is run: the engine stops with the tap itself and doesn't wait
    // for the slide to end.
    EXPECT_EQ(eventsFor(kEngineLoop), std::vector<std::string>{"stopped loop"});
    EXPECT_FALSE(loopRegistered(kEngineLoop));
    frame();
    EXPECT_TRUE(sliding());
    wait(0.25f);
    // The target is looked up from this scene's name, so the test follows the game's scene order
    // and doesn't fix it here.
    EXPECT_EQ(runningName(), nextSceneName("DriveScene"));
}

}  // namespace
}  // namespace game::testing
