// The rescue net: the building and the arriving ambulance, the net that only
// slides within its range, the hint, people climbing and falling, catches
// and the record of the last one, ten catches to win, and the two failure
// overlays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "ActionSceneTest.h"
#include "engine/base/Report.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "scenes/DropScene.h"
#include "sprites/RollCar.h"
#include "utils/Utils.h"

namespace game::testing {
namespace {

constexpr const char* kAmbulanceLoop = "Sounds/17.Ambulance.mp3";
constexpr const char* kCatchSound = "Sounds/19.people fall and up.mp3";

class DropSceneTest : public ActionSceneTest {
  protected:
    // Past the hint: the game has started.
    DropScene* startGame() {
        DropScene* scene = start<DropScene>();
        tap(engine::Point(500, 300));
        EXPECT_FALSE(scene->isHintShowing());
        return scene;
    }
    // Waits until someone is falling (at most `seconds`).
    static engine::Sprite* waitForFall(DropScene* scene, float seconds = 5.0f) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !scene->getCurrentPerson(); ++i)
            frame();
        return scene->getCurrentPerson();
    }
    // Puts the net under the falling person and waits for the catch.
    static engine::Sprite* catchOne(DropScene* scene) {
        engine::Sprite* person = waitForFall(scene);
        EXPECT_NE(person, nullptr);
        if (!person)
            return nullptr;
        int before = scene->getCaughtCount();
        scene->getFiremen()->setPositionX(person->getPositionX());
        for (int i = 0; i < 120 && scene->getCaughtCount() == before; ++i)
            frame();
        EXPECT_EQ(scene->getCaughtCount(), before + 1);
        return person;
    }
    // Keeps the net far from the falling person until the overlay comes.
    static void missOne(DropScene* scene) {
        engine::Sprite* person = waitForFall(scene);
        ASSERT_NE(person, nullptr);
        scene->getFiremen()->setPositionX(person->getPositionX() < 500 ? 1000 : 0);
        for (int i = 0; i < 120 && !overlay(scene); ++i)
            frame();
        ASSERT_NE(overlay(scene), nullptr);
    }
    static engine::Node* overlay(DropScene* scene) {
        return scene->getUILayer()->getChildByTag(DropScene::kOverlayTag);
    }
    static size_t windows(DropScene* scene) {
        return findAll(scene->getBackground(), "window").size();
    }
};

TEST_F(DropSceneTest, TheBuildingTheAmbulanceTheFiresAndTheHint) {
    DropScene* scene = start<DropScene>();
    EXPECT_FALSE(scene->getNextButton()->isVisible() || scene->getNextButton()->isTouchEnabled());
    engine::Sprite* building = scene->getBackground();
    EXPECT_EQ(building->getParent(), scene->getContentLayer());
    EXPECT_EQ(building->getPosition(), engine::Point(513.5f, 384));
    EXPECT_FLOAT_EQ(building->getScale(), scene->getBgLayer()->getScale());

    auto* ambulance = dynamic_cast<RollCar*>(find(building, "ambulance"));
    ASSERT_NE(ambulance, nullptr);
    EXPECT_EQ(ambulance->getTexture()->getPath(), "UI/put_down_fire/firefighting_car_7.png");
    EXPECT_EQ(ambulance->getLocalZOrder(), 20);
    EXPECT_TRUE(loopRegistered(kAmbulanceLoop));

    std::vector<engine::Node*> fires = findAll(building, "windowFire");
    ASSERT_EQ(fires.size(), 6u);
    for (engine::Node* fire : fires) {
        EXPECT_GE(fire->getPositionX(), 250);
        EXPECT_LE(fire->getPositionX(), 799);
        EXPECT_GE(fire->getPositionY(), 250);
        EXPECT_LE(fire->getPositionY(), 499);
        EXPECT_GE(fire->getTag(), 1);
        EXPECT_LE(fire->getTag(), 7);
        EXPECT_EQ(fire->getLocalZOrder(), 10);
        EXPECT_EQ(fire->getContentSize(), engine::Size(93, 79));
    }

    engine::Node* hint = overlay(scene);
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->getLocalZOrder(), 80);
    EXPECT_TRUE(scene->isHintShowing());
    EXPECT_EQ(scene->getFiremen()->getParent(), hint);
    EXPECT_EQ(scene->getFiremen()->getPosition(), engine::Point(500, 250));
    EXPECT_EQ(scene->getCatchArea()->getParent(), scene->getFiremen());
    EXPECT_EQ(scene->getCatchArea()->getPosition(), engine::Point(180, 50));
    EXPECT_EQ(scene->getCatchArea()->getContentSize(), engine::Size(200, 30));

    // The ambulance stops beside the building and falls silent.
    wait(0.95f);
    EXPECT_TRUE(loopRegistered(kAmbulanceLoop));
    wait(0.1f);
    EXPECT_FALSE(loopRegistered(kAmbulanceLoop));
    EXPECT_EQ(ambulance->getPosition(), engine::Point(900, 257));
    // Nobody climbs while the hint is up.
    wait(5.0f);
    EXPECT_EQ(windows(scene), 0u);
}

TEST_F(DropSceneTest, TheNetSlidesOnlySidewaysWithinItsRange) {
    DropScene* scene = start<DropScene>();
    engine::Sprite* firemen = scene->getFiremen();
    auto* still = firemen->getTexture();
    // Touching without moving only plays the firemen's animation.
    down(engine::Point(500, 300));
    wait(0.2f);
    EXPECT_NE(firemen->getTexture(), still) << "the animation stands still";
    EXPECT_EQ(firemen->getPosition(), engine::Point(500, 250));
    struct Step {
        engine::Point to;
        float x;
    };
    // The finger from (500, 300): its x steps move the net, y never.
    for (Step s : {Step{{560, 100}, 560}, Step{{560, 700}, 560}, Step{{1300, 700}, 1024},
                   Step{{1200, 700}, 924}, Step{{-300, 0}, 0}, Step{{-250, 0}, 50}}) {
        move(s.to);
        EXPECT_FLOAT_EQ(firemen->getPositionX(), s.x) << s.to.x << "," << s.to.y;
        EXPECT_FLOAT_EQ(firemen->getPositionY(), 250);
    }
    EXPECT_TRUE(scene->isHintShowing()) << "the hint ends when the finger lifts";
    up(engine::Point(-250, 0));

    // The game's own firemen start afresh at the same place, standing still.
    EXPECT_FALSE(scene->isHintShowing());
    EXPECT_EQ(overlay(scene), nullptr);
    firemen = scene->getFiremen();
    EXPECT_EQ(firemen->getParent(), scene->getBackground());
    EXPECT_EQ(firemen->getPosition(), engine::Point(500, 250));
    EXPECT_EQ(firemen->getLocalZOrder(), 10);
    still = firemen->getTexture();
    wait(0.5f);
    EXPECT_EQ(firemen->getTexture(), still);
}

TEST_F(DropSceneTest, SomeoneClimbsIntoAWindowAndJumps) {
    DropScene* scene = startGame();
    wait(2.45f);
    EXPECT_EQ(windows(scene), 0u);
    wait(0.1f);
    ASSERT_EQ(windows(scene), 1u);
    auto* window = dynamic_cast<engine::ClippingNode*>(find(scene->getBackground(), "window"));
    ASSERT_NE(window, nullptr);
    bool atAWindow = false;
    for (engine::Point place : dropPositions)
        atAWindow |= window->getPosition() == place + engine::Point(-50, 0);
    EXPECT_TRUE(atAWindow) << window->getPositionX() << "," << window->getPositionY();
    EXPECT_EQ(window->getStencil()->getContentSize(), engine::Size(100, 200));

    auto* climber = dynamic_cast<engine::Sprite*>(find(window, "climbingPerson"));
    ASSERT_NE(climber, nullptr);
    const int kind = climber->getTag();
    ASSERT_TRUE(kind == 1 || kind == 2);
    EXPECT_EQ(climber->getTexture()->getPath(),
              "UI/put_down_fire/firefighting_child_" + std::to_string(kind) + ".png");
    EXPECT_EQ(scene->getCurrentPerson(), nullptr) << "a climber cannot be caught";
    wait(1.0f);
    EXPECT_NEAR(climber->getPositionY(), 50, 0.5f);

    // At 1.3 s the person leaves the window and falls to the ground.
    engine::Point world = window->convertToWorldSpace(climber->getPosition());
    wait(0.3f);
    engine::Sprite* person = scene->getCurrentPerson();
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(person->getTag(), kind);
    EXPECT_EQ(person->getParent(), scene->getBackground());
    EXPECT_EQ(window->getChildrenCount(), 0u);
    EXPECT_NEAR(scene->getBackground()->convertToWorldSpace(person->getPosition()).x, world.x,
                0.01f);
    scene->getFiremen()->setPositionX(1000);
    wait(0.5f);
    EXPECT_LT(person->getPositionY(), 570);
    EXPECT_GT(person->getPositionY(), 100);
}

TEST_F(DropSceneTest, ACatchRecordsTheKindAndFliesThePersonToTheAmbulance) {
    std::vector<int> childWrites;
    int sink =
        engine::addReportSink([&](const std::string& event, const engine::ReportFields& fields) {
            if (event == "gameData" && fields[0].second.toText() == "child")
                childWrites.push_back(std::stoi(fields[1].second.toText()));
        });
    LogCapture log;
    DropScene* scene = startGame();
    engine::Sprite* person = catchOne(scene);
    ASSERT_NE(person, nullptr);
    EXPECT_EQ(gameData.child, person->getTag());
    EXPECT_EQ(childWrites, std::vector<int>{person->getTag()});
    EXPECT_EQ(log.count("=======:" + std::to_string(person->getTag())), 1);
    EXPECT_EQ(effectsStarted(kCatchSound), 1);
    // The arc: to x 900 on the building, back down to where it was caught.
    const engine::BezierConfig& path = scene->getFlyPath();
    const float caughtAt = 900 - path.endPosition.x;
    EXPECT_EQ(path.controlPoint1, engine::Point(0, 150));
    EXPECT_EQ(path.controlPoint2, engine::Point(path.endPosition.x, 150));
    EXPECT_EQ(path.endPosition.y, 0);
    const float caughtY = person->getPositionY();
    // The next person climbs at once.
    EXPECT_EQ(windows(scene), 2u);
    wait(1.05f);
    EXPECT_NEAR(person->getPositionX(), 900, 0.01f);
    // Back down where the arc began, a frame's rise below this reading.
    EXPECT_NEAR(person->getPositionY(), caughtY, 10.0f) << caughtAt;
    wait(0.2f);
    EXPECT_EQ(person->getOpacity(), 0);
    // Its fall's failure never comes.
    scene->getFiremen()->setPositionX(person->getPositionX());
    EXPECT_EQ(overlay(scene), nullptr);
    engine::removeReportSink(sink);
}

TEST_F(DropSceneTest, TenCatchesWinAndNobodyElseComes) {
    DropScene* scene = startGame();
    int lastKind = 0;
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(scene->getNextButton()->isVisible());
        engine::Sprite* person = catchOne(scene);
        ASSERT_NE(person, nullptr);
        lastKind = person->getTag();
    }
    EXPECT_EQ(scene->getCaughtCount(), 10);
    EXPECT_EQ(scene->getCurrentPerson(), nullptr);
    EXPECT_TRUE(scene->getNextButton()->isVisible() && scene->getNextButton()->isTouchEnabled());
    size_t climbed = windows(scene);
    wait(6.0f);
    EXPECT_EQ(windows(scene), climbed);
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_EQ(gameData.child, lastKind);

    tap(centre(scene->getNextButton()));
    frame();
    EXPECT_TRUE(sliding());
    wait(0.25f);
    EXPECT_EQ(runningName(), nextSceneName("DropScene"));
}

TEST_F(DropSceneTest, AMissBeforeAnyCatchRetriesAfterThreeSecondsOnce) {
    DropScene* scene = startGame();
    missOne(scene);
    engine::Node* retry = overlay(scene);
    EXPECT_EQ(retry->getName(), "retry");
    EXPECT_EQ(retry->getLocalZOrder(), 90);
    EXPECT_NE(find(retry, "blocker"), nullptr);
    EXPECT_EQ(scene->getCurrentPerson()->getName(), "fallenPerson");
    // No catch test while it is up: even a net right on the fallen person
    // catches nothing.
    scene->getFiremen()->setPosition(scene->getCurrentPerson()->getPosition());
    wait(0.5f);
    EXPECT_EQ(scene->getCaughtCount(), 0);
    size_t climbed = windows(scene);
    wait(2.4f);
    EXPECT_NE(overlay(scene), nullptr);
    wait(0.15f);
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_EQ(scene->getCaughtCount(), 0);
    wait(2.5f);
    EXPECT_EQ(windows(scene), climbed + 1);
}

TEST_F(DropSceneTest, ATapEndsTheRetryAtOnceAndItsTimerNeverRestartsTheGame) {
    DropScene* scene = startGame();
    missOne(scene);
    size_t climbed = windows(scene);
    wait(1.0f);
    tap(engine::Point(500, 400));
    EXPECT_EQ(overlay(scene), nullptr);
    wait(2.55f);
    EXPECT_EQ(windows(scene), climbed + 1);
    // 3 s after the overlay came, and 2.5 s after that: no second start.
    wait(2.0f);
    EXPECT_EQ(windows(scene), climbed + 1);
}

TEST_F(DropSceneTest, AMissAfterACatchAsksToReplayOrGoOn) {
    DropScene* scene = startGame();
    engine::Sprite* caught = catchOne(scene);
    ASSERT_NE(caught, nullptr);
    const int kind = caught->getTag();
    missOne(scene);
    EXPECT_EQ(gameData.child, kind);
    engine::Node* replay = overlay(scene);
    EXPECT_EQ(replay->getName(), "replay");
    engine::Node* yes = find(replay, "yesButton");
    engine::Node* no = find(replay, "noButton");
    ASSERT_NE(yes, nullptr);
    ASSERT_NE(no, nullptr);
    EXPECT_EQ(yes->getPosition(), engine::Point(141.5f, 71));
    EXPECT_EQ(no->getPosition(), engine::Point(286, 71));
    // The overlay waits: no timer of its own.
    wait(4.0f);
    EXPECT_EQ(overlay(scene), replay);
    // Only yes and no answer; the net stays where it is.
    engine::Point net = scene->getFiremen()->getPosition();
    down(engine::Point(20, 400));
    move(engine::Point(600, 400));
    up(engine::Point(600, 400));
    EXPECT_EQ(overlay(scene), replay);
    EXPECT_EQ(scene->getFiremen()->getPosition(), net);

    // Yes: from 0 catches, the next person after 2.5 s.
    size_t climbed = windows(scene);
    tap(centre(yes));
    EXPECT_EQ(overlay(scene), nullptr);
    EXPECT_EQ(scene->getCaughtCount(), 0);
    wait(2.45f);
    EXPECT_EQ(windows(scene), climbed);
    wait(0.1f);
    EXPECT_EQ(windows(scene), climbed + 1);

    // No: on to the doctor with the kind last caught.
    caught = catchOne(scene);
    ASSERT_NE(caught, nullptr);
    const int last = caught->getTag();
    missOne(scene);
    EXPECT_EQ(gameData.child, last);
    tap(centre(find(overlay(scene), "noButton")));
    frame();
    EXPECT_TRUE(sliding());
    wait(0.25f);
    EXPECT_EQ(runningName(), nextSceneName("DropScene"));
    EXPECT_EQ(gameData.child, last);
}

// The screens the game is played on: the design area, a tablet, 16:9, 20:9.
constexpr engine::Size kScreens[] = {{1027, 768}, {1280, 800}, {1920, 1080}, {2400, 1080}};

class DropSceneOnScreensTest : public DropSceneTest {
  protected:
    // Launches on `screen` (a game of a previous screen ended first).
    DropScene* startOn(engine::Size screen, bool pastHint) {
        if (engine::Application::getInstance()) {
            delete engine::Application::getInstance();
            engine::Director::destroyInstance();
        }
        DropScene* scene = start<DropScene>(screen.width, screen.height);
        if (pastHint)
            tap(engine::Point(500, 300));
        return scene;
    }
    // How large the building is drawn on this screen: a 1027 x 768 picture
    // covering it.
    static float coverScale() {
        engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        return std::max(visible.width / 1027.0f, visible.height / 768.0f);
    }
    static float worldX(engine::Node* node) { return centre(node).x; }
    static void putNetAt(DropScene* scene, float x) {
        engine::Sprite* firemen = scene->getFiremen();
        engine::Node* parent = firemen->getParent();
        firemen->setPositionX(parent->convertToNodeSpace(engine::Point(x, 0)).x);
    }
};

TEST_F(DropSceneOnScreensTest, TheCatchZoneEndsAtTheDrawnEdgesOfTheNetAndThePerson) {
    // The net (200 wide) and the person (84 wide) as drawn: caught while
    // they overlap by half a unit, missed half a unit apart, either side.
    for (engine::Size screen : kScreens) {
        for (float side : {-1.0f, 1.0f}) {
            for (float gap : {-0.5f, 0.5f}) {
                SCOPED_TRACE(::testing::Message() << screen.width << "x" << screen.height
                                                  << " side " << side << " gap " << gap);
                DropScene* scene = startOn(screen, true);
                engine::Sprite* person = waitForFall(scene);
                ASSERT_NE(person, nullptr);
                const float reach = (200.0f + 84.0f) / 2.0f * coverScale();
                putNetAt(scene, worldX(person) + side * (reach + gap));
                for (int i = 0; i < 90 && scene->getCaughtCount() == 0 && !overlay(scene); ++i)
                    frame();
                EXPECT_EQ(scene->getCaughtCount(), gap < 0 ? 1 : 0);
            }
        }
    }
}

TEST_F(DropSceneOnScreensTest, TheNetFollowsTheFingerOneToOneAndStaysOnTheBuilding) {
    for (engine::Size screen : kScreens) {
        for (bool pastHint : {false, true}) {
            SCOPED_TRACE(::testing::Message()
                         << screen.width << "x" << screen.height << (pastHint ? " game" : " hint"));
            DropScene* scene = startOn(screen, pastHint);
            engine::Sprite* firemen = scene->getFiremen();
            // As large on the hint as on the building.
            EXPECT_NEAR(Utils::drawnWorldRect(firemen).size.width, 360.0f * coverScale(), 0.01f);
            const float startX = worldX(firemen);
            down(engine::Point(300, 300));
            for (float to : {450.0f, 420.0f, 300.0f, 305.0f}) {
                move(engine::Point(to, 260));
                EXPECT_NEAR(worldX(firemen) - startX, to - 300.0f, 0.01f) << to;
            }
            // Far past either side, the net stops over the building, on the
            // screen.
            const engine::Rect building = Utils::drawnWorldRect(scene->getBackground());
            const float width = engine::Director::getInstance()->getVisibleSize().width;
            for (float far : {5000.0f, -5000.0f}) {
                move(engine::Point(far, 260));
                EXPECT_GE(worldX(firemen), std::max(building.getMinX(), 0.0f) - 0.01f);
                EXPECT_LE(worldX(firemen), std::min(building.getMaxX(), width) + 0.01f);
            }
            move(engine::Point(300, 260));
            if (!pastHint) {
                // The hint's firemen stand where the game's will.
                const engine::Point onHint = centre(firemen);
                move(engine::Point(300 + startX - worldX(firemen), 260));
                up(engine::Point(300, 260));
                EXPECT_NEAR(centre(scene->getFiremen()).x, startX, 0.01f);
                EXPECT_NEAR(centre(scene->getFiremen()).y, onHint.y, 0.01f);
            } else {
                up(engine::Point(300, 260));
            }
        }
    }
}

TEST_F(DropSceneOnScreensTest, PeopleClimbAndFallInViewAndTheFirstStepsMatchTheDesignScreen) {
    for (engine::Size screen : kScreens) {
        SCOPED_TRACE(::testing::Message() << screen.width << "x" << screen.height);
        DropScene* scene = startOn(screen, true);
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect view(0, 0, visible.width, visible.height);
        // The top of a person who has climbed into the highest window shows.
        for (int i = 0; i < 60 * 4 && !scene->getCurrentPerson(); ++i)
            frame();
        engine::Sprite* person = scene->getCurrentPerson();
        ASSERT_NE(person, nullptr);
        engine::Point highest =
            scene->getBackground()->convertToWorldSpace(engine::Point(669, 585 + 50 + 75));
        EXPECT_LE(highest.y, visible.height + 0.01f);
        // Missed, the person lies wholly on the screen when the miss counts.
        putNetAt(scene, worldX(person) < visible.width / 2 ? visible.width : 0.0f);
        for (int i = 0; i < 90 && !overlay(scene); ++i)
            frame();
        ASSERT_NE(overlay(scene), nullptr);
        const engine::Rect fallen = Utils::drawnWorldRect(person);
        EXPECT_GE(fallen.getMinY(), view.getMinY() - 0.01f);
        EXPECT_LE(fallen.getMaxY(), view.getMaxY() + 0.01f);
        // And the net stands on the screen.
        const engine::Rect net = Utils::drawnWorldRect(scene->getCatchArea());
        EXPECT_GE(net.getMinY(), 0.0f);
        if (screen.width == 1027) {
            EXPECT_EQ(scene->getGroundY(), 100);
            EXPECT_EQ(scene->getFiremenStart(), engine::Point(500, 250));
        }
    }
}

TEST_F(DropSceneOnScreensTest, AWiderBuildingPictureHoldsTheLayoutInItsMiddle) {
    for (engine::Size screen : {engine::Size(1027, 768), engine::Size(2400, 1080)}) {
        SCOPED_TRACE(screen.width);
        engine::TextureCache::getInstance().setLoader(wideBuildingLoader());
        DropScene* scene = startOn(screen, true);
        engine::Sprite* building = scene->getBackground();
        const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
        const engine::Rect drawn = Utils::drawnWorldRect(building);
        // It covers the screen at its own scale, no larger.
        EXPECT_LE(drawn.getMinX(), 0.01f);
        EXPECT_GE(drawn.getMaxX(), visible.width - 0.01f);
        EXPECT_LE(drawn.getMinY(), 0.01f);
        EXPECT_GE(drawn.getMaxY(), visible.height - 0.01f);
        const float scale = std::max(visible.width / 1707.0f, visible.height / 768.0f);
        EXPECT_NEAR(drawn.size.width, 1707.0f * scale, 0.01f);
        // The layout's points measured from the picture's middle, as on the
        // 4:3 picture.
        const engine::Point middle(drawn.getMidX(), drawn.getMidY());
        auto expected = [&](engine::Point layout) {
            return middle + (layout - engine::Point(513.5f, 384)) * scale;
        };
        const engine::Point firemen = centre(scene->getFiremen());
        EXPECT_NEAR(firemen.x, expected(scene->getFiremenStart() - engine::Point(340, 0)).x, 0.01f);
        engine::Sprite* person = waitForFall(scene);
        ASSERT_NE(person, nullptr);
        bool atAWindow = false;
        for (engine::Point window : dropPositions)
            atAWindow |= std::abs(centre(person).x - expected(window).x) < 0.01f;
        EXPECT_TRUE(atAWindow) << centre(person).x;
        // And the net under the person catches.
        putNetAt(scene, centre(person).x);
        for (int i = 0; i < 90 && scene->getCaughtCount() == 0; ++i)
            frame();
        EXPECT_EQ(scene->getCaughtCount(), 1);
    }
}

}  // namespace
}  // namespace game::testing
