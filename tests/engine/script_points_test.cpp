// Placing a script's points: design units through the view, names through
// the running scene, with the visibility rules a finger would meet.
#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>

#include "EngineTest.h"
#include "engine/host/player/ScriptPoints.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Node.h"
#include "engine/ui/Layout.h"

namespace engine::testing {
namespace {

struct Placed {
    ScriptPoint point;
    Point pixels;
};

void expectPlaced(std::initializer_list<Placed> cases) {
    for (const Placed& c : cases) {
        std::string error;
        std::optional<Point> pixels = resolveScriptPoint(c.point, error);
        ASSERT_TRUE(pixels.has_value()) << c.point.node << ": " << error;
        EXPECT_NEAR(pixels->x, c.pixels.x, 0.01f) << c.point.node;
        EXPECT_NEAR(pixels->y, c.pixels.y, 0.01f) << c.point.node;
    }
}

class ScriptPointsTest : public EngineTest {
  protected:
    // A centred box of the given size at `position` in `parent`.
    Node* box(Node* parent, const char* name, Point position, Size size = Size(100, 50)) {
        Node* node = Node::create();
        node->setName(name);
        node->setContentSize(size);
        node->setAnchorPoint(Point(0.5f, 0.5f));
        node->setPosition(position);
        parent->addChild(node);
        return node;
    }

    // The nodes of the table below, in a 1027 x 768 window (one pixel a unit).
    void buildScene() {
        Scene* scene = runScene();
        box(scene, "box", Point(200, 300));
        // Half past the left edge: pressed in the middle of what shows.
        box(scene, "half", Point(0, 100));
        Node* parent = box(scene, "parent", Point(500, 400), Size(0, 0));
        parent->setScale(2.0f);
        box(parent, "inner", Point(10, 10), Size(20, 20));
        box(scene, "hidden", Point(300, 300))->setVisible(false);
        Node* panel = box(scene, "panel", Point(600, 300));
        panel->setVisible(false);
        box(panel, "inHidden", Point(0, 0));
        box(scene, "clear", Point(300, 300))->setOpacity(0);
        Node* faded = box(scene, "faded", Point(700, 300));
        faded->setOpacity(0);
        box(faded, "inFaded", Point(0, 0));
        box(scene, "away", Point(2000, 300));
        box(scene, "below", Point(500, -30));
        box(scene, "flat", Point(500, 500), Size(100, 0));
        box(scene, "twin", Point(100, 600));
        box(scene, "twin", Point(300, 600));
        // Of two nodes of one name, only one shows: that one is meant.
        box(scene, "switch", Point(800, 600))->setVisible(false);
        box(scene, "switch", Point(900, 600));
        // A list clipped to 100 x 100 at (400, 100): one item shows in
        // part, one not at all.
        auto* list = ui::Layout::create();
        list->setName("list");
        list->setContentSize(Size(100, 100));
        list->setPosition(Point(400, 100));
        list->setClippingEnabled(true);
        scene->addChild(list);
        box(list, "peeking", Point(100, 50), Size(100, 20));
        box(list, "scrolledAway", Point(50, 200));
        // Dragged out of the list, drawn whole: it shows where it is.
        box(list, "dragged", Point(50, 300))->setUnclipped(true);
        // A window opening: a clipping node whose stencil shows 100 x 50.
        Node* stencil = Node::create();
        stencil->setContentSize(Size(100, 50));
        ClippingNode* opening = ClippingNode::create(stencil);
        opening->setName("opening");
        opening->setPosition(Point(700, 100));
        scene->addChild(opening);
        box(opening, "climbing", Point(50, 0), Size(40, 60));
        box(opening, "belowSill", Point(50, -40), Size(40, 20));
    }
};

TEST_F(ScriptPointsTest, PointsBecomeWindowPixels) {
    buildScene();
    expectPlaced({
        {ScriptPoint::pixels(Point(10, 20)), Point(10, 20)},
        {ScriptPoint::design(Point(200, 300)), Point(200, 468)},
        {ScriptPoint::named("box"), Point(200, 468)},
        {ScriptPoint::named("half"), Point(25, 668)},
        {ScriptPoint::named("inner"), Point(520, 348)},
        {ScriptPoint::named("switch"), Point(900, 168)},
        // The left half of the item shows, x 450..500 at y 150.
        {ScriptPoint::named("peeking"), Point(475, 618)},
        // Only its upper half is inside the opening: y 100..130.
        {ScriptPoint::named("climbing"), Point(750, 653)},
        {ScriptPoint::named("dragged"), Point(450, 368)},
    });
}

TEST_F(ScriptPointsTest, ANameThatNoVisibleNodeBearsSaysWhy) {
    buildScene();
    struct Case {
        const char* name;
        const char* error;
    };
    const Case cases[] = {
        {"ghost", "no node named 'ghost' in the running scene"},
        {"hidden", "node 'hidden' is not visible: hidden"},
        {"inHidden", "node 'inHidden' is not visible: inside 'panel', which is hidden"},
        {"clear", "node 'clear' is not visible: fully transparent"},
        {"inFaded", "node 'inFaded' is not visible: fully transparent"},
        {"away", "node 'away' is not visible: off screen"},
        {"below", "node 'below' is not visible: off screen"},
        {"flat", "node 'flat' is not visible: of no size"},
        {"twin", "2 visible nodes are named 'twin'; a script must name one"},
        {"scrolledAway", "node 'scrolledAway' is not visible: clipped away by 'list'"},
        {"belowSill", "node 'belowSill' is not visible: clipped away by 'opening'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(resolveScriptPoint(ScriptPoint::named(c.name), error).has_value()) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST_F(ScriptPointsTest, OneScriptFitsAWiderWindow) {
    // 1920 x 1080 shows 1365.333 x 768 design units, 1.40625 pixels a unit.
    RenderView* view = RenderView::create("wide", Size(1920, 1080));
    view->setDesignResolutionSize(1920.0f / 1.40625f, 768, ResolutionPolicy::ShowAll);
    Director::getInstance()->setRenderView(view);
    Scene* scene = runScene();
    box(scene, "right", Point(1300, 700));
    expectPlaced({
        {ScriptPoint::design(Point(0, 0)), Point(0, 1080)},
        {ScriptPoint::design(Point(682.6667f, 384)), Point(960, 540)},
        // Past the right edge at 1027 units wide; inside it here.
        {ScriptPoint::named("right"), Point(1300 * 1.40625f, (768 - 700) * 1.40625f)},
    });
}

TEST_F(ScriptPointsTest, AStepGoesFromTheFingersLastPoint) {
    RenderView* view = RenderView::create("wide", Size(1920, 1080));
    view->setDesignResolutionSize(1920.0f / 1.40625f, 768, ResolutionPolicy::ShowAll);
    Director::getInstance()->setRenderView(view);
    const Point finger(100, 500);
    const std::pair<ScriptPoint, Point> cases[] = {
        {ScriptPoint::pixelOffset(Point(0, -12)), Point(100, 488)},
        // Design units go up the screen, pixels down it.
        {ScriptPoint::designOffset(Point(0, 8)), Point(100, 500 - 8 * 1.40625f)},
        {ScriptPoint::designOffset(Point(-4, 0)), Point(100 - 4 * 1.40625f, 500)},
    };
    for (const auto& [point, expected] : cases) {
        std::string error;
        std::optional<Point> pixels = resolveScriptPoint(point, error, finger);
        ASSERT_TRUE(pixels.has_value()) << error;
        EXPECT_NEAR(pixels->x, expected.x, 0.01f);
        EXPECT_NEAR(pixels->y, expected.y, 0.01f);
    }
    std::string error;
    EXPECT_FALSE(resolveScriptPoint(ScriptPoint::pixelOffset(Point(1, 1)), error).has_value());
    EXPECT_EQ(error, "a step (~) needs a point the finger was at before");
}

TEST_F(ScriptPointsTest, WithoutARunningSceneANameCannotBePlaced) {
    std::string error;
    EXPECT_FALSE(resolveScriptPoint(ScriptPoint::named("box"), error).has_value());
    EXPECT_EQ(error, "no running scene to find 'box' in");
    // Pixels and design units need no scene.
    EXPECT_TRUE(resolveScriptPoint(ScriptPoint::design(Point(1, 2)), error).has_value());
}

}  // namespace
}  // namespace engine::testing
