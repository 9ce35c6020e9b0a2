// The visual nodes on the SDL backend: clipping containers, nine-slice
// sprites and text labels.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"

namespace engine::testing {
namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

Node* stencil(float x, float y, float w, float h) {
    Node* node = Node::create();
    node->setPosition(x, y);
    node->setContentSize(Size(w, h));
    return node;
}

using ClippingTest = RenderTest;

TEST_F(ClippingTest, ChildrenShowOnlyInsideTheStencil) {
    Scene* scene = runScene();
    ClippingNode* clip = ClippingNode::create(stencil(50, 40, 60, 30));
    clip->addChild(LayerColor::create(kRed));
    scene->addChild(clip);
    Image* image = render();
    keep(image, "clip");
    expectProbes(image, {{51, 41, kRed},
                         {108, 68, kRed},
                         {48, 50, kBlack},
                         {112, 50, kBlack},
                         {80, 38, kBlack},
                         {80, 72, kBlack}});

    // Without a stencil nothing is clipped; a later sibling is not clipped.
    clip->setStencil(nullptr);
    expectProbes(render(), {{5, 5, kRed}, {190, 140, kRed}});
}

TEST_F(ClippingTest, TheStencilFollowsTheClippingNodesTransform) {
    Scene* scene = runScene();
    Node* holder = Node::create();
    holder->setPosition(100, 20);
    holder->setScale(2);
    scene->addChild(holder);
    ClippingNode* clip = ClippingNode::create(stencil(0, 0, 20, 10));
    clip->addChild(LayerColor::create(kBlue));
    holder->addChild(clip);
    // The box in the world: (100, 20) to (140, 40).
    expectProbes(render(), {{101, 21, kBlue},
                            {138, 38, kBlue},
                            {142, 30, kBlack},
                            {120, 42, kBlack},
                            {98, 30, kBlack}});
}

TEST_F(ClippingTest, NestedClipsShowTheIntersectionAndUnwind) {
    Scene* scene = runScene();
    ClippingNode* outer = ClippingNode::create(stencil(20, 20, 100, 100));
    ClippingNode* inner = ClippingNode::create(stencil(70, 70, 100, 100));
    inner->addChild(LayerColor::create(kGreen));
    outer->addChild(inner);
    // Drawn after the inner clip inside the outer one: only the outer applies.
    LayerColor* after = LayerColor::create(kRed, 10, 10);
    after->setPosition(25, 25);
    outer->addChild(after);
    scene->addChild(outer);
    // And after both: nothing clips.
    LayerColor* outside = LayerColor::create(kBlue, 10, 10);
    outside->setPosition(180, 130);
    scene->addChild(outside);

    Image* image = render();
    keep(image, "clip_nested");
    expectProbes(image, {{71, 71, kGreen},
                         {118, 118, kGreen},
                         {60, 100, kBlack},
                         {122, 100, kBlack},
                         {100, 122, kBlack},
                         {27, 27, kRed},
                         {185, 135, kBlue}});

    // Boxes that do not meet show nothing.
    inner->setStencil(stencil(150, 130, 10, 10));
    expectProbes(render(), {{100, 100, kBlack}, {27, 27, kRed}});
}

// An unclipped node (a piece dragged out of its list) shows whole over
// every clip around it, its children too; its siblings stay clipped, a clip
// of its own inside it still cuts, and what is drawn after it is clipped
// again. A finger reaches it where it shows.
TEST_F(ClippingTest, AnUnclippedNodeShowsWholeAndItsSiblingsStayClipped) {
    Scene* scene = runScene();
    ClippingNode* outer = ClippingNode::create(stencil(20, 20, 100, 100));
    ClippingNode* inner = ClippingNode::create(stencil(40, 40, 40, 40));
    outer->addChild(inner);
    LayerColor* lifted = LayerColor::create(kGreen, 150, 10);
    lifted->setPosition(30, 50);
    inner->addChild(lifted);
    LayerColor* sibling = LayerColor::create(kRed, 150, 10);
    sibling->setPosition(30, 70);
    inner->addChild(sibling);
    // Its own clip: the lifted node's child shows only inside it.
    ClippingNode* own = ClippingNode::create(stencil(0, 0, 20, 10));
    LayerColor* cut = LayerColor::create(kBlue, 100, 30);
    cut->setPosition(0, -20);
    own->addChild(cut);
    own->setPosition(120, 0);
    lifted->addChild(own);
    LayerColor* later = LayerColor::create(kRed, 10, 10);
    later->setPosition(150, 100);
    inner->addChild(later);
    scene->addChild(outer);

    lifted->setUnclipped(true);
    Image* image = render();
    keep(image, "clip_unclipped");
    expectProbes(image, {{32, 52, kGreen},
                         {100, 55, kGreen},
                         {148, 52, kGreen},
                         {155, 55, kBlue},
                         {175, 55, kGreen},
                         {155, 45, kBlack},
                         {45, 75, kRed},
                         {100, 75, kBlack},
                         {155, 105, kBlack}});
    EXPECT_FALSE(lifted->getClipRectFromAncestors());
    EXPECT_TRUE(sibling->getClipRectFromAncestors());
    EXPECT_EQ(own->getChildren().front()->getClipRectFromAncestors(), Rect(120 + 30, 50, 20, 10));

    // Clipped again: cut like its sibling.
    lifted->setUnclipped(false);
    expectProbes(render(), {{45, 55, kGreen}, {100, 55, kBlack}, {155, 55, kBlack}});
}

class Scale9Test : public RenderTest {
  protected:
    // 30 x 30 with 10-pixel borders: red, green, blue and yellow corners
    // (top-left, top-right, bottom-left, bottom-right), grey edges, a white
    // centre.
    std::string ninePatch() {
        return writePicture("nine.png", 30, 30, [](int x, int y) {
            int col = x < 10 ? 0 : x < 20 ? 1 : 2;
            int row = y < 10 ? 0 : y < 20 ? 1 : 2;
            if (col == 1 && row == 1)
                return kWhite;
            if (col == 1 || row == 1)
                return kGrey;
            if (row == 0)
                return col == 0 ? kRed : kGreen;
            return col == 0 ? kBlue : kYellow;
        });
    }
};

TEST_F(Scale9Test, CornersKeepTheirSizeWhileEdgesAndCentreStretch) {
    Scene* scene = runScene();
    Scale9Sprite* box = Scale9Sprite::create(ninePatch(), Rect(10, 10, 10, 10));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getOriginalSize(), Size(30, 30));
    box->setPreferredSize(Size(120, 60));
    box->setAnchorPoint(Point(0, 0));
    box->setPosition(40, 50);  // (40, 50) to (160, 110)
    scene->addChild(box);
    Image* image = render();
    keep(image, "nine_slice");
    expectProbes(image, {// corners, 10 x 10 each, at the box's corners
                         {41, 108, kRed},
                         {48, 101, kRed},
                         {158, 108, kGreen},
                         {151, 101, kGreen},
                         {41, 51, kBlue},
                         {158, 51, kYellow},
                         // just past a corner is already edge, not corner
                         {52, 105, kGrey},
                         {45, 97, kGrey},
                         {148, 55, kGrey},
                         {100, 108, kGrey},
                         {100, 80, kWhite},
                         {61, 61, kWhite},
                         {38, 80, kBlack},
                         {100, 112, kBlack}});
}

TEST_F(Scale9Test, ASourceRectangleAndTooSmallASize) {
    // The nine-slice of the top-left 20 x 20 of a bigger picture; insets
    // default to the middle third.
    Scene* scene = runScene();
    Scale9Sprite* box = Scale9Sprite::create(ninePatch(), Rect(0, 0, 20, 20), Rect());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getCapInsets().size.width, 20.0f / 3.0f);
    // Smaller than its corners: they shrink instead of overlapping.
    box->setPreferredSize(Size(6, 6));
    box->setPosition(100, 75);
    scene->addChild(box);
    Image* image = render();
    EXPECT_TRUE(near(at(image, 98, 76), kRed));
    EXPECT_TRUE(near(at(image, 104, 75), kBlack));
}

TEST_F(Scale9Test, PiecesMeetWithoutSeamsAtAFractionalScale) {
    // A show-all view of 1.40625 pixels per unit puts the pieces' shared
    // edges between pixels; a seam would show the black behind them.
    useView(Size(450, 338), Size(320, 240));
    Scene* scene = runScene();
    std::string white = writeSolid("white.png", 30, 30, kWhite);
    Scale9Sprite* box = Scale9Sprite::create(white, Rect(10, 10, 10, 10));
    ASSERT_NE(box, nullptr);
    box->setPreferredSize(Size(123.3f, 77.7f));
    box->setAnchorPoint(Point(0, 0));
    box->setPosition(33.3f, 41.1f);
    scene->addChild(box);
    Image* image = render();
    keep(image, "nine_slice_fractional");
    // Every pixel well inside the box's outline is white.
    const int left = static_cast<int>(33.3f * 1.40625f) + 2;
    const int right = static_cast<int>((33.3f + 123.3f) * 1.40625f) - 2;
    const int bottom = static_cast<int>(41.1f * 1.40625f) + 2;
    const int top = static_cast<int>((41.1f + 77.7f) * 1.40625f) - 2;
    int seams = 0;
    for (int y = bottom; y <= top; ++y) {
        for (int x = left; x <= right; ++x) {
            if (!near(at(image, x, y), kWhite))
                ++seams;
        }
    }
    EXPECT_EQ(seams, 0);
}

class LabelTest : public RenderTest {
  protected:
    // The columns and rows of a render that hold ink (any non-black pixel).
    struct Ink {
        int minX = 1 << 20, maxX = -1, minY = 1 << 20, maxY = -1;  // y up
        bool any() const { return maxX >= 0; }
    };
    static Ink inkOf(const Image* image) {
        Ink ink;
        for (int y = 0; y < image->getHeight(); ++y) {
            for (int x = 0; x < image->getWidth(); ++x) {
                Color4B c = image->getPixel(x, y);
                if (c.r + c.g + c.b < 150)
                    continue;
                int up = image->getHeight() - 1 - y;
                ink.minX = std::min(ink.minX, x);
                ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, up);
                ink.maxY = std::max(ink.maxY, up);
            }
        }
        return ink;
    }
    // A label in a 160 x 100 box centred in the view: (20, 25) to (180, 125).
    Image* renderLabel(const std::string& text, TextHAlignment h, TextVAlignment v,
                       const Size& box = Size(160, 100)) {
        Scene* scene = Scene::create();
        Label* label = Label::create(text, kFont, 20, box, h, v);
        label->setPosition(100, 75);
        scene->addChild(label);
        Director::getInstance()->runWithScene(scene);
        frame(0.0f);
        return render();
    }
};

struct AlignCase {
    const char* name;
    TextHAlignment h;
    TextVAlignment v;
    int minX, maxX;  // where the ink must lie, a few pixels of bearing aside
    int minY, maxY;
};

TEST_F(LabelTest, AlignmentPlacesTheInkInsideTheBox) {
    const std::vector<AlignCase> cases = {
        {"left top", TextHAlignment::Left, TextVAlignment::Top, 20, 80, 95, 125},
        {"right top", TextHAlignment::Right, TextVAlignment::Top, 120, 180, 95, 125},
        {"centre centre", TextHAlignment::Center, TextVAlignment::Center, 70, 130, 60, 90},
        {"left bottom", TextHAlignment::Left, TextVAlignment::Bottom, 20, 80, 25, 55},
    };
    for (const AlignCase& c : cases) {
        SCOPED_TRACE(c.name);
        Image* image = renderLabel("Fire!", c.h, c.v);
        keep(image, std::string("label_") + c.name);
        Ink ink = inkOf(image);
        ASSERT_TRUE(ink.any());
        EXPECT_GE(ink.minX, c.minX);
        EXPECT_LE(ink.maxX, c.maxX);
        EXPECT_GE(ink.minY, c.minY);
        EXPECT_LE(ink.maxY, c.maxY);
    }
    // Centred text is as far from the left edge as from the right one.
    Ink centre = inkOf(renderLabel("Fire!", TextHAlignment::Center, TextVAlignment::Top));
    EXPECT_NEAR(centre.minX - 20, 180 - 1 - centre.maxX, 3);
}

TEST_F(LabelTest, LongTextWrapsAtWordsInsideTheWidth) {
    Label* label = Label::create("the red truck goes to the fire", kFont, 20, Size(90, 0));
    ASSERT_NE(label, nullptr);
    const std::vector<std::string>& lines = label->getLines();
    ASSERT_GE(lines.size(), 3u);
    std::string joined;
    for (const std::string& line : lines) {
        EXPECT_EQ(line.front() == ' ' || line.back() == ' ', false) << line;
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, "the red truck goes to the fire");
    EXPECT_EQ(label->getContentSize().width, 90.0f);
    EXPECT_GT(label->getContentSize().height, 20.0f * static_cast<float>(lines.size()) * 0.9f);

    // A word wider than the box is cut; line breaks in the text are kept.
    Label* cut = Label::create("fireengine\nok", kFont, 20, Size(40, 0));
    ASSERT_GE(cut->getLines().size(), 3u);
    EXPECT_EQ(cut->getLines().back(), "ok");

    Scene* scene = runScene();
    label->setPosition(100, 75);
    scene->addChild(label);
    Image* image = render();
    keep(image, "label_wrapped");
    Ink ink = inkOf(image);
    EXPECT_GE(ink.minX, 55);
    EXPECT_LE(ink.maxX, 145);
}

TEST_F(LabelTest, SizeColourAndChangesOfText) {
    Scene* scene = runScene();
    Label* label = Label::create("Hi", kFont, 30);
    ASSERT_NE(label, nullptr);
    Size small = label->getContentSize();
    EXPECT_GT(small.width, 10.0f);
    EXPECT_EQ(label->getAnchorPoint(), Point(0.5f, 0.5f));
    label->setString("Hi there");
    EXPECT_GT(label->getContentSize().width, small.width * 2.0f);
    label->setColor(Color3B{255, 0, 0});
    label->setPosition(100, 75);
    scene->addChild(label);
    Image* image = render();
    Ink ink = inkOf(image);
    ASSERT_TRUE(ink.any());
    bool someRed = false;
    for (int x = ink.minX; x <= ink.maxX; ++x) {
        Color4B c = at(image, x, (ink.minY + ink.maxY) / 2);
        EXPECT_EQ(c.g, 0);
        someRed = someRed || c.r > 200;
    }
    EXPECT_TRUE(someRed);
}

// Counts the pictures the renderer makes, to prove text is not rasterised
// again on every frame.
class CountingRenderer : public sdl::SdlRenderer {
  public:
    using SdlRenderer::SdlRenderer;
    Texture* createTexture(const Image& image) override {
        ++created;
        return SdlRenderer::createTexture(image);
    }
    int created = 0;
};

TEST_F(LabelTest, TextBecomesAPictureOncePerChange) {
    CountingRenderer counting(sdlRenderer);
    Director::getInstance()->setRenderer(&counting);
    Scene* scene = runScene();
    Label* label = Label::create("one", kFont, 20);
    label->setPosition(100, 75);
    scene->addChild(label);
    for (int i = 0; i < 3; ++i)
        Director::getInstance()->drawScene();
    EXPECT_EQ(counting.created, 1);
    label->setString("two");
    label->setString("two");
    for (int i = 0; i < 3; ++i)
        Director::getInstance()->drawScene();
    EXPECT_EQ(counting.created, 2);
    label->removeFromParent();
    frame(0.0f);
    Director::getInstance()->setRenderer(&backend->getRenderer());
}

TEST_F(LabelTest, AMissingFontIsLoggedOnceAndShowsNothing) {
    LogCapture logs;
    Scene* scene = runScene();
    Label* a = Label::create("lost", "fonts/none.ttf", 20, Size(50, 20));
    Label* b = Label::create("lost", "fonts/none.ttf", 20);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->getContentSize(), Size(50, 20));
    a->setString("still lost");
    scene->addChild(a);
    scene->addChild(b);
    EXPECT_FALSE(inkOf(render()).any());
    EXPECT_EQ(logs.count("fonts/none.ttf"), 1);

    // A file that is there but is no font.
    writeFile(dir / "fonts/bad.ttf", "nothing");
    Label* c = Label::create("x", "fonts/bad.ttf", 20);
    c->setString("y");
    // Nor in another size: the dialog asks for two.
    Label* d = Label::create("z", "fonts/bad.ttf", 30);
    scene->addChild(c);
    scene->addChild(d);
    render();
    EXPECT_EQ(logs.count("cannot load font"), 1);
}

}  // namespace
}  // namespace engine::testing
