// A lost GPU context on a real SDL renderer: the game's home scene with the
// quit question (pictures and text) and a render target shown beside them.
// The device is made to lose everything (every texture freed, the renderer
// destroyed and made again, SDL_RENDER_DEVICE_RESET queued) and the next
// frame must look as the one before. Run offscreen (the software renderer)
// and, with BRASSLO_TEST_RENDER_DRIVER set, in a window on that driver (the
// phones' OpenGL ES 2 under Xvfb).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "desktop/StartRequest.h"
#include "engine/base/Clock.h"
#include "engine/base/Ref.h"
#include "engine/base/Report.h"
#include "engine/director/Director.h"
#include "engine/host/sdl/SdlHost.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/RenderTexture.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace {

using namespace engine;

constexpr int kWidth = 1027;
constexpr int kHeight = 768;
// Where the render target shows, in design units (= pixels here), y up.
constexpr float kTargetX = 900, kTargetY = 600, kTargetSide = 64;

struct Frame {
    std::vector<uint32_t> pixels;
    // Pixels that differ from `other` by more than two levels in a channel.
    int differences(const Frame& other) const {
        int count = 0;
        for (size_t i = 0; i < pixels.size() && i < other.pixels.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                int a = static_cast<int>((pixels[i] >> shift) & 0xff);
                int b = static_cast<int>((other.pixels[i] >> shift) & 0xff);
                if (std::abs(a - b) > 2) {
                    ++count;
                    break;
                }
            }
        }
        return count;
    }
    uint32_t at(int x, int yFromTop) const {
        return pixels[static_cast<size_t>(yFromTop) * kWidth + static_cast<size_t>(x)];
    }
};

class RenderResetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const char* driver = std::getenv("BRASSLO_TEST_RENDER_DRIVER");
        windowed_ = driver && *driver;
        Clock::getInstance().useSimulatedTime(Clock::kDefaultSimulatedStart);
        FileUtils::getInstance()->setResourceRoot(BRASSLO_PACKAGE_DIR);
        writable_ = std::filesystem::temp_directory_path() /
                    ("brasslo-reset-" + std::to_string(::getpid()));
        std::filesystem::create_directories(writable_);
        FileUtils::getInstance()->setWritablePath(writable_.string());
        sink_ = addReportSink([this](const std::string& event, const ReportFields& fields) {
            if (event != "renderReset")
                return;
            ++resets_;
            for (const auto& [name, value] : fields)
                if (name == "failed")
                    failed_ = value.toText();
        });
        std::string error;
        ASSERT_TRUE(brasslo::acceptStartRequest({"HomeScene", std::nullopt}, error)) << error;
        HostSettings settings;
        settings.width = kWidth;
        settings.height = kHeight;
        settings.offscreen = !windowed_;
        ASSERT_TRUE(host_.init(settings));
        ASSERT_TRUE(host_.launch());
        if (windowed_) {
            SDL_RendererInfo info;
            ASSERT_EQ(SDL_GetRendererInfo(host_.getSdlRenderer(), &info), 0);
            ASSERT_STREQ(info.name, driver) << "SDL chose another renderer";
        }
        // The quit question over the home scene: pictures and text.
        frames(30);
        host_.deliver(HostInput{HostInput::Kind::KeyBack, Point()});
        frames(30);
        // A render target shown by a sprite, as a scene that keeps one would.
        target_ =
            RenderTexture::create(static_cast<int>(kTargetSide), static_cast<int>(kTargetSide));
        ASSERT_NE(target_.get(), nullptr);
        drawTarget();
        Sprite* shown = Sprite::createWithTexture(target_->getTexture());
        ASSERT_NE(shown, nullptr);
        shown->setPosition(kTargetX, kTargetY);
        Director::getInstance()->getRunningScene()->addChild(shown, 1 << 20);  // over the question
    }

    void TearDown() override {
        target_ = nullptr;
        host_.shutdown();
        removeReportSink(sink_);
        std::error_code ec;
        std::filesystem::remove_all(writable_, ec);
    }

    void drawTarget() {
        RefPtr<LayerColor> fill =
            LayerColor::create(Color4B{220, 30, 200, 255}, kTargetSide, kTargetSide);
        target_->beginWithClear(Color4B{0, 0, 0, 0});
        target_->visit(fill.get());
        target_->end();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i)
            host_.runFrame(false);
    }

    // The frame as drawn now; with `handleResets` false, whatever the
    // renderer holds without the reset handled.
    Frame draw(bool handleResets = true) {
        if (handleResets)
            host_.handleRenderResets();
        Director::getInstance()->drawScene();
        Frame frame;
        frame.pixels.resize(static_cast<size_t>(kWidth) * kHeight);
        EXPECT_EQ(SDL_RenderReadPixels(host_.getSdlRenderer(), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       frame.pixels.data(), kWidth * 4),
                  0)
            << SDL_GetError();
        AutoreleasePool::getInstance().clear();
        return frame;
    }

    // The target's middle, in the frame's rows from the top.
    uint32_t targetPixel(const Frame& frame) const {
        return frame.at(static_cast<int>(kTargetX), kHeight - static_cast<int>(kTargetY));
    }

    bool windowed_ = false;
    SdlHost host_;
    RefPtr<RenderTexture> target_;
    std::filesystem::path writable_;
    int sink_ = 0;
    int resets_ = 0;
    std::string failed_;
};

TEST_F(RenderResetTest, ALostDeviceIsMadeAgainBeforeTheNextFrame) {
    const Frame before = draw();
    const uint32_t magenta = 0xffdc1ec8;
    ASSERT_EQ(targetPixel(before), magenta);

    ASSERT_TRUE(host_.loseRenderDevice());
    // Not handled yet: the pictures are gone, so the loss is real.
    const Frame lost = draw(false);
    EXPECT_GT(lost.differences(before), kWidth * kHeight / 2);

    const Frame after = draw();
    EXPECT_EQ(resets_, 1);
    EXPECT_EQ(failed_, "0");
    EXPECT_TRUE(target_->isContentLost());
    // Everything as before but the target, which is blank (not noise, not
    // its old picture) until its owner draws it again.
    EXPECT_NE(targetPixel(after), magenta);
    EXPECT_LE(after.differences(before), static_cast<int>(kTargetSide * kTargetSide));
    drawTarget();
    EXPECT_FALSE(target_->isContentLost());
    EXPECT_EQ(draw().differences(before), 0);

    // The game plays on with its textures on the new renderer.
    frames(30);
    EXPECT_GT(draw().differences(lost), kWidth * kHeight / 2);
}

TEST_F(RenderResetTest, ResetTargetsAreBlankAndMarkedLostUntilDrawnAgain) {
    const Frame before = draw();
    SDL_Event reset;
    SDL_zero(reset);
    reset.type = SDL_RENDER_TARGETS_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);

    const Frame after = draw();
    EXPECT_EQ(resets_, 1);
    EXPECT_TRUE(target_->isContentLost());
    EXPECT_NE(targetPixel(after), targetPixel(before));
    EXPECT_LE(after.differences(before), static_cast<int>(kTargetSide * kTargetSide));
    drawTarget();
    EXPECT_EQ(draw().differences(before), 0);
}

TEST_F(RenderResetTest, APictureNotYetDrawnAtTheLossIsDecodedOnTheNewRenderer) {
    const Frame before = draw();
    // Asked for, so measured and handed to the decode workers, but never
    // drawn: it has no texture when the device goes.
    Sprite* late = Sprite::create("UI/finish_page/share_model.png");
    ASSERT_NE(late, nullptr);
    late->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    Director::getInstance()->getRunningScene()->addChild(late, 1 << 20);
    ASSERT_TRUE(host_.loseRenderDevice());
    host_.handleRenderResets();
    drawTarget();
    const Frame shown = draw();
    EXPECT_EQ(failed_, "0");
    EXPECT_GT(shown.differences(before), 1000);

    // Decoded after the first loss, it is made again after the second.
    ASSERT_TRUE(host_.loseRenderDevice());
    host_.handleRenderResets();
    drawTarget();
    EXPECT_EQ(draw().differences(shown), 0);
    EXPECT_EQ(resets_, 2);
    EXPECT_EQ(failed_, "0");
}

}  // namespace
