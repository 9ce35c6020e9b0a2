// Firefighting: the arrival outside and the zoom into the room, where fires
// burn in their bounds; the tools and their sprays; the 2 s timer and what
// restarts or stops it; the two respawns that make five fires in all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ActionSceneTest.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Sprite.h"
#include "scenes/FireScene.h"
#include "sprites/RollCar.h"
#include "utils/RandomDraw.h"

namespace game::testing {
namespace {

// Plays the firefighting scene through simulated touches and passing time, then checks what the
// scene reports. The fixture waits out the arrival, and its helpers turn a fire's place into the
// finger move that lays a tool's spray on it. Touches must run down, move, up, because a tool
// follows the finger's step from its last place. Kinds and places of fires are drawn at random, so
// tests that need certain ones overwrite tags and positions before spraying. Many waits end just
// under or just over the 2 s limit, so a change to the scene's timing shows up here.
constexpr const char* kFireLoop = "Sounds/5.Fire.mp3";
constexpr const char* kHoseLoop = "Sounds/15.water pipe.mp3";
constexpr const char* kExtinguisherLoop = "Sounds/16.foam extinguisher.mp3";

class FireSceneTest : public ActionSceneTest {
  protected:
    // The scene in its room, the fires grown to full size.
    FireScene* startInRoom(float width = 1027, float height = 768) {
        FireScene* scene = start<FireScene>(width, height);
        // The outside view is still zooming at 2.25 s and gone by 2.55 s, so 2.6 s lands just
        // inside the room. The further 0.5 s lets the room's own zoom settle; aiming earlier would
        // measure things that are still changing size.
        wait(2.6f);
        EXPECT_EQ(scene->getOutsideView(), nullptr);
        wait(0.5f);
        return scene;
    }
    // Where a finger picks up each tool at rest.
    static engine::Point grip(FireScene* scene, int tool) {
        // The hose rests at (-70, -120), beyond the corner of the screen, so its grip is a fixed
        // point in view. The extinguisher is gripped at its own position, which shifts with the
        // screen width.
        return tool == FireScene::kHose ? engine::Point(60, 60) : scene->getExtinguisherHome();
    }
    static engine::Sprite* toolOf(FireScene* scene, int tool) {
        return tool == FireScene::kHose ? scene->getHose() : scene->getExtinguisher();
    }
    // Picks up `tool` and drags it so that its spray area lies on `fire`;
    // the finger stays down.
    static void sprayOn(FireScene* scene, int tool, engine::Node* fire) {
        engine::Point at = grip(scene, tool);
        down(at);
        engine::Node* area = toolOf(scene, tool)->getChildByTag(FireScene::kSprayAreaTag);
        // The tool moves by the same step as the finger, so the target is the finger's start plus
        // the gap between fire and spray area. If the fire lies 200 left of and 100 below the
        // area, a finger at (60, 60) goes to (-140, -40).
        engine::Point to = at + (centre(fire) - centre(area));
        move(to);
    }
    // Moves the finger (down) so the spray area lies on `fire`.
    static void moveOnto(FireScene* scene, int tool, engine::Node* fire, engine::Point& finger) {
        engine::Node* area = toolOf(scene, tool)->getChildByTag(FireScene::kSprayAreaTag);
        // The caller's finger is updated through the reference, so its later moves and lift start
        // from where the touch now is.
        finger = finger + (centre(fire) - centre(area));
        move(finger);
    }
    // The room's fires of `kind`, placed apart where the spray can reach them.
    static std::vector<engine::Sprite*> placeFires(FireScene* scene) {
        std::vector<engine::Sprite*> placed;
        float x = 300;
        for (const auto& fire : scene->getFires()) {
            // Three fires land at x 300, 500 and 700, all at height 400. The tests on targets
            // depend on the 200 gap, which keeps the spray on one fire from reaching its
            // neighbours.
            fire->setPosition(engine::Point(x, 400));
            x += 200;
            placed.push_back(fire.get());
        }
        return placed;
    }
    static engine::Sprite* firstOfKind(FireScene* scene, int kind) {
        for (const auto& fire : scene->getFires())
            if (fire->getTag() == kind)
                return fire.get();
        return nullptr;
    }
    // Compares addresses only and never reads through `fire`, so it can be asked about a sprite
    // the scene has already dropped from its list.
    static bool burning(FireScene* scene, engine::Sprite* fire) {
        for (const auto& f : scene->getFires())
            if (f.get() == fire)
                return true;
        return false;
    }
    // A room whose first fire is of `kind`: the kind is a random draw.
    FireScene* roomWith(int kind) {
        FireScene* scene = startInRoom();
        placeFires(scene);
        // The tag is what the scene matches against the tool, so changing it decides which spray
        // works. The other fires keep the kinds they drew.
        scene->getFires().front()->setTag(kind);
        return scene;
    }
};

TEST_F(FireSceneTest, TheVehicleArrivesAtTheBurningHouseAndTheViewZoomsIn) {
    // The choice counts from zero and the pictures from one, so 3 gives firefighting_car_4.png. It
    // has to be set before start, because the vehicle is already there when start returns.
    gameData.car = 3;
    FireScene* scene = start<FireScene>();
    engine::Sprite* outside = scene->getOutsideView();
    ASSERT_NE(outside, nullptr);
    EXPECT_EQ(outside->getParent(), scene->getContentLayer());
    EXPECT_EQ(outside->getPosition(), engine::Point(513.5f, 384));
    EXPECT_FLOAT_EQ(outside->getScale(), scene->getBgLayer()->getScale());
    EXPECT_TRUE(loopRegistered(kFireLoop));
    EXPECT_FALSE(scene->getNextButton()->isVisible() || scene->getNextButton()->isTouchEnabled());

    RollCar* vehicle = scene->getArrivingVehicle();
    ASSERT_NE(vehicle, nullptr);
    EXPECT_EQ(vehicle->getParent(), outside);
    EXPECT_EQ(vehicle->getTexture()->getPath(), "UI/put_down_fire/firefighting_car_4.png");
    EXPECT_EQ(vehicle->getPosition(), engine::Point(1200, 257));

    const engine::Point places[] = {{100, 314}, {512, 400}, {291, 340}, {600, 350}, {719, 370}};
    ASSERT_EQ(scene->getFires().size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        engine::Sprite* fire = scene->getFires()[i].get();
        EXPECT_EQ(fire->getParent(), outside);
        EXPECT_EQ(fire->getPosition(), places[i]);
        EXPECT_GE(fire->getTag(), 1);
        EXPECT_LE(fire->getTag(), 7);
        // Anchored at the middle of its foot, a fire grows upwards from its place, and its
        // position holds at any scale.
        EXPECT_EQ(fire->getAnchorPoint(), engine::Point(0.5f, 0.0f));
    }

    // Outside nothing is touched: the base frame's buttons only.
    tap(engine::Point(60, 60));
    // The vehicle covers its 300 units, from x 1200 to 900, within 1.05 s. The next look comes at
    // 2.25 s with the zoom under way, the last at 2.55 s when the outside view is gone.
    wait(1.05f);
    EXPECT_EQ(vehicle->getPosition(), engine::Point(900, 257));
    EXPECT_FLOAT_EQ(scene->getFires()[0]->getScale(), 1.0f);
    wait(1.2f);
    EXPECT_GT(outside->getScale(), scene->getBgLayer()->getScale());
    wait(0.3f);

    // The room.
    EXPECT_EQ(scene->getOutsideView(), nullptr);
    // The same list now holds different sprites. Outside a tag ran from 1 to 7; here it names the
    // tool that puts the fire out.
    ASSERT_EQ(scene->getFires().size(), 3u);
    for (const auto& fire : scene->getFires()) {
        EXPECT_EQ(fire->getParent(), scene->getContentLayer());
        EXPECT_TRUE(fire->getTag() == FireScene::kHose ||
                    fire->getTag() == FireScene::kExtinguisher);
        EXPECT_EQ(fire->getContentSize(), engine::Size(93, 79));
    }
    EXPECT_EQ(scene->getHose()->getPosition(), engine::Point(-70, -120));
    EXPECT_EQ(scene->getHose()->getChildByTag(FireScene::kSprayAreaTag)->getPosition(),
              engine::Point(680, 760));
    EXPECT_EQ(scene->getExtinguisher()->getPosition(), engine::Point(930, 120));
    EXPECT_EQ(scene->getExtinguisher()->getChildByTag(FireScene::kSprayAreaTag)->getPosition(),
              engine::Point(-50, 80));
    engine::Node* room = find(scene->getBgLayer(), "room");
    ASSERT_NE(room, nullptr);
    EXPECT_GT(room->getScale(), 1.0f);
    wait(0.5f);
    EXPECT_FLOAT_EQ(room->getScale(), 1.0f);
}

TEST_F(FireSceneTest, AWiderHousePictureHoldsTheArrivalInItsMiddle) {
    engine::TextureCache::getInstance().setLoader(wideBuildingLoader());
    FireScene* scene = start<FireScene>(2400, 1080);
    engine::Sprite* view = scene->getOutsideView();
    // It covers the 20:9 screen at its own size; the vehicle and the fires
    // keep their places on the 4:3 art, now in the middle of the picture.
    EXPECT_FLOAT_EQ(view->getScale(), 1.0f);
    EXPECT_EQ(scene->getArrivingVehicle()->getPosition(), engine::Point(1200 + 340, 257));
    const auto& fires = scene->getFires();
    ASSERT_EQ(fires.size(), 5u);
    EXPECT_EQ(fires[0]->getPosition(), engine::Point(100 + 340, 314));
    EXPECT_EQ(fires[4]->getPosition(), engine::Point(719 + 340, 370));
}

TEST_F(FireSceneTest, TheRoomAndItsSpraysDecodeNothingAfterTheSceneIsBuilt) {
    FireScene* scene = start<FireScene>();
    // Taken before the arrival plays, so the pictures for the room and both sprays must already be
    // in the cache. One first asked for later would raise the count.
    const size_t built = engine::TextureCache::getInstance().getLoadCount();
    // Equals the two waits of startInRoom, which cannot be used here because the count has to be
    // read between building the scene and waiting.
    wait(3.1f);
    for (int tool : {FireScene::kHose, FireScene::kExtinguisher}) {
        sprayOn(scene, tool, scene->getFires().front().get());
        wait(0.5f);
        up(grip(scene, tool));
        wait(0.5f);
    }
    EXPECT_EQ(engine::TextureCache::getInstance().getLoadCount(), built);
}

TEST_F(FireSceneTest, TheToolsHugTheLowerCornersOfAWideScreen) {
    FireScene* scene = startInRoom(1920, 1080);
    EXPECT_EQ(scene->getHoseHome(), engine::Point(-70, -120));
    // The extinguisher keeps its distance from the right edge. The scale is 1080 / 768 = 1.40625,
    // so 1920 pixels are 1365.333 units; the usual 930 is 97 short of 1027, and 1365.333 - 97 =
    // 1268.333.
    EXPECT_NEAR(scene->getExtinguisherHome().x, 1268.333f, 0.01f);
    EXPECT_EQ(scene->getExtinguisher()->getPosition(), scene->getExtinguisherHome());
}

TEST_F(FireSceneTest, FirePositionsStayInTheirBoundsOnTheDesignScreen) {
    FireScene* scene = startInRoom();
    int atLeft = 0, atRight = 0, atBottom = 0, atTop = 0;
    for (int i = 0; i < 5000; ++i) {
        engine::Point p = scene->createFirePosition();
        ASSERT_GE(p.x, 100);
        ASSERT_LE(p.x, 850);
        ASSERT_GE(p.y, 140);
        ASSERT_LE(p.y, 600);
        ASSERT_EQ(p.x, static_cast<int>(p.x));
        atLeft += p.x == 100;
        atRight += p.x == 850;
        atBottom += p.y == 140;
        atTop += p.y == 600;
    }
    // Draws beyond the bounds are clamped onto them, not redrawn.
    EXPECT_GT(atLeft, 0);
    EXPECT_GT(atRight, 0);
    EXPECT_GT(atBottom, 0);
    EXPECT_GT(atTop, 0);
}

// The screens the game is played on: the design area, a tablet, 16:9, 20:9.
constexpr engine::Size kScreens[] = {{1027, 768}, {1280, 800}, {1920, 1080}, {2400, 1080}};

TEST_F(FireSceneTest, TheSameDrawsSpreadFiresAcrossTheWallOfEveryScreen) {
    // Before the room comes no fire burns in it, so no draw is taken again:
    // the same draws land at the same share of the screen's width as on the
    // design screen, wholly on the screen, and a third of them in each third.
    std::vector<float> designShares;
    for (engine::Size screen : kScreens) {
        SCOPED_TRACE(screen.width);
        FireScene* scene = start<FireScene>(screen.width, screen.height);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        Utils::srand48(11);
        int thirds[3] = {0, 0, 0};
        for (int i = 0; i < 3000; ++i) {
            engine::Point foot =
                scene->getContentLayer()->convertToWorldSpace(scene->createFirePosition());
            ASSERT_GE(foot.x - 46.5f, -0.01f);
            ASSERT_LE(foot.x + 46.5f, visible.width + 0.01f);
            ASSERT_GE(foot.y, -0.01f);
            ASSERT_LE(foot.y + 79.0f, visible.height + 0.01f);
            const float share = foot.x / visible.width;
            if (screen.width == 1027)
                designShares.push_back(share);
            else
                ASSERT_NEAR(share, designShares[i], 0.001f) << i;
            ++thirds[std::min(2, static_cast<int>(share * 3))];
        }
        for (int third : thirds)
            EXPECT_GT(third, 600);
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

// A room drawn for every screen shape (1709 x 768, the layout in its middle)
// covers the screen at its own size once the zoom is over, so the same
// draws put fires at the same points of the layout, and of the content
// layer, on every screen.
TEST_F(FireSceneTest, AWideRoomTakesItsFiresAtTheLayoutsPointsOnEveryScreen) {
    engine::TextureCache::getInstance().setLoader(std::make_shared<ResizedPicturesLoader>(
        std::vector<std::string>{"room_bg_ipad_1.png"}, engine::Size(1709, 768)));
    std::vector<engine::Point> design;
    for (engine::Size screen : kScreens) {
        SCOPED_TRACE(screen.width);
        FireScene* scene = startInRoom(screen.width, screen.height);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect room =
            Utils::drawnWorldRect(scene->getBgLayer()->getChildByName("room"));
        EXPECT_NEAR(room.getMinX(), (visible.width - 1709) / 2, 0.01f);
        EXPECT_NEAR(room.getMinY(), 0, 0.01f);
        EXPECT_NEAR(room.size.height, 768, 0.01f);
        // No fire is taken into account where none burns.
        for (const auto& fire : std::vector(scene->getFires()))
            fire->removeFromParent();
        Utils::srand48(11);
        for (int i = 0; i < 300; ++i) {
            engine::Point place = scene->createFirePosition();
            if (screen.width == 1027)
                design.push_back(place);
            else
                ASSERT_NEAR(place.x, design[i].x, 0.01f) << i;
            ASSERT_NEAR(place.y, design[i].y, 0.01f) << i;
        }
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

// The room played on the design screen: its five fires burn of the kinds
// and at the places the draws give, as they fall, over one another or not.
// The game's stream is seeded at start-up, by the arrival and by the room;
// after the room's seed each fire takes its kind, then x, then y.
TEST_F(FireSceneTest, TheDesignScreensFiresAreTheDrawsAsTheyFall) {
    struct Fire {
        int kind;
        engine::Point place;
        bool operator==(const Fire&) const = default;
    };
    auto keep = [](long value, int low, int high) {
        return static_cast<float>(value <= low - 1 ? low : (value > high ? high : value));
    };
    int overlapping = 0;
    for (uint64_t seed : std::initializer_list<uint64_t>{
             1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12,   13,    14,           15,
             16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27,   28,    29,           30,
             31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 99, 1000, 65537, 4'000'000'007}) {
        SCOPED_TRACE(::testing::Message() << "seed " << seed);
        engine::Random::getInstance().setRunSeed(seed);
        for (int reseed = 0; reseed < 3; ++reseed)
            Utils::srand48(0);
        std::vector<Fire> drawn;
        for (int i = 0; i < 5; ++i) {
            int kind = static_cast<int>(Utils::lrand48() % 2);
            float x = keep(Utils::lrand48() % 1027, 100, 850);
            float y = keep(Utils::lrand48() % 768, 140, 600);
            drawn.push_back({kind, engine::Point(x, y)});
        }
        for (size_t a = 0; a < drawn.size(); ++a)
            for (size_t b = a + 1; b < drawn.size(); ++b)
                overlapping += std::abs(drawn[a].place.x - drawn[b].place.x) < 93 &&
                               std::abs(drawn[a].place.y - drawn[b].place.y) < 79;

        engine::Random::getInstance().setRunSeed(seed);
        FireScene* scene = startInRoom();
        std::vector<Fire> burnt;
        for (const auto& fire : scene->getFires())
            burnt.push_back({fire->getTag(), fire->getPosition()});
        // Put out one by one; each respawn comes as the fire it replaces
        // has faded.
        for (int round = 0; round < 5 && !scene->getFires().empty(); ++round) {
            engine::Sprite* fire = scene->getFires().front().get();
            size_t before = scene->getFires().size();
            placeFires(scene);
            sprayOn(scene, fire->getTag(), fire);
            wait(2.1f);
            up(engine::Point());
            wait(1.1f);
            if (scene->getFires().size() == before) {
                const auto& born = scene->getFires().back();
                burnt.push_back({born->getTag(), born->getPosition()});
            }
        }
        EXPECT_TRUE(scene->getFires().empty());
        EXPECT_EQ(burnt, drawn);
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
    // The table holds rooms whose fires cover one another.
    EXPECT_GT(overlapping, 5);
    engine::Random::getInstance().clearRunSeed();
}

// Elsewhere a place that would cover a burning fire is drawn again, from a
// stream aside: no fire covers another, and the game's draws go on as on
// the design screen (the same kinds, in the same order).
TEST_F(FireSceneTest, NoFireCoversAnotherOnTheOtherScreens) {
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        std::vector<int> designKinds;
        for (engine::Size screen : kScreens) {
            SCOPED_TRACE(::testing::Message() << screen.width << " seed " << seed);
            engine::Random::getInstance().setRunSeed(seed);
            FireScene* scene = startInRoom(screen.width, screen.height);
            // Two more, as two put out would bring.
            for (int i = 0; i < 2; ++i) {
                int kind = randomBelow(2);
                scene->playFireInRoom(kind, scene->createFirePosition(), scene->getContentLayer());
            }
            wait(0.6f);
            const auto& fires = scene->getFires();
            ASSERT_EQ(fires.size(), 5u);
            std::vector<int> kinds;
            for (const auto& fire : fires)
                kinds.push_back(fire->getTag());
            if (screen.width == 1027) {
                designKinds = kinds;
            } else {
                EXPECT_EQ(kinds, designKinds);
                for (size_t a = 0; a < fires.size(); ++a)
                    for (size_t b = a + 1; b < fires.size(); ++b)
                        EXPECT_FALSE(Utils::drawnWorldRect(fires[a].get())
                                         .intersectsRect(Utils::drawnWorldRect(fires[b].get())))
                            << a << " and " << b;
            }
            delete engine::Application::getInstance();
            engine::Director::destroyInstance();
        }
    }
    engine::Random::getInstance().clearRunSeed();
}

TEST_F(FireSceneTest, EachHintPictureShowsBesideItsToolOnAWideScreen) {
    FireScene* scene = startInRoom(2400, 1080);
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    for (int tool : {FireScene::kHose, FireScene::kExtinguisher}) {
        SCOPED_TRACE(tool);
        down(grip(scene, tool));
        engine::Node* tip = find(scene->getContentLayer(), "tooltip");
        ASSERT_NE(tip, nullptr);
        // As far from its edge of the screen as on the design screen.
        const float x = centre(tip).x;
        EXPECT_NEAR(tool == FireScene::kHose ? x : visible.width - x,
                    tool == FireScene::kHose ? 100.0f : 127.0f, 0.01f);
        EXPECT_NEAR(centre(tip).y, 250.0f, 0.01f);
        up(grip(scene, tool));
        tip->removeFromParent();
    }
}

TEST_F(FireSceneTest, EachToolSpraysWhileTheFingerIsDownAndGoesHomeWhenItLifts) {
    FireScene* scene = startInRoom();
    for (int tool : {FireScene::kHose, FireScene::kExtinguisher}) {
        SCOPED_TRACE(tool);
        const char* loop = tool == FireScene::kHose ? kHoseLoop : kExtinguisherLoop;
        engine::Sprite* sprite = toolOf(scene, tool);
        engine::Point home = sprite->getPosition();
        down(grip(scene, tool));
        EXPECT_EQ(scene->getSelectedTool(), tool);
        // Null covers both a missing child and one that is not a particle system, so the assertion
        // stops the test before the position is read.
        auto* spray =
            dynamic_cast<engine::ParticleSystem*>(sprite->getChildByTag(FireScene::kSprayTag));
        ASSERT_NE(spray, nullptr);
        EXPECT_EQ(spray->getPosition(),
                  tool == FireScene::kHose ? engine::Point(635, 740) : engine::Point(0, 75));
        EXPECT_TRUE(loopRegistered(loop));
        move(grip(scene, tool) + engine::Point(40, 30));
        EXPECT_EQ(sprite->getPosition(), home + engine::Point(40, 30));
        wait(0.3f);
        up(grip(scene, tool));
        EXPECT_EQ(sprite->getPosition(), home);
        EXPECT_EQ(sprite->getChildByTag(FireScene::kSprayTag), nullptr);
        EXPECT_FALSE(loopRegistered(loop));
    }
    // Away from both tools a touch is not taken.
    down(engine::Point(513, 400));
    EXPECT_FALSE(scene->isSpraying());
    EXPECT_FALSE(loopRegistered(kHoseLoop) || loopRegistered(kExtinguisherLoop));
    up(engine::Point(513, 400));
}

TEST_F(FireSceneTest, GoingToTheBackgroundTakesTheToolFromTheFinger) {
    // As a phone does: the finger held across the background is cancelled,
    // so the time away is no spraying, and its late lift finds nothing.
    FireScene* scene = startInRoom();
    engine::Point at = grip(scene, FireScene::kHose);
    engine::Point home = scene->getHose()->getPosition();
    down(at);
    move(at + engine::Point(40, 30));
    ASSERT_TRUE(scene->isSpraying());
    ASSERT_TRUE(loopRegistered(kHoseLoop));

    app().applicationDidEnterBackground();
    EXPECT_FALSE(scene->isSpraying());
    EXPECT_FALSE(loopRegistered(kHoseLoop));
    EXPECT_EQ(scene->getHose()->getPosition(), home);
    EXPECT_EQ(dispatcher()->getActiveTouchCount(), 0u);
    wait(1.0f);
    app().applicationWillEnterForeground();
    wait(0.5f);
    move(at + engine::Point(80, 30));
    up(at + engine::Point(80, 30));
    EXPECT_FALSE(scene->isSpraying());
    EXPECT_EQ(scene->getHose()->getPosition(), home);
}

TEST_F(FireSceneTest, TheHoseStaysBelowThreeHundredTheExtinguisherGoesAnywhere) {
    FireScene* scene = startInRoom();
    down(grip(scene, FireScene::kHose));
    move(engine::Point(300, 760));
    // The finger rises by 700, which would carry the hose from -120 to 580, and it stops at 300.
    // Sideways nothing is cut: -70 + 240 = 170.
    EXPECT_FLOAT_EQ(scene->getHose()->getPositionY(), 300);
    EXPECT_FLOAT_EQ(scene->getHose()->getPositionX(), -70 + 240);
    move(engine::Point(300, 700));
    // The finger drops by 60 and the hose follows at once, from 300 to 240. Measured from the
    // pick-up the rise would still be 640, and the hose would not leave the limit.
    EXPECT_FLOAT_EQ(scene->getHose()->getPositionY(), 240) << "the step counts from the clamp";
    up(engine::Point(300, 700));

    engine::Point at = grip(scene, FireScene::kExtinguisher);
    down(at);
    move(at + engine::Point(-800, 600));
    EXPECT_EQ(scene->getExtinguisher()->getPosition(), engine::Point(130, 720));
    up(at);
}

TEST_F(FireSceneTest, WithoutItsPictureTheSprayAreaStillReachesAFireAboveTheHosesReach) {
    // The hose cannot be lifted past 300; a high fire is reached only by the
    // spray area's own height, which a missing picture must not take away.
    PictureSizeLoader::missing().insert("putdownrect.png");
    for (engine::Size screen : {engine::Size(1027, 768), engine::Size(1920, 1080)}) {
        SCOPED_TRACE(screen.width);
        FireScene* scene = startInRoom(screen.width, screen.height);
        engine::Sprite* fire = scene->getFires().front().get();
        fire->setTag(FireScene::kHose);
        down(grip(scene, FireScene::kHose));
        move(grip(scene, FireScene::kHose) + engine::Point(200, 600));
        engine::Node* area = scene->getHose()->getChildByTag(FireScene::kSprayAreaTag);
        const engine::Rect reach = Utils::drawnWorldRect(area);
        ASSERT_GT(reach.size.height, 0.0f);
        // The fire's foot a little below the area's top, above its centre.
        fire->setPosition(scene->getContentLayer()->convertToNodeSpace(
            engine::Point(reach.getMidX(), reach.getMaxY() - reach.size.height / 4)));
        move(grip(scene, FireScene::kHose) + engine::Point(200, 601));
        EXPECT_EQ(scene->getTargetFire(), fire);
        up(engine::Point());
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

TEST_F(FireSceneTest, EachHintPictureComesOnlyOnTheFirstPickUp) {
    FireScene* scene = startInRoom();
    auto tips = [&] { return findAll(scene->getContentLayer(), "tooltip").size(); };
    tap(grip(scene, FireScene::kHose));
    ASSERT_EQ(tips(), 1u);
    EXPECT_EQ(find(scene->getContentLayer(), "tooltip")->getPosition(), engine::Point(100, 250));
    tap(grip(scene, FireScene::kHose));
    // The first picture is still on show, so a second one would make the count 2.
    EXPECT_EQ(tips(), 1u);
    tap(grip(scene, FireScene::kExtinguisher));
    EXPECT_EQ(tips(), 2u);
    tap(grip(scene, FireScene::kExtinguisher));
    EXPECT_EQ(tips(), 2u);
    // Each stays 2 s and fades in 0.5 s.
    wait(2.6f);
    EXPECT_EQ(tips(), 0u);
    tap(grip(scene, FireScene::kHose));
    // Both pictures are gone by now, so the scene must remember the first pick-up itself; looking
    // for a picture still on the screen would not be enough.
    EXPECT_EQ(tips(), 0u);
}

TEST_F(FireSceneTest, TwoSecondsOfTheMatchingSprayPutAFireOut) {
    for (int kind : {FireScene::kHose, FireScene::kExtinguisher}) {
        SCOPED_TRACE(kind);
        FireScene* scene = roomWith(kind);
        // Keeps the sprite alive after the scene lets go of it. Without this reference the later
        // checks of its opacity and parent could read a freed object.
        engine::RefPtr<engine::Sprite> held = scene->getFires().front();
        engine::Sprite* fire = held.get();
        sprayOn(scene, kind, fire);
        EXPECT_EQ(scene->getTargetFire(), fire);
        wait(1.9f);
        EXPECT_TRUE(burning(scene, fire));
        // 1.9 s and then 2.1 s bracket the 2 s limit, with 0.1 s to spare on either side for the
        // length of a frame.
        wait(0.2f);
        EXPECT_FALSE(burning(scene, fire));
        EXPECT_EQ(scene->getTargetFire(), nullptr);
        // -1 means that no count is running. It is cleared together with the target, so the next
        // fire cannot inherit time it was not sprayed.
        EXPECT_EQ(scene->getSprayStart(), -1);
        EXPECT_EQ(fire->getParent(), scene->getContentLayer()) << "it fades for 1 s";
        EXPECT_LT(fire->getOpacity(), 255);
        wait(1.0f);
        EXPECT_EQ(fire->getParent(), nullptr);
        EXPECT_EQ(scene->getExtinguishedCount(), 1);
        EXPECT_EQ(scene->getFires().size(), 3u) << "a new fire replaced it";
        up(engine::Point());
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
    }
}

TEST_F(FireSceneTest, TheWrongToolNeverPutsAFireOut) {
    FireScene* scene = roomWith(FireScene::kHose);
    engine::Sprite* fire = scene->getFires().front().get();
    sprayOn(scene, FireScene::kExtinguisher, fire);
    // The spray lies on the fire, yet it does not become the target, so no count starts. The 5 s
    // that follow are more than twice what the matching tool needs.
    EXPECT_EQ(scene->getTargetFire(), nullptr);
    wait(5.0f);
    EXPECT_TRUE(burning(scene, fire));
    EXPECT_EQ(fire->getOpacity(), 255);
    up(engine::Point());
}

TEST_F(FireSceneTest, ReachingAnotherMatchingFireStartsTheCountAgain) {
    FireScene* scene = startInRoom();
    std::vector<engine::Sprite*> fires = placeFires(scene);
    for (engine::Sprite* fire : fires)
        fire->setTag(FireScene::kHose);
    engine::Point finger = grip(scene, FireScene::kHose);
    down(finger);
    moveOnto(scene, FireScene::kHose, fires[0], finger);
    wait(1.5f);
    // 1.5 s on the first fire and 1.9 s on the second make 3.4 s of spraying. Both can still burn
    // only if the count began again at this move.
    moveOnto(scene, FireScene::kHose, fires[1], finger);
    EXPECT_EQ(scene->getTargetFire(), fires[1]);
    wait(1.9f);
    EXPECT_TRUE(burning(scene, fires[0]));
    EXPECT_TRUE(burning(scene, fires[1]));
    // Small moves over the same fire keep the count going.
    move(finger + engine::Point(2, 0));
    wait(0.2f);
    EXPECT_FALSE(burning(scene, fires[1]));
    EXPECT_TRUE(burning(scene, fires[0]));
    up(finger);
}

TEST_F(FireSceneTest, LiftingOrLeavingTheFireStopsTheCount) {
    FireScene* scene = roomWith(FireScene::kHose);
    engine::Sprite* fire = scene->getFires().front().get();
    // Lifted after 1.9 s: the next touch starts from zero.
    sprayOn(scene, FireScene::kHose, fire);
    wait(1.9f);
    up(engine::Point());
    EXPECT_TRUE(burning(scene, fire));
    // The hose went home at the lift, so sprayOn can measure from its rest again. The two touches
    // add up to 3.8 s, which would put the fire out if time were carried over.
    sprayOn(scene, FireScene::kHose, fire);
    wait(1.9f);
    EXPECT_TRUE(burning(scene, fire));

    // Moved off every matching fire: the count stops.
    engine::Point finger = grip(scene, FireScene::kHose);
    // The finger is still down, and the tool follows its step, so returning to the grip brings the
    // hose back to its rest, less 5. Losing the target alone must stop the count.
    move(finger + engine::Point(0, -5));  // the hose back near its rest, far from the fires
    EXPECT_EQ(scene->getTargetFire(), nullptr);
    wait(3.0f);
    EXPECT_TRUE(burning(scene, fire));
    up(finger);
}

TEST_F(FireSceneTest, ExactlyFiveFiresGoOutBeforeTheNextButton) {
    FireScene* scene = startInRoom();
    int putOut = 0;
    for (int round = 0; round < 10 && !scene->getFires().empty(); ++round) {
        EXPECT_FALSE(scene->getNextButton()->isVisible());
        placeFires(scene);
        engine::Sprite* fire = scene->getFires().front().get();
        sprayOn(scene, fire->getTag(), fire);
        wait(2.1f);
        up(engine::Point());
        ASSERT_FALSE(burning(scene, fire));
        ++putOut;
        wait(1.1f);
    }
    EXPECT_EQ(putOut, 5);
    EXPECT_EQ(scene->getExtinguishedCount(), 5);
    EXPECT_TRUE(scene->getFires().empty());
    EXPECT_TRUE(scene->getNextButton()->isVisible() && scene->getNextButton()->isTouchEnabled());
    // Spraying goes on without effect.
    tap(grip(scene, FireScene::kHose));

    audioEvents.clear();
    tap(centre(scene->getNextButton()));
    EXPECT_EQ(eventsFor("Sounds/next.mp3"), std::vector<std::string>{"started effect"});
    frame();
    EXPECT_TRUE(sliding());
    EXPECT_FALSE(loopRegistered(kFireLoop)) << "the crackle stops as the slide begins";
    wait(0.25f);
    EXPECT_EQ(runningName(), nextSceneName("FireScene"));
}

}  // namespace
}  // namespace game::testing
