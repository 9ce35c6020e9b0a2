// When a picture's pixels are decoded: a picture asked for is measured by its
// header; its pixels come when it is first drawn, or ahead of that on the
// decode workers while the host draws. A run that draws nothing decodes
// nothing, and memory is counted for what is decoded.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "RenderTest.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace engine::testing {
namespace {

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class PictureDecodeTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        // Frames run the game only; render() draws.
        Director::getInstance()->setDrawingEnabled(false);
    }
    void TearDown() override {
        cache().setDecodeAhead(true);
        RenderTest::TearDown();
    }
    static TextureCache& cache() { return TextureCache::getInstance(); }

    // A scene of one sprite of `file` in the middle of the target.
    Sprite* show(const std::string& file) {
        Scene* scene = Scene::create();
        Sprite* sprite = Sprite::create(file);
        EXPECT_NE(sprite, nullptr);
        if (!sprite)
            return nullptr;
        sprite->setPosition(kWidth / 2.0f, kHeight / 2.0f);
        scene->addChild(sprite);
        Director::getInstance()->runWithScene(scene);
        frame(0.0f);
        return sprite;
    }
};

TEST_F(PictureDecodeTest, APictureIsDecodedWhenFirstDrawnAndNotBefore) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when drawn");
        cache().setDecodeAhead(ahead);
        std::string file = writeSolid(ahead ? "ahead.png" : "drawn.png", 40, 30, kRed);
        size_t decodes = cache().getDecodeCount();
        Sprite* sprite = show(file);
        ASSERT_NE(sprite, nullptr);
        // The size is the header's, before any pixel is decoded.
        EXPECT_EQ(sprite->getContentSize().width, 40.0f);
        EXPECT_EQ(sprite->getContentSize().height, 30.0f);
        EXPECT_EQ(sprite->getTexture()->isDecoded(), false);
        // Under way, its pixels are counted already: they are being made.
        EXPECT_EQ(cache().getMemoryUsed(), ahead ? 40u * 30u * 4u : 0u);

        Image* image = render();
        EXPECT_TRUE(near(at(image, kWidth / 2, kHeight / 2), kRed));
        EXPECT_TRUE(sprite->getTexture()->isDecoded());
        EXPECT_TRUE(sprite->getTexture()->isOpaque());
        EXPECT_EQ(cache().getDecodeCount(), decodes + 1);
        EXPECT_EQ(cache().getMemoryUsed(), 40u * 30u * 4u);
        Director::getInstance()->replaceScene(Scene::create());
        frame(0.0f);
        cache().removeUnusedTextures();
    }
}

TEST_F(PictureDecodeTest, AnUndrawnPictureIsNeverDecodedAndAForgottenDecodeAheadIsDropped) {
    cache().setDecodeAhead(false);
    std::string file = writeSolid("never.png", 64, 64, kBlue);
    size_t decodes = cache().getDecodeCount();
    Texture* texture = cache().getTextureForFile(file);
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelSize().width, 64.0f);
    for (int i = 0; i < 3; ++i)
        frame(1.0f / 60.0f);
    EXPECT_EQ(cache().getDecodeCount(), decodes);
    EXPECT_EQ(cache().getMemoryUsed(), 0u);
    cache().removeUnusedTextures();

    // Many pictures asked for ahead and let go before any is drawn: the
    // workers finish or skip them, and nothing is left behind.
    cache().setDecodeAhead(true);
    for (int i = 0; i < 20; ++i)
        cache().getTextureForFile(writeSolid("gone_" + std::to_string(i) + ".png", 100, 100, kRed));
    AutoreleasePool::getInstance().clear();
    EXPECT_EQ(cache().removeUnusedTextures(), 20u);
    EXPECT_EQ(cache().getMemoryUsed(), 0u);
}

TEST_F(PictureDecodeTest, APictureWhoseHeaderIsWholeButPixelsAreNotDrawsNothingAndSaysSoOnce) {
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when drawn");
        cache().setDecodeAhead(ahead);
        std::string whole = readAll(dir / writeSolid("whole.png", 40, 30, kRed));
        std::string file = ahead ? "garbled_ahead.png" : "garbled.png";
        // The header and the first chunk intact, the rest noise.
        writeFile(dir / file, whole.substr(0, 33) + std::string(200, '\x5a'));
        LogCapture log;
        Sprite* sprite = show(file);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getContentSize().width, 40.0f);
        Image* image = render();
        EXPECT_TRUE(near(at(image, kWidth / 2, kHeight / 2), kBlack)) << "nothing drawn";
        EXPECT_EQ(log.count("cannot load picture: " + file), 1);
        EXPECT_EQ(cache().getMemoryUsed(), 0u);

        // Made again after it was dropped: not decoded, nor said, again.
        Director::getInstance()->replaceScene(Scene::create());
        frame(0.0f);
        cache().removeUnusedTextures();
        show(file);
        render();
        EXPECT_EQ(log.count("cannot load picture: " + file), 1);
        Director::getInstance()->replaceScene(Scene::create());
        frame(0.0f);
        cache().removeUnusedTextures();
    }
}

TEST_F(PictureDecodeTest, AWholeFileIsToldFromOneCutShortWithoutDecodingIt) {
    Image* picture = Image::create(24, 16);
    picture->fill(kGreen);
    std::string png = (dir / "whole.png");
    std::string jpeg = (dir / "whole.jpg");
    ASSERT_TRUE(picture->saveToFile(png));
    ASSERT_TRUE(picture->saveToFile(jpeg));
    auto complete = [](const std::string& bytes) {
        return isImageFileComplete(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    };
    for (const std::string& path : {png, jpeg}) {
        SCOPED_TRACE(path);
        std::string bytes = readAll(path);
        ASSERT_GT(bytes.size(), 40u);
        EXPECT_TRUE(complete(bytes));
        EXPECT_FALSE(complete(bytes.substr(0, bytes.size() - 1))) << "the last byte gone";
        EXPECT_FALSE(complete(bytes.substr(0, bytes.size() / 2))) << "half of it";
        EXPECT_FALSE(complete(bytes.substr(0, 30))) << "the header alone";
        EXPECT_FALSE(complete(std::string(bytes.size(), '\0')));
    }
}

TEST_F(PictureDecodeTest, TheSamePixelsSavedTwiceInOneFormatAreEncodedOnce) {
    Image* picture = Image::create(32, 32);
    picture->fill(kYellow);
    const std::vector<uint8_t>* first = picture->getEncoding("a.jpg", false);
    ASSERT_NE(first, nullptr);
    std::vector<uint8_t> bytes = *first;
    // A JPEG has no alpha to drop: with or without it, the same file.
    EXPECT_EQ(picture->getEncoding("b.JPG", true), first);
    ASSERT_TRUE(picture->saveToFile(dir / "a.jpg"));
    std::string written = readAll(dir / "a.jpg");
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);

    picture->setPixel(0, 0, kRed);
    const std::vector<uint8_t>* changed = picture->getEncoding("a.jpg", false);
    ASSERT_NE(changed, nullptr);
    EXPECT_NE(*changed, bytes) << "a changed pixel is encoded anew";
    const std::vector<uint8_t>* png = picture->getEncoding("a.png", false);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ((*png)[1], 'P');
    EXPECT_EQ(picture->getEncoding("a.bmp", false), nullptr);
}

}  // namespace
}  // namespace engine::testing
