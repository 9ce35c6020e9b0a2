// Drawing into pictures and reading them back: render textures, saving as
// JPEG or PNG, and images on their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RenderTest.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

// Draws plain colour layers into off-screen pictures and checks single pixels whose colour is
// known in advance. The shared picture from drawnPicture() is read back directly with newImage(),
// through a saved file loaded into a fresh Image, or from a frame in which a sprite shows its
// texture. Drawing counts y up from the bottom while image rows count down from the top, so the
// sampled points are chosen to land on another colour if the picture is flipped. Refused sizes and
// names are checked by return values and captured log lines.
class RenderTextureTest : public RenderTest {
  protected:
    // A 64 x 48 picture: blue below, red in the top-left 32 x 24, green in a
    // small square at the bottom-right.
    RenderTexture* drawnPicture() {
        RenderTexture* rt = RenderTexture::create(64, 48);
        EXPECT_NE(rt, nullptr);
        Node* blue = LayerColor::create(kBlue, 64, 48);
        Node* red = LayerColor::create(kRed, 32, 24);
        // Spans y 24 to 48, the upper half, which is rows 0 to 23 once read back as an image.
        red->setPosition(0, 24);
        Node* green = LayerColor::create(kGreen, 8, 8);
        green->setPosition(56, 0);
        // The order matters: blue covers the whole picture, so it has to come first or it would
        // hide the other two.
        rt->draw({blue, red, green});
        return rt;
    }
};

TEST_F(RenderTextureTest, ReadsBackUpright) {
    Image* image = drawnPicture()->newImage();
    ASSERT_EQ(image->getWidth(), 64);
    ASSERT_EQ(image->getHeight(), 48);
    keep(image, "render_texture");
    // Top row first: the red corner is at the image's top-left.
    EXPECT_TRUE(near(image->getPixel(2, 2), kRed));
    EXPECT_TRUE(near(image->getPixel(40, 2), kBlue));
    EXPECT_TRUE(near(image->getPixel(2, 40), kBlue));
    EXPECT_TRUE(near(image->getPixel(60, 44), kGreen));
}

TEST_F(RenderTextureTest, StartsTransparentAndClears) {
    RenderTexture* rt = RenderTexture::create(8, 8);
    EXPECT_TRUE(near(rt->newImage()->getPixel(4, 4), kClear, 0));
    // Nothing is drawn between the two calls, so the green read below can come from the clear
    // alone.
    rt->beginWithClear(kGreen);
    rt->end();
    EXPECT_TRUE(near(rt->newImage()->getPixel(4, 4), kGreen, 0));
}

struct SaveCase {
    const char* file;
    bool toRGB;
    int tolerance;
};

TEST_F(RenderTextureTest, SavedFilesReadBackWithTheirColours) {
    // The JPEG cases get a tolerance of 24 because that format is lossy; PNG has to match exactly.
    // The upper-case extension must be accepted too.
    const std::vector<SaveCase> cases = {{"shot.jpg", false, 24},
                                         {"shot.JPEG", false, 24},
                                         {"shot.png", false, 0},
                                         {"shot_rgb.png", true, 0}};
    RenderTexture* rt = drawnPicture();
    for (const SaveCase& c : cases) {
        SCOPED_TRACE(c.file);
        ASSERT_TRUE(rt->saveToFile(c.file, c.toRGB));
        Image* back = Image::create();
        ASSERT_TRUE(back->initWithFile(dir / (std::string("writable/") + c.file)));
        ASSERT_EQ(back->getWidth(), 64);
        // Away from the edges, where JPEG blurs colours into each other.
        EXPECT_TRUE(near(back->getPixel(8, 8), kRed, c.tolerance));
        EXPECT_TRUE(near(back->getPixel(48, 8), kBlue, c.tolerance));
        EXPECT_TRUE(near(back->getPixel(8, 40), kBlue, c.tolerance));
        // The green square is only 8 pixels wide, so this point is about 4 from blue and gets more
        // slack: 64 for JPEG.
        EXPECT_TRUE(near(back->getPixel(60, 44), kGreen, c.tolerance + 40));
    }
}

TEST_F(RenderTextureTest, TransparencySurvivesPngButNotRgb) {
    RenderTexture* rt = RenderTexture::create(4, 4);  // transparent
    ASSERT_TRUE(rt->saveToFile("clear.png"));
    // With true the alpha channel is dropped, so the same transparent picture reads back opaque.
    ASSERT_TRUE(rt->saveToFile("flat.png", true));
    Image* clear = Image::create();
    Image* flat = Image::create();
    ASSERT_TRUE(clear->initWithFile(dir / "writable/clear.png"));
    ASSERT_TRUE(flat->initWithFile(dir / "writable/flat.png"));
    EXPECT_EQ(clear->getPixel(1, 1).a, 0);
    EXPECT_EQ(flat->getPixel(1, 1).a, 255);
}

TEST_F(RenderTextureTest, SavingOverALinkReplacesTheLinkAndLeavesItsTargetAlone) {
    writeFile(dir / "outside.txt", "not the game's");
    for (const char* name : {"photo.jpg", "shot.png"}) {
        SCOPED_TRACE(name);
        std::filesystem::create_directories(dir / "writable");
        std::filesystem::create_symlink(dir / "outside.txt", dir / "writable/" + name);
        ASSERT_TRUE(drawnPicture()->saveToFile(name));
        // symlink_status does not follow links; plain status would report the target, a regular
        // file, even if the link were still there.
        EXPECT_TRUE(std::filesystem::is_regular_file(
            std::filesystem::symlink_status(dir / "writable/" + name)));
        EXPECT_EQ(readFile(dir / "outside.txt"), "not the game's");
        Image* saved = Image::create();
        ASSERT_TRUE(saved->initWithFile(dir / "writable/" + name));
        EXPECT_EQ(saved->getWidth(), 64);
    }
}

TEST_F(RenderTextureTest, BadNamesFailWithALogLine) {
    LogCapture logs;
    RenderTexture* rt = RenderTexture::create(4, 4);
    EXPECT_FALSE(rt->saveToFile("shot.bmp"));
    EXPECT_FALSE(rt->saveToFile(""));
    // The missing parent directories are not created by saving, so this fails although the
    // extension is a good one.
    EXPECT_FALSE(rt->newImage()->saveToFile(dir / "no/such/dir/x.png"));
    EXPECT_EQ(logs.count("cannot save picture"), 2);
    EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
}

TEST_F(RenderTextureTest, ItIsNoLargerThanAPictureMayBe) {
    struct Case {
        int width, height;
        bool made;
    };
    // The limit is met exactly by 16384 x 1024, which is 16777216 pixels; 4097 x 4096 is 16781312,
    // over by 4096.
    const Case cases[] = {
        {16384, 1024, true},    // the most pixels, on the longest side
        {16385, 1, false},      // a side too long, few pixels
        {4097, 4096, false},    // sides short enough, too many pixels
        {1027, 342333, false},  // a 3 x 1000 window's visible area
    };
    LogCapture logs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        RefPtr<RenderTexture> rt = RenderTexture::create(c.width, c.height);
        EXPECT_EQ(rt != nullptr, c.made);
    }
    EXPECT_EQ(logs.count("larger than a picture may be"), 3);
    AutoreleasePool::getInstance().clear();
}

TEST_F(RenderTextureTest, ItsTextureShowsOnASpriteUpright) {
    RenderTexture* rt = drawnPicture();
    Scene* scene = runScene();
    Sprite* sprite = Sprite::createWithTexture(rt->getTexture());
    ASSERT_NE(sprite, nullptr);
    sprite->setAnchorPoint(Point(0, 0));
    sprite->setPosition(10, 10);  // (10, 10) to (74, 58)
    scene->addChild(sprite);
    Image* image = render();
    // Less the sprite's offset of 10, this is (2, 46) in the picture, inside red; upside down it
    // would be blue.
    EXPECT_TRUE(near(at(image, 12, 56), kRed));
    EXPECT_TRUE(near(at(image, 70, 12), kGreen));
    EXPECT_TRUE(near(at(image, 60, 50), kBlue));
}

TEST_F(RenderTextureTest, DrawingIntoItMidFrameLeavesTheFrameAlone) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create(kGreen));
    Director::getInstance()->drawScene();
    // Between frames, and inside a clip on the frame's target.
    renderer()->pushClipRect(Rect(0, 0, 10, 10));
    RenderTexture* rt = RenderTexture::create(16, 16);
    rt->draw({LayerColor::create(kRed, 16, 16)});
    // Pixel (12, 12) lies outside the 10 x 10 clip, so it is red only if the frame's clip is set
    // aside while drawing here.
    EXPECT_TRUE(near(rt->newImage()->getPixel(12, 12), kRed));  // not clipped
    EXPECT_EQ(renderer()->getRenderTarget(), nullptr);
    renderer()->popClipRect();
    Image* frameImage = Image::create();
    // Reads the frame already drawn, with no new drawScene() first, which would paint over any
    // damage.
    ASSERT_TRUE(renderer()->readPixels(Rect(0, 0, kWidth, kHeight), *frameImage));
    EXPECT_TRUE(near(frameImage->getPixel(100, 75), kGreen));
}

TEST(ImageTest, PixelsAndSizesAreChecked) {
    RefPtr<Image> image = Image::create(3, 2);
    // Four bytes a pixel: 3 x 2 x 4 = 24.
    EXPECT_EQ(image->getData().size(), 24u);
    image->setPixel(2, 1, Color4B{1, 2, 3, 4});
    EXPECT_TRUE(near(image->getPixel(2, 1), {1, 2, 3, 4}, 0));
    // Outside the picture: nothing is written and nothing is read.
    image->setPixel(3, 0, kRed);
    // Without a check on x, (3, 0) would index pixel 3, the first of the next row, and (-1, 0)
    // would fall before the buffer.
    image->setPixel(-1, 0, kRed);
    EXPECT_TRUE(near(image->getPixel(3, 0), kClear, 0));
    EXPECT_TRUE(near(image->getPixel(0, -1), kClear, 0));

    LogCapture logs;
    // One byte short of the 16 that 2 x 2 needs. The failure also drops the earlier 3 x 2 picture,
    // leaving the image empty.
    EXPECT_FALSE(image->initWithPixels(2, 2, std::vector<uint8_t>(15)));
    EXPECT_TRUE(image->isEmpty());
    EXPECT_FALSE(image->initWithSize(-1, 4));
    // The product is 2 to the 40th, too large for a 32-bit int, so the size check must not
    // multiply in one.
    EXPECT_FALSE(image->initWithSize(1 << 20, 1 << 20));
    EXPECT_FALSE(image->initWithSize(4097, 4096)) << "sides within bounds, too many pixels";
    EXPECT_FALSE(image->saveToFile("/tmp/never.png"));
    // One line for each of the five failures since the capture began, the last being the save of
    // an empty image.
    EXPECT_EQ(logs.lines().size(), 5u);
    image.reset();
    AutoreleasePool::getInstance().clear();
}

}  // namespace
}  // namespace engine::testing
