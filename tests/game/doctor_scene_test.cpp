// The doctor scene of a launched game, played through the real touch
// dispatch: the room and the strip, what each tool does when it is picked up
// and put back, every treatment, and the way on after the tenth.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "EmitterFile.h"
#include "SceneTest.h"
#include "engine/director/Transition.h"
#include "engine/render/Texture.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Button.h"
#include "scenes/DoctorScene.h"
#include "sprites/DragSprite.h"
#include "ui/ListViewET.h"

namespace game::testing {
namespace {

using engine::Point;

// World position of the x-ray spot in the 1027 by 768 window that enter() opens by default. The
// xrayTool node is removed once the x-ray has ended, and looking it up then throws, so later moves
// need a fixed point. Another window size needs its own measurement, taken while the node still
// exists.
constexpr Point kXraySpot(624, 278);

// SetUp writes one .wav per name, while the tests ask effectsStarted() for the same names ending
// in .mp3.
const char* const kDoctorSounds[] = {"ice",     "medicine", "capsule", "thermometer",
                                     "eyewash", "x-ray",    "pliers",  "bandage"};

// Takes half the content size in the node's own space and converts that to world space, so the
// result holds wherever the strip is scrolled. A 100 by 40 node starts from its local point (50,
// 20). The node must not be null.
Point worldCentre(engine::Node* node) {
    const engine::Size& size = node->getContentSize();
    return node->convertToWorldSpace(Point(size.width / 2, size.height / 2));
}

class DoctorSceneTest : public SceneTest {
  protected:
    void SetUp() override {
        SceneTest::SetUp();
        for (const char* name : kDoctorSounds)
            writeWav(package / (std::string("Sounds/") + name + ".wav"), 2205);
        writeEmitter(package / "UI/waterEffect.plist");
    }

    // The scene for `child`, at rest after the strip's entry slide.
    void enter(int child = 1, float width = 1027, float height = 768) {
        // The child has to be chosen before create(), because the scene picks its pictures by it.
        // The wait outlasts the entry slide, which is over within 1.35 s. The records are cleared
        // last, so a test sees only the calls and sounds it causes itself.
        launch(width, height);
        gameData.child = child;
        scene = DoctorScene::create();
        show(scene);
        wait(1.5f);
        hostCalls.clear();
        audioEvents.clear();
    }

    // Fails the test at once when the node is not there.
    engine::Node* node(const std::string& name) {
        // An ASSERT macro only works in a function returning void, so a missing node is reported
        // by throwing, which gtest turns into a failure. A test that expects a node to be gone
        // must call scene->findByName() directly.
        engine::Node* found = scene->findByName(name);
        if (!found)
            throw std::runtime_error("no node named " + name);
        return found;
    }
    // Null when the node exists but is no DragSprite; a missing node throws in node() instead.
    DragSprite* tool(const std::string& name) { return dynamic_cast<DragSprite*>(node(name)); }

    // Presses a tool and pulls it up out of the strip.
    void pickUp(const std::string& name) {
        // The capsule itself is hidden while it rests in the strip, so the press goes to its box.
        finger = worldCentre(node(name == "capsule" ? "capsuleBox" : name));
        down(finger);
        frame();
        // The short upward move is what makes this a pick-up: a press without movement counts as a
        // tap, and a flat move scrolls the strip. The touch stays down afterwards, and moveTo()
        // and letGo() carry on from the stored finger position.
        finger = finger + Point(0, 6);
        move(finger);
        frame();
    }
    // The finger jumps there in a single move, so the tool is not dragged across other injuries on
    // the way.
    void moveTo(Point at) {
        finger = at;
        move(finger);
        frame();
    }
    // Works for hidden targets such as the closed mouth, but throws for an injury whose node has
    // been removed after treatment.
    void moveOnto(const std::string& injury) { moveTo(worldCentre(node(injury))); }
    void letGo() {
        up(finger);
        frame();
    }
    // Picks the tool up, moves it onto the injury, lets go.
    void use(const std::string& name, const std::string& injury) {
        // The treatment begins in moveOnto(), as soon as the tool reaches its target; letGo() only
        // ends the touch while the animation is already running.
        pickUp(name);
        moveOnto(injury);
        letGo();
    }

    // Both conditions matter: a visible button that takes no touches would not let the player go
    // on.
    bool nextShown() const {
        return scene->getNextButton()->isVisible() && scene->getNextButton()->isTouchEnabled();
    }
    std::string pictureOf(const std::string& name) {
        auto* sprite = dynamic_cast<engine::Sprite*>(node(name));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
    }
    // Tooltips are the content layer's pictures at the tooltip place.
    std::vector<std::string> tooltips() {
        std::vector<std::string> found;
        for (engine::Node* child : scene->getContentLayer()->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // Tooltips are recognised by their file name, not by their position. One that is still
            // fading counts until it is removed from the layer.
            if (sprite && sprite->getTexture() &&
                sprite->getTexture()->getPath().find("tooltip_") != std::string::npos)
                found.push_back(sprite->getTexture()->getPath());
        }
        return found;
    }

    // All ten (nine without the bandage), in an order that keeps the
    // bandage after the x-ray.
    void treatAll(bool withBandage = true) {
        // Eyewash and bandAid each treat two places and the other six tools used here one each,
        // which makes ten. The thermometer is left out because a reading does not count as a
        // treatment.
        use("iceBag", "bruised");
        use("medicine", "mouth");
        use("capsule", "mouth");
        use("eyewash", "eye1");
        // The eyewash is hidden while it works and is back in the strip after about a second; it
        // must be home before pickUp() can press it again.
        wait(1.1f);
        use("eyewash", "eye2");
        wait(1.1f);
        use("xray", "xrayTool");
        // The bandage is refused until isXrayDone(), which is still false 2.05 s after the x-ray
        // starts.
        wait(2.5f);
        if (withBandage) {
            pickUp("bandage");
            moveTo(kXraySpot);  // the spot itself is gone, its rectangle stays
            letGo();
        }
        use("pliers", "stab");
        use("bandAid", "scar");
        // The bandAid needs up to 1.35 s to reappear in the strip. Nothing waits after the last
        // use, so callers get control while that animation is still running.
        wait(1.4f);
        use("bandAid", "bruise");
    }

    // Replaced by every enter(). After a test tears the game down, this pointer and the node
    // pointers fetched from it must not be used until the next enter() has run and they are
    // fetched again.
    DoctorScene* scene = nullptr;
    // Last touch position in world coordinates, shared by the helpers so that down, move and up
    // form one continuous touch.
    Point finger;
};

TEST_F(DoctorSceneTest, TheRoomShowsTheChildWithItsInjuriesAndTheToolsInTheStrip) {
    launch();
    gameData.child = 2;
    // Cleared just before create() so that only the calls made by creating the scene are compared.
    // enter() cannot be used here, since it wipes hostCalls.
    hostCalls.clear();
    scene = DoctorScene::create();
    EXPECT_EQ(hostCalls, std::vector<std::string>{"requestAds()"}) << "the banner";
    show(scene);
    EXPECT_EQ(pictureOf("patient"), "UI/doctor/hospital_child_2.png");
    EXPECT_EQ(pictureOf("mouth"), "UI/doctor/hospital_child_2_mouth.png");
    EXPECT_EQ(node("mouth")->getPosition(), Point(535, 380));
    EXPECT_FALSE(node("mouth")->isVisible());
    EXPECT_FALSE(node("xrayTool")->isVisible());
    EXPECT_EQ(node("bruise")->getLocalZOrder(), 10);
    EXPECT_EQ(node("scar")->getLocalZOrder(), 10);
    EXPECT_FALSE(nextShown());

    auto* list = scene->getToolList();
    // Stops the test here on a wrong count, because the loop below indexes all nine holders.
    ASSERT_EQ(list->getItems().size(), 9u);
    const char* order[] = {"iceBag", "medicine", "capsule", "thermometer", "eyewash",
                           "xray",   "bandage",  "pliers",  "bandAid"};
    for (size_t i = 0; i < 9; ++i) {
        SCOPED_TRACE(order[i]);
        DragSprite* t = tool(order[i]);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->getParent(), list->getItem(i));
        EXPECT_EQ(t->getPosition(), t->getOriPosition());
        EXPECT_EQ(list->getItem(i)->getContentSize(), t->getContentSize());
    }
    EXPECT_FALSE(tool("capsule")->isVisible()) << "the strip shows the capsule's box";
    EXPECT_TRUE(node("capsuleBox")->isVisible());
    // The bandage lies a third of the way up its holder.
    EXPECT_FLOAT_EQ(tool("bandage")->getPosition().y, tool("bandage")->getContentSize().height / 3);
    // Tools hang from the strip's holders, so a clipping strip would cut off a tool that is
    // dragged out of it towards the child.
    EXPECT_FALSE(list->isClippingEnabled());
}

TEST_F(DoctorSceneTest, TheStripSlidesFromItsRightEndToItsLeftOnEntry) {
    launch();
    gameData.child = 1;
    scene = DoctorScene::create();
    show(scene);
    auto* list = scene->getToolList();
    // The container's x is 0 when the left end shows and negative when scrolled towards the right
    // end. It is read straight after show(), before the slide begins; enter() would have waited
    // the slide out.
    float rightEnd = list->getInnerContainerPosition().x;
    EXPECT_LT(rightEnd, 0.0f) << "the strip is wider than the screen: it starts at its right end";
    // The waits add up: at 0.15 s the strip has not moved, at 0.75 s it is on its way, and at 1.35
    // s it has arrived.
    wait(0.15f);
    EXPECT_EQ(list->getInnerContainerPosition().x, rightEnd);
    wait(0.6f);
    EXPECT_GT(list->getInnerContainerPosition().x, rightEnd);
    wait(0.6f);
    EXPECT_EQ(list->getInnerContainerPosition().x, 0.0f);
}

TEST_F(DoctorSceneTest, AFlatSwipeScrollsTheStripAndPicksNothingUp) {
    enter();
    auto* list = scene->getToolList();
    Point start = worldCentre(tool("eyewash"));
    down(start);
    // Ten level steps of 10 points, one per frame, 100 points in all. The check below asks for
    // only 50 points of scrolling, leaving room for movement used up before the strip starts to
    // follow.
    for (int i = 1; i <= 10; ++i) {
        frame();
        move(start - Point(10.0f * i, 0));
    }
    up(start - Point(100, 0));
    EXPECT_LT(list->getInnerContainerPosition().x, -50.0f);
    EXPECT_FALSE(tool("eyewash")->isDragging());
    EXPECT_EQ(tool("eyewash")->getPosition(), tool("eyewash")->getOriPosition());
    EXPECT_TRUE(tooltips().empty());
}

TEST_F(DoctorSceneTest, EachToolReactsWhenPickedUpAndWhenPutBack) {
    struct Case {
        const char* tool;
        bool mouthWhileHeld;
        const char* tooltip;         // shown at pick-up, or null
        const char* heldPicture;     // the tool's picture while held, or null
        const char* restingPicture;  // after it is put back, or null
    };
    const Case cases[] = {
        {"iceBag", false, "UI/doctor/tooltip_ice_bag.png", nullptr, nullptr},
        {"medicine", true, nullptr, "UI/doctor/medicine_2.png", "UI/doctor/medicine_1.png"},
        {"capsule", true, nullptr, nullptr, nullptr},
        {"thermometer", true, nullptr, nullptr, nullptr},
        {"eyewash", false, "UI/doctor/tooltip_eyewash.png", nullptr, nullptr},
        {"xray", false, "UI/doctor/tooltip_x_ray.png", nullptr, nullptr},
        {"bandage", false, nullptr, nullptr, nullptr},
        {"pliers", false, "UI/doctor/tooltip_pliers.png", nullptr, nullptr},
        {"bandAid", false, nullptr, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tool);
        // Every case gets a newly launched game, so no frozen tool, tooltip or open mouth carries
        // over from the case before.
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        enter();
        DragSprite* t = tool(c.tool);
        // Frozen beforehand, so isFix() after the pick-up shows whether picking up itself released
        // the tool.
        t->setFix(true);  // the unfreezing tools free themselves at pick-up
        pickUp(c.tool);
        EXPECT_EQ(node("mouth")->isVisible(), c.mouthWhileHeld);
        EXPECT_EQ(tooltips(),
                  c.tooltip ? std::vector<std::string>{c.tooltip} : std::vector<std::string>{});
        if (c.heldPicture) {
            EXPECT_EQ(pictureOf(c.tool), c.heldPicture);
        }
        // Wrapped in std::string because comparing the bare char pointers would compare addresses,
        // not text.
        bool unfreezes = std::string(c.tool) == "thermometer" || std::string(c.tool) == "eyewash" ||
                         std::string(c.tool) == "bandAid";
        EXPECT_EQ(t->isFix(), !unfreezes);
        if (std::string(c.tool) == "capsule") {
            EXPECT_TRUE(t->isVisible());
        }
        // The tools that stayed frozen are released by hand, since a frozen tool does not follow
        // the finger.
        t->setFix(false);
        moveTo(Point(900, 650));  // nowhere near the child
        // A tool's position is relative to its parent, so the world position of the finger is
        // converted before comparing.
        EXPECT_EQ(t->getPosition(), t->getParent()->convertToNodeSpace(finger));
        letGo();
        EXPECT_EQ(t->getPosition(), t->getOriPosition());
        EXPECT_FALSE(node("mouth")->isVisible());
        if (c.restingPicture) {
            EXPECT_EQ(pictureOf(c.tool), c.restingPicture);
        }
        if (std::string(c.tool) == "capsule") {
            EXPECT_FALSE(t->isVisible());
        }
        EXPECT_EQ(scene->getTreatmentCount(), 0);
        // The tooltip stays a second, fades for half a second, and is gone.
        wait(1.4f);
        // The tooltip lives 1.5 s from the pick-up. After 1.4 s plus the few frames of moving and
        // letting go it is still there, and 0.2 s later it is gone.
        EXPECT_EQ(tooltips().size(), c.tooltip ? 1u : 0u);
        wait(0.2f);
        EXPECT_TRUE(tooltips().empty());
    }
}

TEST_F(DoctorSceneTest, ATapOnAToolPicksNothingUpButPutsItBack) {
    enter();
    // Pressing and releasing on the spot must leave no trace of a pick-up: the open bottle,
    // medicine_2.png, would show that the tool had been taken.
    tap(worldCentre(tool("medicine")));
    EXPECT_FALSE(node("mouth")->isVisible());
    EXPECT_EQ(pictureOf("medicine"), "UI/doctor/medicine_1.png");
    EXPECT_TRUE(tooltips().empty());
}

TEST_F(DoctorSceneTest, TheIceBagRubsTheBumpAwayAndGoesHome) {
    enter();
    DragSprite* iceBag = tool("iceBag");
    pickUp("iceBag");
    // The checks up to letGo() run with the finger still down, since reaching the bump is enough
    // to start the treatment and freeze the bag.
    moveOnto("bruised");
    EXPECT_EQ(effectsStarted("Sounds/ice.mp3"), 1);
    EXPECT_EQ(scene->getTreatmentCount(), 1);
    EXPECT_TRUE(iceBag->isFix());
    Point onBump = iceBag->getParent()->convertToNodeSpace(worldCentre(node("bruised")));
    // Rubbing moves the bag sideways, so x gets a tolerance while y must match exactly.
    EXPECT_NEAR(iceBag->getPosition().x, onBump.x, 5.0f) << "one frame of rubbing";
    EXPECT_EQ(iceBag->getPosition().y, onBump.y);
    letGo();
    // The bag returns home between 1.2 and 1.4 s after letting go, well before the bump itself
    // disappears.
    wait(1.2f);
    EXPECT_NE(iceBag->getPosition(), iceBag->getOriPosition()) << "still rubbing";
    wait(0.2f);
    EXPECT_EQ(iceBag->getPosition(), iceBag->getOriPosition());
    wait(0.6f);
    EXPECT_EQ(scene->findByName("bruised"), nullptr) << "the bump is gone after 2 s";
    // Frozen for good: it cannot treat again, but its tooltip still shows.
    pickUp("iceBag");
    EXPECT_EQ(tooltips().size(), 1u);
    // A literal point is needed because the bruised node no longer exists and moveOnto() would
    // throw.
    moveTo(Point(537, 501));
    EXPECT_EQ(iceBag->getPosition(), iceBag->getOriPosition());
    EXPECT_EQ(scene->getTreatmentCount(), 1);
}

TEST_F(DoctorSceneTest, MedicineAndCapsuleAreGivenOnceThroughTheOpenMouth) {
    enter();
    DragSprite* medicine = tool("medicine");
    pickUp("medicine");
    moveOnto("mouth");
    EXPECT_EQ(effectsStarted("Sounds/medicine.mp3"), 1);
    EXPECT_TRUE(node("mouth")->isVisible()) << "the mouth stays open while it pours";
    // Stops in the middle of pouring, when the bottle is tilted and the water effect exists.
    // Letting go at this moment must not break off the animation.
    wait(0.48f);
    EXPECT_NEAR(medicine->getRotation(), -50.0f, 0.5f);
    EXPECT_NE(scene->getContentLayer()->getChildByTag(2), nullptr) << "the water effect";
    letGo();
    wait(0.75f);
    EXPECT_EQ(medicine->getPosition(), medicine->getOriPosition());
    EXPECT_FALSE(node("mouth")->isVisible());
    EXPECT_EQ(pictureOf("medicine"), "UI/doctor/medicine_2.png") << "it keeps the open bottle";

    DragSprite* capsule = tool("capsule");
    use("capsule", "mouth");
    EXPECT_EQ(effectsStarted("Sounds/capsule.mp3"), 1);
    EXPECT_EQ(scene->getTreatmentCount(), 2);
    wait(0.55f);
    EXPECT_FALSE(node("mouth")->isVisible());
    EXPECT_EQ(capsule->getDisplayedOpacity(), 0) << "transparent at its target";

    // Used up: picking either up again only says so.
    LogCapture log;
    pickUp("medicine");
    EXPECT_FALSE(node("mouth")->isVisible());
    letGo();
    // The spent capsule lies where it fell, unseen; a touch there finds it.
    finger = worldCentre(capsule);
    down(finger);
    move(finger + Point(0, 6));
    up(finger + Point(0, 6));
    EXPECT_EQ(log.count("error"), 2);
    EXPECT_EQ(scene->getTreatmentCount(), 2);
}

TEST_F(DoctorSceneTest, TheMedicineLandsAtTheMouthWhereverTheStripWasScrolled) {
    enter();
    auto* list = scene->getToolList();
    DragSprite* medicine = tool("medicine");
    pickUp("medicine");
    moveOnto("mouth");
    // Where the bottle's own origin lies in the world. Its position relative to the strip would
    // differ between the two runs even when it lands in the same place on screen.
    Point atRest = medicine->convertToWorldSpace(Point());
    letGo();
    wait(1.5f);

    delete engine::Application::getInstance();
    engine::Director::destroyInstance();
    enter();
    list = scene->getToolList();
    list->jumpToRight();
    // Without real scrolling the two runs would be identical and the comparison below would prove
    // nothing.
    ASSERT_LT(list->getInnerContainerPosition().x, 0.0f);
    medicine = tool("medicine");
    pickUp("medicine");
    moveOnto("mouth");
    Point scrolled = medicine->convertToWorldSpace(Point());
    EXPECT_NEAR(scrolled.x, atRest.x, 0.01f);
    EXPECT_NEAR(scrolled.y, atRest.y, 0.01f);
}

TEST_F(DoctorSceneTest, TheThermometerReadsHotBeforeTheTenthTreatmentAndFineAfterIt) {
    enter();
    DragSprite* thermometer = tool("thermometer");
    use("thermometer", "mouth");
    EXPECT_FALSE(thermometer->isVisible());
    EXPECT_EQ(thermometer->getPosition(), thermometer->getOriPosition());
    EXPECT_TRUE(thermometer->isFix());
    // The reading falls between 0.95 and 1.05 s after use; the thermometer comes back and the
    // mouth closes about a second after that.
    wait(0.95f);
    EXPECT_EQ(effectsStarted("Sounds/thermometer.mp3"), 0) << "it reads after a second";
    wait(0.1f);
    EXPECT_EQ(effectsStarted("Sounds/thermometer.mp3"), 1);
    EXPECT_EQ(tooltips(), std::vector<std::string>{"UI/doctor/tooltip_thermometer_2.png"});
    wait(1.0f);
    EXPECT_TRUE(thermometer->isVisible());
    EXPECT_FALSE(node("mouth")->isVisible());
    EXPECT_EQ(scene->getTreatmentCount(), 0) << "reading never counts";
    wait(0.6f);

    treatAll();
    ASSERT_EQ(scene->getTreatmentCount(), 10);
    // Lets running animations end and leftover tooltips fade, because the comparison below accepts
    // exactly one tooltip.
    wait(2.0f);
    use("thermometer", "mouth");  // frozen since its reading: freed at pick-up
    wait(1.05f);
    EXPECT_EQ(tooltips(), std::vector<std::string>{"UI/doctor/tooltip_thermometer_1.png"});
    EXPECT_EQ(scene->getTreatmentCount(), 10);
}

TEST_F(DoctorSceneTest, EyewashTreatsEachEyeOnceAndKeepsFollowingOverATreatedOne) {
    enter();
    DragSprite* eyewash = tool("eyewash");
    use("eyewash", "eye1");
    EXPECT_EQ(effectsStarted("Sounds/eyewash.mp3"), 1);
    EXPECT_FALSE(eyewash->isVisible());
    wait(1.05f);
    EXPECT_TRUE(eyewash->isVisible());
    EXPECT_EQ(eyewash->getPosition(), eyewash->getOriPosition());
    EXPECT_EQ(node("eye1")->getDisplayedOpacity(), 0) << "cleared, the picture kept";

    // Over eye 1 again nothing happens and the bottle follows the finger on
    // to eye 2, which it treats.
    pickUp("eyewash");
    moveOnto("eye1");
    EXPECT_EQ(scene->getTreatmentCount(), 1);
    EXPECT_EQ(eyewash->getPosition(), eyewash->getParent()->convertToNodeSpace(finger));
    // The same touch goes on from eye 1 without letting go, so passing over a treated eye must
    // neither freeze the bottle nor send it home.
    moveOnto("eye2");
    EXPECT_EQ(scene->getTreatmentCount(), 2);
    EXPECT_EQ(effectsStarted("Sounds/eyewash.mp3"), 2);
    letGo();
}

TEST_F(DoctorSceneTest, TheBandageWaitsForTheXrayToFinish) {
    enter();
    DragSprite* bandage = tool("bandage");
    pickUp("bandage");
    // The target is still hidden at this point, but it has a position, so the bandage can be held
    // over it and must be ignored.
    moveOnto("xrayTool");
    EXPECT_EQ(scene->getTreatmentCount(), 0);
    EXPECT_EQ(bandage->getPosition(), bandage->getParent()->convertToNodeSpace(finger))
        << "it keeps following the finger";
    letGo();
    EXPECT_EQ(bandage->getPosition(), bandage->getOriPosition());

    DragSprite* xray = tool("xray");
    use("xray", "xrayTool");
    EXPECT_EQ(effectsStarted("Sounds/x-ray.mp3"), 1);
    EXPECT_EQ(scene->getTreatmentCount(), 1);
    EXPECT_FALSE(xray->isVisible());
    wait(2.05f);
    EXPECT_TRUE(node("xrayTool")->isVisible()) << "the spot shows after 2 s";
    // The bandage before the x-ray's animation ends: still nothing.
    use("bandage", "xrayTool");
    EXPECT_EQ(scene->getTreatmentCount(), 1);
    EXPECT_FALSE(scene->isXrayDone());
    // Brings the total past the end of the x-ray's animation, at which point the spot is removed
    // and the tool returns to the strip.
    wait(0.4f);
    EXPECT_TRUE(scene->isXrayDone());
    EXPECT_EQ(scene->findByName("xrayTool"), nullptr);
    EXPECT_TRUE(xray->isVisible());
    EXPECT_EQ(xray->getPosition(), xray->getOriPosition());

    // The spot is gone, but its rectangle still marks where the bandage goes.
    pickUp("bandage");
    moveTo(kXraySpot);
    EXPECT_EQ(scene->getTreatmentCount(), 2);
    EXPECT_FALSE(bandage->isVisible());
    letGo();
    EXPECT_FALSE(bandage->isVisible()) << "frozen: it does not come back";

    // The x-ray's tooltip is shown only until it has been done; a used
    // x-ray only says so.
    LogCapture log;
    pickUp("xray");
    EXPECT_TRUE(tooltips().empty());
    EXPECT_EQ(log.count("error"), 1);
    letGo();
}

TEST_F(DoctorSceneTest, WithoutTheXrayFilmsPictureItsTargetKeepsItsSizeAndAllTenCanBeDone) {
    // Registered before the scene is created, so the picture is already missing when the scene
    // loads it.
    PictureSizeLoader::missing().insert("x_ray_tool.png");
    for (auto [width, height] : {std::pair{1027.0f, 768.0f}, std::pair{1920.0f, 1080.0f}}) {
        SCOPED_TRACE(width);
        enter(1, width, height);
        // Copied by value, because the node is removed during treatAll() while the size is still
        // needed afterwards.
        engine::Size box = node("xrayTool")->getContentSize();
        EXPECT_GT(box.width, 40.0f);
        EXPECT_GT(box.height, 40.0f);
        // The spot in this window, found while it is there.
        Point spot = worldCentre(node("xrayTool"));
        // Nine treatments only: the bandage step in treatAll() uses kXraySpot, which does not fit
        // the second window size.
        treatAll(false);
        pickUp("bandage");
        // A third of the size off centre still lies inside the box, whose edges are half a size
        // away: for a 90 by 60 box the offset is (30, 20) against (45, 30). A target shrunk to a
        // point would be missed.
        moveTo(spot + Point(box.width / 3, box.height / 3));
        letGo();
        EXPECT_EQ(scene->getTreatmentCount(), 10);
        EXPECT_TRUE(nextShown());
        delete engine::Application::getInstance();
        engine::Director::destroyInstance();
        // Drops objects still waiting for release from the game just torn down before the next
        // window is launched.
        engine::AutoreleasePool::getInstance().clear();
    }
}

TEST_F(DoctorSceneTest, ThePliersPullTheSplinterOut) {
    enter();
    DragSprite* pliers = tool("pliers");
    use("pliers", "stab");
    EXPECT_EQ(effectsStarted("Sounds/pliers.mp3"), 1);
    EXPECT_FALSE(pliers->isVisible());
    // The pliers are back in the strip before the splinter has faded; the stab node stays in the
    // scene, only fully transparent.
    wait(0.95f);
    EXPECT_TRUE(pliers->isVisible());
    EXPECT_EQ(pliers->getPosition(), pliers->getOriPosition());
    wait(0.55f);
    EXPECT_EQ(node("stab")->getDisplayedOpacity(), 0);
    EXPECT_EQ(scene->getTreatmentCount(), 1);
}

TEST_F(DoctorSceneTest, TheBandAidCoversEachSpotOnceAndIsReadyAgainBetween) {
    enter();
    DragSprite* bandAid = tool("bandAid");
    use("bandAid", "scar");
    EXPECT_EQ(effectsStarted("Sounds/bandage.mp3"), 1);
    EXPECT_FALSE(bandAid->isVisible());
    wait(1.35f);
    EXPECT_TRUE(bandAid->isVisible());
    EXPECT_EQ(scene->findByName("scar"), nullptr);

    // Over the treated scar's place nothing happens; it follows on.
    pickUp("bandAid");
    // The scar node has been removed, so its former place is given as a literal point.
    moveTo(Point(609.5f, 416.5f));
    EXPECT_EQ(scene->getTreatmentCount(), 1);
    moveOnto("bruise");
    EXPECT_EQ(scene->getTreatmentCount(), 2);
    letGo();
    EXPECT_EQ(effectsStarted("Sounds/bandage.mp3"), 2);
}

TEST_F(DoctorSceneTest, TheTenthTreatmentShowsTheNextButtonAtOnce) {
    enter();
    treatAll();
    EXPECT_EQ(scene->getTreatmentCount(), 10);
    EXPECT_TRUE(nextShown()) << "before the last animation has ended";

    // A bump that changes nothing still runs the check.
    scene->getNextButton()->setVisible(false);
    scene->getNextButton()->setTouchEnabled(false);
    pickUp("eyewash");
    moveOnto("eye1");
    EXPECT_EQ(scene->getTreatmentCount(), 10);
    EXPECT_TRUE(nextShown());
    letGo();

    wait(2.0f);
    audioEvents.clear();
    tap(scene->getNextButton());
    EXPECT_EQ(effectsStarted("Sounds/next.mp3"), 1);
    // The scene change takes effect on the next frame, when the transition itself is the running
    // scene; 0.3 s later the following scene has taken over.
    frame();
    EXPECT_NE(dynamic_cast<engine::TransitionSlideInR*>(running()), nullptr);
    wait(0.3f);
    EXPECT_EQ(runningName(), nextSceneName("DoctorScene"));
}

TEST_F(DoctorSceneTest, NineTreatmentsLeaveTheWayOnClosed) {
    enter();
    // Leaving out the bandage gives nine, the highest count at which the button must still be
    // hidden.
    treatAll(false);
    EXPECT_EQ(scene->getTreatmentCount(), 9);
    EXPECT_FALSE(nextShown());
}

}  // namespace
}  // namespace game::testing
