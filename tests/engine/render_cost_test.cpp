// What the SDL renderer leaves out and how it draws what is left: opaque
// pictures without blending, draws outside the target or their clip culled,
// pictures past the edge cut to it, draws under a later opaque picture
// dropped — all without a pixel looking different.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/render/sdl/PictureLayout.h"
#include "engine/render/sdl/SdlRenderer.h"
#include "engine/render/sdl/SdlTexture.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

class RenderCostTest : public RenderTest {
  protected:
    sdl::SdlRenderer& sdlRenderer() { return backend->getRenderer(); }

    // A new running scene in place of the last one, which goes at the next
    // frame: a zero-length frame puts it in.
    Scene* freshScene() {
        Scene* scene = runScene();
        frame(0.0f);
        return scene;
    }

    // Draws the running scene and returns what the renderer did with it.
    sdl::SdlRenderer::Stats draw(Image** image = nullptr) {
        sdlRenderer().resetStats();
        Image* drawn = render();
        if (image)
            *image = drawn;
        return sdlRenderer().getStats();
    }

    // Pixels of the window that differ between two frames by more than
    // blending's rounding.
    static int pixelsApart(const Image* a, const Image* b) {
        int apart = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                apart += !near(a->getPixel(x, y), b->getPixel(x, y));
        }
        return apart;
    }

    // A sprite of the picture with its bottom-left corner at (x, y).
    Sprite* placed(const std::string& file, float x, float y, Node* parent) {
        Sprite* sprite = Sprite::create(file);
        EXPECT_NE(sprite, nullptr) << file;
        sprite->setAnchorPoint(Point(0, 0));
        sprite->setPosition(x, y);
        parent->addChild(sprite);
        return sprite;
    }
};

TEST_F(RenderCostTest, OnlyOpaquePartsDrawnUntintedAtFullOpacityGoWithoutBlending) {
    std::string jpeg = writeSolid("solid.jpg", 16, 16, kGrey);
    std::string png = writeSolid("solid.png", 16, 16, kGrey);
    static_assert(sdl::kPictureCell == 4, "the holed picture's pieces below");
    std::string holed = writePicture(
        "holed.png", 16, 16, [](int x, int y) { return x == 3 && y == 3 ? kClear : kGrey; });
    struct Case {
        const char* name;
        std::string file;
        std::function<void(Sprite*)> change;
        bool textureOpaque;
        int unblended, blended;  // draws of each kind besides the clear
    };
    const std::vector<Case> cases = {
        {"a JPEG", jpeg, [](Sprite*) {}, true, 1, 0},
        {"a PNG without a transparent pixel", png, [](Sprite*) {}, true, 1, 0},
        // The cell with the hole blends; the rest of its row of cells and
        // the rows under it are copied.
        {"a PNG with one transparent pixel", holed, [](Sprite*) {}, false, 2, 1},
        {"an opaque picture faded to 254", jpeg, [](Sprite* s) { s->setOpacity(254); }, true, 0, 1},
        {"an opaque picture tinted", jpeg,
         [](Sprite* s) {
             s->setColor(Color3B{255, 255, 250});
         },
         true, 0, 1},
        {"an opaque picture under a faded parent", jpeg,
         [](Sprite* s) { s->getParent()->setOpacity(200); }, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        Node* holder = Node::create();
        scene->addChild(holder);
        Sprite* sprite = placed(c.file, 20, 20, holder);
        ASSERT_NE(sprite, nullptr);
        c.change(sprite);
        EXPECT_EQ(sprite->getTexture()->isOpaque(), c.textureOpaque);
        sdl::SdlRenderer::Stats stats = draw();
        EXPECT_EQ(stats.opaque, c.unblended);
        EXPECT_EQ(stats.drawn - 1 - stats.opaque, c.blended);
    }
}

TEST_F(RenderCostTest, EdgesOfOpaqueAndTranslucentPicturesLookAsBlended) {
    // Opaque red and half-transparent blue with a transparent corner, both at
    // twice their size over green, and the same over an opaque picture.
    std::string opaque = writeSolid("red.png", 10, 10, kRed);
    std::string translucent = writePicture("blue.png", 10, 10, [](int x, int y) {
        return x == 0 && y == 0 ? kClear : Color4B{0, 0, 255, 128};
    });
    std::string ground = writeSolid("ground.jpg", kWidth, kHeight, kGreen);
    Scene* scene = freshScene();
    placed(ground, 0, 0, scene);
    placed(opaque, 30, 40, scene)->setScale(2.0f);        // (30, 40) to (50, 60)
    placed(translucent, 100, 40, scene)->setScale(2.0f);  // (100, 40) to (120, 60)
    Image* image = nullptr;
    sdl::SdlRenderer::Stats stats = draw(&image);
    keep(image, "cost_edges");
    EXPECT_EQ(stats.opaque, 2) << "the ground and the red picture";
    const Color4B mixed{0, 127, 128, 255};
    expectProbes(image, {{30, 40, kRed},
                         {49, 59, kRed},
                         {29, 40, kGreen},
                         {50, 59, kGreen},
                         {30, 39, kGreen},
                         {49, 60, kGreen},
                         {102, 42, mixed},
                         {119, 40, mixed},
                         {99, 42, kGreen},
                         {120, 42, kGreen},
                         // The transparent pixel is the picture's top-left.
                         {100, 59, kGreen},
                         {101, 58, kGreen},
                         {102, 57, mixed}});
}

TEST_F(RenderCostTest, DrawsThatCannotShowAreLeftOutAndTheRestLookTheSame) {
    // A clipping node showing (100, 100) to (130, 130).
    auto clipped = [](Scene* s) {
        Node* box = Node::create();
        box->setPosition(100, 100);
        box->setContentSize(Size(30, 30));
        ClippingNode* clip = ClippingNode::create(box);
        s->addChild(clip);
        return clip;
    };
    std::string ground = writeSolid("ground.jpg", kWidth, kHeight, kGreen);
    std::string red = writeSolid("red.png", 10, 10, kRed);
    struct Case {
        const char* name;
        std::function<void(Scene*)> build;
        int culled, covered;
        std::vector<Probe> probes;
    };
    const std::vector<Case> cases = {
        {"just outside the left edge",
         [&](Scene* s) { placed(red, -10, 50, s); },
         1,
         0,
         {{0, 55, kBlack}}},
        {"just inside the left edge",
         [&](Scene* s) { placed(red, -9, 50, s); },
         0,
         0,
         {{0, 55, kRed}, {1, 55, kBlack}}},
        {"just outside the top edge",
         [&](Scene* s) { placed(red, 50, kHeight, s); },
         1,
         0,
         {{55, kHeight - 1, kBlack}}},
        {"under a covering background drawn after it",
         [&](Scene* s) {
             placed(red, 50, 50, s);
             placed(ground, 0, 0, s);
         },
         // The frame's clear is under it too.
         0,
         2,
         {{55, 55, kGreen}}},
        {"over the covering background",
         [&](Scene* s) {
             placed(ground, 0, 0, s);
             placed(red, 50, 50, s);
         },
         0,
         1,
         {{55, 55, kRed}, {45, 55, kGreen}}},
        {"inside a clipping node, outside its clip",
         [&](Scene* s) { placed(red, 20, 20, clipped(s)); },
         1,
         0,
         {{25, 25, kBlack}}},
        {"inside a clipping node, across its clip",
         [&](Scene* s) { placed(red, 95, 95, clipped(s)); },
         0,
         0,
         {{100, 100, kRed}, {104, 104, kRed}, {99, 102, kBlack}, {102, 99, kBlack}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        c.build(scene);
        Image* image = nullptr;
        sdl::SdlRenderer::Stats stats = draw(&image);
        EXPECT_EQ(stats.culled, c.culled);
        EXPECT_EQ(stats.covered, c.covered);
        expectProbes(image, c.probes);
    }
}

TEST_F(RenderCostTest, APicturePastTheEdgeIsCutToWhatShowsAndLandsWhereItDid) {
    // Ten columns of their own colours, shown four times as large and half
    // past the left edge: the five columns that show keep their places.
    auto column = [](int x) {
        return Color4B{static_cast<uint8_t>(25 * x), static_cast<uint8_t>(250 - 25 * x), 90, 255};
    };
    std::string bands = writePicture("bands.png", 10, 4, [&](int x, int) { return column(x); });
    Scene* scene = freshScene();
    placed(bands, -20, 10, scene)->setScale(4.0f);  // (-20, 10) to (20, 26)
    Image* image = nullptr;
    sdl::SdlRenderer::Stats stats = draw(&image);
    EXPECT_EQ(stats.cropped, 1);
    std::vector<Probe> probes;
    for (int x = 5; x < 10; ++x) {
        probes.push_back({(x - 5) * 4 + 1, 12, column(x)});
        probes.push_back({(x - 5) * 4 + 2, 24, column(x)});
    }
    probes.push_back({20, 12, kBlack});
    expectProbes(image, probes);
}

TEST_F(RenderCostTest, ACoveringPictureHidesOnlyWhatWasDrawnBeforeItOnItsOwnTarget) {
    std::string ground = writeSolid("ground.jpg", 40, 40, kGreen);
    std::string red = writeSolid("red.png", 10, 10, kRed);
    Scene* scene = freshScene();
    // Into a render texture: red, then the opaque ground over all of it.
    RenderTexture* rt = RenderTexture::create(40, 40);
    ASSERT_NE(rt, nullptr);
    RefPtr<Sprite> lower = Sprite::create(red);
    RefPtr<Sprite> cover = Sprite::create(ground);
    lower->setPosition(10, 10);
    cover->setPosition(20, 20);
    rt->draw({lower.get(), cover.get()});
    expectProbes(rt->newImage(), {{10, 10, kGreen}});

    // On the frame, a red picture drawn before the render texture's picture
    // and beside it stays; the render texture's own cover hid nothing here.
    placed(red, 0, 0, scene);
    Sprite* shown = Sprite::createWithTexture(rt->getTexture());
    shown->setAnchorPoint(Point(0, 0));
    shown->setPosition(50, 0);
    scene->addChild(shown);
    Image* image = nullptr;
    sdl::SdlRenderer::Stats stats = draw(&image);
    EXPECT_EQ(stats.covered, 0);
    expectProbes(image, {{5, 5, kRed}, {60, 10, kGreen}});
}

// A picture mostly of transparent margin: a red block and a half-transparent
// blue one on a 100 x 80 canvas.
Color4B marginPixel(int x, int y) {
    if (x >= 60 && x < 80 && y >= 10 && y < 20)
        return kRed;
    if (x >= 10 && x < 30 && y >= 50 && y < 70)
        return Color4B{0, 0, 255, 128};
    return kClear;
}

TEST_F(RenderCostTest, APictureDrawsOnlyWhatShowsOfItWhereItAlwaysWas) {
    std::string file = writePicture("margins.png", 100, 80, marginPixel);
    struct Case {
        const char* name;
        float scale;
    };
    for (const Case& c : {Case{"unscaled", 1.0f}, Case{"half as large again", 1.5f}}) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        Sprite* sprite = placed(file, 10, 5, scene);
        sprite->setScale(c.scale);
        EXPECT_EQ(sprite->getContentSize().width, 100.0f) << "the picture keeps its size";
        // Where a pixel of the picture (y from its top) lands, in design units.
        auto where = [&](int x, int y) {
            return std::pair<int, int>{10 + static_cast<int>(x * c.scale),
                                       5 + static_cast<int>((79 - y) * c.scale)};
        };
        // Drawn over several frames: a size kept from frame to frame gets a
        // copy of its own, which must look the same.
        std::vector<Image*> frames;
        sdl::SdlRenderer::Stats stats;
        for (int i = 0; i < 4; ++i) {
            Image* image = nullptr;
            stats = draw(&image);
            image->retain();
            frames.push_back(image);
        }
        const int64_t window = int64_t{kWidth} * kHeight;
        const int64_t canvas = static_cast<int64_t>(100 * 80 * c.scale * c.scale);
        EXPECT_LT(stats.pixelsWritten - window, canvas / 2) << "the margins are left out";
        EXPECT_LT(stats.transparentPixels, canvas / 10);
        for (Image* image : frames) {
            auto [rx, ry] = where(65, 15);
            auto [bx, by] = where(20, 60);
            auto [cx, cy] = where(5, 5);
            expectProbes(image,
                         {{rx, ry, kRed}, {bx, by, Color4B{0, 0, 128, 255}}, {cx, cy, kBlack}});
            // Blending a scaled picture and an unscaled one may round apart.
            EXPECT_EQ(pixelsApart(image, frames.front()), 0);
        }
        if (c.scale != 1.0f) {
            EXPECT_GT(sdlRenderer().getScaledCopyBytes(), 0u);
        }
        for (Image* image : frames)
            image->release();
    }
}

TEST_F(RenderCostTest, ALostDeviceBringsPicturesBackCutAsBeforeAndTheirCopiesAreMadeAgain) {
    // A still ground, a picture with margins drawn half as large again (a
    // scaled copy), a small one turned (a turned copy) and a picture made
    // from pixels (as text is): everything the software renderer derives
    // lives on the renderer that goes.
    std::string ground = writePicture("ground.png", kWidth, kHeight, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 60, 255};
    });
    std::string margins = writePicture("margins.png", 100, 80, marginPixel);
    std::string small =
        writePicture("small.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    // Made after the frame that puts the scene in, which empties the
    // autorelease pool.
    Scene* scene = freshScene();
    Image* pixels = Image::create(30, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x)
            pixels->setPixel(x, y, x >= 5 && x < 25 ? kYellow : kClear);
    Texture* made = renderer()->createTexture(*pixels);
    ASSERT_NE(made, nullptr);
    placed(ground, 0, 0, scene);
    placed(margins, 10, 5, scene)->setScale(1.5f);
    Sprite* turned = placed(small, 150, 100, scene);
    turned->setRotation(90.0f);
    Sprite* text = Sprite::createWithTexture(made);
    text->setPosition(160, 30);
    scene->addChild(text);

    auto drawn = [&]() {
        Image* image = nullptr;
        for (int i = 0; i < 4; ++i)
            draw(&image);
        image->retain();
        return image;
    };
    Image* before = drawn();
    EXPECT_GT(sdlRenderer().getScaledCopyBytes(), 0u);
    sdl::SdlTextureHandle* picture =
        sdl::handleOf(TextureCache::getInstance().getTextureIfLoaded(margins));
    ASSERT_NE(picture, nullptr);
    const SDL_Rect trim = picture->layout.trim;
    const size_t pieces = picture->layout.pieces.size();
    const SDL_Rect madeTrim = sdl::handleOf(made)->layout.trim;
    ASSERT_FALSE(
        sdl::handleOf(TextureCache::getInstance().getTextureIfLoaded(small))->turned.empty());

    // As a host that replaces its renderer does.
    sdlRenderer().dropTextures();
    SDL_DestroyRenderer(RenderTest::sdlRenderer);
    RenderTest::sdlRenderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(RenderTest::sdlRenderer, nullptr);
    sdlRenderer().setSdlRenderer(RenderTest::sdlRenderer);
    EXPECT_EQ(sdlRenderer().recoverFromReset(true), 0);
    EXPECT_EQ(sdlRenderer().getScaledCopyBytes(), 0u);
    EXPECT_NE(picture->texture, nullptr);
    EXPECT_TRUE(SDL_RectEquals(&picture->layout.trim, &trim));
    EXPECT_EQ(picture->layout.pieces.size(), pieces);
    EXPECT_TRUE(SDL_RectEquals(&sdl::handleOf(made)->layout.trim, &madeTrim));

    Image* after = drawn();
    EXPECT_GT(sdlRenderer().getScaledCopyBytes(), 0u) << "copies are made again";
    EXPECT_EQ(pixelsApart(after, before), 0);
    before->release();
    after->release();
}

TEST_F(RenderCostTest, CopiesOfPicturesNoLongerDrawnGoAndComeBackWhenTheyAre) {
    // A scene's pictures may stay cached after it; what the renderer made to
    // draw them faster must not stay with them.
    std::string margins = writePicture("margins.png", 100, 80, marginPixel);
    std::string small =
        writePicture("small.png", 20, 10, [](int x, int) { return x < 10 ? kRed : kBlue; });
    Scene* scene = freshScene();
    Sprite* scaled = placed(margins, 10, 5, scene);
    scaled->setScale(1.5f);
    Sprite* turned = placed(small, 150, 100, scene);
    turned->setRotation(90.0f);
    auto drawn = [&](int frames) {
        Image* image = nullptr;
        for (int i = 0; i < frames; ++i)
            draw(&image);
        image->retain();
        return image;
    };
    Image* before = drawn(4);
    const size_t derived = sdlRenderer().getDerivedBytes();
    EXPECT_GT(sdlRenderer().getScaledCopyBytes(), 0u);
    EXPECT_GT(sdlRenderer().getTurnedCopyBytes(), 0u);
    EXPECT_GE(derived, sdlRenderer().getScaledCopyBytes() + sdlRenderer().getTurnedCopyBytes());

    scaled->setVisible(false);
    turned->setVisible(false);
    drawn(static_cast<int>(sdl::SdlRenderer::kScaledCopyFrames) + 2)->release();
    EXPECT_EQ(sdlRenderer().getScaledCopyBytes(), 0u);
    EXPECT_EQ(sdlRenderer().getTurnedCopyBytes(), 0u);
    EXPECT_TRUE(
        sdl::handleOf(TextureCache::getInstance().getTextureIfLoaded(small))->turned.empty());

    scaled->setVisible(true);
    turned->setVisible(true);
    Image* after = drawn(4);
    EXPECT_EQ(sdlRenderer().getDerivedBytes(), derived) << "made again as they were";
    EXPECT_EQ(pixelsApart(after, before), 0);
    before->release();
    after->release();
}

TEST_F(RenderCostTest, AFrameThatBeginsAsTheLastOneDidShowsWhatChangedAtOnce) {
    std::string ground = writePicture("sky.png", kWidth, kHeight, [](int x, int) {
        return Color4B{static_cast<uint8_t>(x), 90, 200, 255};
    });
    std::string red = writeSolid("red.png", 10, 10, kRed);
    std::string blue = writeSolid("blue.png", 10, 10, Color4B{0, 0, 255, 255});
    Scene* scene = freshScene();
    placed(ground, 0, 0, scene);
    placed(blue, 100, 100, scene);
    Sprite* moving = placed(red, 20, 20, scene);
    // Frames alike, then the last picture moves, then one under it changes.
    for (int i = 0; i < 4; ++i) {
        Image* image = nullptr;
        draw(&image);
        expectProbes(image, {{25, 25, kRed}, {105, 105, Color4B{0, 0, 255, 255}}});
    }
    moving->setPosition(40, 20);
    Image* image = nullptr;
    draw(&image);
    expectProbes(image, {{45, 25, kRed}, {25, 25, Color4B{25, 90, 200, 255}}});
    scene->getChildren()[1]->setVisible(false);
    draw(&image);
    expectProbes(image, {{105, 105, Color4B{105, 90, 200, 255}}, {45, 25, kRed}});
}

TEST_F(RenderCostTest, ASmallPictureTurnedFromItsTurnedCopyLooksAsALargeOneTurnedBySdl) {
    // Red on the left, blue on the right: small enough to be turned from a
    // copy of its own, and ten times as large, which SDL turns itself.
    auto halves = [](int w) {
        return [w](int x, int) { return x < w / 2 ? kRed : Color4B{0, 0, 255, 255}; };
    };
    std::string small = writePicture("small.png", 20, 10, halves(20));
    std::string large = writePicture("large.png", 200, 100, halves(200));
    const Color4B blue{0, 0, 255, 255};
    struct Case {
        const char* name;
        float rotation, scaleX;
        Color4B above, below;
    };
    const Case cases[] = {
        {"a quarter turn clockwise: the left half on top", 90.0f, 1.0f, kRed, blue},
        {"mirrored, then turned: the left half below", 90.0f, -1.0f, blue, kRed},
        {"half a turn", 180.0f, 1.0f, kBlack, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const std::string& file : {small, large}) {
            SCOPED_TRACE(file);
            const float scale = file == small ? 3.0f : 0.3f;
            Scene* scene = freshScene();
            Sprite* sprite = Sprite::create(file);
            ASSERT_NE(sprite, nullptr);
            sprite->setPosition(100, 75);
            sprite->setScale(c.scaleX * scale, scale);
            sprite->setRotation(c.rotation);
            scene->addChild(sprite);
            Image* image = nullptr;
            draw(&image);
            if (c.rotation == 180.0f) {
                expectProbes(image, {{100 + 20, 75, kRed}, {100 - 20, 75, blue}});
                continue;
            }
            expectProbes(
                image,
                {{100, 75 + 20, c.above}, {100, 75 - 20, c.below}, {100 + 20, 75 + 20, kBlack}});
        }
    }
}

TEST_F(RenderCostTest, SmallPicturesBlendedHereLookAsSdlBlendsThem) {
    // A soft round spark drawn tinted, faded, additive, scaled, turned and
    // cut by a clip over a picture of every shade: blended by the renderer
    // itself into the target, and by SDL.
    std::string spark = writePicture("spark.png", 24, 24, [](int x, int y) {
        int dx = 2 * x - 23, dy = 2 * y - 23;
        int a = std::max(0, 255 - (dx * dx + dy * dy) / 2);
        return Color4B{255, static_cast<uint8_t>(200 - x * 4), static_cast<uint8_t>(y * 9),
                       static_cast<uint8_t>(a)};
    });
    std::string ground = writePicture("shades.png", kWidth, kHeight, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255};
    });
    struct Spark {
        float x, y, scale, rotation;
        Color4B color;
        BlendMode blend;
        bool clipped;
    };
    const Spark sparks[] = {
        {20, 20, 1.0f, 0.0f, kWhite, BlendMode::Additive, false},
        {60, 20, 1.7f, 0.0f, Color4B{255, 128, 40, 180}, BlendMode::Additive, false},
        {100, 20, 1.3f, 37.0f, Color4B{90, 255, 200, 120}, BlendMode::Additive, false},
        {20, 80, 1.0f, 0.0f, Color4B{255, 255, 255, 128}, BlendMode::Alpha, false},
        {60, 80, 2.2f, 200.0f, Color4B{30, 60, 255, 255}, BlendMode::Alpha, false},
        // SDL starts stepping through a scaled picture afresh at a clip's
        // edge, shifting it by up to a pixel; here it stays where it is.
        {165, 35, 1.0f, 0.0f, Color4B{255, 255, 255, 200}, BlendMode::Additive, true},
    };
    Scene* scene = freshScene();
    placed(ground, 0, 0, scene);
    RefPtr<Sprite> shape = Sprite::create(spark);
    ASSERT_NE(shape.get(), nullptr);
    auto drawAll = [&] {
        Renderer* r = renderer();
        AffineTransform base = Director::getInstance()->getDesignToTargetTransform();
        r->beginFrame(kBlack);
        scene->visit(r, base);
        for (const Spark& s : sparks) {
            shape->setPosition(s.x, s.y);
            shape->setScale(s.scale);
            shape->setRotation(s.rotation);
            if (s.clipped)
                r->pushClipRect(Rect(150, kHeight - 50, 30, 30));
            r->drawTexture(base.concat(shape->getNodeToParentTransform()), shape->getTexture(),
                           shape->getTextureRect(), shape->getContentSize(), s.color, s.blend);
            if (s.clipped)
                r->popClipRect();
        }
        r->endFrame();
        Image* image = Image::create();
        EXPECT_TRUE(r->readPixels(Rect(0, 0, kWidth, kHeight), *image));
        return image;
    };
    RefPtr<Image> here = drawAll();
    sdlRenderer().setTargetSurface(nullptr);
    Image* bySdl = drawAll();
    keep(here.get(), "blended_here");
    keep(bySdl, "blended_by_sdl");
    EXPECT_EQ(pixelsApart(here.get(), bySdl), 0);
}

TEST_F(RenderCostTest, APictureWhosePiecesCostMoreThanItIsDrawnAsOneAndLooksTheSame) {
    // Two translucent cells of their own colours on a diagonal, clear
    // around them: two pieces, each cheaper to leave as a blended clear
    // pixel than as a draw of its own. Drawn whole they become one piece;
    // drawn as two sprites of a cell each they stay apart. Over a ground of
    // every shade both must give the same pixels.
    static_assert(sdl::kPictureCell == 4, "the cells below");
    std::string cells = writePicture("cells.png", 8, 8, [](int x, int y) {
        if (x < 4 && y < 4)
            return Color4B{250, 40, 90, 150};
        if (x >= 4 && y >= 4)
            return Color4B{20, 200, 240, 90};
        return kClear;
    });
    std::string ground = writePicture("shades.png", kWidth, kHeight, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x), static_cast<uint8_t>(y), 128, 255};
    });
    struct Case {
        const char* name;
        float scale;
        BlendMode blend;
    };
    for (const Case& c :
         {Case{"unscaled", 1.0f, BlendMode::Alpha}, Case{"half as large", 0.5f, BlendMode::Alpha},
          Case{"added", 1.0f, BlendMode::Additive}}) {
        SCOPED_TRACE(c.name);
        Scene* scene = freshScene();
        placed(ground, 0, 0, scene);
        RefPtr<Sprite> whole = Sprite::create(cells);
        ASSERT_NE(whole.get(), nullptr);
        // The cells as sprites of their own, where they lie in the picture
        // (texture rects from the top-left; positions from the bottom-left).
        RefPtr<Sprite> top = Sprite::createWithTexture(whole->getTexture(), Rect(0, 0, 4, 4));
        RefPtr<Sprite> bottom = Sprite::createWithTexture(whole->getTexture(), Rect(4, 4, 4, 4));
        auto drawWith = [&](const std::vector<std::pair<Sprite*, Point>>& sprites) {
            sdlRenderer().resetStats();
            Renderer* r = renderer();
            AffineTransform base = Director::getInstance()->getDesignToTargetTransform();
            r->beginFrame(kBlack);
            scene->visit(r, base);
            for (auto [sprite, at] : sprites) {
                sprite->setAnchorPoint(Point(0, 0));
                sprite->setPosition(at);
                sprite->setScale(c.scale);
                r->drawTexture(base.concat(sprite->getNodeToParentTransform()),
                               sprite->getTexture(), sprite->getTextureRect(),
                               sprite->getContentSize(), kWhite, c.blend);
            }
            r->endFrame();
            Image* image = Image::create();
            EXPECT_TRUE(r->readPixels(Rect(0, 0, kWidth, kHeight), *image));
            return image;
        };
        RefPtr<Image> asOne = drawWith({{whole.get(), Point(40, 30)}});
        const int oneDraw = sdlRenderer().getStats().drawn;
        Image* apart = drawWith({{top.get(), Point(40, 30 + 4 * c.scale)},
                                 {bottom.get(), Point(40 + 4 * c.scale, 30)}});
        EXPECT_EQ(sdlRenderer().getStats().drawn, oneDraw + 1);
        int differ = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                differ += !(asOne->getPixel(x, y) == apart->getPixel(x, y));
        }
        EXPECT_EQ(differ, 0);
    }
}

TEST_F(RenderCostTest, ACopyLargelyUnderALaterOpaquePictureDrawsOnlyAroundIt) {
    std::string stripes = writePicture("stripes.png", 120, 90, [](int x, int y) {
        return Color4B{static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2), 60, 200};
    });
    std::string cover = writeSolid("cover.jpg", 60, 40, kGreen);
    Scene* scene = freshScene();
    placed(stripes, 20, 20, scene);  // (20, 20) to (140, 110)
    placed(cover, 50, 40, scene);    // (50, 40) to (110, 80)
    Image* image = nullptr;
    sdl::SdlRenderer::Stats stats = draw(&image);
    const int64_t window = int64_t{kWidth} * kHeight;
    EXPECT_EQ(stats.pixelsWritten - window, 120 * 90) << "the stripes around the cover, and it";
    // Probes around and on the cover, against the stripes blended on black.
    auto stripe = [](int x, int y) {
        int px = x - 20, py = 109 - y;  // the picture's pixel, from its top
        auto blend = [](int v) { return static_cast<uint8_t>(v * 200 / 255); };
        return Color4B{blend(px * 2), blend(py * 2), blend(60), 255};
    };
    expectProbes(image, {{30, 60, stripe(30, 60)},
                         {80, 30, stripe(80, 30)},
                         {80, 100, stripe(80, 100)},
                         {120, 60, stripe(120, 60)},
                         {49, 60, stripe(49, 60)},
                         {50, 60, kGreen},
                         {109, 79, kGreen},
                         {110, 79, stripe(110, 79)}});
}

}  // namespace
}  // namespace engine::testing
