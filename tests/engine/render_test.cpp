// Sprites, colour layers and the view on the SDL backend: where pixels land
// for each transform, how opacity and colour mix, drawing order, letterboxing,
// and the texture cache's sharing and release.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

// The fixture for the drawing tests. It adds one asymmetric picture to what RenderTest offers;
// tests that need a flat colour write their own with writeSolid.
class SpriteRenderTest : public RenderTest {
  protected:
    // 20 x 20: red top-left, green top-right, blue bottom-left, white
    // bottom-right, so every flip and quarter turn looks different.
    std::string quadrants() {
        // The callback's y runs down from the top row of the picture, while the probes in the
        // tests count y upwards. So y < 10 is the upper half, which an unturned sprite at (100,
        // 75) shows above y = 75.
        return writePicture("quadrants.png", 20, 20, [](int x, int y) {
            if (y < 10)
                return x < 10 ? kRed : kGreen;
            return x < 10 ? kBlue : kWhite;
        });
    }
};

// One row of the transform table. The setup runs on a sprite that already stands at (100, 75) but
// is not in a scene yet, so a case that sets a position replaces that one.
struct TransformCase {
    const char* name;
    std::function<void(Sprite*)> setup;
    // Probe points are in design coordinates with y upwards. The 20 x 20 picture centred on (100,
    // 75) covers x 90 to 110 and y 65 to 85, so (95, 80) lies in its top-left quadrant.
    std::vector<Probe> probes;
};

// Each case draws the same picture in a scene of its own and checks points inside the quadrants,
// with black points outside where the extent matters. For "doubled" the sprite covers x 80 to 120
// and y 55 to 95, so (119, 84) is still green while (75, 75) is background.
TEST_F(SpriteRenderTest, TransformsPutEveryQuadrantWhereItBelongs) {
    // The sprite sits at (100, 75) with its anchor at the centre unless a
    // case says otherwise.
    const std::vector<TransformCase> cases = {
        {"plain",
         [](Sprite*) {},
         {{95, 80, kRed},
          {105, 80, kGreen},
          {95, 70, kBlue},
          {105, 70, kWhite},
          {85, 75, kBlack},
          {100, 90, kBlack}}},
        {"moved",
         [](Sprite* s) { s->setPosition(30, 30); },
         {{25, 35, kRed}, {35, 25, kWhite}, {95, 80, kBlack}}},
        {"anchor at the origin",
         [](Sprite* s) { s->setAnchorPoint(Point(0, 0)); },
         {{105, 90, kRed}, {115, 80, kWhite}, {95, 80, kBlack}}},
        {"quarter turn clockwise",
         [](Sprite* s) { s->setRotation(90); },
         {{105, 80, kRed}, {105, 70, kGreen}, {95, 70, kWhite}, {95, 80, kBlue}}},
        {"half turn",
         [](Sprite* s) { s->setRotation(180); },
         {{105, 70, kRed}, {95, 70, kGreen}, {105, 80, kBlue}, {95, 80, kWhite}}},
        {"quarter turn anticlockwise",
         [](Sprite* s) { s->setRotation(-90); },
         {{95, 70, kRed}, {95, 80, kGreen}, {105, 80, kWhite}, {105, 70, kBlue}}},
        {"doubled",
         [](Sprite* s) { s->setScale(2); },
         {{85, 85, kRed}, {115, 65, kWhite}, {75, 75, kBlack}, {119, 84, kGreen}}},
        {"stretched wide",
         [](Sprite* s) { s->setScale(3, 1); },
         {{75, 80, kRed}, {125, 70, kWhite}, {100, 88, kBlack}}},
        {"mirrored",
         [](Sprite* s) { s->setScaleX(-1); },
         {{105, 80, kRed}, {95, 80, kGreen}, {105, 70, kBlue}}},
        {"upside down",
         [](Sprite* s) { s->setScaleY(-1); },
         {{95, 70, kRed}, {95, 80, kBlue}, {105, 70, kGreen}}},
        {"mirrored and turned",
         [](Sprite* s) {
             // The two together fix the order: the flip comes before the turn, whichever setter is
             // called first. Red goes from top-left to top-right by the flip, then to bottom-right
             // by the clockwise turn, which is (105, 70). Turning first would leave it at the
             // top-left.
             s->setScaleX(-1);
             s->setRotation(90);
         },
         {{105, 70, kRed}, {105, 80, kGreen}, {95, 70, kBlue}}},
        {"hidden", [](Sprite* s) { s->setVisible(false); }, {{95, 80, kBlack}}},
    };
    std::string file = quadrants();
    for (const TransformCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(file);
        // An ASSERT rather than an EXPECT, because the following lines use the sprite and a null
        // one would crash the whole run instead of failing this test.
        ASSERT_NE(sprite, nullptr);
        sprite->setPosition(100, 75);
        c.setup(sprite);
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        frame(0.0f);  // the scene change takes effect
        Image* image = render();
        keep(image, std::string("sprite_") + c.name);
        expectProbes(image, c.probes);
    }
}

// One row of the mixing table: a white picture is drawn over black with these two opacities and
// this tint, and its centre must come out as expected. Expected alpha stays 255 because the target
// itself is opaque.
struct MixCase {
    const char* name;
    uint8_t parentOpacity;
    uint8_t opacity;
    Color3B tint;
    Color4B expected;
};

// Opacities multiply down the tree and the tint multiplies each colour channel. Faded by both
// gives 255 * 128/255 * 128/255, about 64. A blue tint at opacity 128 leaves red and green at 0
// and blue at 128.
TEST_F(SpriteRenderTest, OpacityAndColourMixOverWhatIsBehind) {
    const std::vector<MixCase> cases = {
        {"opaque", 255, 255, Color3B::white(), kWhite},
        {"half faded", 255, 128, Color3B::white(), {128, 128, 128, 255}},
        {"faded by the parent", 128, 255, Color3B::white(), {128, 128, 128, 255}},
        {"faded by both", 128, 128, Color3B::white(), {64, 64, 64, 255}},
        {"tinted", 255, 255, {255, 0, 0}, kRed},
        {"tinted and faded", 255, 128, {0, 0, 255}, {0, 0, 128, 255}},
        {"invisible", 255, 0, Color3B::white(), kBlack},
    };
    std::string file = writeSolid("white.png", 10, 10, kWhite);
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = Scene::create();
        Node* parent = Node::create();
        // The parent is a plain node that draws nothing, so its opacity can show up only through
        // the child.
        parent->setOpacity(c.parentOpacity);
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(50, 50);
        sprite->setOpacity(c.opacity);
        sprite->setColor(c.tint);
        parent->addChild(sprite);
        scene->addChild(parent);
        Director::getInstance()->runWithScene(scene);
        frame(0.0f);
        // The products are rounded to whole channel values, so the match is given a little room
        // instead of being exact.
        EXPECT_TRUE(near(at(render(), 50, 50), c.expected, 3));
    }
}

TEST_F(SpriteRenderTest, LaterAndHigherChildrenDrawOnTop) {
    std::string red = writeSolid("red.png", 20, 20, kRed);
    std::string blue = writeSolid("blue.png", 20, 20, kBlue);
    Scene* scene = runScene();
    // Same z: the later arrival wins; higher z wins whatever the order;
    // negative z goes under the parent's own drawing.
    Sprite* a = Sprite::create(red);
    // Here a covers 30 to 50 on both axes and b covers 35 to 55, so the probe at (42, 42) lies in
    // both and shows which was drawn last.
    a->setPosition(40, 40);
    scene->addChild(a);
    Sprite* b = Sprite::create(blue);
    b->setPosition(45, 45);
    scene->addChild(b);

    Sprite* c = Sprite::create(red);
    c->setPosition(120, 40);
    // This pair is added in the opposite order to its z values: c comes first with z 2, d second
    // with z 1. At (122, 42), where they overlap, red must win although blue arrived later.
    scene->addChild(c, 2);
    Sprite* d = Sprite::create(blue);
    d->setPosition(125, 45);
    scene->addChild(d, 1);

    Sprite* parent = Sprite::create(red);
    parent->setPosition(100, 110);
    Sprite* under = Sprite::create(blue);
    // The position counts from the parent's bottom-left corner at (90, 100), so the child covers x
    // 95 to 115 and y 105 to 125.
    under->setPosition(15, 15);  // overlaps the parent's top-right quarter
    parent->addChild(under, -1);
    scene->addChild(parent);

    Image* image = render();
    keep(image, "z_order");
    EXPECT_TRUE(near(at(image, 42, 42), kBlue));
    EXPECT_TRUE(near(at(image, 122, 42), kRed));
    // Two probes are needed for the negative z. (105, 115) lies in both sprites and must show the
    // parent's red; (112, 122) lies outside the parent and proves that the blue child was drawn at
    // all.
    EXPECT_TRUE(near(at(image, 105, 115), kRed));
    EXPECT_TRUE(near(at(image, 112, 122), kBlue));

    // Reordering takes effect on the next frame.
    a->setLocalZOrder(5);
    // With z 5, a now lies above b, so the same point turns from blue to red without either sprite
    // being added again.
    EXPECT_TRUE(near(at(render(), 42, 42), kRed));
}

TEST_F(SpriteRenderTest, SkewFromAStretchedParentKeepsTheTrueShape) {
    // A turned square inside a parent stretched along x is a rhombus, which
    // the copy calls cannot draw: it must not come out as a rectangle.
    std::string file = writeSolid("white.png", 20, 20, kWhite);
    // The sprite stays at its parent's origin, so both share the centre (100, 75). The turn
    // happens first and the parent's stretch acts on the turned shape, which no single rotation
    // and scale of the sprite could reproduce.
    Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(100, 75);
    parent->setScale(2, 1);
    Sprite* sprite = Sprite::create(file);
    sprite->setRotation(45);
    parent->addChild(sprite);
    scene->addChild(parent);
    Image* image = render();
    keep(image, "skew");
    EXPECT_TRUE(near(at(image, 100, 75), kWhite));
    // The turned square has a half diagonal of about 14.1; stretched, the rhombus reaches 28.3
    // sideways and 14.1 up. A point is inside while dx/28.3 + dy/14.1 is below 1: (122, 75) gives
    // 0.78, (120, 85) gives 1.41. The second black probe checks the opposite corner.
    EXPECT_TRUE(near(at(image, 122, 75), kWhite));
    EXPECT_TRUE(near(at(image, 100, 86), kWhite));
    EXPECT_TRUE(near(at(image, 120, 85), kBlack));  // a rectangle would cover it
    EXPECT_TRUE(near(at(image, 80, 65), kBlack));
}

TEST_F(SpriteRenderTest, ATurnedOrMirroredPictureFarLargerThanTheTargetStillDraws) {
    // 4 pixels blown up to 100000: turned or mirrored on a scratch surface of
    // its own size it would ask for 40 GB.
    std::string file = writeSolid("red.png", 4, 4, kRed);
    struct Case {
        const char* label;
        float rotation, scaleX, scaleY;
    };
    const Case cases[] = {
        {"turned", 30, 25000, 25000},
        {"mirrored", 0, -25000, 25000},
        {"upside down", 0, 25000, -25000},
        {"turned and mirrored", 45, -25000, 25000},
    };
    // Turning and mirroring are tried apart and together, since each of them could call for a
    // scratch surface on its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Scene* scene = runScene();
        Sprite* sprite = Sprite::create(file);
        sprite->setPosition(100, 75);
        sprite->setRotation(c.rotation);
        sprite->setScaleX(c.scaleX);
        sprite->setScaleY(c.scaleY);
        scene->addChild(sprite);
        // The square reaches 50000 pixels from its centre even before turning, so the whole 200 x
        // 150 target lies inside it. The probes take the middle and two opposite corners.
        expectProbes(render(), {{100, 75, kRed}, {2, 2, kRed}, {197, 147, kRed}});
    }
    // Past any pixel coordinate an int holds: nothing to see, nothing undefined.
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create(file);
    sprite->setRotation(30);
    sprite->setScale(1e30f);
    scene->addChild(sprite);
    // The result is not looked at: reaching the end of the call is the check. The sprite's side
    // would be 4e30 pixels, finite as a float but far beyond the int limit of 2147483647.
    render();
}

TEST_F(SpriteRenderTest, PartOfAPictureAndAnEmptySprite) {
    std::string file = quadrants();
    Scene* scene = runScene();
    Texture* texture = TextureCache::getInstance().getTextureForFile(file);
    // The rectangle is measured from the picture's top-left corner, so x 10, y 0 picks the green
    // quadrant, which is at the top.
    Sprite* part = Sprite::createWithTexture(texture, Rect(10, 0, 10, 10));  // green
    part->setPosition(50, 50);
    part->setScale(2);
    scene->addChild(part);
    // The content size is that of the cut-out before scaling, so it stays 10 x 10 although the
    // sprite is drawn at 20 x 20.
    EXPECT_EQ(part->getContentSize(), Size(10, 10));
    // A sprite without a texture may still have a size and a place in the scene; it must then draw
    // nothing. The probe at (150, 50) is its centre.
    Sprite* empty = Sprite::create();
    empty->setContentSize(Size(30, 30));
    empty->setPosition(150, 50);
    scene->addChild(empty);

    Image* image = render();
    // Doubled, the part covers 40 to 60 on both axes. Probing near two opposite corners catches a
    // neighbouring quadrant showing through as well as a wrong size.
    EXPECT_TRUE(near(at(image, 42, 42), kGreen));
    EXPECT_TRUE(near(at(image, 58, 58), kGreen));
    EXPECT_TRUE(near(at(image, 150, 50), kBlack));

    // Swapping the picture shows all of the new one at its size.
    part->setTexture(
        TextureCache::getInstance().getTextureForFile(writeSolid("b.png", 4, 4, kBlue)));
    // The old cut-out must not carry over to the new picture. The scale of 2 does stay, so the 4 x
    // 4 picture covers 46 to 54: (50, 50) is blue and (42, 42), green before, is background again.
    EXPECT_EQ(part->getContentSize(), Size(4, 4));
    image = render();
    EXPECT_TRUE(near(at(image, 50, 50), kBlue));
    EXPECT_TRUE(near(at(image, 42, 42), kBlack));
}

TEST_F(SpriteRenderTest, ColourLayersFillTheirRectangle) {
    Scene* scene = runScene();
    // Created without a size, the layer serves as the background for the whole area.
    scene->addChild(LayerColor::create(Color4B{0, 0, 255, 255}));
    LayerColor* box = LayerColor::create(Color4B{255, 0, 0, 128}, 40, 30);
    // A layer is placed by its bottom-left corner, unlike a sprite with its centred anchor. The
    // box covers x 20 to 60 and y 10 to 40, and the probes sit just inside and just outside those
    // edges.
    box->setPosition(20, 10);
    scene->addChild(box);
    Image* image = render();
    EXPECT_TRUE(near(at(image, 5, 5), kBlue));
    // Red at alpha 128 over opaque blue: red is 255 * 128/255 = 128, and blue keeps 255 * 127/255
    // = 127.
    EXPECT_TRUE(near(at(image, 21, 11), {128, 0, 127, 255}, 3));
    EXPECT_TRUE(near(at(image, 58, 38), {128, 0, 127, 255}, 3));
    EXPECT_TRUE(near(at(image, 61, 20), kBlue));
    EXPECT_TRUE(near(at(image, 30, 41), kBlue));

    // The opacity takes the place of the alpha given at creation, so at 0 the box vanishes and the
    // blue behind it is back at full strength.
    box->setOpacity(0);
    EXPECT_TRUE(near(at(render(), 30, 20), kBlue));
}

// One row of the view table: a window size, the design area to be fitted into it, and what the
// window's pixels must show, bars included.
struct ViewCase {
    const char* name;
    Size frame;
    Size design;
    // Window pixels (top-left origin) and what they show.
    std::vector<Probe> pixels;
};

// The design area is scaled by the largest factor that still fits and is then centred. In a 200 x
// 100 window a 100 x 100 design stays at factor 1 with bars of 50 left and right, so the blue
// square starts at window x 50 and fills rows 90 to 99.
TEST_F(SpriteRenderTest, TheDesignAreaIsShownWholeAndCentred) {
    // A red design area with a blue 10 x 10 square at the design origin.
    const std::vector<ViewCase> cases = {
        {"same size", {200, 150}, {200, 150}, {{0, 149, kBlue}, {12, 137, kRed}}},
        {"doubled", {200, 200}, {100, 100}, {{1, 198, kBlue}, {19, 181, kBlue}, {21, 178, kRed}}},
        {"wider window: bars left and right",
         {200, 100},
         {100, 100},
         {{25, 50, kBlack}, {175, 50, kBlack}, {51, 98, kBlue}, {100, 50, kRed}}},
        {"taller window: bars above and below",
         {100, 200},
         {100, 100},
         {{50, 25, kBlack}, {50, 175, kBlack}, {1, 148, kBlue}, {50, 100, kRed}}},
    };
    std::string blue = writeSolid("blue.png", 10, 10, kBlue);
    for (const ViewCase& c : cases) {
        SCOPED_TRACE(c.name);
        useView(c.frame, c.design);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(kRed));
        Sprite* square = Sprite::create(blue);
        // With the anchor at its corner and the default position, the square covers design 0 to 10
        // on both axes, which puts it at the bottom left of the shown area.
        square->setAnchorPoint(Point(0, 0));
        scene->addChild(square);
        Director::getInstance()->runWithScene(scene);
        frame(0.0f);
        Image* image = render();
        keep(image, std::string("view_") + c.name);
        for (const Probe& p : c.pixels) {
            SCOPED_TRACE(::testing::Message() << "pixel " << p.x << ", " << p.y);
            // Read straight from the image, because these probes are already window pixels with y
            // downwards and some of them lie in the bars, outside the design area.
            EXPECT_TRUE(near(image->getPixel(p.x, p.y), p.color));
        }
        // Each case needs a view of its own size. The old director goes first, then the pool lets
        // go of the objects created for this case, and the last call makes sure a director exists
        // again for the next case or for the teardown.
        Director::destroyInstance();
        AutoreleasePool::getInstance().clear();
        Director::getInstance();
    }
}

class TextureCacheTest : public RenderTest {
  protected:
    // The cache is one instance shared by all tests, so a budget changed by one would otherwise
    // decide what the next one finds cached. The teardown restores it even after a failed
    // assertion.
    void TearDown() override {
        TextureCache::getInstance().setMemoryBudget(TextureCache::kDefaultMemoryBudget);
        RenderTest::TearDown();
    }
};

TEST_F(TextureCacheTest, OnePictureIsLoadedOnceAndShared) {
    std::string file = writeSolid("a.png", 8, 8, kRed);
    TextureCache& cache = TextureCache::getInstance();
    Sprite* a = Sprite::create(file);
    Sprite* b = Sprite::create(file);
    ASSERT_NE(a, nullptr);
    // Comparing the pointers proves the sharing: two separately loaded textures with equal pixels
    // would fail here.
    EXPECT_EQ(a->getTexture(), b->getTexture());
    EXPECT_EQ(cache.getTextureIfLoaded(file), a->getTexture());
    EXPECT_EQ(a->getTexture()->getPixelSize(), Size(8, 8));
}

TEST_F(TextureCacheTest, PreloadedPicturesStayUntilUnused) {
    std::string kept = writeSolid("kept.png", 4, 4, kRed);
    std::string dropped = writeSolid("dropped.png", 4, 4, kBlue);
    TextureCache& cache = TextureCache::getInstance();
    // The returned texture is not kept by the test. The autorelease pool holds it until the next
    // frame; after that the cache's own reference is all that keeps it loaded.
    cache.getTextureForFile(kept);
    cache.getTextureForFile(dropped);
    frame(0.0f);  // the frame's autorelease pool lets go
    ASSERT_NE(cache.getTextureIfLoaded(kept), nullptr);
    ASSERT_NE(cache.getTextureIfLoaded(dropped), nullptr);

    // The RefPtr keeps the sprite alive beyond the pool, and the sprite in turn keeps its texture
    // in use. Only dropped is then unused, hence the count of 1.
    RefPtr<Sprite> user = Sprite::create(kept);
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_NE(cache.getTextureIfLoaded(kept), nullptr);
    EXPECT_EQ(cache.getTextureIfLoaded(dropped), nullptr);

    // Once the last user lets go it can be removed too.
    user.reset();
    // Sprite::create also left the sprite in the autorelease pool, so the reset alone does not
    // destroy it. The frame empties the pool, and with the sprite goes the last outside hold on
    // the texture.
    frame(0.0f);
    EXPECT_EQ(cache.removeUnusedTextures(), 1u);
    EXPECT_EQ(cache.getTextureCount(), 0u);
}

// The old scene's own picture is unused after the change, so the budget decides about it. The
// shared and the new picture are in use and must stay even with a budget of 0.
TEST_F(TextureCacheTest, ASceneChangeKeepsTheOldScenesPicturesWhileTheyFitTheBudget) {
    struct Case {
        const char* name;
        size_t budget;
        bool oldKept;
    };
    for (const Case& c : {Case{"within the budget", TextureCache::kDefaultMemoryBudget, true},
                          Case{"no budget", 0, false}}) {
        SCOPED_TRACE(c.name);
        std::string oldOnly = writeSolid("old.png", 4, 4, kRed);
        std::string shared = writeSolid("shared.png", 4, 4, kGreen);
        std::string newOnly = writeSolid("new.png", 4, 4, kBlue);
        TextureCache& cache = TextureCache::getInstance();
        cache.setMemoryBudget(c.budget);
        Scene* first = runScene();
        first->addChild(Sprite::create(oldOnly));
        first->addChild(Sprite::create(shared));
        frame(0.0f);
        // Kept as a bare pointer so that it does not count as a use. It is compared later only in
        // the case where the texture stays cached; in the other case it no longer points to a live
        // one.
        Texture* old = cache.getTextureIfLoaded(oldOnly);

        Scene* second = Scene::create();
        // The second scene's sprites are made while the first scene still runs, so the shared
        // picture has a user throughout the change.
        second->addChild(Sprite::create(shared));
        second->addChild(Sprite::create(newOnly));
        Director::getInstance()->replaceScene(second);
        frame(0.0f);
        EXPECT_EQ(cache.getTextureIfLoaded(oldOnly) != nullptr, c.oldKept);
        EXPECT_NE(cache.getTextureIfLoaded(shared), nullptr);
        EXPECT_NE(cache.getTextureIfLoaded(newOnly), nullptr);
        if (c.oldKept) {
            // Back in a scene that shows it: the same texture, not decoded again.
            EXPECT_EQ(Sprite::create(oldOnly)->getTexture(), old);
        }
        cache.removeUnusedTextures();
        frame(0.0f);
    }
}

// Age is counted in scenes here and the budget is left alone. With the default setting a picture
// survives one change after its last use or request, and the second change removes it unless
// something uses it.
TEST_F(TextureCacheTest, PicturesLeftTwoScenesBehindGoWhateverTheBudget) {
    // Scenes a, b, c in turn, a's pictures used by nothing after it. Each
    // case: how many scenes behind keep their pictures, and which of a's
    // are still cached once c runs.
    struct Case {
        const char* name;
        uint64_t scenesKept;
        bool leftKept;   // shown in a only
        bool askedKept;  // shown in a, asked for again while b ran
        bool aheadKept;  // asked for while a ran, shown by nothing yet
    };
    for (const Case& c :
         {Case{"the scene just left", TextureCache::kDefaultScenesKept, false, true, false},
          Case{"every scene", UINT64_MAX, true, true, true}}) {
        SCOPED_TRACE(c.name);
        std::string left = writeSolid("left.png", 4, 4, kRed);
        std::string asked = writeSolid("asked.png", 4, 4, kGreen);
        std::string ahead = writeSolid("ahead.png", 4, 4, kBlue);
        std::string shared = writeSolid("shared.png", 4, 4, kWhite);
        TextureCache& cache = TextureCache::getInstance();
        cache.setScenesKept(c.scenesKept);
        Scene* a = runScene();
        for (const std::string& file : {left, asked, shared})
            a->addChild(Sprite::create(file));
        // Loaded without a sprite, so what counts for this picture is the scene that ran when it
        // was asked for, just as for one that was shown.
        cache.getTextureForFile(ahead);
        frame(0.0f);
        Texture* leftTexture = cache.getTextureIfLoaded(left);

        Scene* b = Scene::create();
        b->addChild(Sprite::create(shared));
        Director::getInstance()->replaceScene(b);
        frame(0.0f);
        // This look-up must not count as a request: in the default case the picture is expected to
        // be gone once the third scene runs, although it was looked up here during the second.
        EXPECT_EQ(cache.getTextureIfLoaded(left), leftTexture) << "kept for the way back";
        // A real request, even with the result unused, marks the picture as wanted during the
        // second scene. That is the one difference from left, and it saves this picture at the
        // next change.
        cache.getTextureForFile(asked);

        Scene* c3 = Scene::create();
        c3->addChild(Sprite::create(shared));
        Director::getInstance()->replaceScene(c3);
        frame(0.0f);
        EXPECT_EQ(cache.getTextureIfLoaded(left) != nullptr, c.leftKept);
        EXPECT_EQ(cache.getTextureIfLoaded(asked) != nullptr, c.askedKept);
        EXPECT_EQ(cache.getTextureIfLoaded(ahead) != nullptr, c.aheadKept);
        EXPECT_NE(cache.getTextureIfLoaded(shared), nullptr) << "in use";
        // TearDown restores only the budget, so this setting is put back here. Removing the unused
        // pictures then keeps this case's leftovers from being found by the next one.
        cache.setScenesKept(TextureCache::kDefaultScenesKept);
        cache.removeUnusedTextures();
        frame(0.0f);
    }
}

TEST_F(TextureCacheTest, OverBudgetTheLeastRecentlyUsedPictureGoesNeverOneInUse) {
    // 4 x 4 pictures of 64 bytes each; room for three.
    TextureCache& cache = TextureCache::getInstance();
    // Four bytes for each of 16 pixels make 64, so the limit is 192 bytes and the fourth picture
    // must push one out.
    cache.setMemoryBudget(3 * 64);
    std::string shown = writeSolid("shown.png", 4, 4, kRed);
    std::string older = writeSolid("older.png", 4, 4, kGreen);
    std::string newer = writeSolid("newer.png", 4, 4, kBlue);
    std::string last = writeSolid("last.png", 4, 4, kWhite);
    RefPtr<Sprite> user = Sprite::create(shown);  // asked for first, in use throughout
    // Loaded in the reverse of what the names say, then newer is asked for again below. A cache
    // that went by loading order would drop newer, so the test tells the two rules apart.
    cache.getTextureForFile(newer);
    cache.getTextureForFile(older);
    frame(0.0f);
    cache.getTextureForFile(newer);  // asked for again: now the more recent one
    frame(0.0f);
    EXPECT_EQ(cache.getMemoryUsed(), 3u * 64u);

    // The fourth picture would bring the total to 256 bytes, and room is made within this call,
    // with no frame needed. By age shown would go first, but it is in use, so the choice falls on
    // older.
    cache.getTextureForFile(last);
    EXPECT_EQ(cache.getTextureIfLoaded(older), nullptr) << "the least recently used goes";
    EXPECT_NE(cache.getTextureIfLoaded(newer), nullptr);
    EXPECT_NE(cache.getTextureIfLoaded(shown), nullptr) << "in use, however old";
    EXPECT_NE(cache.getTextureIfLoaded(last), nullptr);
    EXPECT_EQ(cache.getMemoryUsed(), 3u * 64u);

    // With no room at all only what is in use stays.
    frame(0.0f);
    // The frame before this has released last from the pool, leaving newer and last without users.
    // Lowering the budget removes both at once, and the 64 bytes of shown stay although they
    // exceed it.
    cache.setMemoryBudget(0);
    EXPECT_EQ(cache.getTextureCount(), 1u);
    EXPECT_EQ(cache.getTextureIfLoaded(shown), user->getTexture());
    EXPECT_EQ(cache.getMemoryUsed(), 64u);
}

TEST_F(TextureCacheTest, AMissingPictureIsLoggedOnceAndGivesNull) {
    LogCapture logs;
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    // The second attempt gives null again but adds no line to the log, so a sprite asked for in
    // every frame cannot flood it.
    EXPECT_EQ(Sprite::create("nope.png"), nullptr);
    EXPECT_EQ(logs.count("cannot load picture: nope.png"), 1);
    // One line in all: the look-up does not report the missing file again.
    EXPECT_EQ(logs.count("nope.png"), 1);
    // This file exists but cannot be decoded, a different failure from a missing one. The caller
    // sees the same result: null and the same message, logged once.
    writeFile(dir / "broken.png", "not a picture");
    EXPECT_EQ(Sprite::create("broken.png"), nullptr);
    EXPECT_EQ(logs.count("cannot load picture: broken.png"), 1);
}

}  // namespace
}  // namespace engine::testing
